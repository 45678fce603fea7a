// The friend list and the list of requests waiting for an answer, with what the game shows of
// each friend and how long ago the player last used that friend's support.
#include <algorithm>
#include <climits>
#include <ctime>
#include <vector>

#include "proto/AccountMessages.h"
#include "proto/BuddyMessages.h"
#include "server/MessageTable.h"
#include "server/ServerLog.h"

namespace server {

namespace {

// Seconds since the support was used, as the record carries it: 0 only for never, so a use
// within this second still counts as one second ago.
int32_t SupportSeconds(int64_t usedAt, int64_t now) {
  if (usedAt <= 0) return 0;
  return static_cast<int32_t>(std::clamp<int64_t>(now - usedAt, 1, INT32_MAX));
}

void ListBuddies(Request& r, int32_t answer, bool requests) {
  std::vector<StoredBuddy> list;
  const bool ok = requests ? r.store.LoadBuddyRequests(r.account, proto::kBuddyMax, &list)
                           : r.store.LoadBuddies(r.account, proto::kBuddyMax, &list);
  if (!ok) {
    Log("%s: account %016llx: list not read", requests ? "ReqBuddyList" : "GetBuddyList",
        static_cast<unsigned long long>(r.account));
    list.clear();
  }
  uint8_t* body = r.Answer(answer, 4 + list.size() * proto::kBuddyRecordSize);
  proto::PutI32(body, 0, static_cast<int32_t>(list.size()));
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  for (size_t i = 0; i < list.size(); ++i) {
    const StoredBuddy& b = list[i];
    _BUDDYDATA v = {};
    v.account = b.account;
    v.score = b.score;
    v.level = b.level;
    v.leader = b.leader;
    v.grade = b.grade;
    v.buddyPoint = b.buddyPoint;
    v.supportSeconds = SupportSeconds(b.supportAt, now);
    b.nick.copy(v.nick, sizeof v.nick - 1);
    proto::WriteBuddyRecord(body + 4 + i * proto::kBuddyRecordSize, v);
  }
}

}  // namespace

void HandleGetBuddyList(Request& r) {
  ListBuddies(r, proto::kCodeGetBuddyList + proto::kAnswerOffset, false);
}

void HandleReqBuddyList(Request& r) {
  ListBuddies(r, proto::kCodeReqBuddyList + proto::kAnswerOffset, true);
}

}  // namespace server
