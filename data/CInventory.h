// The inventory: the item table and the player's 400 item slots, with insertion and stacking,
// the grade and option rolls, removal and compaction, option values and jewel places. Gold is
// an item too: inserting code 0 adds gold.
#pragma once

#include <cstdint>
#include <vector>

#include "data/ItemTable.h"

inline constexpr int kInvenSlotMax = 400;
inline constexpr int kOptionPlaces = 8;
inline constexpr int kJewelPlaces = 8;
inline constexpr uint8_t kNoOption = 255;
inline constexpr int kStackMax = 99;
inline constexpr int kGradeCount = 5;  // grades 0..4
inline constexpr int kGoldCode = 0;
inline constexpr int kOptionGroupCount = 13;
inline constexpr int kOptionGroupEntries = 10;
inline constexpr int kOptionRollRange = 10000;
inline constexpr int kItemNameBufferSize = 100;

// `grade` values of InsertItem with a meaning of their own.
inline constexpr int kGradeRolled = -1;    // drawn by the item's gradeRoll
inline constexpr int kGradeRollType2 = 6;  // drawn as gradeRoll 2 would

// One inventory slot; empty when `item` is -1.
struct _INVENSLOT {
  int32_t item;  // index into the item table
  int32_t upgrade;
  int32_t enforceExp;  // gathered from material items
  int32_t grade;       // 0..4
  int32_t jewel[kJewelPlaces];
  uint8_t optType[kOptionPlaces];  // 0..9, kNoOption for none
  uint8_t isNew;                   // 1 until the player has seen the item
  int32_t optValue[kOptionPlaces];
  uint32_t insertTime;
  int32_t reserved;
  int32_t count;  // number held, for stackable items (1..99)
};

class CInventory {
 public:
  CInventory();

  // --- The item table ---
  // Reads "item.itm" (or its English twin, as named); returns the number of items.
  int LoadItem(const char* file);
  // Replaces the table (the loader's result, or a table built by a test).
  void SetItemTable(std::vector<_ITEMDATA> table) { m_ItemData = std::move(table); }
  int GetItemTableCount() const { return static_cast<int>(m_ItemData.size()); }
  const _ITEMDATA* GetItemTableData(int index) const;
  // The record of that code, or null.
  const _ITEMDATA* GetItemData(int code) const;
  // The table index of that code, or -1.
  int FindItemIndex(int code) const;
  // The record of the slot's item, or null for an empty or invalid slot.
  const _ITEMDATA* GetItemDataFromSlot(int slot) const;

  // --- Slots ---
  _INVENSLOT* GetSlot(int slot);
  const _INVENSLOT* GetSlot(int slot) const;
  static bool IsStackable(const _ITEMDATA& item) { return item.kind >= kItemKindStackFirst; }
  // A slot is empty when `item` is negative (saves and the server may hold any negative value).
  // EmptySlot puts every field of the slot to its empty value.
  void EmptySlot(int slot);
  void ClearAllSlots();
  int GetFreeSlotCount() const;
  // The slot used (0 for gold and stacks), or -1 when nothing (or not every unit) was stored.
  int InsertItem(int code, int amount, int grade);
  void DeleteItem(int code, int amount);
  // A stack of more than one loses one (returns 0); anything else empties the slot (returns 1).
  // The gap stays until SortItemSlot.
  int DeleteItemSlot(int slot);
  // Removes the slot and closes the gap.
  void DeleteAllItemSlot(int slot);
  // Closes every gap, keeping the order of the items and the equipment references right.
  void SortItemSlot();
  int CheckItem(int code) const;
  int GetItemSlot(int code) const;
  int GetInventoryCount() const;

  // --- Options, grades and jewels ---
  float GetItemOption(int slot, int place) const;
  void AddItemOption(int slot);
  // Called after the grade has been raised: one more base option, placed after the others.
  void UpgradeItemOption(int slot);
  void AddJewelOption(int slot, int jewel);
  int GetTotalJewelSlot(int slot) const;
  int CheckJewelSlot(int slot) const;
  static int RollGrade(int gradeRoll);
  // The option type rolled from a group, or kNoOption.
  uint8_t RollOption(int group) const;
  static int GetOptionValueOfGrade(int grade);
  static int GetBaseOptionCount(int kind, int grade);
  // 1.1 raised to the upgrade level: the factor on the table stats of an upgraded item.
  static float GetUpgradeFactor(int upgrade);
  // Whether the slot's item is at the top upgrade level of its grade.
  bool IsMaxUpgrade(int slot) const;

  // --- Names ---
  // The item name, or with the grade three spaces (room for the badge) and the name.
  const char* GetItemName(int slot, bool withGrade);

  _INVENSLOT m_Slot[kInvenSlotMax];
  int slotCount = 0;

 private:
  int FindInsertIndex(int code) const;
  int FirstEmptySlot() const;
  int InsertStack(int index, int amount);
  int InsertSingle(int index, int amount, int grade, int* stored);
  int GroupOf(int slot) const;
  void BuildOptionTable();

  std::vector<_ITEMDATA> m_ItemData;
  uint8_t m_OptionType[kOptionGroupCount][kOptionGroupEntries] = {};
  int m_OptionThreshold[kOptionGroupCount][kOptionGroupEntries] = {};
  int m_OptionEntries[kOptionGroupCount] = {};
  char m_NameBuffer[kItemNameBufferSize] = {};
};

extern CInventory* g_Invetory;
