// The advertisement state the frame step keeps up with the host: the bar banner's hide re-sends,
// the load requests for the full-screen advertisement, its delayed showing and every third
// request showing it.
#include <gtest/gtest.h>

#include "FrameTestUtil.h"
#include "battle/CGameBattleGlobals.h"
#include "frame/CTitle.h"
#include "frame/HostBanner.h"
#include "save/CFileManager.h"

namespace frametest {
namespace {

class FrameBanner : public FrameTest {
 protected:
  void SetUp() override {
    LaunchReady();
    ASSERT_GT(StepUntil<CTitle>(), 0);
    InstallRecordingScene();
    app->Host().RegisterMethod("SetAdMob", "(I)V", [this](engine::HostArgs args) {
      commands.push_back(engine::ArgInt(args, 0));
      return engine::HostValue{};
    });
    g_LoadBanner = 1;  // no load requests unless a test wants them
    g_WaitBanner = 0;
  }

  int Count(int command) const {
    int n = 0;
    for (int c : commands) n += c == command;
    return n;
  }

  std::vector<int> commands;
};

TEST_F(FrameBanner, HideIsSentAgainEvery30FramesFiveTimes) {
  ShowBarBanner(0);
  EXPECT_EQ(commands, std::vector<int>{kAdMobHideBar});
  app->Step(28);
  EXPECT_EQ(Count(kAdMobHideBar), 1);
  app->Step();
  EXPECT_EQ(Count(kAdMobHideBar), 2);
  app->Step(4 * 30);
  EXPECT_EQ(Count(kAdMobHideBar), 6);
  app->Step(200);
  EXPECT_EQ(Count(kAdMobHideBar), 6);
  EXPECT_EQ(g_hideckeckCnt, 0);
  EXPECT_EQ(g_hidecheckTime, 0);

  // A show request stops the re-sending.
  commands.clear();
  ShowBarBanner(0);
  ShowBarBanner(1);
  app->Step(100);
  EXPECT_EQ(commands, (std::vector<int>{kAdMobHideBar, kAdMobShowBar}));
}

TEST_F(FrameBanner, LoadIsRequestedAfter121FramesWithoutAnAdvertisement) {
  g_LoadBanner = 0;
  g_BannerCheckTimer = 0;
  app->Step(121);
  EXPECT_EQ(Count(kAdMobLoadFull), 0);
  app->ClearLog();
  app->Step();
  EXPECT_EQ(Count(kAdMobLoadFull), 1);
  EXPECT_TRUE(app->LogContains("CHECK LOAD ADMOB"));
  app->Step(122);
  EXPECT_EQ(Count(kAdMobLoadFull), 2);
}

TEST_F(FrameBanner, WaitingAdvertisementIsShownOnceLoaded) {
  g_WaitBanner = 1;
  app->Step(3);
  EXPECT_EQ(commands, std::vector<int>{kAdMobShowFull});
  EXPECT_EQ(g_WaitBanner, 0);
  EXPECT_TRUE(app->LogContains("BANER N2"));
}

TEST_F(FrameBanner, EveryThirdRequestShowsTheLoadedAdvertisement) {
  // The frame loop makes the request once the save manager is idle. In cloud mode it serves
  // one job a frame, so with two queued the first frame still finds one pending.
  for (int request = 1; request <= 4; ++request) {
    g_LoadBanner = 1;
    g_ShowFullBanner = 1;
    g_FileManager->m_bCloud = 1;
    g_FileManager->Insert(kJobSave, kFileInventory);
    g_FileManager->Insert(kJobSave, kFileInventory);
    // Each job waits for the service's answer.
    app->Step();
    EXPECT_EQ(g_ShowFullBanner, 1);
    g_FileManager->SendSaveResult(kCloudDone);
    app->Step();
    EXPECT_EQ(g_ShowFullBanner, 1);
    g_FileManager->SendSaveResult(kCloudDone);
    app->Step();
    EXPECT_EQ(g_ShowFullBanner, 0);
    EXPECT_EQ(Count(kAdMobShowFull), request >= 3 ? 1 : 0) << request;
    EXPECT_EQ(g_LoadBanner, request == 3 ? 0 : 1) << request;
  }
}

}  // namespace
}  // namespace frametest
