// The shared random table of the battle rules. Built once from the C library's generator in its
// never-seeded state, so every device running the same build holds the same table.
#include <cstdlib>
#include <cstring>

#include "data/CUtil.h"

CUtil::CUtil() {
  std::memset(randTable, 0, sizeof randTable);
  for (int i = 0; i < kRandTableSize; ++i) randTable[i] = static_cast<int16_t>(lrand48() % kRandValueRange);
  ResetRandCursors();
}

void CUtil::ResetRandCursors() {
  randCursor = kRandCursorStart;
  rand2Cursor = kRand2CursorStart;
  rand3Cursor = kRand3CursorStart;
}

void CUtil::SetRandTable(const int16_t* values, int count) {
  if (values != nullptr && count > 0) {
    if (count > kRandDrawnEntries) count = kRandDrawnEntries;
    std::memcpy(randTable, values, sizeof(int16_t) * static_cast<size_t>(count));
  }
  ResetRandCursors();
}

// A cursor can arrive from the opponent's packets; one outside the drawn entries is brought back
// the way its own step wraps, so no draw ever reads outside them.
int CUtil::Rand(int /*tag*/) {
  if (randCursor < 0 || randCursor >= kRandDrawnEntries) randCursor = 0;
  const int value = randTable[randCursor];
  if (++randCursor > kRandDrawnEntries - 1) randCursor = 0;
  return value;
}

int CUtil::Rand2(int /*tag*/) {
  if (rand2Cursor < 0 || rand2Cursor >= kRandDrawnEntries) rand2Cursor = 0;
  const int value = randTable[rand2Cursor];
  if (++rand2Cursor >= kRandDrawnEntries) rand2Cursor = 0;
  return value;
}

int CUtil::Rand3(int /*tag*/) {
  if (rand3Cursor < 0 || rand3Cursor >= kRandDrawnEntries) rand3Cursor = kRandDrawnEntries - 1;
  const int value = randTable[rand3Cursor];
  if (--rand3Cursor < 0) rand3Cursor = kRandDrawnEntries - 1;
  return value;
}
