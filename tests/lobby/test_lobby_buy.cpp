// The lobby's purchases with diamonds, bought by touching their popups: inventory space up to 200
// slots, a full SP for 3 diamonds, and what a player without enough diamonds gets instead.
#include <gtest/gtest.h>

#include "battle/CGameBattleGlobals.h"
#include "data/CUnitSlotGlobals.h"
#include "lobby/LobbySheets.h"
#include "lobby/LobbyTestUtil.h"
#include "render/CMessage.h"
#include "render/CUICtrl.h"

namespace lobbytest {
namespace {

// The popups' OK buttons (475, 477), drawn from their top-left corners.
constexpr int kOkX = 300, kButtonY = 350;

struct InvenCase {
  int slots, jewel;
  int slotsAfter, jewelAfter;
  int popup;          // the notice left open, -1 none
  int offerDiamonds;  // g_DiaBuyPop afterwards
};

class LobbyInventory : public LobbyTest, public ::testing::WithParamInterface<InvenCase> {};

TEST_P(LobbyInventory, BuysFourSlotsUpToTwoHundred) {
  const InvenCase& c = GetParam();
  EnterLobby();
  g_UnitSlot->invenSlots = c.slots;
  SetJewel(c.jewel);
  lobby->CreateExpandInventory();
  app->Step();
  Tap(kOkX, kButtonY);
  EXPECT_EQ(g_UnitSlot->invenSlots, c.slotsAfter);
  EXPECT_EQ(Jewel(), c.jewelAfter);
  EXPECT_EQ(g_Message->GetPopID(), c.popup);
  EXPECT_EQ(g_DiaBuyPop, c.offerDiamonds);
  EXPECT_FALSE(lobby->m_InvenPopup) << "the purchase popup closes whatever happened";
}

INSTANTIATE_TEST_SUITE_P(Slots, LobbyInventory,
                         ::testing::Values(InvenCase{199, 10, 203, 5, -1, 0},  // below 200: four more
                                           InvenCase{200, 10, 200, 10, kPopupNotice, 0},  // the top
                                           InvenCase{16, 4, 16, 4, -1, 1}));              // short of diamonds

TEST_F(LobbyTest, TheTopNoticeSaysInventoryAndItsOkClosesIt) {
  EnterLobby();
  g_UnitSlot->invenSlots = kInvenMax;
  SetJewel(10);
  lobby->CreateExpandInventory();
  app->Step();
  Tap(kOkX, kButtonY);
  ASSERT_EQ(g_Message->GetPopID(), kPopupNotice);
  EXPECT_EQ(Jewel(), 10) << "nothing is charged at the top";
  // The notice has one OK button at (350, 330).
  Tap(400, 350);
  EXPECT_EQ(g_Message->GetPopID(), -1);
  EXPECT_EQ(g_PopupCtrl, 0);
}

struct SPCase {
  int sp, jewel;
  int spAfter, jewelAfter;
  int offerDiamonds;
};

class LobbySP : public LobbyTest, public ::testing::WithParamInterface<SPCase> {};

TEST_P(LobbySP, TheSPBarSellsAFullSPForThreeDiamonds) {
  const SPCase& c = GetParam();
  EnterLobby();
  g_SP = c.sp;
  SetJewel(c.jewel);
  app->ClearLog();
  Tap(kMainSPX, kBarRowY);
  ASSERT_EQ(g_SPBuyPop, 1) << "the SP bar opens the purchase";
  Tap(kOkX, kButtonY);
  EXPECT_EQ(g_SP, c.spAfter);
  EXPECT_EQ(Jewel(), c.jewelAfter);
  EXPECT_EQ(g_DiaBuyPop, c.offerDiamonds);
  EXPECT_EQ(g_SPBuyPop, 0);
  // Paid purchases reach the server: the account and the purchase record.
  const bool paid = c.jewelAfter != c.jewel;
  EXPECT_EQ(app->LogContains("RegistPacket 3037 (10001"), paid);
}

INSTANTIATE_TEST_SUITE_P(Diamonds, LobbySP,
                         ::testing::Values(SPCase{0, 3, 10, 0, 0},    // exactly enough: none left
                                           SPCase{4, 20, 10, 17, 0},  // plenty
                                           SPCase{0, 2, 0, 2, 1}));   // short: the diamond offer

TEST_F(LobbyTest, AFullSPGetsTheMaxNoticeInsteadOfThePurchase) {
  EnterLobby();
  g_SP = g_UnitSlot->GetMaxSP();
  SetJewel(10);
  Tap(kMainSPX, kBarRowY);
  EXPECT_EQ(g_SPBuyPop, 0);
  EXPECT_EQ(g_Message->GetPopID(), kPopupMaxSP);
  EXPECT_EQ(Jewel(), 10);
}

}  // namespace
}  // namespace lobbytest
