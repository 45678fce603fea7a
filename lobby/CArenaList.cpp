// The arena lists read from the network controller's friend list and rank block, and the
// friends' order by arena score.
#include "lobby/CArenaList.h"

#include <algorithm>

#include "net/CNetWorkCtrl.h"
#include "net/NetGlobals.h"
#include "net/SocialGlobals.h"

void OrderArenaFriends(const int32_t* scores, int count, int* order) {
  if (scores == nullptr || order == nullptr || count <= 0) return;
  for (int i = 0; i < count; ++i) order[i] = i;
  // Stable, so that friends of equal score stay in the server's order.
  std::stable_sort(order, order + count, [scores](int a, int b) { return scores[a] > scores[b]; });
}

int GetArenaFriendCount() {
  if (g_NetWorkCtrl == nullptr) return 0;
  return std::clamp(g_FriendCnt, 0, kArenaFriendMax);
}

bool GetArenaFriend(int i, ArenaRow* row) {
  if (row == nullptr || i < 0 || i >= GetArenaFriendCount()) return false;
  const _BUDDYDATA& b = g_NetWorkCtrl->m_BuddyList[i];
  row->nick = b.nick;
  row->score = b.score;
  row->grade = b.grade;
  row->leader = b.leader;
  return true;
}

int GetArenaRankCount() {
  if (g_NetWorkCtrl == nullptr) return 0;
  return std::clamp(g_NetWorkCtrl->m_RankCnt, 0, proto::kRankEntryMax);
}

bool GetArenaRank(int j, ArenaRow* row) {
  if (row == nullptr || j < 0 || j >= GetArenaRankCount()) return false;
  const _RANKENTRY& e = g_NetWorkCtrl->m_RankInfo.entry[j];
  row->nick = e.nick;
  row->score = e.score;
  row->grade = e.grade;
  row->leader = e.leader;
  return true;
}

int GetArenaRankedPlayers() {
  if (g_NetWorkCtrl == nullptr) return 0;
  return std::max(g_NetWorkCtrl->m_RankInfo.ranked, 0);
}
