// Touch dispatch: engine touch sets become one tracked finger in game coordinates, and the
// network box, the arena match wait and a pending HTTP request take touches first.
#include <gtest/gtest.h>

#include "FrameTestUtil.h"
#include "frame/CTitle.h"
#include "frame/MainFrame.h"
#include "net/CHttpCtrl2.h"
#include "net/CNetWorkCtrl.h"
#include "render/CQuestBox.h"

namespace frametest {
namespace {

class FrameTouch : public FrameTest {
 protected:
  void SetUp() override {
    LaunchReady();
    ASSERT_GT(StepUntil<CTitle>(), 0);
    InstallRecordingScene();
  }

  // The touch calls of the last steps, without the per-frame Process and Draw.
  std::vector<SceneCall> TouchCalls() {
    std::vector<SceneCall> out;
    for (const SceneCall& c : calls)
      if (c.op != "Process" && c.op != "Draw") out.push_back(c);
    return out;
  }

  void Set(engine::Director::TouchPhase phase, const std::vector<engine::Touch>& touches) {
    app->TouchSet(phase, touches);
    app->Step();
  }
};

TEST_F(FrameTouch, EnginePositionBecomesGameCoordinates) {
  Set(engine::Director::TouchPhase::Began, {{0, 100.f, 100.f}});
  Set(engine::Director::TouchPhase::Moved, {{0, 120.5f, 99.5f}});
  Set(engine::Director::TouchPhase::Ended, {{0, 130.f, 90.f}});
  EXPECT_EQ(TouchCalls(),
            (std::vector<SceneCall>{{"TouchIn", 100, 380}, {"TouchMove", 120, 380}, {"TouchOut", 130, 390}}));
}

TEST_F(FrameTouch, OnlyTheFirstOfTwoFingersIsTrackedButBothEnd) {
  Set(engine::Director::TouchPhase::Began, {{3, 10.f, 470.f}, {5, 20.f, 460.f}});
  Set(engine::Director::TouchPhase::Moved, {{3, 11.f, 470.f}, {5, 21.f, 460.f}});
  Set(engine::Director::TouchPhase::Ended, {{5, 22.f, 460.f}});
  Set(engine::Director::TouchPhase::Ended, {{3, 12.f, 470.f}});
  // Both up: the next finger is tracked again.
  Set(engine::Director::TouchPhase::Began, {{5, 30.f, 450.f}});
  EXPECT_EQ(TouchCalls(), (std::vector<SceneCall>{{"TouchIn", 10, 10},
                                                  {"TouchMove", 11, 10},
                                                  {"TouchOut", 22, 20},
                                                  {"TouchOut", 12, 10},
                                                  {"TouchIn", 30, 30}}));
}

TEST_F(FrameTouch, NetworkBoxSwallowsTheTouchAndItsReleaseStillEnds) {
  struct Case {
    int mode;
    int queued;  // requests in the controller's queue
    int resent;  // the request code the controller re-arms
  };
  // Only a request that went out is armed again; while one is queued the release waits too.
  for (const Case& c : {Case{kNetCloseKey, 1, 3017}, Case{kNetCloseKey, 0, 0}, Case{0, 0, 0}}) {
    calls.clear();
    g_NetWorkCtrl->m_SendCode = 3017;
    g_NetWorkCtrl->m_PacketCode[0] = 0;
    g_NetWorkCtrl->m_TotalPacketPt = c.queued;
    g_NetWorkBox = new CQuestBox();
    g_NetWorkBox->boxMode = c.mode;
    app->Tap(400, 240);
    EXPECT_EQ(g_NetWorkBox, nullptr) << "mode " << c.mode;
    EXPECT_EQ(g_NetWorkCtrl->m_PacketCode[0], c.resent) << "mode " << c.mode;
    const std::vector<SceneCall> released =
        c.queued > 0 ? std::vector<SceneCall>{} : std::vector<SceneCall>{{"TouchOut", 400, 240}};
    EXPECT_EQ(TouchCalls(), released) << "mode " << c.mode;
    g_NetWorkCtrl->m_TotalPacketPt = 0;
  }
}

TEST_F(FrameTouch, MatchWaitCancelsOnlyInsideItsButton) {
  struct Case {
    int x, y;
    bool cancels;
  };
  const Case cases[] = {{700, 400, true},  {765, 468, true},  {661, 376, true}, {766, 400, false},
                        {660, 400, false}, {700, 375, false}, {700, 469, false}};
  g_NetWorkCtrl->m_MatchState = kMatchWaiting;
  for (const Case& c : cases) {
    calls.clear();
    app->ClearLog();
    app->Tap(c.x, c.y);
    const std::vector<SceneCall> expected =
        c.cancels ? std::vector<SceneCall>{{"SendMess", kMessMatchCancelled, 0, 0, 0}}
                  : std::vector<SceneCall>{};
    EXPECT_EQ(TouchCalls(), expected) << c.x << "," << c.y;
    EXPECT_EQ(app->LogContains("SendLeaveGame"), c.cancels) << c.x << "," << c.y;
  }
}

TEST_F(FrameTouch, PendingHttpRequestTakesTheTouchAndRetriesAFailure) {
  g_HttpCtrl->m_PacketCnt = 1;
  g_HttpCtrl->m_Packet[0].state = 1;
  g_HttpCtrl->m_ErrState = kHttpRequestFailed;
  app->Tap(100, 100);
  EXPECT_EQ(g_HttpCtrl->m_ErrState, kHttpNoError);
  // The next frame's step posted the failed request again.
  EXPECT_EQ(g_HttpCtrl->m_Packet[0].state, kHttpPosted);
  EXPECT_EQ(app->Http().Requests().size(), 1u);
  // Nothing begins while a request is pending; the release still reaches the scene.
  EXPECT_EQ(TouchCalls(), (std::vector<SceneCall>{{"TouchOut", 100, 100}}));
}

TEST_F(FrameTouch, BusyNetworkHoldsEveryTouchBack) {
  g_NetWorkCtrl->m_WaitCnt = 1;
  app->TouchDown(0, 50, 50);
  app->Step();
  app->TouchMove(0, 60, 60);
  app->Step();
  app->TouchUp(0, 60, 60);
  app->Step();
  EXPECT_TRUE(TouchCalls().empty());
  // Once it is idle again no finger is left tracked.
  g_NetWorkCtrl->m_WaitCnt = 0;
  app->Tap(70, 70);
  EXPECT_EQ(TouchCalls(), (std::vector<SceneCall>{{"TouchIn", 70, 70}, {"TouchOut", 70, 70}}));
}

TEST_F(FrameTouch, NewerBuildOpensTheStorePageAndEnds) {
  g_HttpCtrl->m_ErrState = kHttpNewerBuild;
  std::string opened;
  app->Host().RegisterMethod("OpenSite", "([B)V", [&opened](engine::HostArgs args) {
    opened = std::string(engine::ArgBytes(args, 0));
    return engine::HostValue{};
  });
  app->TouchDown(0, 10, 10);
  app->Step();
  EXPECT_EQ(opened, kStorePageAddress);
  EXPECT_EQ(g_ExitGame, 1);
  EXPECT_EQ(g_HttpCtrl->m_ErrState, kHttpNoError);
  EXPECT_TRUE(engine::Director::Get().IsEnding());
  EXPECT_TRUE(TouchCalls().empty());
}

}  // namespace
}  // namespace frametest
