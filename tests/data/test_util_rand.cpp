// The shared random table: built from the never-seeded 48-bit generator, and the exact order of
// its three cursors, on which both devices of an arena match rely.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "data/CUtil.h"
#include "data/DataGlobals.h"

namespace {

// The 48-bit linear congruential generator of lrand48, written out from its definition, from the
// state of a process that never seeded it (X = 0).
std::vector<int> ReferenceTable() {
  uint64_t x = 0;
  std::vector<int> table;
  for (int i = 0; i < kRandTableSize; ++i) {
    x = (x * 0x5DEECE66DULL + 0xB) & ((1ULL << 48) - 1);
    table.push_back(static_cast<int>((x >> 17) % kRandValueRange));
  }
  return table;
}

class RandTableTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetDataGlobals(); }
};

TEST_F(RandTableTest, TheTableIsTheNeverSeededGeneratorsSequence) {
  CUtil util;
  const std::vector<int> reference = ReferenceTable();
  for (int i = 0; i < kRandTableSize; ++i) ASSERT_EQ(util.randTable[i], reference[i]) << "entry " << i;
  // Pinned so that a change of generator or of its start cannot pass unnoticed.
  EXPECT_EQ(util.randTable[0], 0);
  EXPECT_EQ(util.randTable[1], 118);
  EXPECT_EQ(util.randTable[2], 1895);
  EXPECT_EQ(util.randTable[498], 1000);
  EXPECT_EQ(util.randTable[499], 1155);
  EXPECT_EQ(util.randTable[500], 905);
  EXPECT_EQ(util.randTable[999], 1865);

  // After a reset a new instance holds the same table, as a second process would.
  ResetDataGlobals();
  CUtil again;
  for (int i = 0; i < kRandTableSize; ++i) ASSERT_EQ(again.randTable[i], util.randTable[i]);
}

TEST_F(RandTableTest, EachCursorWalksItsOwnWay) {
  CUtil util;
  EXPECT_EQ(util.Rand(1), 0);
  EXPECT_EQ(util.Rand(2), 118);
  EXPECT_EQ(util.Rand(3), 1895);
  EXPECT_EQ(util.Rand2(0), 1865);  // entry 999
  EXPECT_EQ(util.Rand2(0), 0);     // then entry 0
  EXPECT_EQ(util.Rand2(0), 118);
  EXPECT_EQ(util.Rand3(0), 905);  // entry 500
  EXPECT_EQ(util.Rand3(0), 1155);
  EXPECT_EQ(util.Rand3(0), 1000);
  EXPECT_EQ(util.randCursor, 3);
  EXPECT_EQ(util.rand2Cursor, 2);
  EXPECT_EQ(util.rand3Cursor, 497);
}

TEST_F(RandTableTest, CursorsWrapInsideTheThousandDrawnEntries) {
  CUtil util;
  for (int i = 0; i < kRandDrawnEntries; ++i) {
    const int cursor = util.randCursor;
    ASSERT_EQ(util.Rand(0), util.randTable[cursor]);
    ASSERT_LT(util.randCursor, kRandDrawnEntries);
  }
  EXPECT_EQ(util.randCursor, 0);  // after 1000 draws entry 0 comes again
  for (int i = 0; i < kRandDrawnEntries; ++i) util.Rand2(0);
  EXPECT_EQ(util.rand2Cursor, kRand2CursorStart);
  for (int i = 0; i <= kRand3CursorStart; ++i) util.Rand3(0);
  EXPECT_EQ(util.rand3Cursor, 999);  // below 0 it continues at 999
}

TEST_F(RandTableTest, ACursorFromOutsideNeverReadsPastTheDrawnEntries) {
  CUtil util;
  util.randTable[1000] = -7;  // never drawn
  util.randCursor = 1000;
  EXPECT_EQ(util.Rand(0), util.randTable[0]);
  util.randCursor = -3;
  EXPECT_EQ(util.Rand(0), util.randTable[0]);
  util.rand2Cursor = 5000;
  EXPECT_EQ(util.Rand2(0), util.randTable[0]);
  util.rand3Cursor = -1;
  EXPECT_EQ(util.Rand3(0), util.randTable[999]);
  util.rand3Cursor = 1023;
  EXPECT_EQ(util.Rand3(0), util.randTable[999]);
}

TEST_F(RandTableTest, TheArenaTableReplacesTheDrawnEntriesAndRestartsTheCursors) {
  CUtil util;
  util.Rand(0);
  util.Rand2(0);
  util.Rand3(0);
  const int16_t tail = util.randTable[1000];
  std::vector<int16_t> server(1200);
  for (size_t i = 0; i < server.size(); ++i) server[i] = static_cast<int16_t>((i * 7) % kRandValueRange);
  util.SetRandTable(server.data(), static_cast<int>(server.size()));
  EXPECT_EQ(util.randTable[1000], tail);  // only 1000 values are taken
  EXPECT_EQ(util.Rand(0), server[0]);
  EXPECT_EQ(util.Rand2(0), server[999]);
  EXPECT_EQ(util.Rand3(0), server[500]);
  EXPECT_EQ(util.Rand3(0), server[499]);
}

}  // namespace
