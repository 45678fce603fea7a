// The lobby tutorial script of the content pack run by the lobby: its lines take the touches,
// the UI switch it sets starts its next event, the button it waits for moves it on, and its last
// command ends the tutorial, which frees the script and leaves the lobby.
#include <gtest/gtest.h>

#include "data/CUnitSlotGlobals.h"
#include "field/CScriptManager.h"
#include "field/ScriptGlobals.h"
#include "lobby/LobbyTestUtil.h"

namespace lobbytest {
namespace {

TEST_F(LobbyTest, TheTutorialScriptTalksWaitsForItsButtonAndEnds) {
  g_LobbyScriptSet = 1;
  EnterLobby();
  ASSERT_NE(g_LobbyScript, nullptr);
  app->Step(3);
  ASSERT_TRUE(g_LobbyScript->isRun());
  // The first line, then the one the UI switch starts; each takes two touches at most.
  for (int n = 0; n < 6 && g_LobbyScript->curEvent != 1; ++n) {
    app->Step(40);
    Tap(400, 150);
  }
  app->Step(40);
  ASSERT_EQ(g_LobbyScript->curEvent, 1) << "the UI switch's event runs";
  for (int n = 0; n < 4 && g_LobbyScript->isRun(); ++n) {
    Tap(400, 150);
    app->Step(40);
  }
  EXPECT_FALSE(g_LobbyScript->isRun());
  EXPECT_EQ(g_CheckButtonID, kCtrlStory);
  // Another button does not count; the story button does.
  Click(kCtrlHero);
  app->Step(2);
  EXPECT_FALSE(g_LobbyScript->isRun());
  Click(kCtrlStory);
  app->Step(2);
  ASSERT_NE(g_LobbyScript, nullptr);
  ASSERT_TRUE(g_LobbyScript->isRun());
  EXPECT_EQ(g_LobbyScript->curEvent, 2);
  for (int n = 0; n < 6 && g_LobbyScript != nullptr; ++n) {
    app->Step(40);
    Tap(400, 150);
  }
  app->Step(5);
  EXPECT_EQ(g_LobbyScript, nullptr) << "the tutorial's end frees its script";
  g_LobbyScriptSet = 0;
}

}  // namespace
}  // namespace lobbytest
