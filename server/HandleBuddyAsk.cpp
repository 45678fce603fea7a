// Becoming and ending friends: a request to an account, a friendship asked by nickname (made at
// once on both sides, since no screen of the game answers requests), answering a request by
// account or by nickname, and removal. Every change is kept both ways by the store.
#include <string>

#include "proto/AccountMessages.h"
#include "proto/BuddyMessages.h"
#include "proto/NickMessages.h"
#include "server/MessageTable.h"
#include "server/ServerLog.h"

namespace server {

namespace {

constexpr int32_t kAnswer = proto::kAnswerOffset;

unsigned long long Hex(uint64_t id) {
  return static_cast<unsigned long long>(id);
}

int32_t ResultOf(BuddyResult b) {
  return b == BuddyResult::kDone ? proto::kBuddyDone : proto::kBuddyRefused;
}

// The account whose nickname follows the account number; 0 when the field holds no usable
// nickname or nobody has it.
uint64_t AccountOfNick(const Request& r, const char* what) {
  const uint8_t* field = r.packet.Body() + proto::kAccountIdSize;
  const size_t n = proto::FieldTextLength(field, proto::kBuddyNickBytes);
  const char* text = reinterpret_cast<const char*>(field);
  uint64_t id = 0;
  if (!proto::ValidNick(text, n) || !r.store.FindNick(std::string(text, n), &id)) {
    Log("%s: account %016llx named no known nickname", what, Hex(r.account));
    return 0;
  }
  return id;
}

void LogFailed(BuddyResult b, const char* what, uint64_t account) {
  if (b == BuddyResult::kFailed) Log("%s: account %016llx: not kept", what, Hex(account));
}

}  // namespace

void HandleReqAddBuddy(Request& r) {
  // The asked account's number: the value, with the zero after it as its high word.
  const uint64_t to = proto::GetU64(r.packet.Body(), proto::kAccountIdSize);
  const BuddyResult b = r.store.AddBuddyRequest(r.account, to, proto::kBuddyMax);
  LogFailed(b, "ReqAddBuddy", r.account);
  r.Result(proto::kCodeReqAddBuddy + kAnswer, ResultOf(b));
}

void HandleReqAddBuddyNick(Request& r) {
  const uint64_t to = AccountOfNick(r, "ReqAddBuddyNick");
  BuddyResult b = BuddyResult::kRefused;
  if (to != 0) b = r.store.MakeBuddies(r.account, to, proto::kBuddyMax);
  LogFailed(b, "ReqAddBuddyNick", r.account);
  r.Result(proto::kCodeReqAddBuddyNick + kAnswer, ResultOf(b));
}

void HandleAddBuddy(Request& r) {
  const uint8_t* body = r.packet.Body();
  const uint64_t requester = proto::GetU64(body, proto::kAccountIdSize);
  const int32_t value = proto::GetI32(body, 16);
  // 2 is the game's repeat of an acceptance that met a store it could not write.
  const bool accept = value == proto::kAddBuddyAccept || value == proto::kAddBuddyRepeat;
  const BuddyResult b = r.store.AnswerBuddyRequest(r.account, requester, accept, proto::kBuddyMax);
  LogFailed(b, "AddBuddy", r.account);
  int32_t result = ResultOf(b);
  // Only an acceptance the store failed to keep is worth asking again.
  if (b == BuddyResult::kFailed && accept) result = proto::kAddBuddyRetryFrom;
  r.Result(proto::kCodeAddBuddy + kAnswer, result);
}

void HandleAddBuddyNick(Request& r) {
  const uint64_t requester = AccountOfNick(r, "AddBuddyNick");
  BuddyResult b = BuddyResult::kRefused;
  if (requester != 0) b = r.store.AnswerBuddyRequest(r.account, requester, true, proto::kBuddyMax);
  LogFailed(b, "AddBuddyNick", r.account);
  r.Result(proto::kCodeAddBuddyNick + kAnswer, ResultOf(b));
}

void HandleDelBuddy(Request& r) {
  const uint64_t other = proto::GetU64(r.packet.Body(), proto::kAccountIdSize);
  const BuddyResult b = r.store.DeleteBuddy(r.account, other);
  LogFailed(b, "DelBuddy", r.account);
  r.Result(proto::kCodeDelBuddy + kAnswer, ResultOf(b));
}

}  // namespace server
