// The story chapters on the real program: the first visit's notice, a locked chapter bought for
// diamonds, the 2 SP of the first entry charged once, and every entry handing over to the field.
#include <gtest/gtest.h>

#include "battle/CGameBattleGlobals.h"
#include "data/CUnitSlotGlobals.h"
#include "data/DataGlobals.h"
#include "lobby/CStoryMode.h"
#include "lobby/LobbyTestUtil.h"
#include "render/CMessage.h"
#include "save/SaveState.h"

namespace lobbytest {
namespace {

class StoryModeTest : public LobbyTest {
 protected:
  void TapChapter(int i) { Tap(kChapterX0 + kChapterDx * i, kChapterY); }
  // Steps until the hand-over asked for the game scene (or a second passes).
  void WaitForGame() {
    for (int n = 0; n < 60 && g_ProcState != kSceneGame; ++n) app->Step();
  }
};

TEST_F(StoryModeTest, TheFirstVisitShowsTheNoticeOnce) {
  EnterLobby();
  g_FirstStory = 1;
  Click(kCtrlStory);
  ASSERT_EQ(lobby->m_Tab, kTabStory);
  EXPECT_EQ(g_Message->GetPopID(), kPopupStoryNotice);
  EXPECT_EQ(g_FirstStory, 0);
}

TEST_F(StoryModeTest, ALockedChapterOpensForTenDiamonds) {
  EnterLobby();
  g_FirstStory = 0;
  g_StoryModeOpen[1] = 0;
  Click(kCtrlStory);
  SetJewel(9);
  TapChapter(1);
  EXPECT_EQ(g_StoryModeOpen[1], 0);
  EXPECT_EQ(Jewel(), 9);
  EXPECT_EQ(g_DiaBuyPop, 1) << "too few diamonds: the offer to buy them";
  g_DiaBuyPop = 0;
  SetJewel(12);
  TapChapter(1);
  EXPECT_EQ(g_StoryModeOpen[1], 1);
  EXPECT_EQ(Jewel(), 2);
  EXPECT_EQ(g_ProcState, kSceneLobby) << "opening is not entering";
}

TEST_F(StoryModeTest, TheFirstEntryChargesTwoSPOnceAndLeadsToTheField) {
  EnterLobby();
  g_FirstStory = 0;
  g_StoryModeOpen[0] = 1;
  g_StoryModeUse[0] = 0;
  g_SP = 1;
  Click(kCtrlStory);
  TapChapter(0);
  EXPECT_EQ(g_SPBuyPop, 1) << "too little SP: the SP purchase";
  EXPECT_EQ(g_StoryModeUse[0], 0);
  lobby->CloseSPPop();
  app->Step(30);

  g_SP = 5;
  TapChapter(0);
  EXPECT_EQ(g_SP, 3);
  EXPECT_EQ(g_StoryModeUse[0], 1);
  EXPECT_EQ(g_PlayWorldIndex, 0);
  EXPECT_EQ(lobby->m_ShowSP, kChapterEntrySP);
  WaitForGame();
  EXPECT_EQ(g_ProcState, kSceneGame);
  EXPECT_EQ(g_Dungeon, 0);
}

TEST_F(StoryModeTest, AnEnteredChapterLeadsStraightToTheFieldForNothing) {
  EnterLobby();
  g_FirstStory = 0;
  g_StoryModeOpen[0] = 1;
  g_StoryModeUse[0] = 1;
  g_SP = 5;
  Click(kCtrlStory);
  TapChapter(0);
  // The game scene is up within the tap's few frames: there was no fade to wait for.
  EXPECT_EQ(g_ProcState, kSceneGame);
  lobby = nullptr;  // the lobby is gone with the scene
  EXPECT_EQ(g_SP, 5);
  EXPECT_EQ(g_PlayWorldIndex, 0);
}

}  // namespace
}  // namespace lobbytest
