// Experience and levels: the thresholds, several hero levels at once, the account level-up and
// its rewards with the popup pending or not, and the first-start tutorial.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "test_itemtable_util.h"

namespace {

using itemtest::CountCalls;
using itemtest::HookCalls;
using itemtest::ItemTest;

using UnitSlotLevelTest = ItemTest;

// scale x (50 L / 49)^2.5, one more when its first decimal is 5 or above.
double Expected(double scale, int level) {
  const double x = scale * std::pow(50.0 * level / 49.0, 2.5);
  return std::fmod(std::trunc(x * 10), 10.0) >= 5 ? x + 1 : x;
}

TEST_F(UnitSlotLevelTest, ThresholdsRoundUpFromHalf) {
  // Up to the cap: ten times the largest thresholds would not fit an int.
  for (int level : {1, 2, 3, 10, 37, 100, 500, 1000}) {
    EXPECT_NEAR(CUnitSlot::HeroThreshold(level), Expected(15, level), 1e-3 * Expected(15, level)) << level;
    EXPECT_NEAR(CUnitSlot::AccountThreshold(level), Expected(60, level), 1e-3 * Expected(60, level)) << level;
  }
  // 15 x (50/49)^2.5 = 15.777...: its first decimal is 7, so H(1) is 16.777...
  EXPECT_EQ(roster->GetLevelExp(0, 1), 16);
  EXPECT_EQ(roster->GetLevelExp(-1, 2), static_cast<int>(Expected(15, 2)));

  // The lobby's bar: the current level's start and span.
  roster->accountLevel = 3;
  EXPECT_EQ(roster->GetLevelExp(), static_cast<int>(CUnitSlot::AccountThreshold(2)));
  EXPECT_EQ(roster->GetNextExp(), static_cast<int>(CUnitSlot::AccountThreshold(3)) -
                                      static_cast<int>(CUnitSlot::AccountThreshold(2)));
  roster->accountLevel = 1;
  EXPECT_EQ(roster->GetLevelExp(), 0);
  for (int damaged : {0, -5, 1000000}) {
    roster->accountLevel = damaged;
    EXPECT_GE(roster->GetNextExp(), 1) << damaged;
  }
}

TEST_F(UnitSlotLevelTest, AHeroGainsSeveralLevelsButOneGrowthStep) {
  roster->Insert(1);
  roster->slot[0].maxHp = 300;
  roster->slot[0].hp = 10;
  _UNITSTAT unit = {};
  unit.hpGrowth = 25;
  // Enough for level 4: more than H(3) and no more than H(4).
  const int exp = static_cast<int>(CUnitSlot::HeroThreshold(3)) + 1;
  roster->AddExp(1, &unit, exp);
  EXPECT_EQ(roster->GetLevel(1), 4);
  EXPECT_EQ(roster->GetOrgHP(1), 325);
  EXPECT_EQ(roster->GetHP(1), 325);
  EXPECT_EQ(CountCalls("LevelUpEffect 1"), 1);
  EXPECT_EQ(roster->GetExp(), exp / 4);

  // Up to a threshold the hero stays at its level; one point more passes it.
  roster->slot[0].exp = static_cast<int>(CUnitSlot::HeroThreshold(4));
  EXPECT_FALSE(roster->CheckLevelUp(1));
  EXPECT_EQ(roster->GetLevel(1), 4);
  roster->slot[0].exp += 1;
  EXPECT_TRUE(roster->CheckLevelUp(1));
  EXPECT_EQ(roster->GetLevel(1), 5);
  EXPECT_FALSE(roster->CheckLevelUp(8));

  // A damaged level starts the walk at 1; the largest experience ends it.
  roster->slot[0].level = 0;
  roster->slot[0].exp = 2147483647;
  EXPECT_TRUE(roster->CheckLevelUp(1));
  EXPECT_GT(CUnitSlot::HeroThreshold(roster->GetLevel(1)), 2.0e9f);
}

TEST_F(UnitSlotLevelTest, AccountLevelsPayTheirRewardsOnce) {
  struct Case {
    int level;
    std::vector<int> rewards;
  };
  const Case cases[] = {
      {2, {1, 2, 0, 0, 0}}, {5, {1, 2, 3, 0, 0}}, {10, {1, 2, 3, 5, 0}}, {11, {1, 2, 0, 0, 0}}};
  for (const Case& c : cases) {
    roster->accountLevel = c.level - 1;
    roster->accountExp = static_cast<int>(CUnitSlot::AccountThreshold(c.level - 1)) + 1;
    g_LevelPop = 0;
    g_SP = 0;
    g_Enc->SetValue(&g_Jewel, 7);
    HookCalls().clear();
    EXPECT_TRUE(roster->CheckLevelUp());
    EXPECT_EQ(roster->GetLevel(), c.level);
    EXPECT_EQ(std::vector<int>(g_LevelGet, g_LevelGet + kLevelRewardCount), c.rewards) << c.level;
    EXPECT_EQ(g_Enc->GetValue(&g_Jewel), 8);
    EXPECT_EQ(g_SP, roster->GetMaxSP());
    const int refills = c.level % 5 == 0 ? 2 : 1;
    EXPECT_EQ(CountCalls("SaveTimerInfo"), refills) << c.level;
    EXPECT_EQ(CountCalls("SaveInventory"), 1);
    EXPECT_EQ(g_LevelPop, 1);
  }

  // While the popup is pending, levels still come and show their rewards, but pay nothing.
  roster->accountLevel = 4;
  roster->accountExp = static_cast<int>(CUnitSlot::AccountThreshold(6)) + 1;
  g_SP = 0;
  HookCalls().clear();
  EXPECT_TRUE(roster->CheckLevelUp());
  EXPECT_EQ(roster->GetLevel(), 7);
  EXPECT_EQ(std::vector<int>(g_LevelGet, g_LevelGet + kLevelRewardCount), (std::vector<int>{1, 2, 0, 0, 0}));
  EXPECT_EQ(g_Enc->GetValue(&g_Jewel), 8);
  EXPECT_EQ(g_SP, 0);
  EXPECT_TRUE(HookCalls().empty());
  EXPECT_FALSE(roster->CheckLevelUp());

  // Experience at the top of the int range does not walk the level for ever.
  roster->accountExp = 2147483647;
  EXPECT_TRUE(roster->CheckLevelUp());
  EXPECT_LT(roster->GetLevel(), 100000);
}

TEST_F(UnitSlotLevelTest, ExperienceReportsTheAccountLevelAndWaitsForTheTutorial) {
  roster->Insert(0);
  _UNITSTAT unit = {};
  const int exp = static_cast<int>(CUnitSlot::AccountThreshold(1)) * 4 + 4;

  g_FirstStart = 1;
  roster->AddExp(0, &unit, exp);
  EXPECT_EQ(roster->slot[0].exp, 0);
  EXPECT_EQ(roster->GetExp(), 0);
  EXPECT_TRUE(HookCalls().empty());

  g_FirstStart = 0;
  roster->AddExp(0, &unit, exp);
  EXPECT_EQ(roster->GetLevel(), 2);
  EXPECT_EQ(CountCalls("CheckLobbyMission 12 2 0"), 1);
  EXPECT_EQ(CountCalls("RegistPacket 3017 -1 -1 -1"), 1);

  // Experience for a hero outside the roster goes nowhere.
  const int before = roster->GetExp();
  roster->AddExp(6, &unit, exp);
  EXPECT_EQ(roster->GetExp(), before);
}

}  // namespace
