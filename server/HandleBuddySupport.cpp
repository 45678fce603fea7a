// What friends do for each other: a friend's support in co-op, once per cool-down of 30 minutes
// on the server's clock, and friendship points given to a friend once a day.
#include <ctime>

#include "proto/AccountMessages.h"
#include "proto/BuddyMessages.h"
#include "server/MessageTable.h"
#include "server/ServerLog.h"

namespace server {

namespace {

constexpr int32_t kAnswer = proto::kAnswerOffset;
// What one BuddyPoint gives the friend, and how often one friend may be given it.
constexpr int32_t kBuddyPointGift = 10;
constexpr int kBuddyPointWindowSeconds = 24 * 60 * 60;

int64_t Now() {
  return static_cast<int64_t>(std::time(nullptr));
}

}  // namespace

void HandleBuddySupport(Request& r) {
  const uint64_t other = proto::GetU64(r.packet.Body(), proto::kAccountIdSize);
  const BuddyResult b = r.store.UseBuddySupport(r.account, other, Now(), proto::kBuddySupportCoolSeconds);
  if (b != BuddyResult::kDone)
    Log("BuddySupport: account %016llx: support of %016llx %s", static_cast<unsigned long long>(r.account),
        static_cast<unsigned long long>(other),
        b == BuddyResult::kRefused ? "refused (not a friend, or cooling down)" : "not kept");
  r.Result(proto::kCodeBuddySupport + kAnswer,
           b == BuddyResult::kDone ? proto::kBuddyDone : proto::kBuddyRefused);
}

void HandleBuddyPoint(Request& r) {
  const uint64_t other = proto::GetU64(r.packet.Body(), proto::kAccountIdSize);
  const BuddyResult b =
      r.store.GiveBuddyPoint(r.account, other, kBuddyPointGift, Now(), kBuddyPointWindowSeconds);
  if (b != BuddyResult::kDone)
    Log("BuddyPoint: account %016llx: point for %016llx %s", static_cast<unsigned long long>(r.account),
        static_cast<unsigned long long>(other),
        b == BuddyResult::kRefused ? "refused (not a friend, or given today)" : "not kept");
  r.Result(proto::kCodeBuddyPoint + kAnswer,
           b == BuddyResult::kDone ? proto::kBuddyDone : proto::kBuddyRefused);
}

}  // namespace server
