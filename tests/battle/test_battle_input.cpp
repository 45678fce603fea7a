// The battle's touches and what the frame shows of them: who takes a touch first, the menu
// corner, the focus mark, the quick items, heroes kept out of a battle, and the bars and
// countdowns over the units.
#include "battle/test_battle_util.h"

namespace battletest {
namespace {

int g_PopDiaTouches = 0;

class BattleInput : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    g_PopDiaTouches = 0;
    BattleLinks links = GetBattleLinks();
    links.KeyPopDia = [](int, int) { ++g_PopDiaTouches; };
    SetBattleLinks(links);
    WriteDungeon({WavesStage(2)});
  }
  void Start() {
    StartDungeon();
    SkipBanners();
    Step();
  }
};

TEST_F(BattleInput, TouchesGoToTheFirstTaker) {
  Start();
  // The offer to buy diamonds takes every touch.
  g_DiaBuyPop = 1;
  Tap(780, 20);
  EXPECT_EQ(g_PopDiaTouches, 1);
  EXPECT_EQ(battle.menuOpen, 0);
  g_DiaBuyPop = 0;
  // A game not started, or a boss intro, takes none.
  g_GameStartUP = 0;
  Tap(780, 20);
  g_GameStartUP = 1;
  g_RaidUIProc = 5;
  Tap(780, 20);
  g_RaidUIProc = 0;
  EXPECT_EQ(battle.menuOpen, 0);
  // The top-left corner is dead.
  Tap(200, 200);
  EXPECT_EQ(battle.focusTarget, 0);
  Tap(50, 25);
  EXPECT_EQ(battle.focusTarget, 0);
  // The menu corner shows the side menu's two buttons and the banner bar, and hides them.
  Tap(780, 20);
  EXPECT_EQ(battle.menuOpen, 1);
  EXPECT_EQ(g_UICtrl->GetEnable(5), 1);
  EXPECT_EQ(g_UICtrl->GetEnable(6), 1);
  EXPECT_EQ(g_UICtrl->GetEnable(7), 0);
  EXPECT_EQ(Captured().bannerBar, 1);
  Tap(780, 20);
  EXPECT_EQ(battle.menuOpen, 0);
  EXPECT_EQ(g_UICtrl->GetEnable(5), 0);
  EXPECT_EQ(Captured().bannerBar, 0);
}

TEST_F(BattleInput, TheFocusMarkTogglesOnAnEnemyPlaceInTheInputPhase) {
  Start();
  // Up to 42 pixels beside a place and 111 above it; a second touch takes the mark off.
  struct Case {
    int x, y, focus;
  } cases[] = {
      {200, 252, 0},   // on position 0
      {242, 141, -1},  // its far corner
      {267, 150, 1},   // position 1
      {243, 200, -1},  // 43 beside position 0 is position 1's, 24 beside it
      {200, 253, -1},  // below every place: no mark
  };
  for (const Case& c : cases) {
    Tap(c.x, c.y);
    EXPECT_EQ(battle.focusTarget, c.focus) << c.x << "," << c.y;
  }
  battle.focusTarget = 2;
  Step();
  if (HasSheet(96)) {
    EXPECT_EQ(QuadsOf(96), 0);  // nobody stands at position 2
  }
  battle.focusTarget = -1;
  Tap(200, 200);
  Step();
  if (HasSheet(96)) {
    EXPECT_EQ(QuadsOf(96), 1);
  }
  // Outside the input phase the mark stays.
  battle.phase = kPhaseAttack;
  Tap(200, 200);
  EXPECT_EQ(battle.focusTarget, 0);
  // A marked enemy that dies takes its mark with it.
  battle.phase = kPhaseInput;
  KillWave();
  ASSERT_GE(StepUntil([&] { return Unit(4).action == kActionDead; }, 10), 0);
  EXPECT_EQ(battle.focusTarget, -1);
}

TEST_F(BattleInput, QuickItemsHealOrGiveSp) {
  g_Invetory->InsertItem(2000, 3, kGradeRolled);
  g_Invetory->InsertItem(2001, 1, kGradeRolled);
  g_Sound->Load(40, "useitem");
  Start();
  ASSERT_EQ(battle.quickItemId[0], 2000);
  EXPECT_EQ(battle.quickItemCount[0], 3);
  ASSERT_EQ(battle.quickItemId[1], 2001);
  for (int hero = 0; hero < 4; ++hero) g_UnitSlot->SetHP(hero, 50);
  g_UnitSlot->SetHP(3, 0);
  audio.ClearCalls();

  Tap(40, 300);  // slot 0: 30 % of 200 to every living hero
  EXPECT_EQ(HeroHp(0), 110);
  EXPECT_EQ(HeroHp(2), 110);
  EXPECT_EQ(HeroHp(3), 0);
  EXPECT_EQ(battle.quickItemCount[0], 2);
  EXPECT_EQ(g_Invetory->CheckItem(2000), 2);
  EXPECT_TRUE(Logged("INSERT SAVE -> [1] 4"));

  const int mp = g_MP;
  Tap(40, 360);  // slot 1
  EXPECT_EQ(g_MP, mp + 3);
  EXPECT_EQ(battle.quickItemId[1], 0);
  EXPECT_EQ(battle.quickItemCount[1], 0);
  EXPECT_EQ(g_Invetory->CheckItem(2001), 0);
  Tap(40, 360);  // an empty slot uses nothing but still sounds
  EXPECT_EQ(g_MP, mp + 3);
  EXPECT_EQ(audio.CountCalls("PlayEffect"), 3);
  Tap(40, 470);  // slot 3 is no slot
  EXPECT_EQ(audio.CountCalls("PlayEffect"), 3);
  EXPECT_EQ(HeroHp(0), 110);
}

TEST_F(BattleInput, HeroesKeptOutOfTheBattleAreNotProcessedDrawnOrCounted) {
  g_BattleSlot[1] = 1;
  Start();
  Unit(1).restart = Unit(0).restart = 1;
  Step(1);
  EXPECT_EQ(Unit(1).restart, 1);  // its action step did not run
  EXPECT_EQ(Unit(0).restart, 0);
  if (HasSheet(88)) {
    EXPECT_EQ(QuadsOf(88, 0), 3 + 2);  // three heroes and two enemies carry a bar
  }
  // The three others dead is a defeat, whatever the kept-out hero's HP.
  for (int hero : {0, 2, 3}) g_UnitSlot->SetHP(hero, 0);
  battle.phase = kPhaseAttack;
  ASSERT_GE(StepUntil([&] { return battle.result == kResultDefeat; }, 20), 0);
  EXPECT_EQ(HeroHp(1), kHeroHp);
  EXPECT_NE(Unit(1).action, kActionDead);
}

TEST_F(BattleInput, BarsAndCountdownsStandOverTheUnits) {
  Stage s = WavesStage(1);
  s.monster[0][3] = 77;  // no motion file: no maximum HP to scale a bar with
  WriteDungeon({s});
  StartDungeon();
  SkipBanners();
  Unit(battle.waveTable[0][3]).hp = 5;
  Step();
  if (!HasSheet(88) || !HasSheet(79)) GTEST_SKIP() << "the content pack holds the bar pictures";
  EXPECT_EQ(QuadsOf(88, 0), 4 + 2);
  EXPECT_EQ(QuadsOf(88, 1), 4 + 2);
  EXPECT_EQ(QuadsOf(79, 7), 3);  // the countdown plates of the idle enemies, in the input phase
  // A unit at a third of its HP gets a bar a third as long.
  g_UnitSlot->SetHP(0, kHeroHp / 2);
  Step();
  bool half = false;
  for (const engine::DrawRecord& r : renderer.GetLog())
    if (r.kind == engine::DrawKind::kQuad && r.quad.texture == g_Grp->GetSheet(88)->texture)
      half = half || std::abs((r.quad.corner[1].x - r.quad.corner[0].x) - 20.f) < 0.5f;
  EXPECT_TRUE(half);
  // The counters stay while the player drags a chain, and go while the attacks run.
  battle.TouchIn(124, 322);
  Step();
  ASSERT_EQ(battle.phase, kPhaseChain);
  EXPECT_EQ(QuadsOf(79, 7), 3);
  battle.TouchOut(124, 322);
  battle.phase = kPhaseAttack;
  Step();
  EXPECT_EQ(QuadsOf(79, 7), 0);
}

TEST_F(BattleInput, TheSpGaugeIsNamedAndFilledToTheSp) {
  StartDungeon();
  SkipBanners();
  if (!HasSheet(79)) GTEST_SKIP() << "the content pack holds the gauge pictures";
  const int spMax = g_UnitSlot->GetMaxSP();
  struct Case {
    int sp;
    float width;  // of the fill
  };
  for (const Case& c : {Case{0, 0.f}, Case{spMax / 2, 156.f * (spMax / 2) / spMax}, Case{spMax, 156.f},
                        Case{spMax + 7, 156.f}}) {
    g_MP = c.sp;
    Step();
    EXPECT_EQ(QuadsOf(79, 8), 1) << "the gauge's name";
    float width = 0;
    for (const engine::DrawRecord& r : renderer.GetLog())
      if (r.kind == engine::DrawKind::kQuad && r.quad.texture == g_Grp->GetSheet(79)->texture &&
          std::abs(r.quad.corner[0].v - g_Grp->GetSheet(79)->frames[1].y) < 0.5f &&
          std::abs(r.quad.corner[0].u - g_Grp->GetSheet(79)->frames[1].x) < 0.5f)
        width = r.quad.corner[1].x - r.quad.corner[0].x;
    EXPECT_NEAR(width, static_cast<int>(c.width), 1.f) << "SP " << c.sp;
  }
}

}  // namespace
}  // namespace battletest
