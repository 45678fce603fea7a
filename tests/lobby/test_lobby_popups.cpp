// Every popup the lobby opens is closed by a button of its own, touched as a player would, and
// the lobby answers its own buttons again afterwards.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "battle/CUnitCtrlHooks.h"
#include "data/CUnitSlotGlobals.h"
#include "frame/EditInput.h"
#include "lobby/LobbyGlobals.h"
#include "lobby/LobbyTestUtil.h"
#include "net/NetGlobals.h"
#include "render/CMessage.h"
#include "render/CUICtrl.h"

namespace lobbytest {
namespace {

// Runs one open, block, close and answer cycle over a table of popups, then follows two flows in
// detail: exchanging a new hero and entering a nickname. Each table row pairs a function that
// opens a popup with the point that closes it. The test touches the hero button twice, once under
// the popup and once after closing, so the second touch proves the point was right and the popup
// was what held back the first.
struct PopupCase {
  const char* name;
  std::function<void(CGameLobby&)> open;
  int x, y;  // the popup's own closing button
};

// gtest finds this by argument type and prints the case's name in failures instead of the struct's
// raw bytes.
void PrintTo(const PopupCase& c, std::ostream* os) {
  *os << c.name;
}

// Popups keep their state in separate flags, pointers and globals, so all are asked together. A
// kind kept elsewhere must be added here, or its case fails at the "it opened" check. GetPopID is
// -1 with no notice, hence the >= 0.
bool AnyPopupOpen(const CGameLobby& lobby) {
  return lobby.IsLobbyPopupOpen() || lobby.m_FriendPopup || lobby.m_ItemPopup ||
         lobby.m_pHeroPopup != nullptr || g_Message->GetPopID() >= 0 || g_PopupCtrl != 0 || g_SPBuyPop != 0;
}

// gtest needs these names unique and made of letters, digits or underscores, so a new row's name
// must have no spaces.
std::string PopupCaseName(const ::testing::TestParamInfo<PopupCase>& p) {
  return p.param.name;
}

class LobbyPopups : public LobbyTest, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(LobbyPopups, ItsOwnButtonClosesIt) {
  const PopupCase& c = GetParam();
  EnterLobby();
  // Set before the case's own function runs, so a case can override it: MaxSPNotice raises SP to
  // 99.
  g_SP = 0;
  g_FriendCnt = 3;
  c.open(*lobby);
  app->Step(2);
  ASSERT_TRUE(AnyPopupOpen(*lobby)) << "it opened";

  // While it is open the lobby's own buttons do not answer.
  app->ClearLog();
  Tap(560, 432);
  EXPECT_NE(lobby->m_Tab, kTabHero);
  // The touch outside must not have closed the popup either, or the closing touch below would
  // prove nothing.
  ASSERT_TRUE(AnyPopupOpen(*lobby));

  Tap(c.x, c.y);
  EXPECT_FALSE(AnyPopupOpen(*lobby));
  Tap(560, 432);
  EXPECT_EQ(lobby->m_Tab, kTabHero) << "the lobby answers again: the hero screen opens";
}

INSTANTIATE_TEST_SUITE_P(
    Each, LobbyPopups,
    ::testing::Values(PopupCase{"SP", [](CGameLobby& l) { l.SetBuySPPop(2); }, 490, 350},
                      PopupCase{"Inventory", [](CGameLobby& l) { l.CreateExpandInventory(); }, 490, 350},
                      PopupCase{"Reward", [](CGameLobby& l) { l.CreateRewardPopup(1, 9997, 2); }, 395, 350},
                      PopupCase{"Nickname", [](CGameLobby& l) { l.OpenNickInput(); }, 490, 350},
                      PopupCase{"LevelUp", [](CGameLobby& l) { l.OpenLevelUpPopup(); }, 395, 350},
                      PopupCase{"Friends", [](CGameLobby& l) { l.CreateFriendPopUp(-1); }, 490, 350},
                      PopupCase{"Items", [](CGameLobby& l) { l.CreateItemPopUp(-1); }, 490, 350},
                      PopupCase{"MaxSPNotice",
                                [](CGameLobby& l) {
                                  // The same call as the SP case; only the high SP turns the
                                  // purchase into a notice, with its button elsewhere.
                                  g_SP = 99;
                                  l.SetBuySPPop(2);
                                },
                                400, 350},
                      PopupCase{"NewHero",
                                [](CGameLobby& l) {
                                  // StandByLobby opens the hero popup for the index waiting here.
                                  g_GetHeroIdx = 5;
                                  l.StandByLobby();
                                },
                                592, 44}),
    &PopupCaseName);

TEST_F(LobbyTest, ANewHeroJoinsTheRosterAndAnotherCostsTwentyDiamonds) {
  EnterLobby();
  g_GetHeroIdx = 6;
  lobby->StandByLobby();
  ASSERT_NE(lobby->m_pHeroPopup, nullptr);
  EXPECT_GE(g_UnitSlot->GetUnitSlot(6), 0) << "the hero is in the roster";
  app->Step(10);  // touches wait while the save manager writes the roster
  // 25 covers one exchange at 20 and leaves 5, so a second charge could not pass unseen.
  SetJewel(25);
  Tap(260, 386);  // another hero for 20 diamonds
  EXPECT_EQ(Jewel(), 5);
  app->Step(10);
  // Copied now because closing the popup resets g_GetHeroIdx to -1, and the roster check after it
  // still needs the index.
  const int other = g_GetHeroIdx;
  EXPECT_NE(other, 6);
  // GetUnitSlot gives a negative slot for a hero who is not in the roster.
  EXPECT_LT(g_UnitSlot->GetUnitSlot(6), 0) << "the exchanged hero left the roster";
  Tap(592, 44);
  EXPECT_EQ(g_GetHeroIdx, -1);
  EXPECT_GE(g_UnitSlot->GetUnitSlot(other), 0);
  EXPECT_EQ(lobby->m_pHeroPopup, nullptr);
}

}  // namespace
}  // namespace lobbytest

namespace lobbytest {
namespace {

TEST_F(LobbyTest, TheNicknameEntryChecksATypedNameWithTheServer) {
  EnterLobby();
  // An empty nickname makes the bottom bar offer the entry.
  g_strNickName[0] = '\0';
  Tap(150, 436);  // the bottom bar's "choose a nickname"
  ASSERT_TRUE(lobby->m_NickInput);
  EXPECT_EQ(g_InputState, 1) << "the shared edit box is shown";
  // Cleared here so that both log checks below see only what the OK touches send.
  app->ClearLog();
  Tap(300, 350);  // OK with nothing typed does nothing
  EXPECT_TRUE(lobby->m_NickInput);
  EXPECT_FALSE(app->LogContains("RegistPacket 3038"));
  // Fills the edit box's buffer directly in place of a keyboard; the frame after it runs before OK
  // is touched.
  std::strcpy(g_TmpNickName, "Ember");
  app->Step();
  Tap(300, 350);
  EXPECT_FALSE(lobby->m_NickInput);
  EXPECT_EQ(g_InputState, 0);
  EXPECT_TRUE(app->LogContains("RegistPacket 3038"));
}

}  // namespace
}  // namespace lobbytest
