// The inventory's table and slots: loading, look-ups, insertion and stacking, removal and
// compaction. Option and grade rolls live in CInventoryOption.cpp.
#include "data/CInventory.h"

#include <algorithm>
#include <cstring>

#include "data/CEncryption.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "data/CUtil.h"
#include "data/DataFileCtrl.h"
#include "data/DataGlobals.h"
#include "data/SaveHooks.h"
#include "engine/Log.h"

// Keeps the item table and a fixed array of slots that refer to it by table index, with -1 for an
// empty slot. Callers mostly name items by code, which FindItemIndex turns into an index.
// Stackable items share a slot and a count, while others take one slot per unit with its own grade
// and options. Heroes refer to items by slot number, so operations that empty or move slots also
// notify g_UnitSlot. slotCount is maintained by hand next to the array and has to change together
// with it.
CInventory* g_Invetory = nullptr;

namespace {

constexpr int kLobbyTutorialGrade = 2;

// Mission events the inventory reports.
constexpr int kMissionGoldGained = 9;    // lobby: gold gained, with the amount
constexpr int kMissionItemGrade = 7;     // lobby: an item of this grade arrived
constexpr int kMissionItemPickedUp = 1;  // story: an item arrived, with its code

}  // namespace

CInventory::CInventory() {
  // The slots need this even when zeroed, since item 0 would mean the first table entry and not an
  // empty slot.
  ClearAllSlots();
  BuildOptionTable();
}

// Slots store indexes into this table, so loading a table with another order changes what filled
// slots mean. Pointers handed out by the look-ups end with the old table.
int CInventory::LoadItem(const char* file) {
  m_ItemData.clear();
  DataFileCtrl reader;
  if (reader.Open(file) == 0) {
    engine::Log("CInventory: no item table \"%s\"", file != nullptr ? file : "");
    return 0;
  }
  ReadItemTable(reader, &m_ItemData);
  reader.Close();
  return GetItemTableCount();
}

// Accepts -1 and answers null, which lets GetItemData and GetItemDataFromSlot pass on a failed
// search or an empty slot unchecked.
const _ITEMDATA* CInventory::GetItemTableData(int index) const {
  return index >= 0 && index < GetItemTableCount() ? &m_ItemData[static_cast<size_t>(index)] : nullptr;
}

// A linear search; when two records share a code, the first one wins.
int CInventory::FindItemIndex(int code) const {
  if (code < 0) return -1;
  for (int i = 0; i < GetItemTableCount(); ++i)
    if (m_ItemData[static_cast<size_t>(i)].code == code) return i;
  return -1;
}

const _ITEMDATA* CInventory::GetItemData(int code) const {
  return GetItemTableData(FindItemIndex(code));
}

const _ITEMDATA* CInventory::GetItemDataFromSlot(int slot) const {
  const _INVENSLOT* s = GetSlot(slot);
  return s != nullptr ? GetItemTableData(s->item) : nullptr;
}

_INVENSLOT* CInventory::GetSlot(int slot) {
  return slot >= 0 && slot < kInvenSlotMax ? &m_Slot[slot] : nullptr;
}

const _INVENSLOT* CInventory::GetSlot(int slot) const {
  return slot >= 0 && slot < kInvenSlotMax ? &m_Slot[slot] : nullptr;
}

// Zeroes the slot, then sets the fields in which 0 is not the empty mark. It leaves slotCount
// alone, so callers adjust that themselves.
void CInventory::EmptySlot(int slot) {
  _INVENSLOT* s = GetSlot(slot);
  if (s == nullptr) return;
  std::memset(s, 0, sizeof *s);
  s->item = -1;
  for (int32_t& j : s->jewel) j = -1;
  for (uint8_t& t : s->optType) t = kNoOption;
}

void CInventory::ClearAllSlots() {
  for (int i = 0; i < kInvenSlotMax; ++i) EmptySlot(i);
  slotCount = 0;
}

int CInventory::FirstEmptySlot() const {
  for (int i = 0; i < kInvenSlotMax; ++i)
    if (m_Slot[i].item < 0) return i;
  return -1;
}

int CInventory::GetFreeSlotCount() const {
  int n = 0;
  for (const _INVENSLOT& s : m_Slot)
    if (s.item < 0) ++n;
  return n;
}

// In a table of 50 records, code 12 without a record of its own gives index 12, and code 60 gives
// -1.
int CInventory::FindInsertIndex(int code) const {
  const int index = FindItemIndex(code);
  if (index >= 0) return index;
  // A code with no record of its own names the record at that index, when there is one.
  return code < GetItemTableCount() ? code : -1;
}

// Returns -1 on failure, 0 for gold and stacks, and the last filled slot for single items, so 0
// can also mean slot 0.
int CInventory::InsertItem(int code, int amount, int grade) {
  if (code < 0) return -1;
  if (code == kGoldCode) {
    // _ADD saturates the sum and calls CheckFieldSave itself, which is why this branch returns
    // without doing so.
    if (g_Enc != nullptr) g_Enc->_ADD(&g_GOLD, amount);
    HookRegistPacket(kPacketUpdateUserInfo);
    HookCheckLobbyMission(kMissionGoldGained, amount);
    return 0;
  }
  if (amount < 1) {
    engine::Log("CInventory: insert of %d units of item %d ignored", amount, code);
    return -1;
  }
  const int index = FindInsertIndex(code);
  if (index < 0) {
    engine::Log("CInventory: no item with code %d; nothing inserted", code);
    return -1;
  }
  const bool stack = IsStackable(m_ItemData[static_cast<size_t>(index)]);
  int stored = 0;
  const int result = stack ? InsertStack(index, amount) : InsertSingle(index, amount, grade, &stored);
  // InsertSingle answers -1 when the slots run out, even after storing some units. With 2 of 3
  // stored the events below still go out, though the caller receives -1.
  if (result < 0 && (stack || stored == 0)) return -1;  // nothing arrived: nobody is told

  // Counts by the record's own code: when FindInsertIndex fell back to an index, CheckItem(code)
  // would find no record and give 0.
  if (g_Dungeon != kBattleDungeon)
    HookScriptItem(code, CheckItem(m_ItemData[static_cast<size_t>(index)].code));
  if (g_PlayWorldIndex != -1 && g_Dungeon == kBattleStory) HookCheckMission(kMissionItemPickedUp, code);
  CheckFieldSave();
  return result;
}

int CInventory::InsertStack(int index, int amount) {
  bool held = false;
  for (int i = 0; i < kInvenSlotMax; ++i) {
    _INVENSLOT& s = m_Slot[i];
    if (s.item != index) continue;
    // The sum is made in long long, so a large amount cannot overflow int before it is cut to
    // kStackMax.
    s.count = static_cast<int32_t>(std::min<long long>(static_cast<long long>(s.count) + amount, kStackMax));
    HookRegistPacket(kPacketUpdateItemInfo, i);
    held = true;
  }
  if (held) return 0;
  // The first empty slot: after DeleteItemSlot the slot at slotCount may hold a live item.
  const int at = FirstEmptySlot();
  if (at < 0) {
    engine::Log("CInventory: inventory full; stack of item %d not stored", index);
    return -1;
  }
  EmptySlot(at);
  _INVENSLOT& s = m_Slot[at];
  s.item = index;
  s.count = std::min(amount, kStackMax);
  s.insertTime = CUtil::_TimeGetTime();
  s.isNew = 1;
  HookRegistPacket(kPacketUpdateItemInfo, at);
  // Only a newly filled slot counts; adding to a held stack leaves slotCount as it was.
  ++slotCount;
  return 0;
}

// Fills one slot per unit and keeps the units already placed when space runs out. *stored is only
// incremented, so the caller must start it at 0.
int CInventory::InsertSingle(int index, int amount, int grade, int* stored) {
  const _ITEMDATA& item = m_ItemData[static_cast<size_t>(index)];
  int last = -1;
  for (int n = 0; n < amount; ++n) {
    const int at = FirstEmptySlot();
    if (at < 0) {
      engine::Log("CInventory: inventory full; %d of %d units of item %d not stored", amount - n, amount,
                  index);
      return -1;
    }
    int g = grade;
    // kGradeRolled rolls with the item's own gradeRoll and kGradeRollType2 with a fixed 2; other
    // values are taken as the grade itself.
    if (grade == kGradeRolled) {
      g = RollGrade(item.gradeRoll);
    } else if (grade == kGradeRollType2) {
      g = RollGrade(2);
    }
    // While a lobby script is set, this overrides the grade chosen above, even one the caller
    // named.
    if (g_LobbyScript != nullptr && g_LobbyScriptSet != 0) g = kLobbyTutorialGrade;
    EmptySlot(at);
    _INVENSLOT& s = m_Slot[at];
    s.item = index;
    s.grade = g;
    s.count = 1;
    HookCheckLobbyMission(kMissionItemGrade, g);
    // AddItemOption gets only the slot number, so the item and grade must already be in the slot.
    AddItemOption(at);
    s.insertTime = CUtil::_TimeGetTime();
    s.isNew = 1;
    s.upgrade = 0;
    s.enforceExp = 0;
    HookRegistPacket(kPacketUpdateItemInfo, at);
    ++slotCount;
    ++*stored;
    last = at;
  }
  return last;
}

void CInventory::DeleteItem(int code, int amount) {
  const int index = FindItemIndex(code);
  if (index < 0) return;
  if (IsStackable(m_ItemData[static_cast<size_t>(index)])) {
    // One unit from the first stack, whatever the amount: the scripts rely on that.
    for (int i = 0; i < kInvenSlotMax; ++i) {
      if (m_Slot[i].item != index) continue;
      // DeleteAllItemSlot runs only when the last unit goes; it also moves the later slots down.
      if (--m_Slot[i].count <= 0) DeleteAllItemSlot(i);
      break;
    }
  } else {
    for (int n = 0; n < amount; ++n) {
      int at = -1;
      // The search starts again from slot 0 for each unit, because DeleteAllItemSlot has just
      // moved the slots behind the removed one.
      for (int i = 0; i < kInvenSlotMax && at < 0; ++i)
        if (m_Slot[i].item == index) at = i;
      if (at < 0) break;
      DeleteAllItemSlot(at);
    }
  }
  CheckFieldSave();
}

// Takes one unit. Returns 1 only when the slot became empty, and 0 when a stack shrank or there
// was nothing to delete. An emptied slot stays as a gap; the other slots keep their numbers.
int CInventory::DeleteItemSlot(int slot) {
  _INVENSLOT* s = GetSlot(slot);
  if (s == nullptr || s->item < 0) {
    engine::Log("CInventory: slot %d holds nothing to delete", slot);
    return 0;
  }
  const _ITEMDATA* item = GetItemTableData(s->item);
  if (item != nullptr && IsStackable(*item) && s->count > 1) {
    --s->count;
    CheckFieldSave();
    return 0;
  }
  EmptySlot(slot);
  if (slotCount > 0) --slotCount;
  // The next insert may fill this slot; a hero still naming it would wear the newcomer.
  if (g_UnitSlot != nullptr) g_UnitSlot->ClearEquipItemSlot(slot);
  CheckFieldSave();
  return 1;
}

// Drops the slot with its whole count and closes the gap: A B C without slot 1 becomes A C, so C
// moves from 2 to 1. ShiftEquipItemSlot passes the same slot number on for the heroes' references.
void CInventory::DeleteAllItemSlot(int slot) {
  if (GetSlot(slot) == nullptr) return;
  // Read before the shift, which overwrites this slot with its neighbour.
  const bool used = m_Slot[slot].item >= 0;
  for (int i = slot; i + 1 < kInvenSlotMax; ++i) m_Slot[i] = m_Slot[i + 1];
  // The shift copies the last slot down but leaves the original, which would otherwise appear
  // twice.
  EmptySlot(kInvenSlotMax - 1);
  if (used && slotCount > 0) --slotCount;
  if (g_UnitSlot != nullptr) g_UnitSlot->ShiftEquipItemSlot(slot);
  CheckFieldSave();
}

void CInventory::SortItemSlot() {
  // One pass: each live slot moves down over the gaps below it, in order.
  int newIndex[kInvenSlotMax];
  // Slots holding 5, -1, 8, -1, 3 become 5, 8, 3; newIndex is then 0, -1, 1, -1, 2 and next ends
  // at 3.
  int next = 0;
  for (int i = 0; i < kInvenSlotMax; ++i) {
    if (m_Slot[i].item < 0) {
      newIndex[i] = -1;
      continue;
    }
    newIndex[i] = next;
    // next never exceeds i, so the target was already visited and no unread slot is overwritten.
    if (i != next) m_Slot[next] = m_Slot[i];
    ++next;
  }
  // Clears the leftover originals of slots that moved down.
  for (int i = next; i < kInvenSlotMax; ++i) EmptySlot(i);
  slotCount = next;
  if (g_UnitSlot != nullptr) g_UnitSlot->RemapEquipItemSlots(newIndex, kInvenSlotMax);
}

// For a stackable item the result is the count in the first slot holding it; for others it is the
// number of slots.
int CInventory::CheckItem(int code) const {
  const int index = FindItemIndex(code);
  if (index < 0) return 0;
  const bool stack = IsStackable(m_ItemData[static_cast<size_t>(index)]);
  int held = 0;
  for (const _INVENSLOT& s : m_Slot) {
    if (s.item != index) continue;
    if (stack) return s.count;
    ++held;
  }
  return held;
}

int CInventory::GetItemSlot(int code) const {
  const int index = FindItemIndex(code);
  if (index < 0) return -1;
  // Searches from the top, so with several copies the highest slot number is returned.
  for (int i = kInvenSlotMax - 1; i >= 0; --i)
    if (m_Slot[i].item == index) return i;
  return -1;
}

int CInventory::GetInventoryCount() const {
  // A jewel place holds the set jewel's item code (the jewel itself left the inventory), so it
  // names no slot here.
  int n = 0;
  for (int i = 0; i < kInvenSlotMax; ++i) {
    if (m_Slot[i].item < 0) continue;
    // Equipped items are left out of the count; without g_UnitSlot each filled slot counts.
    if (g_UnitSlot != nullptr && g_UnitSlot->IsEquipped(i)) continue;
    ++n;
  }
  return n;
}
