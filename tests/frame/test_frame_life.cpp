// The application's life around the frame loop: the background pause and the foreground resume,
// the paused scene that is still drawn, and the ends of the application.
#include <gtest/gtest.h>

#include "FrameTestUtil.h"
#include "data/CUtil.h"
#include "engine/Application.h"
#include "frame/CTitle.h"
#include "render/Sound.h"

namespace frametest {
namespace {

using FrameLife = FrameTest;

TEST_F(FrameLife, BackgroundStopsTheFramesAndPausesUntilTheForeground) {
  MakeApp();
  app->ScriptHostMethod("ReadyGoogle", "()I", {engine::HostValue::Int(1)});
  std::unique_ptr<engine::Application> delegate = CreateApplication();
  delegate->DidFinishLaunching();
  app->Step(kBlackFrames);
  ASSERT_GT(StepUntil<CTitle>(), 0);
  InstallRecordingScene();

  EXPECT_TRUE(app->Audio().IsMusicPlaying());
  delegate->DidEnterBackground();
  EXPECT_FALSE(engine::Director::Get().AreFrameCallbacksRunning());
  EXPECT_EQ(g_bPause, 1);
  EXPECT_FALSE(app->Audio().IsMusicPlaying());
  app->Step(5);
  EXPECT_TRUE(calls.empty());

  // The option's value doubles as the expected count: no PlayMusic with 0, one with 1. The second
  // pass resumes without a new background, and the music must start all the same.
  for (int music : {0, 1}) {
    g_GameOption[kOptionMusic] = music;
    app->Audio().ClearCalls();
    delegate->WillEnterForeground();
    EXPECT_TRUE(engine::Director::Get().AreFrameCallbacksRunning());
    EXPECT_EQ(g_bPause, 0);
    EXPECT_EQ(app->Audio().CountCalls("PlayMusic"), music) << music;
  }
  // Done while delegate is still alive: as a local it is destroyed before the fixture's TearDown
  // runs.
  ResetGame();
}

// Setting only g_bPause leaves the frame callbacks running, so two steps give two Draw calls and
// no Process.
TEST_F(FrameLife, PausedSceneIsDrawnButNotStepped) {
  LaunchReady();
  ASSERT_GT(StepUntil<CTitle>(), 0);
  InstallRecordingScene();
  g_bPause = 1;
  app->Step(2);
  EXPECT_EQ(calls, (std::vector<SceneCall>{{"Draw"}, {"Draw"}}));
}

TEST_F(FrameLife, HostFinishAndExitFlagsEndTheApplication) {
  struct Case {
    const char* what;
    // A plain function pointer takes only lambdas without captures, so the finish case reaches the
    // host through GetHostBridge instead of app.
    void (*raise)();
  };
  const Case cases[] = {
      {"finish", [] { engine::GetHostBridge().Post("nativeNotifyFinish"); }},
      {"exit flag", [] { g_ExitGame = 1; }},
      {"restart 2", [] { g_ReStart = kReStartExit; }},
  };
  for (const Case& c : cases) {
    LaunchReady();
    ASSERT_GT(StepUntil<CTitle>(), 0) << c.what;
    app->Step();
    EXPECT_FALSE(engine::Director::Get().IsEnding()) << c.what;
    c.raise();
    app->Step();
    EXPECT_TRUE(engine::Director::Get().IsEnding()) << c.what;
    ResetGame();
    // Released after the reset, so that the next case launches on a new app.
    app.reset();
  }
}

}  // namespace
}  // namespace frametest
