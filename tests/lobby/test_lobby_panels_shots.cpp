// The options, mission and attendance screens drawn through GLES2 in both languages. With
// EV_SCREENSHOT_DIR set they are written there as PNGs (docs/screenshots/ takes them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "data/CMissionCtrlGlobals.h"
#include "field/CGameFieldMode.h"
#include "field/FieldScreens.h"
#include "frame/CGameManager.h"
#include "frame/DeveloperStart.h"
#include "lobby/CAttendScreen.h"
#include "lobby/CMissionScreen.h"
#include "lobby/LobbyGlobals.h"
#include "lobby/LobbyTestUtil.h"
#include "net/AccountGlobals.h"
#include "render/Sound.h"
#include "support/ShotCheck.h"

namespace lobbytest {
namespace {

// Draws the panels through GLES2 once per language and hands each finished frame to the shared
// shot check. A lobby test enters the drawn lobby, skips without a GL context, sets the globals
// its panel shows, opens the panel, steps some frames and takes the shot. The globals are set
// after entering and before opening. The field test starts the program itself, since its options
// lie over a map and not the lobby.
class PanelShots : public LobbyTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void Shot(const char* name) { testsupport::CheckAndSaveShot(*app, name, GetParam()); }
  void EnterDrawn() {
    testsupport::HeadlessApp::Settings settings;
    settings.gles = true;
    EnterLobby(false, &settings, GetParam());
  }
};

TEST_P(PanelShots, Options) {
  EnterDrawn();
  // The skip stands in each test body because GTEST_SKIP returns only from the function it is in;
  // inside EnterDrawn the test would run on.
  if (app->GlesUnavailable()) GTEST_SKIP() << "no GL context";
  g_GameOption[kOptionVibration] = 0;
  Click(kCtrlOption);
  app->Step(30);
  ASSERT_EQ(lobby->m_Tab, kTabOption);
  Shot("lobby-options");
}

TEST_P(PanelShots, Missions) {
  EnterDrawn();
  if (app->GlesUnavailable()) GTEST_SKIP() << "no GL context";
  // One picture shows two states: the first mission completed with its progress at the target, the
  // second only taken. The completed one is what the claim click below needs.
  g_DayMission[0].lmState = kLobbyCompleted;
  g_DayMission[0].lmProgress = g_DayMission[0].lmTarget;
  g_DayMission[1].lmState = kLobbyTaken;
  Click(kCtrlMission);
  app->Step(30);
  ASSERT_EQ(lobby->m_Tab, kTabMission);
  Shot("lobby-missions");
  Click(kCtrlMissionClaimFirst);
  app->Step(10);
  Shot("lobby-mission-reward");
}

TEST_P(PanelShots, Achievements) {
  EnterDrawn();
  if (app->GlesUnavailable()) GTEST_SKIP() << "no GL context";
  g_AchieveMission[3].lmState = kLobbyTaken;
  g_AchieveMission[4].lmState = kLobbyCompleted;
  g_AchieveMission[4].lmProgress = g_AchieveMission[4].lmTarget;
  Click(kCtrlMission);
  Tap(236, 100);  // the achievements tab
  // The cast gives null if another screen is open, so the assertion stops the test before the
  // pointer is used.
  auto* screen = dynamic_cast<CMissionScreen*>(lobby->m_pScreen.get());
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->GetTab(), kAchieveMissionTable);
  // The fifth row (a box reward) scrolled into view.
  screen->UI().SetSlingPos(kCtrlMissionScroll, kSlingVertical, -160.f);
  app->Step(30);
  Shot("lobby-achievements");
}

TEST_P(PanelShots, Attendance) {
  EnterDrawn();
  if (app->GlesUnavailable()) GTEST_SKIP() << "no GL context";
  g_AttendDay = 9;
  g_Attend = 1;
  ASSERT_TRUE(lobby->OpenScreen(LobbyScreen::kAttend, kTabAttend, 0));
  app->Step(30);
  Shot("lobby-attendance");
  Tap(400, 240);
  app->Step(10);
  Shot("lobby-attendance-reward");
}

TEST_P(PanelShots, TheSeventhDayOffersABox) {
  EnterDrawn();
  if (app->GlesUnavailable()) GTEST_SKIP() << "no GL context";
  g_AttendDay = 6;
  g_Attend = 1;
  ASSERT_TRUE(lobby->OpenScreen(LobbyScreen::kAttend, kTabAttend, 0));
  app->Step(30);
  Tap(400, 240);
  app->Step(10);
  // Checked before the picture, but as an EXPECT, so a wrong code still leaves a shot to look at.
  EXPECT_EQ(lobby->m_RewardCode, 10001);
  Shot("lobby-attendance-box");
}

// The same options over a field map, opened by the field's option button; a touch on a row's off
// side switches it there too.
TEST_P(PanelShots, OptionsOverTheField) {
  testsupport::HeadlessApp::Settings settings;
  settings.gles = true;
  app = std::make_unique<testsupport::HeadlessApp>(settings);
  if (app->GlesUnavailable()) GTEST_SKIP() << "no GL context";
  // Both host methods are scripted before Launch, so startup already finds the language and the
  // sign-in answer.
  app->ScriptHostMethod("PhoneInfo", "()[B", {engine::HostValue::Bytes(GetParam())});
  app->ScriptHostMethod("ReadyGoogle", "()I", {engine::HostValue::Int(1)});
  SetDeveloperStory(0);
  app->Launch(CreateApplication());
  CGameFieldMode* field = nullptr;
  // Waits at most 600 frames; the cast stays null while g_Proc or its sub-scene is something else.
  for (int n = 0; n < 600 && field == nullptr; ++n) {
    app->Step();
    if (auto* game = dynamic_cast<CGameManager*>(g_Proc))
      field = dynamic_cast<CGameFieldMode*>(game->GetSubScene());
  }
  ASSERT_NE(field, nullptr) << "the field never came up";
  app->Step(30);
  // Starts switched on, so the 0 expected below can only come from a change.
  g_GameOption[kOptionVibration] = 1;
  field->SendMess(0, 1402, 2, 0);
  ASSERT_TRUE(FieldScreenOpen());
  app->Step(2);
  // Rows are 53 apart from y 114, and 15 more lands inside one: index 1 would give 114 + 53 + 15 =
  // 182.
  Tap(540, 114 + 53 * kOptionVibration + 15);
  EXPECT_EQ(g_GameOption[kOptionVibration], 0);
  app->Step(2);
  Shot("field-options");
}

INSTANTIATE_TEST_SUITE_P(Languages, PanelShots, ::testing::Values("ko", "en"));

}  // namespace
}  // namespace lobbytest
