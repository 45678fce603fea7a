// The selection screens drawn through GLES2 in both languages: the technical list with its first
// dungeon open, the event list with a running stage, the raid list with a running world and a
// raid dungeon open, the story chapters and the fade of a chapter's first entry. With
// EV_SCREENSHOT_DIR set they are written there as PNGs (docs/screenshots/ takes them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "data/CDungeonInfo.h"
#include "lobby/CDungeonList.h"
#include "lobby/CStoryMode.h"
#include "lobby/LobbyTestUtil.h"
#include "save/SaveState.h"
#include "support/ShotCheck.h"

namespace lobbytest {
namespace {

class SelectionScreens : public LobbyTest, public ::testing::WithParamInterface<const char*> {
 protected:
  CDungeonList* List() const { return dynamic_cast<CDungeonList*>(lobby->m_pScreen.get()); }

  void Shot(const char* name) { testsupport::CheckAndSaveShot(*app, name, GetParam()); }
};

TEST_P(SelectionScreens, ListsAndChapters) {
  testsupport::HeadlessApp::Settings settings;
  settings.gles = true;
  EnterLobby(false, &settings, GetParam());
  if (app->GlesUnavailable()) GTEST_SKIP() << "no GL context";
  g_DugeonClear[1] = 2;
  g_DugeonClear[2] = 1;
  Click(kCtrlDungeonFirst + kDungeonTechnical);
  app->Step(16);
  Click(GetStartBtnIndex(kDungeonTechnical));
  app->Step(16);
  ASSERT_EQ(List()->GetList(kDungeonTechnical).state, kListOpen);
  Shot("lobby-technical");

  g_DugeonClear[2 * kDungeonClearTypeStride] = 2;
  g_DugeonClear[2 * kDungeonClearTypeStride + 1] = 1;
  g_EventTimer[0][0] = 1800000;
  Click(kCtrlDungeonFirst + kDungeonEvent);
  app->Step(16);
  Click(GetStartBtnIndex(kDungeonEvent));
  app->Step(16);
  Shot("lobby-event");

  Click(kCtrlDungeonFirst + kDungeonEvent);
  app->Step(16);
  // A raid world on its twelve hours, and a raid dungeon without a world open on its stage.
  g_RaidTimer[0] = 5LL * 3600000;
  g_DugeonClear[kDungeonClearTypeStride + 2 * kDungeonClearPageStride] = 1;
  Click(kCtrlDungeonFirst + kDungeonRaid);
  app->Step(16);
  Click(GetStartBtnIndex(kDungeonRaid) + 2);
  app->Step(16);
  ASSERT_EQ(List()->GetList(kDungeonRaid).selected, 2);
  Shot("lobby-raid");

  Click(kCtrlDungeonFirst + kDungeonRaid);
  app->Step(16);
  g_StoryModeOpen[0] = 1;
  g_StoryModeUse[0] = 1;
  g_StoryModeOpen[1] = 1;
  g_FirstStory = 0;
  Click(kCtrlStory);
  app->Step(4);
  ASSERT_EQ(lobby->m_Tab, kTabStory);
  Shot("lobby-story");

  // The first entry of the second chapter: its 2 SP float up over the hand-over fade.
  g_SP = 10;
  Click(kCtrlChapterFirst + 1);
  app->Step(6);
  ASSERT_EQ(lobby->m_Fade, 1);
  Shot("lobby-start-fade");
}

INSTANTIATE_TEST_SUITE_P(Languages, SelectionScreens, ::testing::Values("ko", "en"));

}  // namespace
}  // namespace lobbytest
