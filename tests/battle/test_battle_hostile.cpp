// Battles over broken or hostile content: a stage or an enemy group that cannot be read never
// starts (and so is never won), and unit stats at the ends of their ranges keep every sum of
// the rules inside the int range.
#include <climits>

#include "battle/test_battle_util.h"

namespace battletest {
namespace {

class BattleHostile : public BattleTest {};

struct UnreadableStage {
  const char* what;
  int stage;                   // index asked for
  std::vector<uint8_t> bytes;  // the stage file's bytes; empty: a valid stage
  std::string file = "s0";     // its name in the list
  bool emptyFirstWave = false;
};

const UnreadableStage kUnreadableStages[] = {
    {"a stage the dungeon does not have", 9, {}},
    {"a stage file of three bytes", 0, {1, 2, 3}},
    {"a stage name the reader refuses", 0, {}, "../../../etc/x"},
    {"a stage whose first wave is empty", 0, {}, "s0", true},
};

class BattleUnreadable : public BattleTest, public ::testing::WithParamInterface<UnreadableStage> {};

TEST_P(BattleUnreadable, DoesNotStartAndGivesNothing) {
  const UnreadableStage& c = GetParam();
  Stage s = WavesStage(2, c.file.c_str());
  if (c.emptyFirstWave) s.monster[0][0] = s.monster[0][1] = 0;
  WriteDungeon({s});
  if (!c.bytes.empty()) Write("dungeon/technical/" + c.file + ".btl", c.bytes);
  g_Message = new CMessage();
  g_Font->LoadTextFiled("text/kor.lan");
  StartDungeon(kDungeonTechnical, 0, c.stage);
  g_UnitSlot->SetHP(0, 10);
  EXPECT_EQ(battle.startRefused, 1);
  EXPECT_TRUE(Logged("the battle does not start"));
  // Back to the lobby the battle was started from, with a notice for the player.
  EXPECT_EQ(Captured().scenes, std::vector<int>{2});
  EXPECT_STREQ(g_Message->GetTickerText(0), g_Font->GetString(361));
  EXPECT_STRNE(g_Message->GetTickerText(0), "");
  // Nothing runs: no victory, no clear mark, no gold, no experience.
  Step(300);
  Tap(400, 400);
  EXPECT_EQ(battle.result, kResultNone);
  EXPECT_EQ(g_DugeonClear[0], 0);
  EXPECT_EQ(Gold(), 0);
  EXPECT_EQ(g_UnitSlot->GetSlot(g_UnitSlot->GetUnitSlot(1))->exp, 0);
  battle.Free();
  started = false;
  // The heal of a dungeon's end is no gift for a battle that never began.
  EXPECT_EQ(HeroHp(0), 10);
  EXPECT_EQ(Captured().scenes, std::vector<int>{2});
}

INSTANTIATE_TEST_SUITE_P(Stages, BattleUnreadable, ::testing::ValuesIn(kUnreadableStages));

TEST_F(BattleHostile, ThePackageCheckOfTheDeveloperStartMatchesTheBattle) {
  WriteDungeon({WavesStage(1)});
  EXPECT_TRUE(DungeonStageCanStart(kDungeonTechnical, 0, 0));
  EXPECT_FALSE(DungeonStageCanStart(kDungeonTechnical, 0, 1));
  EXPECT_FALSE(DungeonStageCanStart(kDungeonTechnical, 9, 0));
  EXPECT_FALSE(DungeonStageCanStart(7, 0, 0));
}

TEST_F(BattleHostile, AStoryBattleWithoutAnEnemyGroupGoesBackToTheField) {
  g_Dungeon = kBattleStory;
  g_BattleIndx = 3;
  battle.Init();
  started = true;
  EXPECT_EQ(battle.startRefused, 1);
  ASSERT_EQ(Captured().messages.size(), 1u);
  EXPECT_EQ(Captured().messages[0], (std::vector<int>{1, 0, 0, 0}));
  Step(200);
  EXPECT_EQ(battle.result, kResultNone);
}

TEST_F(BattleHostile, StatsAtTheEndsOfTheirRangesAreHeldAndTheirSumsStayInTheIntRange) {
  motiontest::Trailer t;
  t.hp = INT_MAX;
  for (int& v : t.ints) v = INT_MAX;
  t.ints[8] = INT_MIN;  // crit damage: 0 or less is the plain 100 %
  t.height = 70;
  WriteUnit(kEnemyA, t);
  t.hp = INT_MIN;
  for (int& v : t.ints) v = INT_MIN;
  WriteUnit(kEnemyB, t);
  Stage s = WavesStage(1);
  s.level[0][0] = s.level[0][1] = 32767;
  s.exp = INT_MAX;
  WriteDungeon({s});
  _UNITSLOT* hero = g_UnitSlot->GetSlot(g_UnitSlot->GetUnitSlot(0));
  hero->exp = INT_MAX - 5;
  StartDungeon();
  SkipBanners();

  const _UNITDATA& big = Unit(battle.waveTable[0][0]);
  EXPECT_EQ(big.critRate, kStatCritRateMax);
  EXPECT_EQ(big.critDamage, kStatCritDamageMin);
  // 1,000,000 + 32767 x 100,000 does not fit an int: it is held at its end.
  EXPECT_EQ(big.maxHp, INT_MAX);
  EXPECT_EQ(big.hp, INT_MAX);
  EXPECT_EQ(big.attack, INT_MAX);
  const _UNITDATA& small = Unit(battle.waveTable[0][1]);
  EXPECT_EQ(small.maxHp, 0);
  EXPECT_EQ(small.attack, 0);
  EXPECT_TRUE(Logged("values outside their ranges held at the ends"));

  // The enemies strike, the boss gauge sums them, the heroes strike back and win: every sum of
  // these rules is taken wide (the sanitizer build stops at any overflow).
  battle.SendMess(27, 0, 0, 0);
  EXPECT_EQ(battle.enemyMaxHpTotal, INT_MAX);
  g_RaidUISet = 10;
  for (int row : battle.enemyPositions)
    if (row >= 0) Unit(row).countdown = 1;
  battle.waveFirstTurn = 0;
  battle.phase = kPhaseAttack;
  Step(200);
  KillWave();
  ASSERT_GE(StepUntil([&] { return battle.result == kResultOver; }, 400), 0);
  EXPECT_EQ(hero->exp, INT_MAX);
}

}  // namespace
}  // namespace battletest
