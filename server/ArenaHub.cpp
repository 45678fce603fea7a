// The arena's channel, matching, rooms, relay and result.
#include "server/ArenaHub.h"

#include <algorithm>
#include <cstring>

#include "proto/AccountMessages.h"
#include "proto/ArenaMessages.h"
#include "proto/Messages.h"
#include "server/ServerLog.h"

namespace server {

namespace {

// Runs two-player matches: it queues players, pairs them in a room, relays their messages and
// stores the outcome. Handle is the entry for requests and Disconnected for lost connections; both
// hold m_Mutex throughout, and the private helpers rely on that. A room passes from both parties
// ready, to started, to decided, and is removed when a player leaves. Players refer to their room
// by number, with 0 for none, so the player entries and the room table must be changed together.
constexpr int32_t kChannelNumber = 1;

unsigned long long Id(uint64_t account) {
  return static_cast<unsigned long long>(account);
}

// Joins two draws into 64 bits, one for each half.
uint64_t SystemSeed() {
  std::random_device device;
  return (static_cast<uint64_t>(device()) << 32) ^ device();
}

}  // namespace

// A nonzero seed makes the draws repeatable; 0 asks for a seed from the system.
ArenaHub::ArenaHub(IGameStore& store, uint64_t seed)
    : m_Store(store), m_Random(seed != 0 ? seed : SystemSeed()) {}

// May include players whose connection is gone, as QuickMatch drops those only when it comes
// across them.
size_t ArenaHub::Waiting() {
  std::lock_guard<std::mutex> lock(m_Mutex);
  return m_Queue.size();
}

size_t ArenaHub::Rooms() {
  std::lock_guard<std::mutex> lock(m_Mutex);
  return m_Rooms.size();
}

ArenaHub::Player* ArenaHub::Find(uint64_t account) {
  const auto it = m_Players.find(account);
  return it != m_Players.end() ? &it->second : nullptr;
}

// Creates the player on first contact. For a known account only the connection changes, so a
// player who reconnects keeps the place in the queue or the room.
ArenaHub::Player& ArenaHub::Register(const ArenaSeat& seat) {
  Player& p = m_Players[seat.account];
  // The newest connection of an account is the one its messages go to.
  p.peer = seat.peer;
  return p;
}

ArenaHub::Room* ArenaHub::RoomOf(uint64_t account) {
  const Player* p = Find(account);
  if (p == nullptr || p->room == 0) return nullptr;
  const auto it = m_Rooms.find(p->room);
  return it != m_Rooms.end() ? &it->second : nullptr;
}

// Gives 0 for an account that is not in the room.
uint64_t ArenaHub::Other(const Room& room, uint64_t account) {
  if (account == room.first) return room.second;
  if (account == room.second) return room.first;
  return 0;
}

// Everyone but the first player counts as side 1, so the caller must pass a member of the room.
int ArenaHub::Side(const Room& room, uint64_t account) {
  return account == room.first ? 0 : 1;
}

void ArenaHub::Send(uint64_t account, int32_t code, const uint8_t* body, size_t length) {
  Player* p = Find(account);
  if (p == nullptr) return;
  // The hub holds connections weakly; locking keeps this one alive through the delivery. An
  // unknown account or a closed connection drops the message silently.
  const std::shared_ptr<ArenaPeer> peer = p->peer.lock();
  if (peer == nullptr) return;
  std::vector<uint8_t> packet(proto::kHeaderSize + length);
  proto::Header h;
  h.length = static_cast<int32_t>(length);
  h.code = code;
  proto::WriteHeader(packet.data(), h);
  if (length > 0) std::memcpy(packet.data() + proto::kHeaderSize, body, length);
  // Runs with m_Mutex held, so Deliver must not call back into the hub: the mutex is not
  // recursive.
  peer->Deliver(std::move(packet));
}

void ArenaHub::SendAccount(uint64_t account, int32_t code, uint64_t named) {
  uint8_t body[proto::kArenaAccountSize];
  proto::PutU64(body, 0, named);
  Send(account, code, body, sizeof body);
}

void ArenaHub::SendBoth(const Room& room, int32_t code, const uint8_t* body, size_t length) {
  Send(room.first, code, body, length);
  Send(room.second, code, body, length);
}

void ArenaHub::Handle(const ArenaSeat& seat, const proto::PacketView& packet) {
  // Held for the whole request. The helpers called from here must not lock again, or the thread
  // would block on itself.
  std::lock_guard<std::mutex> lock(m_Mutex);
  const uint64_t me = seat.account;
  // Comes before any answer, because Send looks up the connection stored here.
  Player& player = Register(seat);
  const int32_t code = packet.Code();
  switch (code) {
    case proto::kCodeLoginUser: {
      uint8_t body[proto::kLoginAnswerSize];
      proto::PutU64(body, 0, me);
      proto::PutI32(body, proto::kArenaAccountSize, static_cast<int32_t>(m_Players.size()));
      Send(me, proto::kAnswerLoginUser, body, sizeof body);
      return;
    }
    case proto::kCodeJoinChannel: {
      player.inChannel = true;
      uint8_t body[proto::kResultSize];
      proto::PutI32(body, 0, kChannelNumber);
      Send(me, proto::kAnswerJoinChannel, body, sizeof body);
      return;
    }
    case proto::kCodeLeaveChannel:
      // Leaving the channel also leaves the queue and the match, and a running match then goes to
      // the opponent. The player gets only the channel's answer.
      StopWaiting(me);
      Leave(me, false);
      player.inChannel = false;
      SendAccount(me, proto::kAnswerLeaveChannel, me);
      return;
    case proto::kCodeQuickMatchGame:
      QuickMatch(me);
      return;
    case proto::kCodeLeaveGame:
      // One request has two meanings: it cancels the search while waiting, and otherwise leaves
      // the room.
      if (player.waiting) {
        // The matching was cancelled.
        StopWaiting(me);
        SendAccount(me, proto::kAnswerLeaveGame, me);
        return;
      }
      Leave(me, true);
      return;
    default:
      break;
  }

  Room* room = RoomOf(me);
  if (room == nullptr) {
    Log("arena: request %d of %016llx outside a match: ignored", code, Id(me));
    return;
  }
  // These four are allowed before the start, and their handlers check the room's state themselves.
  // The requests after them need a running match.
  switch (code) {
    case proto::kCodeReadyGame:
      Ready(*room, me, packet);
      return;
    case proto::kCodeStartGame:
      // Only noted here if a party is still missing; Ready tries the start again when that party
      // arrives.
      room->startAsked = true;
      StartIfReady(*room);
      return;
    case proto::kCodeStandBy:
      StandBy(*room, me);
      return;
    case proto::kCodeResult:
      Result(*room, me, packet);
      return;
    default:
      break;
  }
  if (!room->started || room->decided) {
    Log("arena: request %d of %016llx before the start or after the end: ignored", code, Id(me));
    return;
  }
  switch (code) {
    case proto::kCodeGameData:
    case proto::kCodeGameAction:
      // Relayed as they came; each device checks what its opponent sends.
      SendBoth(*room, code + proto::kAnswerOffset, packet.Body(), packet.BodySize());
      return;
    case proto::kCodeTurnChange: {
      ++room->turnChanges;
      uint8_t body[proto::kArenaAccountSize];
      proto::PutU64(body, 0, me);
      SendBoth(*room, proto::kAnswerTurnChange, body, sizeof body);
      return;
    }
    default:
      Log("arena: request %d is not an arena request: ignored", code);
      return;
  }
}

void ArenaHub::QuickMatch(uint64_t me) {
  Player& player = m_Players[me];
  // Keeps an account from standing in the queue twice, where it could be paired with itself.
  if (player.room != 0 || player.waiting) {
    Log("arena: %016llx asked for a match while %s: ignored", Id(me),
        player.room != 0 ? "in one" : "waiting");
    return;
  }
  player.inChannel = true;
  // The longest waiting player whose connection is still there.
  uint64_t other = 0;
  // Players join at the back, so the search from the front finds the longest wait. Entries without
  // a live connection are removed on the way.
  for (auto it = m_Queue.begin(); it != m_Queue.end();) {
    Player* p = Find(*it);
    if (p == nullptr || p->peer.expired()) {
      it = m_Queue.erase(it);
      continue;
    }
    other = *it;
    m_Queue.erase(it);
    // If this stayed set, the player's later leave request would be taken for a cancelled search
    // and the room would remain.
    p->waiting = false;
    break;
  }
  // Account numbers are never 0, so 0 can stand for nobody found.
  if (other == 0) {
    player.waiting = true;
    m_Queue.push_back(me);
    Log("arena: %016llx waits for an opponent", Id(me));
    return;
  }
  const uint64_t id = m_NextRoom++;
  Room& room = m_Rooms[id];
  // The player who waited is first and the newcomer second; the answer names them in the same
  // order.
  room.first = other;
  room.second = me;
  player.room = id;
  m_Players[other].room = id;
  uint8_t body[proto::kQuickMatchAnswerSize];
  proto::PutU64(body, 0, other);
  proto::PutU64(body, proto::kArenaAccountSize, me);
  proto::PutI32(body, 2 * proto::kArenaAccountSize, static_cast<int32_t>(id));
  Log("arena: room %llu pairs %016llx with %016llx", static_cast<unsigned long long>(id), Id(other), Id(me));
  SendBoth(room, proto::kAnswerQuickMatch, body, sizeof body);
}

void ArenaHub::StopWaiting(uint64_t account) {
  // Does nothing for an account that is not queued, so callers need not check.
  m_Queue.erase(std::remove(m_Queue.begin(), m_Queue.end(), account), m_Queue.end());
  if (Player* p = Find(account)) p->waiting = false;
}

void ArenaHub::Ready(Room& room, uint64_t me, const proto::PacketView& packet) {
  if (room.started) {
    Log("arena: party of %016llx after the start: ignored", Id(me));
    return;
  }
  // A party sent again before the start is accepted and relayed once more.
  room.ready[Side(room, me)] = true;
  // The sender, then its party as it came (each device checks its opponent's records).
  uint8_t body[proto::kPartyRelaySize];
  proto::PutU64(body, 0, me);
  std::memcpy(body + proto::kArenaAccountSize, packet.Body(), proto::kReadyGameSize);
  SendBoth(room, proto::kAnswerReadyGame, body, sizeof body);
  // The start may have been asked for before this party came, and nothing else would try it again.
  StartIfReady(room);
}

void ArenaHub::StartIfReady(Room& room) {
  // The creator asks once it has the other's party; the start waits for both parties.
  if (room.started || !room.startAsked || !room.ready[0] || !room.ready[1]) return;
  room.started = true;
  proto::MatchStart start;
  start.firstMover = (m_Random() & 1) == 0 ? room.first : room.second;
  // The runes and random values are drawn here and sent to both in one body, so the two devices
  // play from the same numbers.
  for (uint8_t& r : start.runes) r = static_cast<uint8_t>(m_Random() % proto::kArenaRuneKinds);
  for (int16_t& v : start.rand) v = static_cast<int16_t>(m_Random() % proto::kArenaRandRange);
  std::vector<uint8_t> body(proto::kStartGameSize);
  proto::WriteMatchStart(body.data(), start);
  Log("arena: match %016llx against %016llx starts, %016llx moves first", Id(room.first), Id(room.second),
      Id(start.firstMover));
  SendBoth(room, proto::kAnswerStartGame, body.data(), body.size());
}

void ArenaHub::StandBy(Room& room, uint64_t me) {
  // Once both have reported, repeats are ignored, so the ready messages go out a single time.
  if (!room.started || (room.standBy[0] && room.standBy[1])) return;
  room.standBy[Side(room, me)] = true;
  if (!room.standBy[0] || !room.standBy[1]) return;
  // Both boards are up: each player is told its opponent is ready.
  SendAccount(room.first, proto::kAnswerStandBy, room.second);
  SendAccount(room.second, proto::kAnswerStandBy, room.first);
}

void ArenaHub::Result(Room& room, uint64_t me, const proto::PacketView& packet) {
  if (!room.started || room.decided) {
    Log("arena: result of %016llx %s: ignored", Id(me),
        room.decided ? "after the match was decided" : "before the start");
    return;
  }
  const uint64_t named = proto::GetU64(packet.Body(), proto::kResultOpponentAt);
  if (named != Other(room, me))
    Log("arena: result of %016llx names %016llx, not its opponent %016llx", Id(me), Id(named),
        Id(Other(room, me)));
  // The first accepted result settles the match in its sender's favour; the decided flag turns the
  // second away.
  Decide(room, me, "its result");
}

// Ends the match but keeps the room, which stays until one of the players leaves.
void ArenaHub::Decide(Room& room, uint64_t winner, const char* why) {
  const uint64_t loser = Other(room, winner);
  room.decided = true;
  // The scores come from the stored standing, never from what a device claims.
  proto::UserValues w, l;
  m_Store.LoadUser(winner, &w);
  m_Store.LoadUser(loser, &l);
  // Worked out before the result is stored, so the win streak is the one from before this match.
  const int32_t gain = proto::ArenaWinGain(w.winStreak, w.grade);
  const int32_t loss = proto::ArenaLossChange(l.grade);
  // A failed store shows only in the log; both players still hear who won.
  const bool kept = m_Store.ApplyArenaResult(winner, loser, gain, loss);
  Log("arena: %016llx beats %016llx by %s: %+d / %+d%s", Id(winner), Id(loser), why, gain, loss,
      kept ? "" : " (not stored)");
  uint8_t body[proto::kArenaAccountSize];
  proto::PutU64(body, 0, winner);
  SendBoth(room, proto::kAnswerResult, body, sizeof body);
}

void ArenaHub::Leave(uint64_t me, bool tellSelf) {
  Player* player = Find(me);
  Room* room = RoomOf(me);
  if (room == nullptr) {
    if (tellSelf) SendAccount(me, proto::kAnswerLeaveGame, me);
    return;
  }
  const uint64_t other = Other(*room, me);
  // Leaving a running match loses it. This has to happen while the room exists, since Decide reads
  // both accounts from it.
  if (room->started && !room->decided) Decide(*room, other, "the other leaving");
  if (tellSelf) SendAccount(me, proto::kAnswerLeaveGame, me);
  SendAccount(other, proto::kAnswerLeaveGame, me);
  // The room number is needed for the erase, so it is cleared afterwards; `room` must not be used
  // from here on.
  m_Rooms.erase(player->room);
  player->room = 0;
  if (Player* p = Find(other)) p->room = 0;
}

void ArenaHub::Disconnected(const ArenaSeat& seat) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  Player* p = Find(seat.account);
  if (p == nullptr) return;
  // A connection the account has since replaced leaves its match alone.
  const std::shared_ptr<ArenaPeer> now = p->peer.lock();
  const std::shared_ptr<ArenaPeer> gone = seat.peer.lock();
  // After a reconnect the old connection's end may arrive late, and it must not pull the player
  // out. If the stored connection is gone as well, the cleanup goes ahead.
  if (now != nullptr && now != gone) return;
  // The player's entry goes last: both calls look it up, and without it the room would stay and
  // the opponent would hear nothing.
  StopWaiting(seat.account);
  Leave(seat.account, false);
  m_Players.erase(seat.account);
}

}  // namespace server
