// Rewarded videos from the lobby: the side buttons start one only while an allowance has a view
// left, the host's end report pays the rolled bonus, and a repeated report pays nothing and does
// not count the watch-a-video mission again.
#include <gtest/gtest.h>

#include <cstring>

#include "data/CMissionCtrlGlobals.h"
#include "frame/FrameTimers.h"
#include "lobby/LobbyGlobals.h"
#include "lobby/LobbyTestUtil.h"
#include "lobby/LobbyVideo.h"
#include "render/CMessage.h"

namespace lobbytest {
namespace {

constexpr int kJewelVideoX = 598, kGoldVideoX = 676, kVideoY = 94;

int HostCalls(testsupport::HeadlessApp& app, const char* name) {
  int n = 0;
  for (const engine::HostCallRecord& r : app.Host().GetCallLog())
    if (r.name == name) ++n;
  return n;
}

class LobbyVideo : public LobbyTest {
 protected:
  void SetUp() override {
    EnterLobby();
    for (_ADTIMER& t : g_UnityAdTimer) t.views = 0;
    g_VungleTimer.views = 0;
    app->Host().ClearCallLog();
  }
};

TEST_F(LobbyVideo, WithNoViewLeftTheVideoButtonDoesNothing) {
  Tap(kJewelVideoX, kVideoY);
  Tap(kGoldVideoX, kVideoY);
  EXPECT_EQ(g_AdType, kAdNone);
  EXPECT_EQ(HostCalls(*app, "PlayUnityAd") + HostCalls(*app, "PlayAd"), 0);
}

TEST_F(LobbyVideo, AViewLeftStartsTheVideoAndItsCoolDown) {
  g_UnityAdTimer[3].views = 2;
  g_UnityAdTimer[3].coolTime = 600;
  Tap(kJewelVideoX, kVideoY);
  EXPECT_EQ(g_AdType, kAdJewel);
  EXPECT_EQ(g_UnityAdTimer[3].views, 1);
  // The cool-down started at 600 s and has ticked for the frames since the tap.
  EXPECT_LE(g_UnityAdTimer[3].countdown, 600000);
  EXPECT_GT(g_UnityAdTimer[3].countdown, 599000);
  EXPECT_EQ(HostCalls(*app, "PlayUnityAd"), 1);
}

TEST_F(LobbyVideo, TheRollSetsTheBonus) {
  struct Case {
    int roll, gold;
  } cases[] = {{0, 500}, {70, 500}, {71, 1000}, {90, 1000}, {91, 1500}, {99, 1500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.roll);
    SetGold(0);
    g_AdType = kAdGold;
    RewardVideo(c.roll);
    EXPECT_EQ(Gold(), c.gold);
    EXPECT_EQ(g_Message->GetPopID(), kPopupNotice);
    EXPECT_EQ(g_AdType, kAdNone);
  }
  SetJewel(0);
  g_AdType = kAdJewel;
  EXPECT_EQ(RewardVideo(95), 3);
  EXPECT_EQ(Jewel(), 3);
}

TEST_F(LobbyVideo, ARepeatedEndReportPaysNothingAndCountsNoMission) {
  _LOBBYMISSION& watch = g_DayMission[0];
  std::memset(&watch, 0, sizeof watch);
  watch.lmType = kLobbyEventVideo;
  watch.lmTarget = 5;
  watch.lmState = kLobbyRunning;
  g_UnityAdTimer[0].views = 1;
  Tap(kJewelVideoX, kVideoY);
  ASSERT_EQ(g_AdType, kAdJewel);
  SetJewel(0);

  // The host reports the end twice.
  app->Host().Post("endAD");
  app->Step();
  const int paid = Jewel();
  EXPECT_GE(paid, 1);
  EXPECT_EQ(watch.lmProgress, 1);
  g_Message->InitPopUp();
  app->Host().Post("endAD");
  app->Step();
  EXPECT_EQ(Jewel(), paid);
  EXPECT_EQ(watch.lmProgress, 1) << "only a pending video counts";
  EXPECT_EQ(g_Message->GetPopID(), -1);
}

TEST_F(LobbyVideo, AFailedVideoGivesBackOneGoldVideoAtOnce) {
  g_UnityAdTimer[0].views = 1;
  Tap(kJewelVideoX, kVideoY);
  app->Host().Post("UnableAD");
  app->Step();
  EXPECT_EQ(g_AdType, kAdNone);
  EXPECT_EQ(g_VungleTimer.views, 1);
  EXPECT_EQ(g_VungleTimer.countdown, 0);
  EXPECT_EQ(g_Message->GetPopID(), kPopupNotice);
}

}  // namespace
}  // namespace lobbytest
