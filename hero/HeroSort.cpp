// The inventory grid's list: the unworn items that pass the filter, the weapons that fit the
// selected hero first, then an exchange selection by the chosen order.
#include <cmath>
#include <utility>

#include "data/CInventory.h"
#include "data/CUnitSlot.h"
#include "hero/CItemAction.h"
#include "hero/HeroEquip.h"

namespace {

// Builds the grid's list in three passes over the caller's array: collect the slots, bring weapons
// that FitsHero accepts forward, then exchange entries by SortValue across the entire list. The
// inventory itself is not reordered; only slot numbers move within the array.
constexpr int kOrderDefence = 2;
constexpr int kOrderCategory = 6;

bool FitsHero(int slot, int rosterIndex) {
  if (EquipKind(slot) != 1 || g_UnitSlot == nullptr) return false;
  const _UNITSLOT* s = g_UnitSlot->GetSlot(rosterIndex);
  // A weaponKind of -1 on the hero's slot accepts any weapon.
  return s != nullptr && s->hero >= 0 &&
         (s->weaponKind == -1 || g_Invetory->GetItemDataFromSlot(slot)->weaponKind == s->weaponKind);
}

int Scaled(int stat, int level) {
  // The cast drops the fraction, so stats that differ slightly after scaling can tie.
  return static_cast<int>(stat * CInventory::GetUpgradeFactor(level));
}

}  // namespace

int SortValue(int slot, int order) {
  const _INVENSLOT* s = g_Invetory->GetSlot(slot);
  const _ITEMDATA* item = g_Invetory->GetItemDataFromSlot(slot);
  if (s == nullptr || item == nullptr) return 0;
  switch (order) {
    case 0:
      // Keeps the low 31 bits, so the value is never negative as an int.
      return static_cast<int>(s->insertTime & 0x7fffffff);
    case 1:
      return Scaled(item->attack, s->upgrade);
    case 2:
      return Scaled(item->defence, s->upgrade);
    case 3:
      return Scaled(item->hp, s->upgrade);
    case 4:
      return Scaled(item->stat3, s->upgrade);
    case 5:
      return s->upgrade;
    case 6:
      return ItemCategory(slot);
    case 7:
      return s->grade;
    default:
      return 0;
  }
}

int BuildItemList(int* list, int capacity, int filter, int order, int rosterIndex) {
  if (g_Invetory == nullptr) return 0;
  int n = 0;
  // The scan stops at capacity, so later slots are left out before any sorting.
  for (int slot = 0; slot < kInvenSlotMax && n < capacity; ++slot) {
    if (g_Invetory->GetItemDataFromSlot(slot) == nullptr) continue;
    if (g_UnitSlot != nullptr && g_UnitSlot->IsEquipped(slot)) continue;
    const int category = ItemCategory(slot);
    if ((filter == kFilterEquip && category != 1) || (filter == kFilterMaterial && category != 3)) continue;
    list[n++] = slot;
  }
  for (int i = 0; i < n; ++i) {
    if (FitsHero(list[i], rosterIndex)) continue;
    for (int j = i + 1; j < n; ++j)
      if (FitsHero(list[j], rosterIndex)) {
        std::swap(list[i], list[j]);
        break;
      }
  }
  for (int i = 0; i < n; ++i) {
    int best = SortValue(list[i], order);
    for (int j = i; j < n; ++j) {
      const int v = SortValue(list[j], order);
      // Category sorts ascending, the other orders descending; defence also swaps on equal values.
      // With attack values 5, 9, 7 the first round gives 9, 5, 7 and the second 9, 7, 5.
      const bool better = order == kOrderCategory ? v < best : order == kOrderDefence ? v >= best : v > best;
      if (!better) continue;
      std::swap(list[i], list[j]);
      best = v;
    }
  }
  return n;
}
