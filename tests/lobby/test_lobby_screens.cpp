// The sub-screens open through their one opener each: an installed screen gets the lobby's
// touches and control messages first, the top bar makes room for it, and it closes by asking to
// or by the back button; without an opener nothing changes.
#include <gtest/gtest.h>

#include <vector>

#include "lobby/LobbyScreens.h"
#include "lobby/LobbySheets.h"
#include "lobby/LobbyTestUtil.h"
#include "render/CUICtrl.h"

namespace lobbytest {
namespace {

struct Seen {
  std::vector<int> touches;  // x of each TouchIn
  std::vector<int> controls;
  int processed = 0;
  bool done = false;
  bool destroyed = false;
  int openArg = -1;
};

Seen g_Seen;

// A screen that takes touches left of x 400 and control 1103, and records the rest.
class RecordingScreen : public ILobbyScreen {
 public:
  ~RecordingScreen() override { g_Seen.destroyed = true; }
  void Process() override { ++g_Seen.processed; }
  void Draw() override {}
  bool TouchIn(int x, int) override {
    g_Seen.touches.push_back(x);
    return x < 400;
  }
  void TouchMove(int, int) override {}
  void TouchOut(int, int) override {}
  bool CtrlMessage(int id, int) override {
    g_Seen.controls.push_back(id);
    return id == 1103;
  }
  bool IsDone() const override { return g_Seen.done; }
};

ILobbyScreen* OpenRecording(CGameLobby&, int arg) {
  g_Seen.openArg = arg;
  return new RecordingScreen();
}

class LobbyScreens : public LobbyTest {
 protected:
  void SetUp() override {
    g_Seen = Seen{};
    EnterLobby();
    SetLobbyScreenOpener(LobbyScreen::kHero, &OpenRecording);
    SetLobbyScreenOpener(LobbyScreen::kShop, &OpenRecording);
  }
};

TEST_F(LobbyScreens, TheHeroButtonOpensTheInstalledScreen) {
  Tap(560, 432);
  EXPECT_EQ(lobby->m_Tab, kTabHero);
  EXPECT_GT(g_Seen.processed, 0);
  // The bars move right of the screen's title and the back button shows.
  EXPECT_EQ(lobby->m_pUI->GetPos(kCtrlSPBar).x, kSubSPX);
  EXPECT_EQ(lobby->m_pUI->GetEnable(kCtrlBack), 1);

  // Touches and controls go to the screen first.
  Tap(200, 300);
  EXPECT_EQ(g_Seen.touches.back(), 200);
  Click(1103);
  Click(kCtrlStory);  // the game menu sleeps under a screen
  EXPECT_EQ(g_Seen.controls, (std::vector<int>{1103}));

  Tap(30, kBarRowY);  // back
  app->Step(2);
  EXPECT_EQ(lobby->m_Tab, kTabNone);
  EXPECT_TRUE(g_Seen.destroyed);
  EXPECT_EQ(lobby->m_pUI->GetPos(kCtrlSPBar).x, kMainSPX);
  EXPECT_EQ(lobby->m_pUI->GetEnable(kCtrlBack), 0);
}

TEST_F(LobbyScreens, AScreenThatIsDoneCloses) {
  Tap(kMainGoldX, kBarRowY);  // the gold bar opens the shop on its gold page
  EXPECT_EQ(lobby->m_Tab, kTabShop);
  EXPECT_EQ(g_Seen.openArg, 3);
  g_Seen.done = true;
  app->Step(2);
  EXPECT_EQ(lobby->m_Tab, kTabNone);
  EXPECT_TRUE(g_Seen.destroyed);
}

TEST_F(LobbyScreens, WithoutAnOpenerAButtonOnlySaysSo) {
  app->ClearLog();
  SetLobbyScreenOpener(LobbyScreen::kArena, nullptr);
  Click(kCtrlArena);  // the arena: no opener installed
  EXPECT_EQ(lobby->m_Tab, kTabNone);
  EXPECT_TRUE(app->LogContains("lobby: the arena screen is not built yet"));
}

}  // namespace
}  // namespace lobbytest
