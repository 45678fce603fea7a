// The host's entry points as the game answers them: delivered between frames, the advertisement
// load report, the message counter, the back key, and the two logins with what each fills in and
// queues (and what never reaches the log).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameTestUtil.h"
#include "frame/CTitle.h"
#include "frame/HostBanner.h"
#include "lobby/LobbyGlobals.h"
#include "net/CHttpCtrl2.h"
#include "net/CNetWorkCtrl.h"
#include "net/HttpGlobals.h"
#include "save/SaveState.h"

namespace frametest {
namespace {

using engine::HostValue;

// Starts each test on the title scene and gives the host a SetAdMob whose integer arguments pile
// up in commands.
class FrameEntryPoints : public FrameTest {
 protected:
  void SetUp() override {
    LaunchReady();
    ASSERT_GT(StepUntil<CTitle>(), 0);
    // Registered only once the title is up, so whatever the start sent to SetAdMob is not in
    // commands and a test can compare the whole vector.
    app->Host().RegisterMethod("SetAdMob", "(I)V", [this](engine::HostArgs args) {
      commands.push_back(engine::ArgInt(args, 0));
      return HostValue{};
    });
  }
  std::vector<int> commands;
};

// Post only queues a call and the next Step delivers it. The report is stored as a flag, so 7
// becomes 1; a 0 clears the flag and sends one kAdMobLoadFailed back to the host.
TEST_F(FrameEntryPoints, PostedCallsWaitForTheFrameAndTheLoadReportAsksAgainOnFailure) {
  g_LoadBanner = 0;
  app->Host().Post("SetLoadBanner", {HostValue::Int(7)});
  EXPECT_EQ(g_LoadBanner, 0);  // nothing runs on the posting thread
  app->Step();
  EXPECT_EQ(g_LoadBanner, 1);
  EXPECT_TRUE(commands.empty());
  app->Host().Post("SetLoadBanner", {HostValue::Int(0)});
  app->Step();
  EXPECT_EQ(g_LoadBanner, 0);
  EXPECT_EQ(commands, std::vector<int>{kAdMobLoadFailed});
}

// CallEntryPoint runs at once, with no Step between. The counter stands at 100001 after the start
// and is raised after it is read, so two calls leave 100003.
TEST_F(FrameEntryPoints, MessageCounterReturnsTheValueBeforeEachCall) {
  EXPECT_EQ(app->Host().CallEntryPoint("GetSMSCount")->AsInt(), 100001);
  EXPECT_EQ(app->Host().CallEntryPoint("GetSMSCount")->AsInt(), 100002);
  EXPECT_EQ(g_SmsCnt, 100003);
}

TEST_F(FrameEntryPoints, BackKeyIsRefusedWhileMatchingOrBusy) {
  ASSERT_NE(g_NetWorkCtrl, nullptr);
  EXPECT_EQ(app->Host().CallEntryPoint("UseKey")->AsInt(), 1);
  g_NetWorkCtrl->m_MatchState = kMatchWaiting;
  EXPECT_EQ(app->Host().CallEntryPoint("UseKey")->AsInt(), 0);
  // Matching is put back to hidden first, so the second refusal can come from the wait count
  // alone.
  g_NetWorkCtrl->m_MatchState = kMatchHidden;
  g_NetWorkCtrl->m_WaitCnt = 1;
  EXPECT_EQ(app->Host().CallEntryPoint("UseKey")->AsInt(), 0);
  g_NetWorkCtrl->m_WaitCnt = 0;
}

// Both posts arrive in the one Step. The login fills packets 0 and 1, and the state must still be
// 2 after the repeat.
TEST_F(FrameEntryPoints, PlatformLoginQueuesTheListThenTheAccountOnce) {
  const std::string longName(150, 'n');
  app->Host().Post("SendGooglInfo", {HostValue::Bytes("g-123"), HostValue::Bytes(longName)});
  app->Host().Post("SendGooglInfo", {HostValue::Bytes("g-123"), HostValue::Bytes(longName)});
  app->Step();
  EXPECT_STREQ(g_GoogleId, "g-123");
  EXPECT_EQ(std::string(g_GoogleNick), longName.substr(0, 99));
  EXPECT_EQ(std::string(g_strNickName), longName.substr(0, 99));
  EXPECT_TRUE(app->LogContains("=============GOOGLE======="));
  ASSERT_NE(g_HttpCtrl, nullptr);
  EXPECT_EQ(g_HttpCtrl->GetNetState(), 2);
  EXPECT_EQ(g_HttpCtrl->m_Packet[0].protocol, kHttpAppList);
  EXPECT_EQ(g_HttpCtrl->m_Packet[1].protocol, kHttpCreateAccount);
  EXPECT_STREQ(g_HttpCtrl->m_Packet[1].value[3], "g-123");
}

TEST_F(FrameEntryPoints, SocialLoginFillsTheRegistrationAndKeepsTheAddressOutOfTheLog) {
  CNetWorkCtrl::SetRequestQueueOnline(true);
  app->ClearLog();
  app->Host().Post("SetUserData",
                   {HostValue::Bytes("fb-9"), HostValue::Bytes("Mira"), HostValue::Bytes("mira@mail.test")});
  app->Host().Post("FaceBookLoginSet");
  // Replaces the title before the Step, because the login sends message 9999 to the current scene
  // while the queued calls are delivered.
  InstallRecordingScene();
  app->Step();
  CNetWorkCtrl::SetRequestQueueOnline(false);
  EXPECT_STREQ(g_RegistID, "fb-9");
  EXPECT_STREQ(g_RegistNick, "Mira");
  EXPECT_STREQ(g_strInputID, "fb-9");
  EXPECT_STREQ(g_strInputPass, "mira@mail.test");
  EXPECT_STREQ(g_strInputPhone, "mira@mail.test");
  EXPECT_TRUE(app->LogContains("RegistPacket 3000 (-1, -1, -1): queued"));
  EXPECT_TRUE(app->LogContains("LOGIN FACEBOOK"));
  EXPECT_FALSE(app->LogContains("mira@mail.test"));
  EXPECT_EQ(CallsOf(calls, "SendMess"), (std::vector<SceneCall>{{"SendMess", 9999, 0, 0, 0}}));
}

// SendMess goes straight to the title that SetUp left in g_Proc, with no Step. The id in the input
// field must reach both the registration and the saved login.
TEST_F(FrameEntryPoints, AccountConfirmationSavesTheLogin) {
  std::strcpy(g_strInputID, "fb-9");
  g_Proc->SendMess(kMessAccountConfirmed, 0, 0, 0);
  EXPECT_STREQ(g_RegistID, "fb-9");
  EXPECT_STREQ(g_LoginID, "fb-9");  // the saved login's id
  // Other messages are no business of the title.
  EXPECT_EQ(g_Proc->SendMess(9999, 0, 0, 0), 0);
}

}  // namespace
}  // namespace frametest
