// Equipping and taking off items, and the sorted item list of the inventory grid.
#pragma once

inline constexpr int kItemListMax = 1024;

// The first equipment entry of an equipment kind (1..8), -1 for none.
int EquipEntryOf(int kind);
// The inventory slot the hero (roster position) wears where `slot` would go, or -1. For a ring
// the first ring entry.
int WornInPlace(int rosterIndex, int slot);
// The hero wears something where `slot` would go (both ring entries for a ring).
bool IsPlaceTaken(int rosterIndex, int slot);
// Puts the slot's item on the hero at roster position `rosterIndex`, exchanging what is worn
// there. Returns 1 when worn (2 when it was a weapon), 0 when nothing happened.
int EquipItem(int rosterIndex, int slot);
// Takes equipment entry `entry` off the hero (both weapon entries for the weapon); true when
// something was worn there.
bool UnequipItem(int rosterIndex, int entry);
// The entry of the hero that holds `slot`, or -1.
int FindWornEntry(int rosterIndex, int slot);

// Filters of the grid.
inline constexpr int kFilterAll = 0, kFilterEquip = 1, kFilterMaterial = 2;
inline constexpr int kSortOrders = 8;
// Fills `list` with the unworn inventory slots passing the filter, weapons that fit the hero at
// `rosterIndex` first, then ordered by `order` (0..7); returns the length.
int BuildItemList(int* list, int capacity, int filter, int order, int rosterIndex);
// The value entry `slot` is ordered by.
int SortValue(int slot, int order);
