// Story battles: the enemy group of the touched field unit, the waves a story battle can reach,
// the start banner, pick-ups and the experience of a dying enemy's attackers, and the way back
// to the field; and what happens when the enemies of a stage do not fit in the unit rows.
#include "battle/test_battle_util.h"

namespace battletest {
namespace {

_BATTLEGROUPENTRY g_Group[kStoryGroupWaves][kStoryGroupPlaces];
int g_Background = 3;
int g_AskedUnit = -2;

bool StoryGroup(int fieldUnit, _BATTLEGROUPENTRY (*group)[kStoryGroupPlaces], int* background) {
  g_AskedUnit = fieldUnit;
  for (int w = 0; w < kStoryGroupWaves; ++w)
    for (int p = 0; p < kStoryGroupPlaces; ++p) group[w][p] = g_Group[w][p];
  *background = g_Background;
  return true;
}

int g_LeaderAction = -1;

class StoryBattle : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    for (auto& wave : g_Group)
      for (auto& e : wave) e = {0, 0, 0, 0};
    g_Background = 3;
    g_AskedUnit = -2;
    g_LeaderAction = -1;
    BattleLinks links = GetBattleLinks();
    links.GetStoryGroup = &StoryGroup;
    links.SetFieldLeaderAction = [](int action) { g_LeaderAction = action; };
    SetBattleLinks(links);
  }
  void StartStory() {
    g_Dungeon = kBattleStory;
    g_BattleIndx = 12;
    battle.Init();
    started = true;
  }
};

TEST_F(StoryBattle, TakesTheEnemyGroupOfTheTouchedFieldUnit) {
  // Six waves in the group; a story battle only reaches waves 0 to 3.
  for (int w = 0; w < 6; ++w) g_Group[w][0] = {kEnemyA, 2, 5, static_cast<int16_t>(w)};
  g_Group[0][3] = {kEnemyB, 4, 4, 1};    // an empty range: the lower bound
  g_Group[1][1] = {kEnemyB, 0, 0, 0};    // an interval below one turn restarts from 1
  g_Group[2][2] = {-5, 1, 2, 0};         // no enemy
  g_Background = kStoryBackgroundArena;  // the arena picture
  StartStory();

  EXPECT_EQ(g_AskedUnit, 12);
  EXPECT_EQ(g_LeaderAction, kActionStand);
  EXPECT_EQ(battle.waveCount, 0);
  EXPECT_EQ(battle.waveTable[0][0], 4);
  EXPECT_EQ(battle.waveTable[0][3], 5);
  EXPECT_EQ(battle.waveTable[1][0], 6);
  EXPECT_EQ(battle.waveTable[1][1], 7);
  EXPECT_EQ(battle.waveTable[2][2], -1);
  EXPECT_EQ(battle.waveTable[3][0], 9);
  EXPECT_EQ(battle.waveTable[4][0], -1);
  EXPECT_EQ(battle.waveTable[5][0], -1);
  EXPECT_EQ(Unit(4).countdownMax, 5);
  EXPECT_GE(Unit(4).countdown, 2);
  EXPECT_LT(Unit(4).countdown, 5);
  EXPECT_EQ(Unit(5).countdown, 4);
  EXPECT_EQ(Unit(7).countdownMax, 1);
  EXPECT_EQ(battle.waveLevel[3][0], 3);
  // Level 1 at position 3: HP + 1 x HP per level.
  EXPECT_EQ(Unit(5).hp, kEnemyHp + kEnemyHpPerLevel);
  EXPECT_EQ(battle.waveBanner, 0);
  if (HasSheet(80)) {
    Step();
    EXPECT_EQ(QuadsOf(80), 1);
  }
}

TEST_F(StoryBattle, IsWonAfterItsFourthWave) {
  for (int w = 0; w < kStoryGroupWaves; ++w) g_Group[w][1] = {kEnemyA, 1, 3, 0};
  StartStory();
  for (int wave = 0; wave <= kStoryLastWave; ++wave) {
    SCOPED_TRACE(wave);
    ASSERT_EQ(battle.result, kResultNone);
    EXPECT_EQ(battle.waveIndex, wave);
    KillWave();
    ASSERT_GE(StepUntil([&] { return battle.waveIndex != wave || battle.result != kResultNone; }, 100), 0);
  }
  EXPECT_EQ(battle.result, kResultOver);
  EXPECT_EQ(battle.waveIndex, kStoryLastWave + 1);
  EXPECT_EQ(battle.rewardItem, -1);  // no stage reward outside dungeons
  EXPECT_EQ(g_DugeonClear[0], 0);
  // Exit goes back to the field through the game container.
  Step(15);
  Click(kButtonExit);
  EXPECT_EQ(Captured().messages, (std::vector<std::vector<int>>{{1, 0, 0, 0}}));
  EXPECT_TRUE(Captured().scenes.empty());
}

TEST_F(StoryBattle, AWaveWithNoEnemyEndsTheBattle) {
  g_Group[0][0] = {kEnemyA, 1, 3, 0};
  g_Group[2][0] = {kEnemyA, 1, 3, 0};  // behind an empty wave 1: never reached
  StartStory();
  KillWave();
  ASSERT_GE(StepUntil([&] { return battle.result != kResultNone; }, 100), 0);
  EXPECT_EQ(battle.waveIndex, 1);
}

TEST_F(StoryBattle, TheStartBannerHoldsTheBattleUntilItEnds) {
  g_Group[0][0] = {kEnemyA, 1, 3, 0};
  g_BattleProc = 1;
  g_BattleRectY1 = -60;
  g_BattleTextX = -350;
  g_BattleFade = 0;
  StartStory();
  const int frames = StepUntil([] { return g_BattleProc == 0; }, 400);
  ASSERT_GT(frames, 0);
  EXPECT_EQ(g_BattleFade, 0);
  // While it ran the board took no touch and nothing else moved on.
  g_BattleProc = 1;
  g_BattleRectY1 = -60;
  g_BattleTextX = -350;
  const int timer = battle.phaseTimer;
  Step(3);
  EXPECT_EQ(battle.phaseTimer, timer);
  EXPECT_EQ(g_BattleRectY1, 60);
}

TEST_F(StoryBattle, PicksUpItemsAndGold) {
  g_Group[0][0] = {kEnemyA, 1, 3, 0};
  StartStory();
  battle.SendMess(8, 2000, 0, 0);
  battle.SendMess(8, 2000, 0, 0);
  battle.SendMess(8, 0, 0, 0);
  EXPECT_EQ(g_Invetory->CheckItem(2000), 2);
  EXPECT_EQ(battle.quickItemId[0], 2000);
  EXPECT_EQ(battle.quickItemCount[0], 2);
  EXPECT_EQ(battle.dropCodes[0], 2000);
  EXPECT_EQ(battle.dropCounts[0], 2);
  EXPECT_EQ(Gold(), 1);
  EXPECT_EQ(battle.goldGained, 1);
  // Sixteen kinds are listed for the result; a seventeenth is kept in the inventory only.
  for (int code = 3000; code < 3016; ++code) battle.SendMess(8, code, 0, 0);
  EXPECT_EQ(battle.dropCodes[15], 3014);
  EXPECT_EQ(g_Invetory->CheckItem(3015), 1);
  for (int code : battle.dropCodes) EXPECT_NE(code, 3015);
  EXPECT_EQ(battle.quickItemId[1], 3000);  // the first free quick slots
  EXPECT_EQ(battle.quickItemId[2], 3001);
}

TEST_F(StoryBattle, ADyingEnemyGivesItsAttackersExperience) {
  g_Group[0][0] = {kEnemyA, 1, 3, 0};
  g_Group[1][0] = {kEnemyA, 1, 3, 0};
  StartStory();
  const int before[2] = {g_UnitSlot->GetSlot(0)->exp, g_UnitSlot->GetSlot(2)->exp};
  battle.units->AddAttacker(4, 0);
  battle.units->AddAttacker(4, 2);
  KillWave();
  ASSERT_GE(StepUntil([&] { return Unit(4).action == kActionDead; }, 10), 0);
  EXPECT_EQ(g_UnitSlot->GetSlot(0)->exp, before[0] + 5);
  EXPECT_EQ(g_UnitSlot->GetSlot(2)->exp, before[1] + 5);
  EXPECT_EQ(g_UnitSlot->GetSlot(1)->exp, 0);
}

TEST_F(StoryBattle, HeroesDoNotEnterDead) {
  g_Group[0][0] = {kEnemyA, 1, 3, 0};
  g_UnitSlot->GetSlot(1)->hp = 0;
  g_UnitSlot->GetSlot(1)->maxHp = 80;
  StartStory();
  EXPECT_EQ(HeroHp(1), 1);
  EXPECT_EQ(g_UnitSlot->GetOrgHP(1), 80);  // a set maximum stays
}

TEST_F(BattleTest, EnemiesBeyondTheLastUnitRowAreLeftOut) {
  Stage s;
  s.waveCount = kWaveMax;
  for (auto& wave : s.monster)
    for (int& id : wave) id = kEnemyA;
  WriteDungeon({s});
  StartDungeon();
  EXPECT_EQ(battle.waveTable[8][3], 39);
  for (int p = 0; p < kWavePlaces; ++p) EXPECT_EQ(battle.waveTable[9][p], -1) << p;
  EXPECT_TRUE(Logged("4 enemies of stage 0 do not fit"));
}

}  // namespace
}  // namespace battletest
