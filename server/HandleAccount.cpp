// The account requests: a new account, the check of a typed name, the account values, the
// keep-alive and the end-of-play note.
#include <cstring>

#include "proto/AccountMessages.h"
#include "proto/Messages.h"
#include "server/AccountNumbers.h"
#include "server/MessageTable.h"
#include "server/ServerLog.h"

namespace server {

namespace {

constexpr int32_t kAnswer = proto::kAnswerOffset;
// Tries at a fresh number when one drawn was issued before.
constexpr int kCreateAttempts = 8;

}  // namespace

void HandleRegistUser(Request& r) {
  uint64_t id = 0;
  for (int i = 0; i < kCreateAttempts && id == 0; ++i) {
    const uint64_t candidate = RandomAccountNumber();
    if (candidate != 0 && r.store.CreateAccount(candidate)) id = candidate;
  }
  uint8_t* body = r.Answer(proto::kCodeRegistUser + kAnswer, proto::kRegistUserAnswerSize);
  proto::PutI32(body, 0, id != 0 ? 1 : 0);
  proto::PutU64(body, 4, id);
  if (id != 0) {
    r.created = id;
    Log("account %016llx registered", static_cast<unsigned long long>(id));
  } else {
    Log("RegistUser: no account could be created");
  }
}

void HandleCheckAccount(Request& r) {
  // A usable name: 1 to 63 bytes before the terminator, no control characters.
  const uint8_t* name = r.packet.Body();
  const size_t len = proto::FieldTextLength(name, proto::kCheckAccountRequestSize);
  bool ok = len > 0 && len <= static_cast<size_t>(proto::kCheckAccountNameMax);
  for (size_t i = 0; ok && i < len; ++i) ok = name[i] >= 0x20 && name[i] != 0x7F;
  r.Result(proto::kCodeCheckAccount + kAnswer, ok ? 1 : 0);
}

void HandleGetUserInfo(Request& r) {
  proto::UserValues v;
  if (!r.store.LoadUser(r.account, &v)) v = proto::UserValues{};
  proto::WriteUserInfoAnswer(r.Answer(proto::kCodeGetUserInfo + kAnswer, proto::kUserInfoAnswerSize), v);
}

void HandleUpdateUserInfo(Request& r) {
  proto::UserValues v;
  r.store.LoadUser(r.account, &v);
  proto::ReadUserInfoUpdate(r.packet, &v);
  r.Result(proto::kCodeUpdateUserInfo + kAnswer, r.store.SaveUser(r.account, v) ? 1 : 0);
}

void HandlePlayAlive(Request& r) {
  r.Result(proto::kCodePlayAlive + kAnswer, 1);
}

void HandleEndLog(Request& r) {
  // No answer: the game is ending.
  Log("account %016llx ended play", static_cast<unsigned long long>(r.account));
}

}  // namespace server
