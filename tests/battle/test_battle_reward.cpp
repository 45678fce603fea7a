// The rewards of a won dungeon stage: the item drop by chances and classes, the potion classes,
// the clear marks of stages and pages (and marks whose index runs past the tables), the random
// hero, the gold boost, and the metal of the material world.
#include <array>
#include <cstring>
#include <map>

#include "battle/test_battle_util.h"

namespace battletest {
namespace {

class BattleReward : public BattleTest {
 protected:
  // Sets the stage's drop and grants the victory's dungeon part again, `n` times; the items
  // given, by code.
  std::map<int, int> Drops(std::array<int, 4> classes, std::array<int, 4> chances, int n) {
    std::map<int, int> given;
    for (int i = 0; i < n; ++i) {
      std::copy(classes.begin(), classes.end(), battle.dropClass);
      std::copy(chances.begin(), chances.end(), battle.dropChance);
      battle.rewardItem = -1;
      battle.rewardCount = 0;
      battle.GiveDungeonReward();
      if (battle.rewardItem >= 0) given[battle.rewardItem] += battle.rewardCount;
    }
    return given;
  }
  void SetUp() override {
    BattleTest::SetUp();
    WriteDungeon({WavesStage(1), WavesStage(1, "s1"), WavesStage(1, "s2")});
  }
};

TEST_F(BattleReward, TheFirstSlotWhoseSummedChancePassesTheRollDrops) {
  StartDungeon();
  // Slot 0 never, slot 1 always: its class decides.
  std::map<int, int> given = Drops({9, kWeaponClass, 0, 0}, {0, 100, 0, 0}, 60);
  int total = 0;
  for (int code : kWeaponCodes) {
    EXPECT_GT(given[code], 0) << code;  // every weapon of the class comes up
    total += given[code];
  }
  // A roll of 0 gives nothing; the rest is one weapon each time, and nothing else comes.
  EXPECT_GT(total, 50);
  EXPECT_EQ(given.size(), 3u);

  struct Case {
    const char* what;
    std::array<int, 4> classes, chances;
  } none[] = {
      {"slot 3 means no item", {9, 9, 9, kWeaponClass}, {0, 0, 0, 100}},
      {"no slot at all", {kWeaponClass, kWeaponClass, 0, 0}, {0, 0, 0, 0}},
      {"a class no item has", {5, 0, 0, 0}, {100, 0, 0, 0}},
  };
  for (const Case& c : none) EXPECT_TRUE(Drops(c.classes, c.chances, 20).empty()) << c.what;
  EXPECT_TRUE(Logged("no item of drop class 5"));
}

TEST_F(BattleReward, PotionClassesGivePotionsWhateverTheChances) {
  StartDungeon();
  const std::map<int, int> small = Drops({30, 0, 0, 0}, {0, 0, 0, 0}, 40);
  ASSERT_EQ(small.size(), 2u);  // half of the time the class turns into 40 (SP potions)
  EXPECT_EQ((small.at(2000) + small.at(2001)), 40 * 2);
  // Six at a time from class 32, even with every chance on the empty slot 3.
  int pieces = 0;
  for (const auto& [code, n] : Drops({32, 0, 0, 0}, {0, 0, 0, 100}, 10)) {
    EXPECT_EQ(n % 6, 0) << code;
    pieces += n;
  }
  EXPECT_EQ(pieces, 10 * 6);
  EXPECT_EQ(Drops({41, 0, 0, 0}, {0, 0, 0, 0}, 5), (std::map<int, int>{{2001, 5 * 4}}));
}

TEST_F(BattleReward, ClearMarksOpenTheNextStageOrTheNextDungeon) {
  struct Case {
    const char* what;
    int type, page, stage, starsNeeded;
    std::vector<std::pair<int, int>> before;  // mark index, value
    std::vector<std::pair<int, int>> after;   // stage marks
    std::vector<std::pair<int, int>> titles;  // dungeon marks after
  } cases[] = {
      {"a stage of three: the next one opens, the dungeon is seen",
       0,
       1,
       0,
       3,
       {},
       {{5, 2}, {6, 1}},
       {{1, 3}}},
      {"the second stage of a raid", 1, 0, 1, 3, {}, {{126, 2}, {127, 1}}, {{25, 3}}},
      {"the last of three stages clears the dungeon and opens the next",
       2,
       2,
       2,
       3,
       {{260, 2}, {261, 2}},
       {{262, 2}, {265, 1}},
       {{52, 2}, {53, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::fill(std::begin(g_DugeonClear), std::end(g_DugeonClear), 0);
    std::fill(std::begin(g_DugeonTitleClear), std::end(g_DugeonTitleClear), 0);
    g_DugeonTitleClear[1] = 1;
    g_DugeonTitleClear[25] = 1;
    for (auto [at, v] : c.before) g_DugeonClear[at] = static_cast<uint8_t>(v);
    g_DungeonType = c.type;
    g_DungeonPage = c.page;
    g_DungeonIdx = c.stage;
    battle.starsNeeded = c.starsNeeded;
    battle.MarkDungeonClear();
    for (auto [at, v] : c.after) EXPECT_EQ(g_DugeonClear[at], v) << at;
    for (auto [at, v] : c.titles) EXPECT_EQ(g_DugeonTitleClear[at], v) << at;
  }
}

TEST_F(BattleReward, MarksPastTheTablesAreLeftAlone) {
  // Type 2, dungeon 24, stage 9: the formula gives stage mark 379 of 375, the next dungeon's
  // first stage at 375 and its mark at 75 of 75.
  const uint8_t clearBefore[kDungeonClearSize] = {};
  g_DungeonType = 2;
  g_DungeonPage = 24;
  g_DungeonIdx = 9;
  battle.starsNeeded = 0;
  battle.MarkDungeonClear();
  EXPECT_EQ(std::memcmp(g_DugeonClear, clearBefore, kDungeonClearSize), 0);
  EXPECT_EQ(g_DugeonTitleClear[74], 2);
  EXPECT_TRUE(Logged("clear mark 379"));
  // A page below 0 far enough to leave both tables.
  g_DugeonTitleClear[74] = 0;
  g_DungeonPage = -60;
  battle.MarkDungeonClear();
  EXPECT_EQ(std::memcmp(g_DugeonClear, clearBefore, kDungeonClearSize), 0);
  EXPECT_EQ(std::memcmp(g_DugeonTitleClear, clearBefore, kDungeonTitleClearSize), 0);
}

TEST_F(BattleReward, TheHundredAndTenthStageGivesARandomHeroWhileOneIsLeft) {
  g_DugeonClear[109] = 2;
  g_DungeonType = 0;
  battle.MarkDungeonClear();
  ASSERT_GE(g_GetHeroIdx, 4);
  EXPECT_LE(g_GetHeroIdx, 7);
  EXPECT_GE(g_UnitSlot->GetUnitSlot(g_GetHeroIdx), 0);
  for (int hero = 4; hero <= 7; ++hero) g_UnitSlot->Insert(hero);
  const int count = g_UnitSlot->count;
  g_GetHeroIdx = -1;
  battle.MarkDungeonClear();
  EXPECT_EQ(g_UnitSlot->count, count);
  EXPECT_EQ(g_GetHeroIdx, -1);
  EXPECT_LT(g_UnitSlot->GetUnitSlot(-1), 0);
}

TEST_F(BattleReward, BoughtBoostsRaiseTheGoldByATenth) {
  g_BuffCnt = 4;
  StartDungeon();
  SkipBanners();
  KillWave();
  ASSERT_GE(StepUntil([&] { return battle.result == kResultOver; }, 200), 0);
  EXPECT_EQ(Gold(), 132);
  EXPECT_EQ(g_BuffEffectSet[0], 1);
  EXPECT_EQ(g_BuffEffectSet[3], 1);
}

TEST_F(BattleReward, TheMaterialWorldsMetalIsFoundOnItsUnit) {
  motiontest::Trailer t;
  t.hp = 10;
  WriteUnit(36, t);
  g_PlayWorldIndex = kMaterialWorld;
  Stage s = WavesStage(1);
  s.monster[0][1] = 36;
  WriteDungeon({s});
  StartDungeon();
  SkipBanners();
  KillWave();
  ASSERT_GE(StepUntil([&] { return battle.result == kResultOver; }, 200), 0);
  EXPECT_EQ(g_Invetory->CheckItem(2200), 1);
  EXPECT_EQ(g_GetMetalrial, 0);
}

}  // namespace
}  // namespace battletest
