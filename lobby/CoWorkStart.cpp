// What every start does with the player's company: the co-op friends put on cool-down and the
// party made whole for the scene that follows.
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "engine/Log.h"
#include "lobby/DungeonSelect.h"
#include "lobby/LobbyGlobals.h"
#include "net/CNetWorkCtrl.h"
#include "net/NetGlobals.h"

namespace {
constexpr int kBuddySupport = 3053;
constexpr int64_t kFriendCoolMillis = 1800000;
constexpr int kFriendFree = 0, kFriendChosen = 1, kFriendUsed = 2;
constexpr int kFriends = kLobbyFriendCount < kFriendSelectCount ? kLobbyFriendCount : kFriendSelectCount;
}  // namespace

void SetFriendTime() {
  for (int n = 0; n < kFriends; ++n) {
    if (g_FriendSelect[n] != kFriendChosen) continue;
    g_FriendSelect[n] = kFriendUsed;
    g_FriendImgae[n] = 1;
    g_FriendTime[n] = kFriendCoolMillis;
    if (g_NetWorkCtrl != nullptr) g_NetWorkCtrl->RegistPacket(kBuddySupport, n, -1, -1);
  }
}

void DropFriendSelection() {
  for (int n = 0; n < kFriends; ++n)
    if (g_FriendSelect[n] == kFriendChosen) g_FriendSelect[n] = kFriendFree;
  for (int& f : g_CoWorkFriend) f = -1;
}

void SetParty() {
  if (g_UnitSlot == nullptr) return;
  CUnitSlot& roster = *g_UnitSlot;
  int count = 0;
  for (int& hero : roster.party) {
    if (hero >= 0 && roster.GetUnitSlot(hero) < 0) {
      engine::Log("party: hero %d is no longer owned, its place is emptied", hero);
      hero = -1;
    }
    count += hero >= 0 ? 1 : 0;
  }
  roster.partyCount = count;
  if (count > 0) return;
  // InsertParty counts each place it fills.
  for (int i = 0; i < roster.count && i < kRosterMax && roster.partyCount < kPartyMax; ++i)
    if (roster.slot[i].hero >= 0) roster.InsertParty(roster.slot[i].hero, -1);
}
