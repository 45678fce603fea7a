// The arena on the game server: the channel, quick matching of two waiting players, one room per
// match, the relay of each match message to both players, the start with fresh random material
// from a seeded generator, and the result with its scores applied to both accounts at once. A
// player who leaves or disconnects during a match loses it and the other is told.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <vector>

#include "proto/Packet.h"
#include "server/GameStore.h"

namespace server {

// Where the hub sends one connection's arena messages. Every message to a player goes through
// here, in the order the hub decided it, so both players see one order of events.
class ArenaPeer {
 public:
  virtual ~ArenaPeer() = default;
  // One whole packet, header and body.
  virtual void Deliver(std::vector<uint8_t> packet) = 0;
};

// What the hub knows of the connection a request came on.
struct ArenaSeat {
  uint64_t account = 0;
  std::weak_ptr<ArenaPeer> peer;
};

class ArenaHub {
 public:
  // `seed` 0 draws the generator's seed from the system.
  ArenaHub(IGameStore& store, uint64_t seed);
  ArenaHub(const ArenaHub&) = delete;
  ArenaHub& operator=(const ArenaHub&) = delete;

  // Serves one arena request (3001..3015) of `seat`'s account; the answers go to the peers.
  void Handle(const ArenaSeat& seat, const proto::PacketView& packet);
  // The connection of `seat` is gone: its waiting ends, and a match it was in is lost.
  void Disconnected(const ArenaSeat& seat);

  // For tests and the server's log.
  size_t Waiting();
  size_t Rooms();

 private:
  struct Player {
    std::weak_ptr<ArenaPeer> peer;
    bool inChannel = false;
    bool waiting = false;
    uint64_t room = 0;
  };
  struct Room {
    uint64_t first = 0;  // the room creator
    uint64_t second = 0;
    bool ready[2] = {};
    bool standBy[2] = {};
    bool startAsked = false;
    bool started = false;
    bool decided = false;
    int turnChanges = 0;
  };

  Player* Find(uint64_t account);
  Player& Register(const ArenaSeat& seat);
  Room* RoomOf(uint64_t account);
  // The other player of the room, or 0.
  static uint64_t Other(const Room& room, uint64_t account);
  static int Side(const Room& room, uint64_t account);

  void Send(uint64_t account, int32_t code, const uint8_t* body, size_t length);
  void SendAccount(uint64_t account, int32_t code, uint64_t named);
  void SendBoth(const Room& room, int32_t code, const uint8_t* body, size_t length);

  void QuickMatch(uint64_t account);
  void StopWaiting(uint64_t account);
  void Ready(Room& room, uint64_t account, const proto::PacketView& packet);
  void StartIfReady(Room& room);
  void StandBy(Room& room, uint64_t account);
  void Result(Room& room, uint64_t account, const proto::PacketView& packet);
  // Decides the match for `winner`, applies the scores and tells both.
  void Decide(Room& room, uint64_t winner, const char* why);
  // Ends the room of `account` (a leave or a disconnect): an undecided running match is lost.
  void Leave(uint64_t account, bool tellSelf);

  IGameStore& m_Store;
  std::mutex m_Mutex;
  std::mt19937_64 m_Random;
  std::map<uint64_t, Player> m_Players;
  std::vector<uint64_t> m_Queue;  // waiting players, longest waiting first
  std::map<uint64_t, Room> m_Rooms;
  uint64_t m_NextRoom = 1;
};

}  // namespace server
