// The effect ring: lifetimes, the awakening messages and what a reused slot still delivers,
// the item drop's roll, status follow-ups, the flying rune's curve and the combo banner.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "test_motion_util.h"

namespace {

using motiontest::Capture;
using motiontest::UnitTest;

using EffectTest = UnitTest;

std::vector<std::vector<int>> Messages() {
  return Capture().messages;
}

// Steps until the effect in `index` is gone; the number of steps it took.
int Lifetime(int index) {
  int steps = 0;
  while (g_EffectCtrl->GetEffect(index) != nullptr && steps < 1000) {
    g_EffectCtrl->Process();
    ++steps;
  }
  return steps;
}

TEST_F(EffectTest, EffectsLiveForTheirKindsLifetime) {
  struct Case {
    int kind;
    float a;
    int steps;  // the step on which it is freed
  };
  // "Above N": freed on step N + 2; "at N": on step N + 1.
  const Case cases[] = {{0, 0, 12},  {1, 5, 42},  {6, 0, 6},   {13, 0, 8},  {14, 9, 21},
                        {15, 3, 41}, {16, 3, 21}, {20, 0, 16}, {27, 0, 27}, {32, 0, 41},
                        {33, 0, 25}, {12, 0, 38}, {12, 1, 46}, {12, 2, 54}, {18, 0, 1}};
  for (const Case& c : cases) {
    g_EffectCtrl->Initialize();
    const int index = g_EffectCtrl->Create(c.kind, 100, 100, c.a);
    EXPECT_EQ(Lifetime(index), c.steps) << "kind " << c.kind << " a " << c.a;
  }
  // A poison tick stays inert until its slot is reused.
  g_EffectCtrl->Initialize();
  const int tick = g_EffectCtrl->Create(kEffectPoisonTick, 100, 100);
  for (int i = 0; i < 500; ++i) g_EffectCtrl->Process();
  ASSERT_NE(g_EffectCtrl->GetEffect(tick), nullptr);
  EXPECT_EQ(g_EffectCtrl->GetEffect(tick)->timer, 0);
}

TEST_F(EffectTest, TheAwakeningSwitchesFifteenFramesInAndReportsItsEnd) {
  for (int kind : {kEffectAwakenStart, kEffectAwakenEnd}) {
    Capture().messages.clear();
    const int index = g_EffectCtrl->Create(kind, 600, 252, 2);
    for (int i = 0; i < 14; ++i) g_EffectCtrl->Process();
    EXPECT_TRUE(Messages().empty());
    g_EffectCtrl->Process();
    const int on = kind == kEffectAwakenStart ? kMessAwakenOn : kMessAwakenOff;
    EXPECT_EQ(Messages(), (std::vector<std::vector<int>>{{on, 2, 0, 0}}));
    EXPECT_EQ(Lifetime(index), 12);  // above 25: freed on step 27
    EXPECT_EQ(Messages(), (std::vector<std::vector<int>>{{on, 2, 0, 0}, {kMessEffectDone, 2, 0, 0}}));
  }
}

TEST_F(EffectTest, TheFortyFirstEffectReplacesTheOldestAndDeliversItsMessages) {
  const int awaken = g_EffectCtrl->Create(kEffectAwakenStart, 600, 252, 1);
  EXPECT_EQ(awaken, 0);
  for (int i = 1; i < kEffectMax; ++i) EXPECT_EQ(g_EffectCtrl->Create(kEffectPoisonTick, 0, 0), i);
  for (int i = 0; i < 5; ++i) g_EffectCtrl->Process();
  EXPECT_TRUE(Messages().empty());
  // The ring comes round: the awakening (5 frames in) gives way, switching its unit first.
  EXPECT_EQ(g_EffectCtrl->Create(kEffectNumber, 10, 10, 7), 0);
  EXPECT_EQ(Messages(),
            (std::vector<std::vector<int>>{{kMessAwakenOn, 1, 0, 0}, {kMessEffectDone, 1, 0, 0}}));
  EXPECT_EQ(g_EffectCtrl->GetEffect(0)->kind, kEffectNumber);
  EXPECT_EQ(g_EffectCtrl->GetNextIndex(), 1);

  // One that had switched already only reports its end.
  Capture().messages.clear();
  g_EffectCtrl->Initialize();
  g_EffectCtrl->Create(kEffectAwakenEnd, 600, 252, 3);
  for (int i = 0; i < 20; ++i) g_EffectCtrl->Process();
  for (int i = 0; i < kEffectMax; ++i) g_EffectCtrl->Create(kEffectPoisonTick, 0, 0);
  EXPECT_EQ(Messages(),
            (std::vector<std::vector<int>>{{kMessAwakenOff, 3, 0, 0}, {kMessEffectDone, 3, 0, 0}}));
}

TEST_F(EffectTest, AnItemDropRollsOnlyWhenAskedTo) {
  const int given = g_EffectCtrl->Create(kEffectItemDrop, 200, 300, 1203);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(static_cast<int>(g_EffectCtrl->GetEffect(given)->a), 1203);

  // The roll: 0..89 gold, 95..99 item 2001, the rest item 2000; the scene is told.
  int gold = 0, hp = 0, sp = 0;
  for (int i = 0; i < 400; ++i) {
    const int index = g_EffectCtrl->Create(kEffectItemDrop, 200, 300, kItemDropRoll);
    const int item = static_cast<int>(g_EffectCtrl->GetEffect(index)->a);
    ASSERT_EQ(Messages().back(), (std::vector<int>{kMessItemDrop, item, 0, 0}));
    gold += item == 0, hp += item == 2000, sp += item == 2001;
  }
  EXPECT_EQ(gold + hp + sp, 400);
  EXPECT_GT(gold, hp + sp);
  EXPECT_GT(hp, 0);
  EXPECT_GT(sp, 0);

  // It hops and falls back to where it started, then rests 30 steps.
  g_EffectCtrl->Initialize();
  const int drop = g_EffectCtrl->Create(kEffectItemDrop, 200, 300, 0);
  int top = 300, steps = 0;
  while (g_EffectCtrl->GetEffect(drop) != nullptr && steps < 200) {
    g_EffectCtrl->Process();
    if (const _EFFECTDATA* e = g_EffectCtrl->GetEffect(drop)) {
      top = std::min<int>(top, e->ey);
      EXPECT_LE(e->ey, 300);
    }
    ++steps;
  }
  EXPECT_LT(top, 260);
  EXPECT_EQ(steps, 11 + 30);  // 11 steps in the air (20, 16 .. -20), then the rest
}

TEST_F(EffectTest, AStatusMarkBringsItsFollowUp) {
  struct Case {
    int status;
    float value;
    int followUp;
  };
  const Case cases[] = {{6, 0, 27},   {11, 10, 25}, {11, -10, 29}, {11, 0, 29}, {12, 2, 33},
                        {12, -1, 32}, {13, 5, 26},  {13, -5, 28},  {9, 3, -1},  {2, 1, -1}};
  for (const Case& c : cases) {
    g_EffectCtrl->Initialize();
    EXPECT_EQ(g_EffectCtrl->Create(kEffectStatus, 300, 200, static_cast<float>(c.status), 0, c.value), 0);
    const _EFFECTDATA* next = g_EffectCtrl->GetEffect(1);
    if (c.followUp < 0) {
      EXPECT_EQ(next, nullptr) << c.status;
    } else {
      ASSERT_NE(next, nullptr) << c.status;
      EXPECT_EQ(next->kind, c.followUp) << c.status << " " << c.value;
      EXPECT_EQ(next->ex, 300);
    }
  }
}

TEST_F(EffectTest, TheFlyingRuneFollowsItsCurveAndSparklesAtTheEnd) {
  const int index = g_EffectCtrl->Create(kEffectRuneFly, 100, 400, 560, 240);
  const _EFFECTDATA* e = g_EffectCtrl->GetEffect(index);
  EXPECT_NEAR(e->curve[0].x, 100, 0.01);
  EXPECT_NEAR(e->curve[0].y, 400, 0.01);
  EXPECT_NEAR(e->curve[kEffectCurvePoints - 1].x, 560, 0.01);
  EXPECT_NEAR(e->curve[kEffectCurvePoints - 1].y, 240, 0.01);
  const Point2D last = e->curve[kEffectCurvePoints - 1];
  // Drawn on the curve throughout and resting on its last point past the 20th step, though
  // the effect lives 23.
  WriteSheet("effectstar", {rendertest::AniFrame{0, 0, 8, 8, 4, 4}});
  ASSERT_EQ(g_Grp->LoadSprite(93, "effectstar"), 1);
  std::vector<Point2D> drawn;
  for (int i = 0; i < 24; ++i) {
    renderer.BeginFrame();
    g_EffectCtrl->Process();
    g_EffectCtrl->Draw();
    for (const engine::DrawRecord& r : Quads())
      drawn.push_back({r.quad.corner[0].x + 4, r.quad.corner[0].y + 4});
  }
  ASSERT_EQ(drawn.size(), 23u);
  for (size_t i = 18; i < drawn.size(); ++i) {
    EXPECT_NEAR(drawn[i].x, static_cast<int>(last.x), 0.01) << i;
    EXPECT_NEAR(drawn[i].y, static_cast<int>(last.y), 0.01) << i;
  }
  EXPECT_EQ(g_EffectCtrl->GetEffect(index), nullptr);  // "at 23": freed on the 24th step
  const _EFFECTDATA* sparkle = g_EffectCtrl->GetEffect(1);
  ASSERT_NE(sparkle, nullptr);
  EXPECT_EQ(sparkle->kind, kEffectSparkle);
  EXPECT_EQ(sparkle->ex, 560);
  EXPECT_EQ(sparkle->ey, 240);
}

TEST_F(EffectTest, TheComboBannerSlidesInHoldsAndFades) {
  const int index = g_EffectCtrl->Create(kEffectCombo, 900, 120, 2);
  std::vector<int> xs;
  int steps = 0;
  while (g_EffectCtrl->GetEffect(index) != nullptr && steps < 200) {
    xs.push_back(g_EffectCtrl->GetEffect(index)->ex);
    g_EffectCtrl->Process();
    ++steps;
  }
  EXPECT_EQ(xs[1], 880);
  EXPECT_EQ(xs[6], 780);
  EXPECT_EQ(xs.back(), 780);
  // 6 steps sliding, 32 held, 13 rising until the fade is full.
  EXPECT_EQ(steps, 6 + 32 + 13);
}

}  // namespace

namespace {

TEST_F(EffectTest, NumbersLandingTogetherAreStaggeredNotHeaped) {
  // Four blows on one enemy and a heal on one hero in the same frame, and a blow half a second
  // later on the same enemy.
  const int a = g_EffectCtrl->Create(kEffectNumber, 200, 150, 12);
  const int b = g_EffectCtrl->Create(kEffectCritNumber, 200, 150, 30);
  const int c = g_EffectCtrl->Create(kEffectStrike, 200, 150, 3);
  const int d = g_EffectCtrl->Create(kEffectNumber, 202, 151, 12);
  const int h = g_EffectCtrl->Create(kEffectHeal, 600, 150, 8);
  std::vector<const _EFFECTDATA*> pile = {g_EffectCtrl->GetEffect(a), g_EffectCtrl->GetEffect(b),
                                          g_EffectCtrl->GetEffect(c), g_EffectCtrl->GetEffect(d)};
  for (size_t i = 0; i < pile.size(); ++i)
    for (size_t j = i + 1; j < pile.size(); ++j)
      EXPECT_GE(std::abs(pile[i]->ey - pile[j]->ey), 20) << i << " and " << j << " are drawn on one line";
  // Alone on its spot, a number stays where it was asked for.
  EXPECT_EQ(g_EffectCtrl->GetEffect(a)->ey, 150);
  EXPECT_EQ(g_EffectCtrl->GetEffect(h)->ey, 150);
  for (int i = 0; i < 30; ++i) g_EffectCtrl->Process();
  const int later = g_EffectCtrl->Create(kEffectNumber, 200, 150, 5);
  EXPECT_EQ(g_EffectCtrl->GetEffect(later)->ey, 150);
}

}  // namespace
