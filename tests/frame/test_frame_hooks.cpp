// The hook tables as the started game leaves them: nothing a lower folder calls is missing, and
// a hero who levels up in a battle shows the level-up effect over its unit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameTestUtil.h"
#include "battle/CEffectCtrl.h"
#include "battle/CGameBattle.h"
#include "battle/CGameBattleGlobals.h"
#include "battle/CUnitCtrl.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "frame/DeveloperStart.h"
#include "frame/GameHooks.h"

namespace frametest {
namespace {

using FrameHooks = FrameTest;

bool SaysAHookIsMissing(const std::vector<std::string>& lines) {
  for (const std::string& line : lines)
    if (line.find("is not installed") != std::string::npos ||
        line.find("nothing installs it") != std::string::npos)
      return true;
  return false;
}

TEST_F(FrameHooks, TheStartedGameLeavesNoHookMissing) {
  LaunchReady();
  EXPECT_EQ(MissingGameHooks(), std::vector<std::string>{});
  // Through the title and into a battle nothing is skipped for want of a function.
  SetDeveloperBattle("0:0:1");
  app->Step(600);
  EXPECT_NE(CGameBattle::GetCurrent(), nullptr);
  EXPECT_FALSE(SaysAHookIsMissing(app->LogLines()));
}

TEST_F(FrameHooks, AHeroWhoLevelsUpInABattleShowsTheEffectOverItsUnit) {
  SetDeveloperBattle("0:0:1");
  LaunchReady();
  CGameBattle* battle = nullptr;
  for (int n = 0; n < 1200 && battle == nullptr; ++n) {
    app->Step();
    if (CGameBattle::GetCurrent() != nullptr && g_GameStartUP != 0) battle = CGameBattle::GetCurrent();
  }
  ASSERT_NE(battle, nullptr);
  ASSERT_NE(g_EffectCtrl, nullptr);
  const int row = 1;
  const int hero = battle->GetPartyHero(row);
  ASSERT_GE(hero, 0);
  const _UNITDATA* unit = battle->units->GetUnit(row);
  ASSERT_NE(unit, nullptr);
  const int level = g_UnitSlot->GetLevel(hero);

  g_UnitSlot->AddExp(hero, battle->units->GetUnitStat(row), 1000000);

  EXPECT_GT(g_UnitSlot->GetLevel(hero), level);
  int shown = 0;
  for (int i = 0; i < kEffectMax; ++i) {
    const _EFFECTDATA* e = g_EffectCtrl->GetEffect(i);
    if (e != nullptr && e->kind == kEffectLevelUp) {
      ++shown;
      EXPECT_EQ(e->ex, unit->x);
      EXPECT_EQ(e->ey, unit->y);
    }
  }
  EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace frametest
