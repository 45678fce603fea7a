// What the item actions share: the balances, paying with its shortage popups, the item's
// category and kind, and the unit requests after a change.
#include "data/CEncryption.h"
#include "data/CInventory.h"
#include "data/CUnitSlot.h"
#include "data/SaveHooks.h"
#include "hero/CItemAction.h"
#include "render/CMessage.h"
#include "render/Font.h"

namespace {

constexpr int kNoJewelTexts[3] = {225, 226, 227};

// Gives an empty text without a font, so the popups can still be created.
const char* Text(int id) {
  return g_Font != nullptr ? g_Font->GetString(id) : "";
}

}  // namespace

// The balance is read through g_Enc and not from the variable directly. Without g_Enc it counts as
// 0.
int HeroGold() {
  return g_Enc != nullptr ? g_Enc->GetValue(&g_GOLD) : 0;
}

int HeroJewel() {
  return g_Enc != nullptr ? g_Enc->GetValue(&g_Jewel) : 0;
}

// Either takes the whole price or changes nothing. A balance equal to the price is enough: 500
// gold pays 500 and leaves 0. The caller supplies the popup's texts and must make its own change
// only after true; saving and server requests are also left to the caller.
bool PayGold(int price, const int texts[3]) {
  if (g_Enc == nullptr) return false;
  if (HeroGold() < price) {
    if (g_Message != nullptr)
      g_Message->CreatePopUp(kPopupNoGold, Text(texts[0]), Text(texts[1]), Text(texts[2]), kPopupTwoButtons,
                             -1, price, -1, 0);
    return false;
  }
  g_Enc->_ADD(&g_GOLD, -price);
  return true;
}

void ShowNoJewel() {
  if (g_Message != nullptr)
    g_Message->CreatePopUp(kPopupNoJewel, Text(kNoJewelTexts[0]), Text(kNoJewelTexts[1]),
                           Text(kNoJewelTexts[2]), kPopupOneButton, -1, 0, -1, 0);
}

// Works like PayGold, but its shortage popup has fixed texts and does not carry the price.
bool PayJewel(int price) {
  if (g_Enc == nullptr) return false;
  if (HeroJewel() < price) {
    ShowNoJewel();
    return false;
  }
  g_Enc->_ADD(&g_Jewel, -price);
  return true;
}

// Needed when inventory slots have moved, because the heroes' equipment entries are slot numbers.
// Roster entries without a hero are skipped.
void RegistAllUnits() {
  if (g_UnitSlot == nullptr) return;
  for (int i = 0; i < g_UnitSlot->count && i < kRosterMax; ++i)
    if (g_UnitSlot->slot[i].hero >= 0) HookRegistPacket(kPacketUpdateUnitInfo, g_UnitSlot->slot[i].hero);
}

// Kinds 1 to 3 are their own category and other kinds fall into 4, so kind 7 gives 4. The 0 is
// kept for a slot without an item.
int ItemCategory(int slot) {
  const _ITEMDATA* item = g_Invetory != nullptr ? g_Invetory->GetItemDataFromSlot(slot) : nullptr;
  if (item == nullptr) return 0;
  return item->kind >= 1 && item->kind <= 3 ? item->kind : 4;
}

// Anything but equipment gives 0, so callers can test the kind's range without first checking that
// the item exists.
int EquipKind(int slot) {
  const _ITEMDATA* item = g_Invetory != nullptr ? g_Invetory->GetItemDataFromSlot(slot) : nullptr;
  return item != nullptr && item->kind == kItemKindEquip ? item->equipPos : 0;
}
