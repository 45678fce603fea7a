// The options screen on the real program: the touch bands of the switches, music and effects
// answering at once, the close buttons, the options kept across a restart with the same save
// folder, and the same screen over the field through its option button's hooks.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "field/FieldScreens.h"
#include "frame/FrameReset.h"
#include "lobby/COptionScreen.h"
#include "lobby/LobbyScreens.h"
#include "lobby/LobbyTestUtil.h"
#include "render/Sound.h"

namespace lobbytest {
namespace {

int RowY(int i) {
  return kOptionTop + kOptionDy * i + kOptionRowH / 2;
}

class OptionScreenTest : public LobbyTest {
 protected:
  void Open() {
    Click(kCtrlOption);
    ASSERT_EQ(lobby->m_Tab, kTabOption);
    ASSERT_NE(lobby->m_pScreen, nullptr);
  }
};

TEST_F(OptionScreenTest, TheMusicRowAnswersOnlyInsideItsOnAndOffBands) {
  EnterLobby();
  Open();
  struct Case {
    int x, y;
    int start, expect;
    bool playing;
  } const cases[] = {
      {421, RowY(0), 0, 1, true},   // the first pixel of "on"
      {454, RowY(0), 0, 1, true},   // its last pixel
      {455, RowY(0), 0, 0, false},  // just past it: nothing
      {420, RowY(0), 0, 0, false},  // just before it: nothing
      {526, RowY(0), 1, 0, false},  // "off" pauses the music
      {559, RowY(0), 1, 0, false},
      {560, RowY(0), 1, 1, true},
      {430, kOptionTop, 0, 0, false},               // the band's top edge belongs to no row
      {430, kOptionTop + kOptionRowH, 0, 1, true},  // its bottom edge does
  };
  for (const Case& c : cases) {
    g_GameOption[kOptionMusic] = c.start;
    if (c.start)
      g_Sound->Resume(kMusicSlot);
    else
      g_Sound->Pause(kMusicSlot);
    Tap(c.x, c.y);
    EXPECT_EQ(g_GameOption[kOptionMusic], c.expect) << c.x << "," << c.y;
    EXPECT_EQ(app->Audio().IsMusicPlaying(), c.playing) << c.x << "," << c.y;
  }
}

TEST_F(OptionScreenTest, EachRowSwitchesItsOwnOptionOnly) {
  EnterLobby();
  Open();
  for (int i = 0; i < kOptionSwitches; ++i) {
    for (int& o : g_GameOption) o = 1;
    Tap(kOptionOffLeft + 10, RowY(i));
    for (int j = 0; j < kOptionSwitches; ++j) EXPECT_EQ(g_GameOption[j], j == i ? 0 : 1) << i << " " << j;
    Tap(kOptionOnLeft + 10, RowY(i));
    EXPECT_EQ(g_GameOption[i], 1) << i;
  }
  // Effects switched off stop what is sounding and let nothing new start.
  Tap(kOptionOffLeft + 10, RowY(kOptionEffects));
  g_Sound->Load(10, "eff1");
  g_Sound->Play(10, false);
  EXPECT_FALSE(app->Audio().IsEffectLive(g_Sound->GetEffectId(10)));
}

TEST_F(OptionScreenTest, EveryCloseLeavesTheLobbyAsItWas) {
  EnterLobby();
  for (int close : {kCtrlOptionClose, kCtrlOptionOk, kCtrlBack}) {
    Open();
    Click(close);
    app->Step(2);
    EXPECT_EQ(lobby->m_Tab, kTabNone) << close;
    EXPECT_EQ(lobby->m_pScreen, nullptr) << close;
  }
  // The close button is a real button where it is drawn.
  Open();
  Tap(633, 15);
  app->Step(2);
  EXPECT_EQ(lobby->m_Tab, kTabNone);
}

TEST_F(OptionScreenTest, TheSwitchesSurviveARestartWithTheSameSaveFolder) {
  std::random_device rd;
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("ev-options-" + std::to_string(rd()));
  std::filesystem::create_directories(dir);
  testsupport::HeadlessApp::Settings settings;
  settings.saveDir = dir.string();
  EnterLobby(false, &settings);
  Open();
  Tap(kOptionOffLeft + 10, RowY(kOptionMusic));
  Tap(kOptionOffLeft + 10, RowY(kOptionVibration));
  Tap(kOptionOffLeft + 10, RowY(3));
  app->Step(5);  // the save queue runs

  ResetGame();
  app.reset();
  lobby = nullptr;
  ASSERT_EQ(g_GameOption[kOptionMusic], 1) << "the reset puts the switches back on";
  EnterLobby(false, &settings);
  EXPECT_EQ(g_GameOption[kOptionMusic], 0);
  EXPECT_EQ(g_GameOption[kOptionEffects], 1);
  EXPECT_EQ(g_GameOption[kOptionVibration], 0);
  EXPECT_EQ(g_GameOption[3], 0);
  EXPECT_FALSE(app->Audio().IsMusicPlaying()) << "the lobby's music stays off";
  ResetGame();
  app.reset();
  lobby = nullptr;
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

TEST_F(OptionScreenTest, TheFieldOpensTheSameScreenThroughItsHooks) {
  EnterLobby();
  const FieldScreens& screens = GetFieldScreens();
  ASSERT_NE(screens.OpenOptions, nullptr);
  ASSERT_FALSE(FieldScreenOpen());
  screens.OpenOptions();
  EXPECT_TRUE(FieldScreenOpen());
  screens.ScreenTouch(0, kOptionOffLeft + 10, RowY(kOptionEffects));
  screens.ScreenTouch(2, kOptionOffLeft + 10, RowY(kOptionEffects));
  EXPECT_EQ(g_GameOption[kOptionEffects], 0);
  EXPECT_TRUE(screens.ScreenMessage(1403)) << "the field's other buttons sleep under the options";
  EXPECT_FALSE(screens.ScreenMessage(kCtrlOptionClose)) << "the field leaves its option state too";
  screens.ScreenProcess();
  EXPECT_FALSE(FieldScreenOpen());
}

}  // namespace
}  // namespace lobbytest
