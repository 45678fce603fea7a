// The rune board's touches: which cell a point is (plain and zoomed, with the board's edges
// checked before dividing), the inner part a drag must reach, what cannot start a chain, the zoom
// buttons, and the arena's stricter drag.
#include "battle/test_rune_util.h"

namespace battletest {
namespace {

class RuneTouch : public RuneTest {
 protected:
  void SetUp() override {
    RuneTest::SetUp();
    Layout({"0000000000", "0000000000", "0000000000"});
  }
  void Restart() {
    Release();
    battle.InitNextTurn();
    HoldEnemies();
    Layout({"0000000000", "0000000000", "0000000000"});
  }
};

TEST_F(RuneTouch, ATouchStartsAChainOnTheCellUnderIt) {
  struct Case {
    bool zoom;
    int x, y;
    int cell;  // -1: no chain
  } cases[] = {
      {false, 92, 288, 0},
      {false, 152, 348, 0},
      {false, 153, 288, 1},
      {false, 701, 300, 9},
      {false, 100, 470, 20},
      {false, 91, 300, -1},
      {false, 100, 287, -1},
      // Left of and above the board: dividing first would give column or row 0.
      {false, 40, 300, -1},
      {false, 100, 240, -1},
      // The last pixels of the area are an eleventh column and a fourth row.
      {false, 706, 300, -1},
      {false, 100, 471, -1},
      {false, 100, 477, -1},
      // Zoomed, the board reaches up into the enemies' focus marks: the points stay below them.
      {true, 3, 240, 0},
      {true, 84, 260, 1},
      {true, 797, 478, 29},
      {true, 2, 300, -1},
      {true, 100, 239, -1},
      {true, 797, 479, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << (c.zoom ? " zoomed" : ""));
    g_Zoom = c.zoom ? 1 : 0;
    ASSERT_EQ(battle.CheckZoom(), c.zoom);
    battle.TouchIn(c.x, c.y);
    EXPECT_EQ(battle.phase, c.cell >= 0 ? kPhaseChain : kPhaseInput);
    EXPECT_EQ(battle.headIndex, c.cell);
    Restart();
  }
  g_Zoom = 0;
}

TEST_F(RuneTouch, ADragCountsOnlyInsideACellsInnerPart) {
  struct Case {
    bool zoom;
    int offset;  // from the cell's top-left, both ways
    bool taken;
  } cases[] = {{false, 9, false}, {false, 10, true}, {false, 51, true}, {false, 52, false},
               {true, 12, false}, {true, 13, true},  {true, 68, true},  {true, 69, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.offset << (c.zoom ? " zoomed" : ""));
    g_Zoom = c.zoom ? 1 : 0;
    const int left = c.zoom ? 3 : 92, top = c.zoom ? 240 : 288, pitch = c.zoom ? 81 : 61;
    battle.TouchIn(left + pitch / 2, top + pitch / 2);
    ASSERT_EQ(battle.headIndex, 0);
    battle.TouchMove(left + pitch + c.offset, top + c.offset);
    EXPECT_EQ(battle.headIndex, c.taken ? 1 : 0);
    EXPECT_EQ(battle.phase, kPhaseChain);
    Restart();
  }
  g_Zoom = 0;
  // Off the board, also left of it where dividing first would give column 0, the chain waits.
  Drag({{3, 0}});
  for (auto [x, y] : std::vector<std::pair<int, int>>{{40, 300}, {400, 200}, {750, 300}, {300, 479}})
    battle.TouchMove(x, y);
  EXPECT_EQ(battle.headIndex, 3);
  EXPECT_EQ(battle.phase, kPhaseChain);
  EXPECT_EQ(battle.chainLength, 0);
}

TEST_F(RuneTouch, BlockedCellsBoundRunesAndOtherPhasesStartNothing) {
  Rune(0, 0).kind = kRuneBlocked;
  Rune(1, 0).curse = kCurseBound;
  Drag({{0, 0}});
  EXPECT_EQ(battle.phase, kPhaseInput);
  Drag({{1, 0}});
  EXPECT_EQ(battle.phase, kPhaseInput);
  battle.boardInput = 0;
  Drag({{2, 0}});
  EXPECT_EQ(battle.phase, kPhaseInput);
  battle.boardInput = 1;
  battle.phase = kPhaseAttack;
  Drag({{2, 0}});
  EXPECT_EQ(battle.headIndex, -1);
  battle.phase = kPhaseInput;
  // A hidden colour is lifted by the touch.
  Rune(2, 0).curse = kCurseHidden;
  Drag({{2, 0}});
  EXPECT_EQ(battle.headIndex, 2);
  EXPECT_EQ(Rune(2, 0).curse, kCurseNone);
}

TEST_F(RuneTouch, TheZoomButtons) {
  battle.quickItemId[0] = 2001;
  battle.quickItemCount[0] = 1;
  Tap(768, 313);
  EXPECT_EQ(g_Zoom, 1);
  EXPECT_TRUE(Logged("ZOOM1"));
  EXPECT_TRUE(battle.CheckZoom());
  // The zoomed board lies over the quick items: their place takes nothing.
  Tap(40, 300);
  EXPECT_EQ(battle.quickItemCount[0], 1);
  EXPECT_EQ(g_MP, 5);
  Tap(768, 192);
  EXPECT_EQ(g_Zoom, 0);
  Tap(40, 300);
  EXPECT_EQ(battle.quickItemCount[0], 0);
  // A script that holds the fight keeps the board as it is; the lock keeps zoom off.
  Script().running = Script().holdsFight = true;
  Tap(768, 313);
  EXPECT_EQ(g_Zoom, 0);
  Script() = FakeScript();
  g_ZoomFix = 1;
  g_Zoom = 1;
  EXPECT_FALSE(battle.CheckZoom());
  g_ZoomFix = 0;
  battle.phase = kPhaseAttack;
  EXPECT_FALSE(battle.CheckZoom());
  g_Zoom = 0;
}

TEST_F(RuneTouch, AnArenaChainEndsWhenItLeavesTheBoardOrItsNeighbours) {
  g_Dungeon = kBattleArena;
  battle.playerTurn = battle.boardInput = 1;
  // A step to a cell that is not a neighbour of the head ends the chain on the head.
  Drag({{0, 0}, {2, 0}});
  EXPECT_NE(battle.phase, kPhaseChain);
  EXPECT_EQ(Rune(0, 0).selState, kRuneSelConsumed);
  Restart();
  battle.playerTurn = battle.boardInput = 1;
  // The arena's inner part is narrower (13..48); a cell's edge is passed over, not a move.
  Drag({{0, 0}});
  battle.TouchMove(CellX(1, 11), CellY(0, 30));
  EXPECT_EQ(battle.headIndex, 0);
  battle.TouchMove(CellX(1, 13), CellY(0, 30));
  EXPECT_EQ(battle.headIndex, 1);
  EXPECT_EQ(battle.phase, kPhaseChain);
  // Off the board the chain ends.
  battle.TouchMove(400, 200);
  EXPECT_NE(battle.phase, kPhaseChain);
  EXPECT_EQ(Rune(1, 0).selState, kRuneSelConsumed);
  Restart();
  // A replayed jump is refused and consumes the head.
  battle.playerTurn = battle.boardInput = 1;
  Drag({{0, 0}});
  EXPECT_EQ(battle.InsertRuneCtrl(0, 2), 0);
  EXPECT_EQ(Rune(0, 0).selState, kRuneSelConsumed);
  Restart();
  // On the opponent's turn this device's touches start nothing.
  battle.playerTurn = 0;
  Drag({{0, 0}});
  EXPECT_EQ(battle.phase, kPhaseInput);
  g_Dungeon = kBattleDungeon;
}

TEST_F(RuneTouch, ReplayedCellsOffTheBoardAreIgnored) {
  Drag({{0, 0}});
  for (auto [col, row] : std::vector<std::pair<int, int>>{{-1, 0}, {10, 0}, {0, 3}, {255, 255}}) {
    EXPECT_EQ(battle.InsertRuneCtrl(col, row), 1);
    EXPECT_EQ(battle.CheckUseSp(col, row), 1);
  }
  EXPECT_EQ(battle.headIndex, 0);
  EXPECT_EQ(battle.chainLength, 0);
}

}  // namespace
}  // namespace battletest
