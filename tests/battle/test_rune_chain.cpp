// Chains on the rune board: what each drag costs in SP, counts as a colour change and credits to
// the heroes, the straight jumps, the end of a chain by its release, a blocked cell, an empty SP
// gauge or a full list of credited runes, and what a tutorial script is told of it.
#include "battle/test_rune_util.h"

namespace battletest {
namespace {

class RuneChain : public RuneTest {};

struct ChainCase {
  const char* name;
  std::vector<std::string> rows;
  std::vector<std::pair<int, int>> cells;  // the first is touched, the rest dragged over
  int sp, changes;
  std::vector<int> consumed;
  std::vector<int> kindCount;
  int chainLength;
  int head;
  int excludedHero = -1;  // kept out by g_BattleSlot
  int deadHero = -1;      // at 0 HP
  bool ends = false;      // the last step ends the chain
};

// Heroes 0..3 wield weapon types 1..4, so kind k feeds hero k. Every chain starts with 5 SP.
const ChainCase kChains[] = {
    {"one colour is free", {"0000000000"}, {{0, 0}, {1, 0}, {2, 0}}, 5, 0, {0, 0, 0}, {3, 0, 0, 0, 0}, 2, 2},
    {"a colour change costs one SP",
     {"0011"},
     {{0, 0}, {1, 0}, {2, 0}, {3, 0}},
     4,
     1,
     {0, 0, 1, 1},
     {2, 2, 0, 0, 0},
     3,
     3},
    {"a wild rune after a colour is free, and the colour after it counts without cost",
     {"051"},
     {{0, 0}, {1, 0}, {2, 0}},
     5,
     1,
     {0, 1},
     {1, 1, 0, 0, 0},
     2,
     2},
    {"wild after wild counts nothing and credits nothing",
     {"55"},
     {{0, 0}, {1, 0}},
     5,
     0,
     {},
     {0, 0, 0, 0, 0},
     1,
     1},
    {"a wild head takes the first colour free, the next change costs",
     {"5012"},
     {{0, 0}, {1, 0}, {2, 0}, {3, 0}},
     3,
     3,
     {0, 1, 2},
     {1, 1, 1, 0, 0},
     3,
     3},
    {"heal runes are always recorded", {"44"}, {{0, 0}, {1, 0}}, 5, 0, {4, 4}, {0, 0, 0, 0, 2}, 1, 1},
    {"touching the head again does nothing", {"01"}, {{0, 0}, {0, 0}}, 5, 0, {0}, {1, 0, 0, 0, 0}, 0, 0},
    {"dragging back onto a consumed cell makes it the head again",
     {"00"},
     {{0, 0}, {1, 0}, {0, 0}},
     5,
     0,
     {0, 0, 0},
     {3, 0, 0, 0, 0},
     2,
     0},
    // The cell passed is consumed without a credit; the chain keeps colour 0, so the next rune of
    // colour 1 costs again.
    {"a jump down a column keeps the chain's colour and pays for every cell passed",
     {"0", "1", "11"},
     {{0, 0}, {0, 2}, {1, 2}},
     3,
     2,
     {0, 1, 1},
     {1, 2, 0, 0, 0},
     3,
     21},
    {"a jump along a row takes the target's colour and pays for every cell passed",
     {"02211"},
     {{0, 0}, {3, 0}, {4, 0}},
     3,
     2,
     {0, 1, 1},
     {1, 2, 0, 0, 0},
     4,
     4},
    // Refused, which ends the chain (nothing is paid for it).
    {"a diagonal jump of more than one cell is refused",
     {"0000", "0000", "0000"},
     {{0, 0}, {2, 2}},
     5,
     0,
     {0},
     {1, 0, 0, 0, 0},
     0,
     0,
     -1,
     -1,
     true},
    {"a colour nobody wields is consumed without a record",
     {"330"},
     {{0, 0}, {1, 0}, {2, 0}},
     4,
     1,
     {0},
     {1, 0, 0, 0, 0},
     2,
     2,
     3},
    {"a dead hero's colour is listed but not counted",
     {"00"},
     {{0, 0}, {1, 0}},
     5,
     0,
     {0, 0},
     {0, 0, 0, 0, 0},
     1,
     1,
     -1,
     0},
};

TEST_F(RuneChain, CostsCountsAndCreditsOfChains) {
  for (const ChainCase& c : kChains) {
    SCOPED_TRACE(c.name);
    battle.InitNextTurn();
    HoldEnemies();
    ASSERT_EQ(battle.phase, kPhaseInput);
    Layout({"6666666666", "6666666666", "6666666666"});
    Layout(c.rows);
    g_MP = 5;
    std::fill(std::begin(g_BattleSlot), std::end(g_BattleSlot), 0);
    for (int hero = 0; hero < 4; ++hero) g_UnitSlot->SetHP(hero, kHeroHp);
    if (c.excludedHero >= 0) g_BattleSlot[c.excludedHero] = 1;
    if (c.deadHero >= 0) g_UnitSlot->SetHP(c.deadHero, 0);
    Drag(c.cells);
    if (c.ends) {
      EXPECT_NE(battle.phase, kPhaseChain);
      EXPECT_EQ(g_MP, c.sp);
      continue;
    }
    ASSERT_EQ(battle.phase, kPhaseChain);
    EXPECT_EQ(g_MP, c.sp);
    EXPECT_EQ(battle.changeCount, c.changes);
    EXPECT_EQ(Consumed(), c.consumed);
    EXPECT_EQ(KindCount(), c.kindCount);
    EXPECT_EQ(battle.chainLength, c.chainLength);
    EXPECT_EQ(battle.headIndex, c.head);
    Release();
    EXPECT_NE(battle.phase, kPhaseChain);
  }
}

TEST_F(RuneChain, ACreditReadiesEveryHeroOfTheColour) {
  Layout({"0000000000", "2222222222"});
  g_UnitSlot->SetAwakenCount(0, 7);
  g_UnitSlot->SetAwakenCount(2, 0);
  Unit(2).action = kActionDead;  // its colour is listed but not counted, and it does not stir
  Unit(2).pendingAction = -1;
  Drag({{0, 0}, {1, 0}, {2, 0}});
  EXPECT_EQ(Unit(0).readyCount, 3);
  EXPECT_EQ(Unit(0).pendingAction, kActionMove);  // the ready pose
  EXPECT_EQ(g_UnitSlot->GetAwakenCount(0), 8);    // one more per credit, at most 8
  EXPECT_EQ(Unit(1).readyCount, 0);
  EXPECT_EQ(battle.lastKind, 0);
  Release();
  battle.InitNextTurn();
  HoldEnemies();
  Drag({{0, 1}, {1, 1}});
  EXPECT_EQ(Unit(2).readyCount, 2);
  EXPECT_EQ(Unit(2).pendingAction, -1);
  EXPECT_EQ(g_UnitSlot->GetAwakenCount(2), 2);
  EXPECT_EQ(Consumed(), (std::vector<int>{2, 2}));
  EXPECT_EQ(battle.kindCount[2], 0);
}

TEST_F(RuneChain, AColourChangeShowsTheCountAtTheCounterAndTheRune) {
  Layout({"01"});
  Drag({{0, 0}, {1, 0}});
  EXPECT_EQ(Effects(kEffectChangeCounter), (std::vector<std::vector<int>>{{24, 72, 1}}));
  // Over the new head's picture, 30 pixels above its centre (185, 322).
  EXPECT_EQ(Effects(kEffectChangeAtRune), (std::vector<std::vector<int>>{{185, 292, 1}}));
  EXPECT_EQ(Effects(kEffectTouchRing).size(), 2u);
}

TEST_F(RuneChain, EveryTenthConsumedRuneShowsTheComboTier) {
  Layout({"0000000000", "0000000000", "0000000000"});
  // chainLength before the step, and the tier shown (0: none).
  const int cases[][2] = {{8, 0}, {9, 1}, {19, 2}, {149, 15}, {159, 15}, {169, 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0]);
    g_EffectCtrl->Initialize();
    battle.chainLength = c[0];
    battle.SetState(5, kRuneSelConsumed);
    EXPECT_EQ(battle.chainLength, c[0] + 1);
    const auto combos = Effects(kEffectCombo);
    if (c[1] == 0) {
      EXPECT_TRUE(combos.empty());
    } else {
      EXPECT_EQ(combos, (std::vector<std::vector<int>>{{900, 100, c[1]}}));
    }
  }
}

TEST_F(RuneChain, AStepWithoutSpEndsTheChainOnTheOldHead) {
  Layout({"01"});
  g_MP = 0;
  Drag({{0, 0}, {1, 0}});
  EXPECT_EQ(battle.phase, kPhaseAttack);
  EXPECT_EQ(g_MP, 0);
  EXPECT_EQ(Rune(0, 0).selState, kRuneSelConsumed);
  EXPECT_NE(Rune(1, 0).selState, kRuneSelHead);
}

TEST_F(RuneChain, ABlockedCellEndsTheChainWithoutConsumingTheHead) {
  Layout({"06"});
  Drag({{0, 0}, {1, 0}});
  EXPECT_EQ(battle.phase, kPhaseAttack);
  EXPECT_EQ(Rune(0, 0).selState, kRuneSelHead);
  EXPECT_EQ(Rune(1, 0).selState, kRuneSelIdle);
  EXPECT_EQ(battle.chainLength, 0);
}

TEST_F(RuneChain, ReleasingConsumesTheHead) {
  Layout({"00"});
  Drag({{0, 0}, {1, 0}});
  Release();
  EXPECT_EQ(battle.phase, kPhaseAttack);
  EXPECT_EQ(Rune(1, 0).selState, kRuneSelConsumed);
  EXPECT_EQ(Rune(1, 0).lifeState, kRuneLifeRefill);
  EXPECT_EQ(battle.touchX, -100);
}

TEST_F(RuneChain, AChainCreditingNothingSkipsTheAttackPhase) {
  // Only wild runes, then colours nobody wields (hero 3 is kept out).
  for (const char* row : {"555", "333"}) {
    SCOPED_TRACE(row);
    battle.InitNextTurn();
    HoldEnemies();
    Layout({row});
    g_BattleSlot[3] = 1;
    Drag({{0, 0}, {1, 0}, {2, 0}});
    ASSERT_EQ(battle.consumedCount, 0);
    Release();
    EXPECT_EQ(battle.phase, kPhaseInput);
    EXPECT_EQ(battle.playerTurn, 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Unit(i).action, kActionIdle) << i;
  }
}

TEST_F(RuneChain, TheChainEndsWhenTheCreditedListIsFull) {
  // Outside the arena the list holds 1000 kinds; the arena's opponent receives 200.
  const struct { int dungeon, limit; } cases[] = {{kBattleDungeon, kConsumedMax}, {kBattleArena, 200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dungeon);
    g_Dungeon = c.dungeon;
    for (int before : {c.limit - 2, c.limit - 1}) {
      battle.InitNextTurn();
      HoldEnemies();
      battle.playerTurn = battle.boardInput = 1;
      Layout({"0000"});
      Drag({{0, 0}});
      battle.consumedCount = before;
      Drag({{0, 0}, {1, 0}});
      EXPECT_EQ(battle.phase, before + 1 < c.limit ? kPhaseChain : kPhaseAttack) << before;
      EXPECT_LE(battle.consumedCount, c.limit);
      Release();
    }
  }
  g_Dungeon = kBattleDungeon;
}

TEST_F(RuneChain, AClickScriptIsToldEveryCellTheChainTakes) {
  Script().running = Script().clickMode = true;
  Layout({"0000", "0000", "0000"});
  Drag({{0, 0}, {1, 0}, {1, 2}});
  const std::vector<ScriptEvent> told = {{kScriptEventRuneClick, 0, 0},
                                         {kScriptEventRuneCell, 1, 0},
                                         {kScriptEventRuneCell, 1, 1},
                                         {kScriptEventRuneCell, 1, 2}};
  EXPECT_EQ(Script().events, told);
  EXPECT_EQ(battle.headIndex, 21);
  // The release goes to the script, and the chain ends as it would without it.
  Release();
  EXPECT_EQ(Script().releases, 1);
  EXPECT_NE(battle.phase, kPhaseChain);
}

TEST_F(RuneChain, AScriptThatIsNotWaitingForClicksTakesTheDrag) {
  Layout({"0000"});
  Drag({{0, 0}});
  Script().running = true;
  Drag({{0, 0}, {1, 0}});
  EXPECT_EQ(Script().moves, 1);
  EXPECT_EQ(battle.headIndex, 0);
}

}  // namespace
}  // namespace battletest
