// The choices the lobby takes from messages and touches, with their bounds: co-op friends (at
// most four, only of the list the server sent), the party place of message 14, and the game menu
// sleeping while a sub-screen is open.
#include <gtest/gtest.h>

#include "data/CUnitSlotGlobals.h"
#include "lobby/LobbyGlobals.h"
#include "lobby/LobbyTestUtil.h"
#include "net/NetGlobals.h"
#include "render/CUICtrl.h"

namespace lobbytest {
namespace {

TEST_F(LobbyTest, AFifthFriendCannotJoinAndOnlyListedFriendsCount) {
  EnterLobby();
  g_FriendCnt = 6;
  lobby->CreateFriendPopUp(-1);
  for (int n = 0; n < 5; ++n) Click(kCtrlFriendFirst + n);
  EXPECT_EQ(lobby->m_FriendSelCnt, 4);
  EXPECT_EQ(g_FriendSelect[4], 0) << "the fifth stays out";
  // Friends past the list, and ids past any list, are no one.
  Click(kCtrlFriendFirst + 6);
  Click(kCtrlFriendLast);
  EXPECT_EQ(g_FriendSelect[6], 0);
  EXPECT_EQ(g_FriendSelect[kCtrlFriendLast - kCtrlFriendFirst], 0);
  // Letting one go makes room for the fifth.
  Click(kCtrlFriendFirst + 1);
  Click(kCtrlFriendFirst + 4);
  EXPECT_EQ(g_FriendSelect[1], 0);
  EXPECT_EQ(g_FriendSelect[4], 1);

  Click(kCtrlFriendOk);
  EXPECT_EQ(g_BuffCnt, 4);
  EXPECT_EQ(g_CoWorkFriend[0], 0);
  EXPECT_EQ(g_CoWorkFriend[1], 2);
  EXPECT_EQ(g_CoWorkFriend[2], 3);
  EXPECT_EQ(g_CoWorkFriend[3], 4);
  EXPECT_FALSE(lobby->m_FriendPopup);
}

TEST_F(LobbyTest, TheConfirmedSelectionRepeatsTheControlThatAskedForIt) {
  EnterLobby();
  g_FriendCnt = 1;
  lobby->CreateFriendPopUp(kCtrlSPBar);
  Click(kCtrlFriendFirst);
  Click(kCtrlFriendOk);
  EXPECT_EQ(g_SPBuyPop, 1) << "control 0 ran again and opened the SP purchase";
}

TEST_F(LobbyTest, HeroSpritesLoadOnlyForTheFourPartyPlaces) {
  EnterLobby();
  for (int place : {-1, 4, 99, 1000}) {
    SCOPED_TRACE(place);
    lobby->SendMess(kLobbyMessHeroSprite, place, 0, 0);
    for (int p = 0; p < 4; ++p) EXPECT_EQ(lobby->m_PartyHero[p], p);
  }
  lobby->SendMess(kLobbyMessHeroSprite, 2, 1, 0);
  EXPECT_EQ(lobby->m_PartyHero[2], 2);
}

TEST_F(LobbyTest, TheGameMenuSleepsWhileASubScreenIsOpen) {
  EnterLobby();
  lobby->m_Tab = kTabHero;
  app->ClearLog();
  Click(kCtrlStory);
  EXPECT_FALSE(app->LogContains("story mode"));
  lobby->m_Tab = kTabNone;
  Click(kCtrlStory);
  EXPECT_TRUE(app->LogContains("lobby: the story mode screen is not built yet"));
}

}  // namespace
}  // namespace lobbytest
