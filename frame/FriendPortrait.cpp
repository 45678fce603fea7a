// The portrait of a friend of the server's list, for the popups that show one: the friend's
// leader hero, whose face is that hero's frame of the portrait sheet.
#include "frame/GameHooks.h"
#include "net/CNetWorkCtrl.h"
#include "net/SocialGlobals.h"

int FriendPortrait(int index) {
  if (g_NetWorkCtrl == nullptr || index < 0 || index >= g_FriendCnt || index >= proto::kBuddyMax) return -1;
  const int32_t hero = g_NetWorkCtrl->m_BuddyList[index].leader;
  return hero >= 0 ? hero : -1;
}
