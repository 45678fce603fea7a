// The rank block's byte layout and the grade table of the arena ranking.
#include "proto/RankMessages.h"

#include <climits>
#include <cstring>

#include "proto/AccountMessages.h"

namespace proto {

// Converts the rank block between its record and its wire bytes, and turns a rank into a grade.
// Both directions clear the destination first and copy only the nickname's text, with a limit of
// 31 bytes, so the rest of each 32-byte field stays zero.
void WriteRankBlock(uint8_t* body, const _RANKDATA& v) {
  std::memset(body, 0, kRankBlockSize);
  PutI32(body, 0, v.rank);
  PutI32(body, 4, v.score);
  PutI32(body, 8, v.ranked);
  for (int i = 0; i < kRankEntryMax; ++i) {
    const _RANKENTRY& e = v.entry[i];
    uint8_t* at = body + kRankTableAt + static_cast<size_t>(i) * kRankEntrySize;
    std::memcpy(at, e.nick, FieldTextLength(reinterpret_cast<const uint8_t*>(e.nick), kRankNickBytes - 1));
    PutI32(at, 32, e.score);
    PutI32(at, 36, e.grade);
    PutI32(at, 40, e.leader);
  }
}

void ReadRankBlock(const uint8_t* body, _RANKDATA* v) {
  std::memset(v, 0, sizeof *v);
  v->rank = GetI32(body, 0);
  v->score = GetI32(body, 4);
  v->ranked = GetI32(body, 8);
  for (int i = 0; i < kRankEntryMax; ++i) {
    _RANKENTRY& e = v->entry[i];
    const uint8_t* at = body + kRankTableAt + static_cast<size_t>(i) * kRankEntrySize;
    std::memcpy(e.nick, at, FieldTextLength(at, kRankNickBytes - 1));
    e.score = GetI32(at, 32);
    e.grade = GetI32(at, 36);
    e.leader = GetI32(at, 40);
  }
}

int32_t RankRate(int32_t rank, int32_t ranked) {
  if (ranked <= 0 || rank <= 0) return 0;
  // Widened before multiplying: rank 30,000,000 times 100 no longer fits in 32 bits.
  const int64_t rate = static_cast<int64_t>(rank) * 100 / ranked;
  return rate < INT32_MAX ? static_cast<int32_t>(rate) : INT32_MAX;
}

int32_t GradeFromRank(int32_t rank, int32_t ranked) {
  if (rank <= 0) return kGradeUnranked;
  const int32_t rate = RankRate(rank, ranked);
  // The rate is already rounded down, which shifts the limits: rank 59 of 1000 gives 5 and still
  // earns grade 5, while rank 60 gives 6 and drops to grade 4.
  if (rate > 50) return 1;
  if (rate > 30) return 2;
  if (rate > 15) return 3;
  if (rate > 5) return 4;
  return 5;
}

}  // namespace proto
