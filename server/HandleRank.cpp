// The arena ranking: the asking account's rank among the accounts with a nickname, how many are
// ranked, and the top 100, all from one read of the store.
#include <vector>

#include "proto/AccountMessages.h"
#include "proto/RankMessages.h"
#include "server/MessageTable.h"
#include "server/ServerLog.h"

namespace server {

void HandleCheckRank(Request& r) {
  _RANKDATA block = {};
  std::vector<StoredRank> top;
  if (!r.store.LoadRanking(r.account, proto::kRankEntryMax, &block.rank, &block.ranked, &block.score, &top)) {
    Log("CheckRank: account %016llx: ranking not read", static_cast<unsigned long long>(r.account));
    block = {};
    top.clear();
  }
  for (size_t i = 0; i < top.size() && i < static_cast<size_t>(proto::kRankEntryMax); ++i) {
    _RANKENTRY& e = block.entry[i];
    top[i].nick.copy(e.nick, sizeof e.nick - 1);
    e.score = top[i].score;
    e.grade = top[i].grade;
    e.leader = top[i].leader;
  }
  proto::WriteRankBlock(r.Answer(proto::kCodeCheckRank + proto::kAnswerOffset, proto::kRankBlockSize), block);
}

}  // namespace server
