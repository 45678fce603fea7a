// The timer tick: stamina recharge, rewarded-video allowances with the first-free slot, and the
// event and raid countdowns that tell the scene when they run out.
#include <gtest/gtest.h>

#include "FrameTestUtil.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "data/CUtil.h"
#include "frame/CTitle.h"
#include "frame/FrameTimers.h"
#include "frame/MainFrame.h"
#include "save/CFileManager.h"

namespace frametest {
namespace {

class FrameTimer : public FrameTest {
 protected:
  void SetUp() override {
    LaunchReady();
    ASSERT_GT(StepUntil<CTitle>(), 0);
    InstallRecordingScene();
    g_ProcState = kSceneLobby;  // the timers tick in the lobby and the game only
    g_FileManager->m_bTimeLoaded = 1;
    for (_ADTIMER& t : g_UnityAdTimer) t.countdown = 0;
    g_VungleTimer.countdown = 0;
  }

  // One tick `elapsed` milliseconds after the last one.
  void Tick(int elapsed) {
    g_TickTime = static_cast<int>(CUtil::_TimeGetTime() - static_cast<uint32_t>(elapsed));
    MainFrame probe;
    probe.CheckTimer();
  }
};

TEST_F(FrameTimer, StaminaHeldAtTheMaximumThenOnePointTenMinutesAfterItDrops) {
  const int maxSP = g_UnitSlot->GetMaxSP();
  g_SP = maxSP;
  g_SpChargeTimer = 1000;
  app->Step(5);
  EXPECT_EQ(g_SpChargeTimer, kSpChargeMillis);

  g_SP = maxSP - 1;
  app->Clock().AdvanceMillis(599000);
  app->Step();
  EXPECT_EQ(g_SP, maxSP - 1);
  EXPECT_GT(g_SpChargeTimer, 0);
  app->ClearLog();
  app->Clock().AdvanceMillis(1000);
  app->Step();
  EXPECT_EQ(g_SP, maxSP);
  EXPECT_EQ(g_SpChargeTimer, kSpChargeMillis);
  EXPECT_TRUE(app->LogContains("TIMETEST"));
}

TEST_F(FrameTimer, AClockThatWentBackGrowsNoCountdown) {
  g_SP = 0;
  g_SpChargeTimer = 300000;
  g_UnityAdTimer[0].countdown = 5000;
  Tick(-3600000);  // the last tick stamped an hour ahead of the clock now read
  EXPECT_EQ(g_SpChargeTimer, 300000);
  EXPECT_EQ(g_UnityAdTimer[0].countdown, 5000);
  Tick(1000);
  EXPECT_EQ(g_SpChargeTimer, 299000);
  EXPECT_EQ(g_UnityAdTimer[0].countdown, 4000);
}

TEST_F(FrameTimer, AllowanceGetsItsViewBackOnceTheCountdownRunsOut) {
  struct Case {
    int elapsed;
    int views;
    int64_t countdown;
  };
  for (const Case& c : {Case{499, 0, 1}, Case{500, 1, 0}, Case{800, 1, 0}}) {
    g_UnityAdTimer[3] = _ADTIMER{0, 1, 86400, {}, 500};
    g_VungleTimer = _ADTIMER{0, 1, 900, {}, 500};
    Tick(c.elapsed);
    EXPECT_EQ(g_UnityAdTimer[3].views, c.views) << c.elapsed;
    EXPECT_EQ(g_UnityAdTimer[3].countdown, c.countdown) << c.elapsed;
    EXPECT_EQ(g_VungleTimer.views, c.views) << c.elapsed;
    EXPECT_EQ(g_VungleTimer.countdown, c.countdown) << c.elapsed;
  }
  // A view never grows past the cap.
  g_UnityAdTimer[3] = _ADTIMER{1, 1, 86400, {}, 10};
  Tick(50);
  EXPECT_EQ(g_UnityAdTimer[3].views, 1);
}

TEST_F(FrameTimer, FirstFreeSlotIsNamedOnlyWhileEverySlotCoolsDown) {
  for (int i = 0; i < kUnityAdTimerCount; ++i)
    g_UnityAdTimer[i] = _ADTIMER{0, 1, 86400, {}, 100000 + 1000 * i};
  g_UnityAdTimer[9].countdown = 5000;
  g_UnityAdTimer[14].countdown = 5000;  // equal to slot 9: the earlier slot stays
  Tick(100);
  EXPECT_EQ(g_MinUnityTimerSlot, 9);
  EXPECT_EQ(g_UnityAdTimer[9].countdown, 4900);

  g_UnityAdTimer[20].countdown = 0;  // one allowance is free
  Tick(100);
  EXPECT_EQ(g_MinUnityTimerSlot, -1);
}

TEST_F(FrameTimer, ExpiredEventAndRaidCountdownsTellTheScene) {
  g_EventTimer[1][2] = 300;
  g_EventTimer[3][0] = 5000;
  g_RaidTimer[3] = 100;
  Tick(300);
  EXPECT_EQ(g_EventTimer[1][2], 0);
  EXPECT_EQ(g_EventTimer[3][0], 4700);
  EXPECT_EQ(g_RaidTimer[3], 0);
  EXPECT_EQ(CallsOf(calls, "SendMess"),
            (std::vector<SceneCall>{{"SendMess", kMessCountdownDone, kCountdownEvent, 1, 2},
                                    {"SendMess", kMessCountdownDone, kCountdownRaid, 3, 0}}));
  // Stopped countdowns stay stopped and silent.
  calls.clear();
  Tick(300);
  EXPECT_TRUE(CallsOf(calls, "SendMess").empty());
  EXPECT_EQ(g_EventTimer[1][2], 0);
}

TEST_F(FrameTimer, NothingRunsUntilTheStoredTimersAreLoaded) {
  g_FileManager->m_bTimeLoaded = 0;
  g_SpChargeTimer = 1000;
  g_RaidTimer[0] = 100;
  Tick(5000);
  EXPECT_EQ(g_SpChargeTimer, 1000);
  EXPECT_EQ(g_RaidTimer[0], 100);
  EXPECT_EQ(static_cast<uint32_t>(g_TickTime), CUtil::_TimeGetTime());
}

}  // namespace
}  // namespace frametest
