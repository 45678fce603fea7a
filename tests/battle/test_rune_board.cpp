// The rune board's cells: the first fill and the refills from the shared random table (the kinds
// a battle bars, the thinning of wild runes, the board a fresh game starts with), the states of
// a cell frame by frame, the hold timer, bombs, and the enemies' curses counted down by turns.
#include "battle/test_rune_util.h"

namespace battletest {
namespace {

class RuneBoard : public RuneTest {
 protected:
  // Puts `values` into the shared table from `cursor` on and the cursor there.
  static void Table(int cursor, const std::vector<int>& values) {
    for (size_t i = 0; i < values.size(); ++i)
      g_Util->randTable[cursor + i] = static_cast<int16_t>(values[i]);
    g_Util->randCursor = cursor;
  }
};

struct FillCase {
  const char* name;
  int cursor;
  std::vector<int> values;
  int noHeal, noWild;
  bool arena;
  int kind, nextKind;
};

const FillCase kFills[] = {
    // 5 drawn with the cursor then at 1 (1 mod 10 <= 2) is drawn again as 7 mod 4.
    {"a wild rune is thinned out by the cursor", 0, {5, 7, 3}, 0, 0, false, 3, 3},
    // With the cursor at 3 after the draw, the wild rune stays.
    {"a wild rune the cursor keeps", 2, {11, 1}, 0, 0, false, 5, 1},
    {"no heal runes", 0, {4, 9, 10, 2}, 1, 0, false, 1, 2},
    {"no wild runes", 4, {11, 6, 0}, 0, 1, false, 2, 0},
    {"the arena's first fill keeps the barred kinds", 3, {4, 11}, 1, 1, true, 4, 5},
    // The server's table may hold anything: a negative entry still gives a kind of the board.
    {"a negative entry gives a kind in range", 0, {-2, -9}, 0, 0, false, 4, 3},
};

TEST_F(RuneBoard, TheFirstFillDrawsEachCellsTwoKindsFromTheTable) {
  for (const FillCase& c : kFills) {
    SCOPED_TRACE(c.name);
    g_BattleState[0] = c.noHeal;
    g_BattleState[1] = c.noWild;
    g_Dungeon = c.arena ? kBattleArena : kBattleDungeon;
    Table(c.cursor, c.values);
    battle.InitRune();
    EXPECT_EQ(battle.board[0].kind, c.kind);
    EXPECT_EQ(battle.board[0].nextKind, c.nextKind);
    EXPECT_EQ(battle.board[0].selState, kRuneSelIdle);
    EXPECT_EQ(battle.board[0].lifeState, kRuneLifeSettled);
  }
  g_Dungeon = kBattleDungeon;
  g_BattleState[0] = g_BattleState[1] = 0;
  // Every kind of a filled board is a kind the battle allows.
  for (int noHeal : {0, 1}) {
    g_BattleState[0] = noHeal;
    g_BattleState[1] = 1 - noHeal;
    for (int cursor : {0, 317, 990}) {
      g_Util->randCursor = cursor;
      battle.InitRune();
      for (const _RUNE& r : battle.board) {
        EXPECT_TRUE(r.kind >= 0 && r.kind <= 5);
        EXPECT_NE(r.kind, noHeal ? kRuneHeal : kRuneWild);
        EXPECT_NE(r.nextKind, noHeal ? kRuneHeal : kRuneWild);
      }
    }
  }
}

TEST_F(RuneBoard, AFreshGameStartsWithTheSameBoard) {
  // The table of a process whose generator was never drawn from (srand48's documented start).
  srand48(0x1234ABCD);
  delete g_Util;
  g_Util = new CUtil();
  const char* const kinds = "451502241322230014504535114222";
  const char* const next = "350140443205511535442550310332";
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    g_Util->ResetRandCursors();
    battle.InitRune();
    for (int i = 0; i < kBoardCells; ++i) {
      EXPECT_EQ(battle.board[i].kind, kinds[i] - '0') << i;
      EXPECT_EQ(battle.board[i].nextKind, next[i] - '0') << i;
      EXPECT_EQ(battle.board[i].col, i % kBoardCols);
      EXPECT_EQ(battle.board[i].row, i / kBoardCols);
    }
    EXPECT_EQ(g_Util->randCursor, 62);
  }
}

TEST_F(RuneBoard, AConsumedCellTakesItsWaitingRuneAfterTenFrames) {
  struct Case {
    const char* name;
    int value;
    int noHeal, noWild;
    bool arena;
    int nextKind;
  } cases[] = {
      {"a refill keeps its wild rune", 5, 0, 0, false, 5},
      {"no wild refills", 11, 0, 1, false, 3},  // redrawn as the next entry, 7 mod 4
      {"no heal refills, in the arena too", 10, 1, 0, true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_BattleState[0] = c.noHeal;
    g_BattleState[1] = c.noWild;
    g_Dungeon = c.arena ? kBattleArena : kBattleDungeon;
    Layout({"0"});
    Rune(0, 0).nextKind = 2;
    battle.SetState(0, kRuneSelConsumed);
    Table(0, {c.value, 7});
    for (int frame = 1; frame <= 9; ++frame) battle.ProcessRune(0);
    EXPECT_EQ(Rune(0, 0).kind, 0);
    EXPECT_EQ(Rune(0, 0).lifeState, kRuneLifeRefill);
    EXPECT_EQ(Rune(0, 0).selTimer, 5);  // counted up to 5 and held
    battle.ProcessRune(0);
    EXPECT_EQ(Rune(0, 0).kind, 2);
    EXPECT_EQ(Rune(0, 0).nextKind, c.nextKind);
    EXPECT_EQ(Rune(0, 0).selState, kRuneSelIdle);
    EXPECT_EQ(Rune(0, 0).lifeState, kRuneLifeSettled);
    EXPECT_EQ(Rune(0, 0).lifeTimer, 0);
  }
  g_Dungeon = kBattleDungeon;
}

TEST_F(RuneBoard, AHeadLeftWhenTheChainEndsFadesBack) {
  Layout({"0"});
  battle.SetState(0, kRuneSelHead);
  battle.phase = kPhaseChain;
  for (int i = 0; i < 8; ++i) battle.ProcessRune(0);
  EXPECT_EQ(Rune(0, 0).selState, kRuneSelHead);
  EXPECT_EQ(Rune(0, 0).selTimer, 5);
  // Out of the chain phase the head fades back over one frame, then is idle.
  battle.phase = kPhaseAttack;
  battle.ProcessRune(0);
  EXPECT_EQ(Rune(0, 0).selState, kRuneSelReleased);
  EXPECT_EQ(Rune(0, 0).selTimer, 1);
  battle.ProcessRune(0);
  EXPECT_EQ(Rune(0, 0).selState, kRuneSelIdle);
}

TEST_F(RuneBoard, AConsumedRuneFliesToTheSkillButtonsOfItsColour) {
  Layout({"1"});
  battle.SetState(0, kRuneSelConsumed);
  battle.ProcessRune(0);
  // Hero 1 wields weapon type 2, the colour of kind 1; its button is at (574 + 46, 245).
  const auto flights = Effects(kEffectRuneFly);
  ASSERT_EQ(flights.size(), 1u);
  EXPECT_EQ(flights[0], (std::vector<int>{124, 322, 620}));
  battle.ProcessRune(0);
  EXPECT_EQ(Effects(kEffectRuneFly).size(), 1u);
}

TEST_F(RuneBoard, HoldingStillDrainsSpIntoTheMultiplierThenAttacks) {
  struct Case {
    int charge;  // g_ChargeAttack
    int sp;
  } cases[] = {{1, 5}, {0, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.charge);
    battle.InitNextTurn();
    HoldEnemies();
    Layout({"0000000000", "0000000000", "0000000000"});
    g_ChargeAttack = static_cast<uint8_t>(c.charge);
    g_MP = c.sp;
    log.lines.clear();
    Script() = FakeScript();
    Script().running = Script().waitsAttack = c.charge != 0;
    Drag({{0, 0}});
    Script().events.clear();  // the touch itself
    ASSERT_EQ(battle.phase, kPhaseChain);
    Step(119);
    EXPECT_EQ(g_MP, 5);
    if (c.charge == 0) {
      Step(200);
      EXPECT_EQ(battle.holdFrames, 0);
      EXPECT_EQ(g_MP, 5);
      EXPECT_EQ(battle.phase, kPhaseChain);
      Release();
      continue;
    }
    // Two seconds in, one SP every 5 frames, 0.1 each on the multiplier.
    Step(1);
    EXPECT_EQ(g_MP, 4);
    EXPECT_NEAR(battle.multiplier, 1.1f, 1e-5);
    Step(20);
    EXPECT_EQ(g_MP, 0);
    EXPECT_NEAR(battle.multiplier, 1.5f, 1e-5);
    EXPECT_EQ(battle.phase, kPhaseChain);
    EXPECT_TRUE(Script().events.empty());
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                            [](const std::string& l) { return l.find("vib111") != std::string::npos; }),
              5);
    // With no SP left the next tick ends the chain on the head.
    Step(4);
    EXPECT_EQ(battle.phase, kPhaseChain);
    Step(1);
    EXPECT_NE(battle.phase, kPhaseChain);
    EXPECT_EQ(Rune(0, 0).selState, kRuneSelConsumed);
    // The attacks were set off: a script waiting for them heard of it, below a multiplier of 2.
    EXPECT_EQ(Script().events, (std::vector<ScriptEvent>{{kScriptEventAttack, 0, 0}}));
  }
  g_ChargeAttack = 1;
}

TEST_F(RuneBoard, ANewHeadRestartsTheHoldTimer) {
  Layout({"0000000000"});
  Drag({{0, 0}});
  Step(100);
  Drag({{0, 0}, {1, 0}});
  EXPECT_EQ(battle.holdFrames, 0);
  Step(100);
  EXPECT_EQ(g_MP, 5);
}

TEST_F(RuneBoard, ABombCostsEveryHeroATenthOfItsHp) {
  Layout({"05"});
  Rune(1, 0).curse = kCurseBomb;
  Rune(1, 0).curseTurns = 4;
  // Truncated toward zero: 9 HP loses nothing.
  const int before[] = {200, 9, 19, 10};
  const int after[] = {180, 9, 18, 9};
  for (int hero = 0; hero < 4; ++hero) g_UnitSlot->SetHP(hero, before[hero]);
  Drag({{0, 0}, {1, 0}});
  for (int hero = 0; hero < 4; ++hero) EXPECT_EQ(HeroHp(hero), after[hero]) << hero;
  EXPECT_EQ(Rune(1, 0).curse, kCurseNone);
  EXPECT_EQ(Effects(kEffectBomb), (std::vector<std::vector<int>>{{185, 322, 0}}));
  // It goes off once.
  Release();
  EXPECT_EQ(HeroHp(0), 180);
}

TEST_F(RuneBoard, TheEnemiesCurseTheBoard) {
  Layout({"0123450123", "4501234501", "2345012345"});
  // No curse enabled: nothing happens.
  battle.SetRuneSkill();
  EXPECT_TRUE(Effects(kEffectCurse).empty());
  for (const _RUNE& r : battle.board) EXPECT_EQ(r.curse, kCurseNone);

  // Bombs: every wild rune, for four turns.
  g_BattleSKill[2] = 1;
  battle.SetRuneSkill();
  EXPECT_EQ(Effects(kEffectCurse), (std::vector<std::vector<int>>{{400, 240, 3}}));
  for (const _RUNE& r : battle.board) {
    EXPECT_EQ(r.curse, r.kind == kRuneWild ? kCurseBomb : kCurseNone);
    if (r.kind == kRuneWild) {
      EXPECT_EQ(r.curseTurns, 4);
    }
  }

  // Hidden colours: each rune on its own, about one in five.
  Layout({"0123450123", "4501234501", "2345012345"});
  g_BattleSKill[2] = 0;
  g_BattleSKill[1] = 1;
  g_EffectCtrl->Initialize();
  battle.SetRuneSkill();
  EXPECT_EQ(Effects(kEffectCurse).at(0)[2], 2);
  int hidden = 0;
  for (const _RUNE& r : battle.board) {
    EXPECT_TRUE(r.curse == kCurseNone || r.curse == kCurseHidden);
    hidden += r.curse == kCurseHidden;
  }
  EXPECT_GT(hidden, 0);
  EXPECT_LT(hidden, 15);

  // Binding: every rune of one hero colour, for four turns counted down at each turn change.
  Layout({"0123450123", "4501234501", "2345012345"});
  g_BattleSKill[1] = 0;
  g_BattleSKill[0] = 1;
  g_EffectCtrl->Initialize();
  battle.SetRuneSkill();
  EXPECT_EQ(Effects(kEffectCurse).at(0)[2], 1);
  int boundKind = -1;
  for (const _RUNE& r : battle.board) {
    if (r.curse != kCurseBound) continue;
    if (boundKind < 0) boundKind = r.kind;
    EXPECT_EQ(r.kind, boundKind);
    EXPECT_EQ(r.curseTurns, 4);
  }
  ASSERT_TRUE(boundKind >= 0 && boundKind < 4);
  for (const _RUNE& r : battle.board) {
    if (r.kind == boundKind) {
      EXPECT_EQ(r.curse, kCurseBound);
    }
  }
  for (int turn = 1; turn <= 3; ++turn) {
    battle.InitNextTurn();
    HoldEnemies();
  }
  const int cell = boundKind;  // the first row holds kind k at column k
  EXPECT_EQ(battle.board[cell].curse, kCurseBound);
  EXPECT_EQ(battle.board[cell].curseTurns, 1);
  battle.InitNextTurn();
  EXPECT_EQ(battle.board[cell].curse, kCurseNone);
}

}  // namespace
}  // namespace battletest
