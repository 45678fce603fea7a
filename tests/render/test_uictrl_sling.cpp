// Sling scrollers: dragging is held to the range plus its edge and springs back after release, a
// quick release flings with a capped speed that runs down, and a fling that hits an end returns.
#include <algorithm>

#include "test_uictrl_util.h"

namespace {

using uitest::UITest;

constexpr int kSling = 486;

class SlingTest : public UITest {
 protected:
  void MakeSling(int axis, int min, int max) {
    table->Create(kUITypeSling, kSling, 0, 0, 800, 480);
    table->SetSlingDir(kSling, axis);
    table->SetSlingMin(kSling, axis, min);
    table->SetSlingMax(kSling, axis, max);
  }
  float Pos() const { return table->GetSlingPos(kSling, kSlingVertical); }
};

TEST_F(SlingTest, DraggingPastTheEndsStopsAtTheEdgeAndSpringsBack) {
  MakeSling(kSlingVertical, 0, 300);
  ASSERT_TRUE(table->TouchIn(400, 450));
  table->TouchMove(400, 50);  // 400 pixels up
  EXPECT_EQ(Pos(), -312.f);
  for (int f = 0; f < 3; ++f) table->Process();
  EXPECT_EQ(Pos(), -312.f);
  clock.AdvanceMillis(100);  // a slow release: no fling
  table->TouchOut(400, 50);
  table->Process();
  EXPECT_EQ(Pos(), -300.f);
  table->Process();
  EXPECT_EQ(Pos(), -300.f);

  // Further out it comes back 12 pixels a frame.
  table->SetSlingPos(kSling, kSlingVertical, -350.f);
  for (float expected : {-338.f, -326.f, -314.f, -302.f, -300.f}) {
    table->Process();
    EXPECT_EQ(Pos(), expected);
  }

  // The start of the range the same way, with a wider edge.
  table->SetSlingEdgeSet(kSling, kSlingVertical, 30);
  ASSERT_TRUE(table->TouchIn(400, 100));
  table->TouchMove(400, 700);
  EXPECT_EQ(Pos(), 30.f);
  clock.AdvanceMillis(100);
  table->TouchOut(400, 700);
  table->Process();
  EXPECT_EQ(Pos(), 0.f);
}

TEST_F(SlingTest, OnlyTheSlingsAxisIsHeldToItsRange) {
  MakeSling(kSlingHorizontal, 0, 100);
  ASSERT_TRUE(table->TouchIn(700, 200));
  table->TouchMove(300, 200);
  EXPECT_EQ(table->GetSlingPos(kSling, kSlingHorizontal), -112.f);
  // Touches outside the area do not start a drag.
  table->TouchOut(300, 200);
  EXPECT_FALSE(table->TouchIn(800, 200));
  EXPECT_FALSE(table->TouchIn(0, 200));
}

TEST_F(SlingTest, AQuickReleaseFlingsAtTheCappedSpeedUntilItRunsDown) {
  struct Case {
    const char* what;
    int lastMove;    // pixels of the last finger movement (negative: up)
    int releaseMs;   // between the last move and the release
    int frames;      // frames the fling lasts; 0 for none
    float distance;  // how far it carries the position
  };
  const Case cases[] = {
      {"5 px up: 100, capped at 50", -5, 0, 25, -650.f},
      {"2 ms later still flings", -5, 2, 25, -650.f},
      {"3 ms later does not", -5, 3, 0, 0.f},
      {"1 px down: 20", 1, 0, 10, 110.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    table = std::make_unique<CUICtrl>();
    MakeSling(kSlingVertical, 0, 3000);
    table->SetSlingPos(kSling, kSlingVertical, -1000.f);
    ASSERT_TRUE(table->TouchIn(400, 300));
    clock.AdvanceMillis(20);
    table->TouchMove(400, 250);
    clock.AdvanceMillis(20);
    table->TouchMove(400, 250 + c.lastMove);
    clock.AdvanceMillis(c.releaseMs);
    table->TouchOut(400, 250 + c.lastMove);
    const float released = Pos();
    EXPECT_EQ(released, -1000.f - 50.f + c.lastMove);
    int frames = 0;
    for (float before = Pos(); frames < 100; ++frames, before = Pos()) {
      table->Process();
      if (Pos() == before) break;
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(Pos() - released, c.distance);
  }
}

TEST_F(SlingTest, AFlingIntoAnEndStopsThereAndReturnsToTheRange) {
  MakeSling(kSlingVertical, 0, 300);
  table->SetSlingPos(kSling, kSlingVertical, -250.f);
  ASSERT_TRUE(table->TouchIn(400, 300));
  table->TouchMove(400, 290);
  table->TouchOut(400, 290);  // 10 px up at once: full speed towards the end
  float lowest = Pos();
  for (int f = 0; f < 10; ++f) {
    table->Process();
    lowest = std::min(lowest, Pos());
  }
  EXPECT_EQ(Pos(), -300.f);
  EXPECT_GE(lowest, -324.f);  // never more than two edge steps past the end

  // A new touch stops a fling at once.
  table->SetSlingPos(kSling, kSlingVertical, -100.f);
  ASSERT_TRUE(table->TouchIn(400, 300));
  table->TouchMove(400, 310);
  table->TouchOut(400, 310);
  table->Process();
  const float flung = Pos();
  ASSERT_TRUE(table->TouchIn(400, 300));
  table->Process();
  EXPECT_EQ(Pos(), flung);
}

}  // namespace
