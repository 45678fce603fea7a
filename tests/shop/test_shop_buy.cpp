// Buying in the shop: the priced popup and its balance check, what each tab hands over, the
// purchases refused before anything is charged, the costume cycle, and the reveal of a box from
// its first step to the items it hands over.
#include <gtest/gtest.h>

#include "render/CUICtrl.h"
#include "shop/ShopRandom.h"
#include "shop/ShopTestUtil.h"

namespace shoptest {
namespace {

// The purchase is settled when Buy returns: the charge, the inserted item and the requests are
// checked before a single frame runs, and the reveal then only shows what was already drawn.
TEST_F(ShopTest, ASingleBoxChargesDrawsAndRevealsOneItem) {
  shop.Create(kShopTabBox);
  // The box costs 40, so 45 leaves 5; a balance that does not come out at zero shows the exact
  // price was taken.
  SetBalance(0, 45);
  ASSERT_TRUE(Buy(kShopTabBox, kBoxWeapon));
  EXPECT_EQ(Jewel(), 5);
  EXPECT_EQ(shop.m_RevealState, kRevealVeil);
  // The item is in the inventory with the price before the show begins.
  ASSERT_EQ(Items(), 1);
  // RecordRequest stores each request as key:p1, so these strings match one request key together
  // with its first argument.
  EXPECT_EQ(CountRequests("3017:-1"), 1);
  EXPECT_EQ(CountRequests("3037:10004"), 1);

  // The phases add up to 109 frames, well under the 400 after which RunReveal gives up and returns
  // -1.
  const int frames = RunReveal();
  ASSERT_GT(frames, 0) << "the reveal never ended";
  // Veil 10, fade 13, waits to 20, glow 3, waits to 30, squeeze 18 + 18, waits to 40, burst 13.
  EXPECT_EQ(frames, 10 + 13 + 17 + 3 + 9 + 18 + 18 + 8 + 13);
  // The burst adds 0.5 in each of its 13 frames to a starting 0.3, which ends at 6.8.
  EXPECT_FLOAT_EQ(shop.m_Scale2, 0.3f + 13 * 0.5f);
  ASSERT_EQ(shop.m_DrawnCount, 1);
  // m_DrawnItems holds inventory slot indices, not item codes, so the grade is read from the slot
  // and the position from the item table behind it.
  const _INVENSLOT* slot = g_Invetory->GetSlot(shop.m_DrawnItems[0]);
  ASSERT_NE(slot, nullptr);
  const _ITEMDATA* item = g_Invetory->GetItemDataFromSlot(shop.m_DrawnItems[0]);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->equipPos, 1);
  EXPECT_GE(slot->grade, 1);
  // The cards sleep under the reveal; the repeat and OK buttons are there.
  EXPECT_EQ(shop.m_pUI->GetEnable(kShopCardFirst), 0);
  EXPECT_GE(shop.m_pUI->GetSlotIndex(kShopRepeat), 0);
  ASSERT_GE(shop.m_pUI->GetSlotIndex(kShopRevealOk), 0);

  shop.CtrlMessage(kShopRevealOk);
  EXPECT_EQ(shop.m_RevealState, kRevealNone);
  EXPECT_EQ(shop.m_pUI->GetEnable(kShopCardFirst), 1);
  // A negative slot index means the control no longer exists, unlike a card, which stays in place
  // and is only disabled.
  EXPECT_LT(shop.m_pUI->GetSlotIndex(kShopRepeat), 0);
}

TEST_F(ShopTest, TheRepeatButtonBuysTheSameBoxForItsRepeatPrice) {
  shop.Create(kShopTabBox);
  // The first box costs 20 and the repeat 18, so the balance reaches zero only if the second
  // purchase uses the lower price.
  SetBalance(0, 20 + 18);
  ASSERT_TRUE(Buy(kShopTabBox, kBoxArmour));
  ASSERT_GT(RunReveal(), 0);
  shop.CtrlMessage(kShopRepeat);
  ASSERT_EQ(g_Message->GetPopID(), kShopBuyPopup);
  shop.CtrlMessage(kPopupConfirmId);
  EXPECT_EQ(Jewel(), 0);
  EXPECT_EQ(Items(), 2);
  EXPECT_EQ(shop.m_RevealState, kRevealVeil) << "a new reveal starts";
  EXPECT_EQ(CountRequests("3037:10005"), 2);
}

TEST_F(ShopTest, AGroupBoxGivesTenOfItsKindWithATopTenthCard) {
  shop.Create(kShopTabBox);
  // At this level the draws must stay in tiers 4 to 6, although the table offers tiers 1 to 10 for
  // every position.
  g_UnitSlot->accountLevel = 47;
  // This covers both group boxes together, and the final check expects nothing left.
  SetBalance(0, 600);
  for (int kind : {kBoxGroupWeapon, kBoxGroupArmour}) {
    const int before = Items();
    ASSERT_TRUE(Buy(kShopTabBox, kind));
    ASSERT_EQ(shop.m_DrawnCount, kGroupDrawCount);
    EXPECT_EQ(Items(), before + kGroupDrawCount);
    for (int i = 0; i < kGroupDrawCount; ++i) {
      const _ITEMDATA* item = g_Invetory->GetItemDataFromSlot(shop.m_DrawnItems[i]);
      ASSERT_NE(item, nullptr);
      EXPECT_TRUE(FitsBoxKind(kind, item->equipPos));
      EXPECT_GE(item->optionBase, 4);
      EXPECT_LE(item->optionBase, 6);
    }
    // Only the last card has a promised grade, 3 or 4; the other nine are not checked for grade.
    const int tenth = g_Invetory->GetSlot(shop.m_DrawnItems[kGroupDrawCount - 1])->grade;
    EXPECT_TRUE(tenth == 3 || tenth == 4) << tenth;
    // The cards fly from the box to their places in two rows of five.
    EXPECT_FLOAT_EQ(shop.m_CardPath[0][0].x, 400.f);
    // Card 7 is the third of the second row (7 = 5 + 2), so it ends in the middle column at 400.
    // Card 4 closes the first row two columns further right, at 680, which makes a column 140
    // wide.
    EXPECT_FLOAT_EQ(shop.m_CardPath[7][shop.m_CardPathCount[7] - 1].x, 400.f);
    EXPECT_FLOAT_EQ(shop.m_CardPath[7][shop.m_CardPathCount[7] - 1].y, 320.f);
    EXPECT_FLOAT_EQ(shop.m_CardPath[4][shop.m_CardPathCount[4] - 1].x, 680.f);
    ASSERT_GT(RunReveal(), 0);
    EXPECT_LT(shop.m_pUI->GetSlotIndex(kShopRepeat), 0) << "group boxes have no repeat";
    // OK sets the reveal back to kRevealNone and enables the cards again, ready for the second
    // kind.
    shop.CtrlMessage(kShopRevealOk);
  }
  EXPECT_EQ(Jewel(), 0);
}

TEST_F(ShopTest, TheGoldBoxIsPaidInGoldAndTheGoldTabSellsGold) {
  shop.Create(kShopTabBox);
  SetBalance(4000, 10);
  ASSERT_TRUE(Buy(kShopTabBox, kBoxAny));
  EXPECT_EQ(Gold(), 0);
  EXPECT_EQ(Items(), 1);
  // Paying gold sends the purchase record once, with the card's code.
  EXPECT_EQ(CountRequests("3037:10007"), 1);

  // The gold box's reveal is still at its veil here. Buy changes the tab first, and the state
  // checked at the end is kRevealNone, so that reveal does not outlive the change.
  ASSERT_TRUE(Buy(kShopTabGold, 0));
  EXPECT_EQ(Jewel(), 0);
  EXPECT_EQ(Gold(), 5000);
  EXPECT_EQ(CountRequests("3037:10014"), 1);
  EXPECT_EQ(shop.m_RevealState, kRevealNone);
}

struct RefusedCase {
  const char* name;
  int tab, card;
  int gold, jewel;
  int freeRoom;         // slots left under the hero roster's inventory size
  bool emptyTable;      // an item table with nothing the box could give
  int popupLeft;        // the popup open afterwards
  int inventoryPopups;  // the scene's inventory-full popups
};

class ShopRefused : public ShopTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(ShopRefused, ChargesNothingAndInsertsNothing) {
  const RefusedCase& c = GetParam();
  shop.Create(c.tab);
  // The only item left has position 2, while a weapon box draws position 1, so no candidate
  // remains.
  if (c.emptyTable) g_Invetory->SetItemTable(MakeTable({{9, 2, 1}}));
  // The filler must exist in the current table: 1101 is position 1, tier 1 of the full table, and
  // 9 is the sole code of the small one. The roster still has 200 slots here, so all thirty fit
  // before the limit is lowered.
  for (int i = 0; i < 30; ++i) ASSERT_GE(g_Invetory->InsertItem(c.emptyTable ? 9 : 1101, 1, 0), 0);
  g_UnitSlot->invenSlots = 30 + c.freeRoom;
  SetBalance(c.gold, c.jewel);
  // The result is ignored because a case may be refused with or without the confirm popup; the
  // checks below hold either way.
  Buy(c.tab, c.card);
  EXPECT_EQ(Gold(), c.gold);
  EXPECT_EQ(Jewel(), c.jewel);
  EXPECT_EQ(Items(), 30);
  EXPECT_EQ(g_Message->GetPopID(), c.popupLeft);
  EXPECT_EQ(host.inventoryFull, c.inventoryPopups);
  EXPECT_EQ(shop.m_RevealState, kRevealNone);
  EXPECT_EQ(CountRequests("3017:-1"), 0);
  EXPECT_EQ(g_Costume[0], 0);
}

// The short balances sit just under the price, such as 39 against 40 and 3999 against 4000. Nine
// free slots are one too few for a group of ten. The last three cases have ample diamonds, so only
// room or the empty draw can refuse them.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShopRefused,
    ::testing::Values(RefusedCase{"DiamondsShort", kShopTabBox, kBoxWeapon, 0, 39, 5, false, kPopupNoJewel,
                                  0},
                      RefusedCase{"GoldShort", kShopTabBox, kBoxAny, 3999, 0, 5, false, kPopupNoGold, 0},
                      RefusedCase{"CostumeShort", kShopTabCostume, 0, 0, 34, 5, false, kPopupNoJewel, 0},
                      RefusedCase{"GroupWithNineFree", kShopTabBox, kBoxGroupWeapon, 0, 999, 9, false, -1, 1},
                      RefusedCase{"SingleWithNoneFree", kShopTabBox, kBoxAccessory, 0, 999, 0, false, -1, 1},
                      RefusedCase{"NothingToDraw", kShopTabBox, kBoxWeapon, 0, 999, 5, true, -1, 0}),
    [](const ::testing::TestParamInfo<RefusedCase>& p) { return std::string(p.param.name); });

TEST_F(ShopTest, CostumesCycleFromBoughtToWornAndBackWithOneCharge) {
  shop.Create(kShopTabCostume);
  SetBalance(0, 100);
  ASSERT_TRUE(Buy(kShopTabCostume, 2));
  EXPECT_EQ(g_Costume[2], kCostumeOwned);
  EXPECT_EQ(Jewel(), 65);
  EXPECT_TRUE(host.changes.empty()) << "bought, not yet worn";

  // Owned and worn costumes change without a popup or a charge.
  EXPECT_FALSE(Buy(kShopTabCostume, 2));
  EXPECT_EQ(g_Costume[2], kCostumeWorn);
  EXPECT_FALSE(Buy(kShopTabCostume, 2));
  EXPECT_EQ(g_Costume[2], kCostumeOwned);
  EXPECT_FALSE(Buy(kShopTabCostume, 2));
  EXPECT_EQ(g_Costume[2], kCostumeWorn);
  EXPECT_EQ(Jewel(), 65);
  // The host records costume * 10 + worn, so this reads as costume 2 put on, taken off and put on
  // again.
  EXPECT_EQ(host.changes, (std::vector<int>{21, 20, 21}));
  EXPECT_EQ(CountRequests("3037:10021"), 1);
  EXPECT_EQ(g_Costume[0] + g_Costume[1] + g_Costume[3], 0);
}

TEST_F(ShopTest, ACancelledPopupBuysNothing) {
  shop.Create(kShopTabGold);
  SetBalance(0, 1000);
  // The card is pressed directly because Buy would confirm the popup at once.
  shop.PressCard(4);
  ASSERT_EQ(g_Message->GetPopID(), kShopBuyPopup);
  EXPECT_TRUE(shop.isPop());
  EXPECT_TRUE(shop.CtrlMessage(kPopupCancelId));
  EXPECT_EQ(g_Message->GetPopID(), -1);
  EXPECT_EQ(Jewel(), 1000);
  EXPECT_EQ(Gold(), 0);
  EXPECT_FALSE(shop.isPop());
}

TEST_F(ShopTest, BoxesFromMailRevealWithoutRepeatAndWaitForARunningReveal) {
  shop.Create(kShopTabGold);
  ASSERT_TRUE(shop.SetRandomBox(kBoxAccessory));
  EXPECT_FALSE(shop.SetRandomBox(kBoxWeapon)) << "one reveal at a time";
  // The accepted box has already handed over its item, and the refused one added nothing.
  EXPECT_EQ(Items(), 1);
  ASSERT_GT(RunReveal(), 0);
  const _ITEMDATA* item = g_Invetory->GetItemDataFromSlot(shop.m_DrawnItems[0]);
  ASSERT_NE(item, nullptr);
  EXPECT_GE(item->equipPos, 6);
  // The table has odd tiers too, so the even tier comes from the accessory draw itself.
  EXPECT_EQ(item->optionBase % 2, 0);
  EXPECT_LT(shop.m_pUI->GetSlotIndex(kShopRepeat), 0);
  shop.CtrlMessage(kShopRevealOk);
  // Kinds outside the single boxes are not mail boxes.
  EXPECT_FALSE(shop.SetRandomBox(kBoxGroupWeapon));
  EXPECT_FALSE(shop.SetRandomBox(kBoxKinds));
  EXPECT_EQ(Items(), 1);
  EXPECT_EQ(Jewel(), 0);
}

TEST_F(ShopTest, TabsPlaceTheirCardsAndTheTutorialScrollsToTheEnd) {
  shop.Create(kShopTabBox);
  EXPECT_EQ(shop.m_CardCount, 6);
  EXPECT_GE(shop.m_pUI->GetSlotIndex(kShopCardFirst + 5), 0);
  shop.CtrlMessage(kShopTabGoldButton);
  EXPECT_EQ(shop.GetState(), kShopTabGold);
  EXPECT_EQ(shop.m_CardCount, 5);
  EXPECT_LT(shop.m_pUI->GetSlotIndex(kShopCardFirst + 5), 0);
  shop.CtrlMessage(kShopTabCostumeButton);
  EXPECT_EQ(shop.m_CardCount, 4);
  EXPECT_FLOAT_EQ(shop.m_pUI->GetSlingPos(kShopScroller, kSlingHorizontal), 0.f);

  g_ShopScriptScroll = 1;
  shop.CtrlMessage(kShopTabFirst);
  // Six cards of 180 make 1080; less the 744 in view, the row can scroll 336 to the left.
  EXPECT_FLOAT_EQ(shop.m_pUI->GetSlingPos(kShopScroller, kSlingHorizontal), -(6 * 180 - 744.f));
  shop.Process();
  // The card's position is read after one Process: 117 + 900 - 336 puts the sixth card at 681.
  EXPECT_FLOAT_EQ(shop.m_pUI->GetPos(kShopCardFirst + 5).x, 117 + 5 * 180 - 336.f);
}

}  // namespace
}  // namespace shoptest
