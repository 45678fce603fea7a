// The arena ranking message: the 4412-byte rank block (the player's rank, how many are ranked,
// the top 100) and the grade the client derives from the rank.
#pragma once

#include <cstddef>
#include <cstdint>

namespace proto {

inline constexpr int32_t kCodeCheckRank = 3046;

inline constexpr int kRankEntryMax = 100;
inline constexpr int kRankEntrySize = 44;
inline constexpr int kRankTableAt = 12;
inline constexpr int kRankBlockSize = kRankTableAt + kRankEntryMax * kRankEntrySize;
inline constexpr int kRankNickBytes = 32;

// The grade of a player who is not ranked.
inline constexpr int kGradeUnranked = 6;

}  // namespace proto

// One line of the top 100; an entry whose nickname is empty is an empty line.
struct _RANKENTRY {
  char nick[proto::kRankNickBytes];  // always terminated
  int32_t score;                     // arena score
  int32_t grade;                     // arena grade
  int32_t leader;                    // leader hero id, for the face picture
};
static_assert(sizeof(_RANKENTRY) == proto::kRankEntrySize);

// The rank block as the client keeps it, in the wire's order and size.
struct _RANKDATA {
  int32_t rank;    // the player's rank, 1 the best; 0 not ranked
  int32_t score;   // the player's arena score (the client does not read it)
  int32_t ranked;  // how many players are ranked
  _RANKENTRY entry[proto::kRankEntryMax];
};
static_assert(sizeof(_RANKDATA) == proto::kRankBlockSize &&
              offsetof(_RANKDATA, entry) == proto::kRankTableAt);

namespace proto {

void WriteRankBlock(uint8_t* body, const _RANKDATA& v);
void ReadRankBlock(const uint8_t* body, _RANKDATA* v);

// rank x 100 / ranked players; 0 when nobody is ranked.
int32_t RankRate(int32_t rank, int32_t ranked);
// The arena grade of a rank: 6 unranked, then 5 (the top 5 %) down to 1 (below the top half).
int32_t GradeFromRank(int32_t rank, int32_t ranked);

}  // namespace proto
