// Jewels: a jewel from the inventory set into an item's free jewel place (the place keeps the
// jewel's item code and the jewel leaves the inventory), with the options it brings, and the
// destruction of every jewel and jewel option of an item for diamonds.
#include "data/CInventory.h"
#include "data/SaveHooks.h"
#include "hero/CItemAction.h"
#include "hero/HeroTables.h"

bool CItemAction::HasJewelPlaces(int slot) {
  return g_Invetory != nullptr && ItemCategory(slot) != kItemKindJewel && ItemCategory(slot) != 0 &&
         g_Invetory->GetTotalJewelSlot(slot) > 0;
}

bool CItemAction::HasFreeJewelPlace(int slot) {
  if (!HasJewelPlaces(slot)) return false;
  const int place = g_Invetory->CheckJewelSlot(slot);
  return place >= 0 && place < g_Invetory->GetTotalJewelSlot(slot);
}

bool CItemAction::CreateEnchant(int slot) {
  if (!HasJewelPlaces(slot)) return false;
  m_EnchantSlot = slot;
  m_JewelPick = -1;
  return true;
}

void CItemAction::CloseEnchant() {
  m_EnchantSlot = -1;
  m_JewelPick = -1;
}

bool CItemAction::PickJewel(int jewelSlot) {
  if (m_EnchantSlot < 0 || ItemCategory(jewelSlot) != kItemKindJewel) return false;
  if (!HasFreeJewelPlace(m_EnchantSlot)) return false;
  m_JewelPick = jewelSlot;
  return true;
}

ActionResult CItemAction::InsertJewel() {
  const int item = m_EnchantSlot, jewel = m_JewelPick;
  if (item < 0 || ItemCategory(jewel) != kItemKindJewel || !HasFreeJewelPlace(item))
    return ActionResult::kNothing;
  _INVENSLOT& s = *g_Invetory->GetSlot(item);
  s.jewel[g_Invetory->CheckJewelSlot(item)] = g_Invetory->GetItemDataFromSlot(jewel)->code;
  // One option more than the jewel's own jewel places, as free option places allow.
  const int limit = g_Invetory->GetTotalJewelSlot(jewel);
  int added = 0;
  for (int place = 0; place < kOptionPlaces && added <= limit; ++place) {
    if (s.optType[place] != kNoOption) continue;
    g_Invetory->AddJewelOption(item, jewel);
    ++added;
  }
  HookRegistPacket(kPacketUpdateItemInfo, item);
  if (g_Invetory->DeleteItemSlot(jewel) == 1) {
    HookRegistPacket(kReqDeleteItem, jewel);
    g_Invetory->SortItemSlot();
    if (m_EnchantSlot > jewel) --m_EnchantSlot;
  } else {
    HookRegistPacket(kPacketUpdateItemInfo, jewel);
  }
  m_JewelPick = -1;
  HookRegistPacket(kReqHeroAction, kHeroActionJewel);
  RegistAllUnits();
  HookSaveInventory();
  return ActionResult::kDone;
}

ActionResult CItemAction::DestroyJewels() {
  if (m_EnchantSlot < 0 || !HasJewelPlaces(m_EnchantSlot)) return ActionResult::kNothing;
  if (!PayJewel(kJewelDestroyPrice)) return ActionResult::kNoJewel;
  HookRegistPacket(kPacketUpdateUserInfo);
  _INVENSLOT& s = *g_Invetory->GetSlot(m_EnchantSlot);
  for (int place = ValidGrade(s.grade) - 1; place < kOptionPlaces; ++place) {
    if (place < 0) continue;
    s.optType[place] = kNoOption;
    s.optValue[place] = 0;
  }
  for (int32_t& j : s.jewel) j = -1;
  HookRegistPacket(kPacketUpdateItemInfo, m_EnchantSlot);
  HookSaveInventory();
  HookRegistPacket(kPacketBuyItem, kCodeJewelDestroy);
  return ActionResult::kDone;
}
