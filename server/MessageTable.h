// The requests the game server answers: for each request code, whose account it names, the body
// it needs and its handler. Adding a message is one entry here and one handler file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <memory>

#include "proto/Packet.h"
#include "server/ArenaHub.h"
#include "server/GameStore.h"
#include "server/ServerConfig.h"

namespace server {

// How a request names its account.
enum class AccountRule : uint8_t {
  kNone,           // it names none (a name check, an operator command)
  kBody,           // the body starts with the account number
  kDeviceOrBound,  // the body is a device id: all zeros means the connection's account
  kCreate,         // it creates a new account
};

// One request being served: its packet, the connection's account, and where answers go.
struct Request {
  IGameStore& store;
  const ServerConfig& config;
  const proto::PacketView& packet;
  uint64_t account;  // the account the request acts for (0: none)
  std::vector<uint8_t>* out;
  uint64_t created = 0;  // set by a handler that created an account
  // The arena and where its messages to this connection go (none: the arena is not served).
  ArenaHub* arena = nullptr;
  std::weak_ptr<ArenaPeer> arenaPeer;

  // Appends an answer of `length` body bytes (cleared) and returns its body to fill.
  uint8_t* Answer(int32_t code, size_t length);
  // The one-int answer of the requests that only confirm.
  void Result(int32_t code, int32_t result);
};

using Handler = void (*)(Request&);

struct MessageEntry {
  int32_t request;
  AccountRule rule;
  size_t minLength;  // a shorter body is refused
  Handler handle;
};

const MessageEntry* FindMessage(int32_t request);

// The handlers, one file per topic.
void HandleRegistUser(Request& r);
void HandleCheckAccount(Request& r);
void HandleGetUserInfo(Request& r);
void HandleUpdateUserInfo(Request& r);
void HandleGetPlayInfo(Request& r);
void HandleUpdatePlayInfo(Request& r);
void HandleGetUnitInfo(Request& r);
void HandleUpdateUnitInfo(Request& r);
void HandleGetItemInfo(Request& r);
void HandleUpdateItemInfo(Request& r);
void HandleDeleteItemInfo(Request& r);
void HandleGetMissionInfo(Request& r);
void HandleUpdateMissionInfo(Request& r);
void HandleGetParty(Request& r);
void HandleUpdateParty(Request& r);
void HandleCheckNoti(Request& r);
void HandleCheckPacket(Request& r);
void HandlePlayAlive(Request& r);
void HandleEndLog(Request& r);
void HandleCheckGift(Request& r);
void HandleRecvGift(Request& r);
void HandleCheckSPBox(Request& r);
void HandleRecvSP(Request& r);
void HandleAddGift(Request& r);
void HandleCheckNick(Request& r);
void HandleRegistNick(Request& r);
void HandleBuyItem(Request& r);
void HandleSellItem(Request& r);
void HandleUpGradeItem(Request& r);
void HandleCoupon(Request& r);
void HandleGenSP(Request& r);
void HandleGetBuddyList(Request& r);
void HandleReqBuddyList(Request& r);
void HandleReqAddBuddy(Request& r);
void HandleReqAddBuddyNick(Request& r);
void HandleAddBuddy(Request& r);
void HandleAddBuddyNick(Request& r);
void HandleDelBuddy(Request& r);
void HandleBuddySupport(Request& r);
void HandleBuddyPoint(Request& r);
void HandleCheckRank(Request& r);
// Every arena request goes to the arena (server/ArenaHub.h).
void HandleArena(Request& r);

}  // namespace server
