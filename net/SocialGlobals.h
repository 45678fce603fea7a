// The friend list's count with each friend's co-op cool-down, and the player's place in the arena
// ranking. The friend and rank answers fill them and the lobby reads them; they are defined here
// because the network code is the lowest folder that writes them.
#pragma once

#include <cstdint>

#include "proto/BuddyMessages.h"

// Entries of the friend list the server sent (the list is CNetWorkCtrl::m_BuddyList).
extern int g_FriendCnt;
// Per friend: the co-op cool-down left in milliseconds, and 1 once its support was used (the
// used marker); the selection itself is g_FriendSelect.
extern int64_t g_FriendTime[proto::kBuddyMax];
extern int g_FriendImgae[proto::kBuddyMax];
// The player's arena rank (0 not ranked) and rank x 100 / ranked players.
extern int g_ArenaRank;
extern int g_ArenaRate;

// Back to the start values (tests and replays).
void ResetSocialGlobals();
