// Equipping: weapons only of the hero's weapon kind, rings into the first free ring entry, other
// kinds into their entry; a taken entry is exchanged. Every change is saved and told to the server.
#include "hero/HeroEquip.h"

#include <algorithm>

#include "data/CInventory.h"
#include "data/CMissionCtrlGlobals.h"
#include "data/CUnitSlot.h"
#include "data/SaveHooks.h"
#include "hero/CItemAction.h"

namespace {

constexpr int kRingEntry = 6;
constexpr int kRingKind = 6;

// Null for an index outside the roster or an entry without a hero, so the functions below share
// one check.
_UNITSLOT* Hero(int rosterIndex) {
  if (g_UnitSlot == nullptr || rosterIndex < 0 || rosterIndex >= g_UnitSlot->count) return nullptr;
  _UNITSLOT* s = g_UnitSlot->GetSlot(rosterIndex);
  return s != nullptr && s->hero >= 0 ? s : nullptr;
}

// Grades 4, 2 and 5 give 2, and a hero who wears nothing gives 0. The weapon stands in two
// entries, so starting at its copy still includes it.
int LowestWornGrade(const _UNITSLOT& s) {
  int lowest = -1;
  for (int e = kEquipWeaponCopy; e < kEquipEntries; ++e) {
    const int at = g_UnitSlot->GetEquipItemSlot(s, e);
    if (at < 0) continue;
    const int grade = g_Invetory->GetSlot(at)->grade;
    lowest = lowest < 0 ? grade : std::min(lowest, grade);
  }
  return std::max(lowest, 0);
}

}  // namespace

// Rings own two entries, 6 and 7, which is why kinds 7 and 8 move on to entries 8 and 9. An
// unknown kind gives -1.
int EquipEntryOf(int kind) {
  static constexpr int kEntry[9] = {-1, kEquipWeapon, 2, 3, 4, 5, kRingEntry, 8, 9};
  return kind >= 1 && kind <= 8 ? kEntry[kind] : -1;
}

// A weapon is stored in two entries; the lower one is returned.
int FindWornEntry(int rosterIndex, int slot) {
  const _UNITSLOT* s = Hero(rosterIndex);
  if (s == nullptr || slot < 0) return -1;
  for (int e = 0; e < kEquipEntries; ++e)
    if (s->equip[e] == slot) return e;
  return -1;
}

// For a ring only the first ring entry is looked at, even when the second is worn too.
int WornInPlace(int rosterIndex, int slot) {
  const _UNITSLOT* s = Hero(rosterIndex);
  const int entry = EquipEntryOf(EquipKind(slot));
  if (s == nullptr || entry < 0) return -1;
  return g_UnitSlot->GetEquipItemSlot(*s, entry);
}

// Rings count as taken only when both entries are filled, matching EquipItem, which refuses a
// third ring and does not replace one.
bool IsPlaceTaken(int rosterIndex, int slot) {
  const _UNITSLOT* s = Hero(rosterIndex);
  const int kind = EquipKind(slot), entry = EquipEntryOf(kind);
  if (s == nullptr || entry < 0) return false;
  if (kind == kRingKind)
    return g_UnitSlot->GetEquipItemSlot(*s, kRingEntry) >= 0 &&
           g_UnitSlot->GetEquipItemSlot(*s, kRingEntry + 1) >= 0;
  return g_UnitSlot->GetEquipItemSlot(*s, entry) >= 0;
}

// Returns 0 when nothing was changed, 2 for a weapon and 1 for other kinds. An item that is
// already worn is refused, so one slot never serves two heroes through this call. The entries
// store inventory slot numbers: overwriting one is the whole exchange, and the old piece simply
// stays in the inventory.
int EquipItem(int rosterIndex, int slot) {
  _UNITSLOT* s = Hero(rosterIndex);
  const int kind = EquipKind(slot);
  if (s == nullptr || kind == 0 || g_UnitSlot->IsEquipped(slot)) return 0;
  const _ITEMDATA& item = *g_Invetory->GetItemDataFromSlot(slot);
  if (kind == 1) {
    // A hero whose weapon kind is not set yet (-1) takes any weapon, as the equipment repair does.
    if (s->weaponKind != -1 && item.weaponKind != s->weaponKind) return 0;
    // Both weapon entries must hold the same slot; UnequipItem also clears them together.
    s->equip[kEquipWeapon] = s->equip[kEquipWeaponCopy] = slot;
  } else if (kind == kRingKind) {
    int* free = nullptr;
    for (int e = kRingEntry; e <= kRingEntry + 1 && free == nullptr; ++e)
      if (g_UnitSlot->GetEquipItemSlot(*s, e) < 0) free = &s->equip[e];
    if (free == nullptr) return 0;  // both rings are worn
    *free = slot;
  } else {
    s->equip[EquipEntryOf(kind)] = slot;
  }
  HookSaveInventory();
  HookRegistPacket(kPacketUpdateUnitInfo, s->hero);
  // Comes after the change, so the lowest grade already includes the new piece.
  HookCheckLobbyMission(kLobbyEventHeroValue, LowestWornGrade(*s), 0);
  return kind == 1 ? 2 : 1;
}

// Naming either weapon entry clears both, as otherwise the copy would still hold the weapon. An
// empty or invalid entry gives false, with no request and no save.
bool UnequipItem(int rosterIndex, int entry) {
  _UNITSLOT* s = Hero(rosterIndex);
  if (s == nullptr || entry < 0 || entry >= kEquipEntries || s->equip[entry] < 0) return false;
  s->equip[entry] = -1;
  if (entry == kEquipWeapon || entry == kEquipWeaponCopy)
    s->equip[kEquipWeapon] = s->equip[kEquipWeaponCopy] = -1;
  HookRegistPacket(kPacketUpdateUnitInfo, s->hero);
  HookSaveInventory();
  return true;
}
