// The friend count, the per-friend cool-downs and the arena rank and rate.
#include "net/SocialGlobals.h"

int g_FriendCnt = 0;
int64_t g_FriendTime[proto::kBuddyMax] = {};
int g_FriendImgae[proto::kBuddyMax] = {};
int g_ArenaRank = 0;
int g_ArenaRate = 0;

void ResetSocialGlobals() {
  g_FriendCnt = 0;
  for (int64_t& t : g_FriendTime) t = 0;
  for (int& u : g_FriendImgae) u = 0;
  g_ArenaRank = 0;
  g_ArenaRate = 0;
}
