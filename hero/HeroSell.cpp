// Selling items for the gold of their grade, one at a time or every listed item of the chosen
// grades, and buying four more inventory places for diamonds.
#include <algorithm>
#include <vector>

#include "data/CEncryption.h"
#include "data/CInventory.h"
#include "data/CMissionCtrlGlobals.h"
#include "data/CUnitSlot.h"
#include "data/SaveHooks.h"
#include "hero/CItemAction.h"
#include "hero/HeroTables.h"
#include "render/CMessage.h"
#include "save/CFileManager.h"

namespace {

// Takes the slot off every hero and out of the inventory, closing its gap.
void RemoveSold(int slot) {
  if (g_UnitSlot != nullptr) g_UnitSlot->ClearEquipItemSlot(slot);
  g_Invetory->DeleteAllItemSlot(slot);
}

}  // namespace

int CItemAction::SellPrice(int slot) {
  const _INVENSLOT* s = g_Invetory != nullptr ? g_Invetory->GetSlot(slot) : nullptr;
  if (s == nullptr || g_Invetory->GetItemDataFromSlot(slot) == nullptr) return 0;
  const int units =
      CInventory::IsStackable(*g_Invetory->GetItemDataFromSlot(slot)) ? std::max(s->count, 1) : 1;
  return g_ItemSellPrice[ValidGrade(s->grade)] * units;
}

ActionResult CItemAction::Sell(int slot) {
  if (g_Enc == nullptr || ItemCategory(slot) == 0) return ActionResult::kNothing;
  const int price = SellPrice(slot);
  const int grade = ValidGrade(g_Invetory->GetSlot(slot)->grade);
  g_Enc->_ADD(&g_GOLD, price);
  HookRegistPacket(kPacketUpdateUserInfo);
  HookRegistPacket(kReqSellItem, slot, grade);
  HookCheckLobbyMission(kLobbyEventGold, price, 0);
  RemoveSold(slot);
  RegistAllUnits();
  HookSaveInventory();
  return ActionResult::kDone;
}

int CItemAction::SellAll(const bool switches[kSellSwitches], const int* list, int count) {
  if (g_Enc == nullptr || g_Invetory == nullptr) return 0;
  std::vector<int> sold;
  for (int i = 0; i < count; ++i) {
    const int slot = list[i], category = ItemCategory(slot);
    if (category != 1 && category != 2 && category != 4) continue;
    if (!switches[kSellAllSwitch] && !switches[ValidGrade(g_Invetory->GetSlot(slot)->grade)]) continue;
    sold.push_back(slot);
  }
  // From the highest slot down, so that each removal leaves the slots still to sell in place.
  std::sort(sold.begin(), sold.end(), std::greater<int>());
  int sum = 0;
  for (int slot : sold) {
    sum += SellPrice(slot);
    HookRegistPacket(kReqSellItem, slot, ValidGrade(g_Invetory->GetSlot(slot)->grade));
    RemoveSold(slot);
  }
  if (sold.empty()) return 0;
  g_Enc->_ADD(&g_GOLD, sum);
  HookRegistPacket(kPacketUpdateUserInfo);
  HookCheckLobbyMission(kLobbyEventGold, sum, 0);
  HookSaveInventory();
  RegistAllUnits();
  return sum;
}

ActionResult CItemAction::ExpandInventory() {
  if (g_UnitSlot == nullptr) return ActionResult::kNothing;
  if (g_UnitSlot->invenSlots >= kExpandMax) {
    if (g_Message != nullptr)
      g_Message->CreatePopUp(kPopupNotice, "INVENTORY", "죄송합니다. 가방구매 최대치 입니다.",
                             "더이상 구매 할수 없습니다.", kPopupOneButton, -1, 0, -1, 0);
    return ActionResult::kRefused;
  }
  if (!PayJewel(kExpandPrice)) return ActionResult::kNoJewel;
  g_UnitSlot->invenSlots += kExpandStep;
  if (g_FileManager != nullptr) g_FileManager->SaveInventoryCount();
  HookRegistPacket(kPacketUpdateUserInfo);
  return ActionResult::kDone;
}
