// Fixtures of the item and roster tests: item table files written byte for byte, item records
// for tables built in memory, a fresh inventory and roster, and a log of the hook calls.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/CEncryption.h"
#include "data/CInventory.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "data/DataGlobals.h"
#include "data/SaveHooks.h"

namespace itemtest {

inline void PutLE16(std::vector<uint8_t>* out, int v) {
  out->push_back(static_cast<uint8_t>(v & 0xFF));
  out->push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

inline void PutLE32(std::vector<uint8_t>* out, int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>((u >> (8 * i)) & 0xFF));
}

// One record of the item file; the text lengths written may differ from the texts (to lie).
struct ItemSpec {
  int16_t code = 0, gradeRoll = 0, weaponKind = 0, look = 0, kind = 1, equipPos = 1;
  int16_t dropClass = 0, kept1 = 0, optionBase = 1, kept3 = 0, kept4 = 0;
  int32_t attack = 0, defence = 0, hp = 0, stat3 = 0, kept32[2] = {0, 0};
  int16_t kept16[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  int16_t keptLast = 0;
  std::string name, description;
};

inline void PutText(std::vector<uint8_t>* out, const std::string& text, int writtenLength) {
  PutLE16(out, writtenLength);
  out->insert(out->end(), text.begin(), text.end());
}

// Writes the record with the true text lengths unless other lengths are given.
inline constexpr int kTrueLength = INT32_MIN;

inline void PutItemRecord(std::vector<uint8_t>* out, const ItemSpec& s, int nameLength = kTrueLength,
                          int descriptionLength = kTrueLength) {
  for (int v : {s.code, s.gradeRoll, s.weaponKind, s.look, s.kind, s.equipPos, s.dropClass, s.kept1,
                s.optionBase, s.kept3, s.kept4})
    PutLE16(out, v);
  for (int32_t v : {s.attack, s.defence, s.hp, s.stat3, s.kept32[0], s.kept32[1]}) PutLE32(out, v);
  for (int16_t v : s.kept16) PutLE16(out, v);
  PutLE16(out, s.keptLast);
  PutText(out, s.name, nameLength != kTrueLength ? nameLength : static_cast<int>(s.name.size()));
  PutText(out, s.description,
          descriptionLength != kTrueLength ? descriptionLength : static_cast<int>(s.description.size()));
}

// A whole file: the count (the number of records unless given) and the records.
inline std::vector<uint8_t> ItemTableBytes(const std::vector<ItemSpec>& items, int count = -1) {
  std::vector<uint8_t> out;
  PutLE32(&out, count == -1 ? static_cast<int32_t>(items.size()) : count);
  for (const ItemSpec& s : items) PutItemRecord(&out, s);
  return out;
}

inline _ITEMDATA MakeItem(int code, int kind, int equipPos, int optionBase = 1, int attack = 0,
                          int weaponKind = 0, int gradeRoll = 0) {
  _ITEMDATA item = {};
  item.code = static_cast<int16_t>(code);
  item.kind = static_cast<int16_t>(kind);
  item.equipPos = static_cast<int16_t>(equipPos);
  item.optionBase = static_cast<int16_t>(optionBase);
  item.attack = attack;
  item.weaponKind = static_cast<int16_t>(weaponKind);
  item.gradeRoll = static_cast<int16_t>(gradeRoll);
  std::snprintf(item.name, sizeof item.name, "item%d", code);
  return item;
}

// Every hook call, as "name a b c" text, in call order.
inline std::vector<std::string>& HookCalls() {
  static std::vector<std::string> calls;
  return calls;
}

inline void Record(const char* name, std::initializer_list<int> args) {
  std::string line = name;
  for (int a : args) line += " " + std::to_string(a);
  HookCalls().push_back(line);
}

inline void InstallHookLog() {
  HookCalls().clear();
  SaveHooks hooks;
  hooks.SaveInventory = [] { Record("SaveInventory", {}); };
  hooks.SaveTimerInfo = [] { Record("SaveTimerInfo", {}); };
  hooks.RegistPacket = [](int key, int p1, int p2, int p3) { Record("RegistPacket", {key, p1, p2, p3}); };
  hooks.ScriptItem = [](int code, int held) { Record("ScriptItem", {code, held}); };
  hooks.LevelUpEffect = [](int hero) { Record("LevelUpEffect", {hero}); };
  hooks.CheckLobbyMission = [](int type, int value, int extra) {
    Record("CheckLobbyMission", {type, value, extra});
  };
  hooks.CheckMission = [](int type, int value, int value2) { Record("CheckMission", {type, value, value2}); };
  SetSaveHooks(hooks);
}

inline int CountCalls(const std::string& line) {
  return static_cast<int>(std::count(HookCalls().begin(), HookCalls().end(), line));
}

// Codes of the standard test table, by table index.
enum TableIndex { kSword, kGun, kArmour, kRing, kPotion, kJewel, kMaterial, kStandardItems };

// A fresh inventory over a small table, a fresh roster, guarded numbers, the hook log and the
// first-start tutorial already played.
class ItemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDataGlobals();
    ResetItemRosterGlobals();
    g_Enc = new CEncryption();
    g_Invetory = new CInventory();
    g_UnitSlot = new CUnitSlot();
    g_FirstStart = 0;
    InstallHookLog();
    std::vector<_ITEMDATA> table = {
        MakeItem(1, 1, 1, 10, 100, 1, 4),  // sword: weapon kind 1, tier 10
        MakeItem(3, 1, 1, 2, 60, 2, 1),    // gun: weapon kind 2
        MakeItem(110, 1, 2, 3),            // body armour
        MakeItem(210, 1, 6, 1),            // ring
        MakeItem(2000, 4, 0),              // potion (stacks)
        MakeItem(901, 2, 9),               // jewel (stacks, rolls group 9)
        MakeItem(2200, 3, 0),              // material (stacks)
    };
    g_Invetory->SetItemTable(table);
    inv = g_Invetory;
    roster = g_UnitSlot;
  }
  void TearDown() override {
    ResetItemRosterGlobals();
    ResetDataGlobals();
  }

  // Puts a single item of table index `index` straight into `slot` with grade `grade`.
  void Place(int slot, int index, int grade = 0, int upgrade = 0) {
    inv->EmptySlot(slot);
    inv->m_Slot[slot].item = index;
    inv->m_Slot[slot].grade = grade;
    inv->m_Slot[slot].upgrade = upgrade;
    inv->m_Slot[slot].count = 1;
    ++inv->slotCount;
  }

  CInventory* inv = nullptr;
  CUnitSlot* roster = nullptr;
};

}  // namespace itemtest
