// The two lists of the arena screen: the ranking from the rank block and the friends ordered by
// arena score, as the network controller holds them, and the order the friends are shown in.
#pragma once

#include <cstdint>

#include "proto/BuddyMessages.h"
#include "proto/RankMessages.h"

inline constexpr int kArenaFriendMax = proto::kBuddyMax;

// One row of either list.
struct ArenaRow {
  const char* nick = "";
  int32_t score = 0;
  int32_t grade = 0;
  int32_t leader = 0;  // the leader hero, whose face the row shows
};

// Fills order[0..count) with the friend indexes shown from the top: the highest score first, equal
// scores in list order. Scores compare as signed numbers.
void OrderArenaFriends(const int32_t* scores, int count, int* order);

// --- What the network holds now (empty without a controller) ---
// The friends of the last friend list (g_FriendCnt, at most kArenaFriendMax) and friend `i`.
int GetArenaFriendCount();
bool GetArenaFriend(int i, ArenaRow* row);
// The filled entries of the last rank block (m_RankCnt) and entry `j`.
int GetArenaRankCount();
bool GetArenaRank(int j, ArenaRow* row);
// The ranked players the block counts, never below 0.
int GetArenaRankedPlayers();
