// The nickname requests: whether a typed nickname is usable and free, and its registration,
// which the store keeps unique across accounts.
#include <string>

#include "proto/AccountMessages.h"
#include "proto/NickMessages.h"
#include "server/MessageTable.h"
#include "server/ServerLog.h"

namespace server {

namespace {

constexpr int32_t kAnswer = proto::kAnswerOffset;

// The nickname field at `at`, cut at its terminator or its end; empty when it is not usable.
std::string NickAt(const Request& r, size_t at) {
  const uint8_t* field = r.packet.Body() + at;
  const size_t n = proto::FieldTextLength(field, proto::kNickFieldBytes);
  const char* text = reinterpret_cast<const char*>(field);
  return proto::ValidNick(text, n) ? std::string(text, n) : std::string();
}

}  // namespace

void HandleCheckNick(Request& r) {
  const std::string nick = NickAt(r, 0);
  const bool free = !nick.empty() && !r.store.NickTaken(nick);
  r.Result(proto::kCodeCheckNick + kAnswer, free ? proto::kNickAccepted : proto::kNickRefused);
}

void HandleRegistNick(Request& r) {
  const std::string nick = NickAt(r, proto::kAccountIdSize);
  bool kept = false;
  if (nick.empty()) {
    Log("RegistNick: account %016llx sent no usable nickname", static_cast<unsigned long long>(r.account));
  } else {
    kept = r.store.SetNick(r.account, nick);
    if (!kept)
      Log("RegistNick: nickname taken; account %016llx keeps its own",
          static_cast<unsigned long long>(r.account));
  }
  r.Result(proto::kCodeRegistNick + kAnswer, kept ? proto::kNickAccepted : proto::kNickRefused);
}

}  // namespace server
