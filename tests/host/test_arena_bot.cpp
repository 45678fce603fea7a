// The arena bot's chains: touches on neighbouring cells of one colour (a change only while SP is
// left), never on a blocked cell, the same for the same seed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "battle/CGameBattle.h"
#include "data/CMissionCtrlGlobals.h"
#include "host/desktop/ArenaBot.h"

namespace {

// Lets the bot plan chains on randomly filled boards and turns the planned touches back into board
// cells to check them. FillBoard seeds the shared random generator and writes the cells, PlanChain
// works out the touches, and CellOfTouch undoes the step from cell to screen position. The points
// left, g_MP, are global, so each test sets them before it plans.
struct BotCell {
  int col, row;
};

// Cells are 61 pixels wide and high, and the board starts at 124, 322. A touch at 250, 400 gives
// 126 / 61 = 2 and 78 / 61 = 1: column 2, row 1.
BotCell CellOfTouch(const desktop::ReplayEvent& e) {
  return {(e.x - 124) / 61, (e.y - 322) / 61};
}

void FillBoard(CGameBattle* b, uint32_t seed) {
  srand48(seed);
  for (int i = 0; i < kBoardCells; ++i) {
    b->board[i] = _RUNE{};
    b->board[i].kind = static_cast<int>(lrand48() % 7);
  }
}

TEST(ArenaBot, ChainsStepOnNeighboursOfOneColourUnlessSpPaysForAChange) {
  for (int mp : {0, 5}) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
      SCOPED_TRACE(::testing::Message() << "seed " << seed << " sp " << mp);
      CGameBattle b;
      FillBoard(&b, seed);
      g_MP = mp;
      desktop::ArenaBot bot(seed);
      bot.PlanChain(b, 100);
      const auto& t = bot.Planned();
      ASSERT_GE(t.size(), 2u);
      EXPECT_EQ(t.front().kind, desktop::ReplayEvent::Kind::Down);
      EXPECT_EQ(t.back().kind, desktop::ReplayEvent::Kind::Up);
      std::set<int> seen;
      int changes = 0;
      // The last event is the release, so the loop stops before it and reads only the touches that
      // choose a cell.
      for (size_t i = 0; i + 1 < t.size(); ++i) {
        const BotCell c = CellOfTouch(t[i]);
        ASSERT_TRUE(c.col >= 0 && c.col < kBoardCols && c.row >= 0 && c.row < kBoardRows);
        const int cell = c.col + kBoardCols * c.row;
        EXPECT_NE(b.board[cell].kind, kRuneBlocked);
        EXPECT_TRUE(seen.insert(cell).second) << "a cell is touched twice";
        EXPECT_GT(t[i + 1].frame, t[i].frame);
        if (i == 0) continue;
        const BotCell p = CellOfTouch(t[i - 1]);
        EXPECT_LE(std::abs(p.col - c.col), 1);
        EXPECT_LE(std::abs(p.row - c.row), 1);
        const int k = b.board[cell].kind, pk = b.board[p.col + kBoardCols * p.row].kind;
        // Only a step between two different plain colours counts as a change. A wild rune on
        // either side makes the step free, so with mp at 0 any counted change fails.
        if (k != pk && k != kRuneWild && pk != kRuneWild) ++changes;
      }
      EXPECT_LE(changes, mp);
    }
  }
}

TEST(ArenaBot, TheSameSeedPlaysTheSameChainAndAnotherSeedAnother) {
  CGameBattle b;
  FillBoard(&b, 9);
  g_MP = 3;
  // Builds a new bot for each call, so equal plans come from the seed alone and not from state
  // left by an earlier chain.
  auto plan = [&](uint32_t seed) {
    desktop::ArenaBot bot(seed);
    bot.PlanChain(b, 0);
    std::vector<long> out;
    for (const auto& e : bot.Planned()) {
      out.push_back(e.frame);
      out.push_back(e.x);
      out.push_back(e.y);
    }
    return out;
  };
  EXPECT_EQ(plan(5), plan(5));
  int differing = 0;
  for (uint32_t seed = 6; seed < 16; ++seed) differing += plan(seed) != plan(5) ? 1 : 0;
  // Two of the ten other seeds may happen to give the same chain as seed 5.
  EXPECT_GE(differing, 8);
}

}  // namespace
