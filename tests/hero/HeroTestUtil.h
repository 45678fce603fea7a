// The hero tests' fixture: an inventory over a small item table built in memory, a roster of two
// heroes, the guarded balances, the message popup and a log of the requests the rules register.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "data/CEncryption.h"
#include "data/CInventory.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "data/SaveHooks.h"
#include "render/CMessage.h"

namespace herotest {

// Item codes of the table.
enum Code : int {
  kSword = 1,       // weapon of kind 1, attack 30
  kGun = 3,         // weapon of kind 2
  kArmour = 110,    // body armour, defence 22
  kHelm = 111,      // helm
  kRing = 210,      // ring, attack 5
  kRuby = 901,      // jewel
  kCrystal = 2200,  // material with a combination table
  kDust = 2299,     // material without one
  kPotion = 2000,   // other
};
inline constexpr int kCombineResults[] = {410, 510, 610, 710, 11, 310};

inline std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

inline void Note(const std::string& line) {
  Calls().push_back(line);
}

class HeroTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetItemRosterGlobals();
    g_Invetory = new CInventory();
    std::vector<_ITEMDATA> table;
    auto add = [&](int code, int kind, int pos, int attack, int defence, int weaponKind) {
      _ITEMDATA item = {};
      item.code = static_cast<int16_t>(code);
      item.kind = static_cast<int16_t>(kind);
      item.equipPos = static_cast<int16_t>(pos);
      item.optionBase = 2;
      item.attack = attack;
      item.defence = defence;
      item.weaponKind = static_cast<int16_t>(weaponKind);
      std::snprintf(item.name, sizeof item.name, "item%d", code);
      table.push_back(item);
    };
    add(kSword, 1, 1, 30, 0, 1);
    add(kGun, 1, 1, 26, 0, 2);
    add(kArmour, 1, 2, 0, 22, 0);
    add(kHelm, 1, 3, 0, 10, 0);
    add(kRing, 1, 6, 5, 0, 0);
    add(kRuby, 2, 9, 0, 0, 0);
    add(kCrystal, 3, 0, 0, 0, 0);
    add(kDust, 3, 0, 0, 0, 0);
    add(kPotion, 4, 0, 0, 0, 0);
    for (int code : kCombineResults) add(code, 1, code == 510 ? 2 : code == 610 ? 7 : 1, 100, 0, 1);
    g_Invetory->SetItemTable(table);
    g_UnitSlot = new CUnitSlot();
    g_UnitSlot->Insert(0);
    g_UnitSlot->Insert(1);
    g_UnitSlot->slot[0].weaponKind = 1;
    g_UnitSlot->slot[1].weaponKind = 1;
    g_UnitSlot->InsertParty(0, 0);
    g_Enc = new CEncryption();
    g_Enc->SetValue(&g_GOLD, 0);
    g_Enc->SetValue(&g_Jewel, 0);
    g_Message = new CMessage();
    Calls().clear();
    SaveHooks hooks;
    hooks.SaveInventory = [] { Note("save"); };
    hooks.RegistPacket = [](int key, int p1, int p2, int) {
      Note("packet " + std::to_string(key) + " " + std::to_string(p1) + " " + std::to_string(p2));
    };
    hooks.CheckLobbyMission = [](int type, int value, int) {
      Note("mission " + std::to_string(type) + " " + std::to_string(value));
    };
    SetSaveHooks(hooks);
  }

  void TearDown() override {
    delete g_Message;
    g_Message = nullptr;
    delete g_Enc;
    g_Enc = nullptr;
    ResetItemRosterGlobals();
  }

  // Puts one item into the first empty slot with the grade, level and experience given.
  static int Put(int code, int grade = 0, int level = 0, int exp = 0, int count = 1) {
    const int index = g_Invetory->FindItemIndex(code);
    for (int i = 0; i < kInvenSlotMax; ++i) {
      _INVENSLOT& s = g_Invetory->m_Slot[i];
      if (s.item >= 0) continue;
      g_Invetory->EmptySlot(i);
      s.item = index;
      s.grade = grade;
      s.upgrade = level;
      s.enforceExp = exp;
      s.count = count;
      ++g_Invetory->slotCount;
      return i;
    }
    return -1;
  }

  static int Gold() { return g_Enc->GetValue(&g_GOLD); }
  static int Jewel() { return g_Enc->GetValue(&g_Jewel); }
  static int Code(int slot) {
    const _ITEMDATA* item = g_Invetory->GetItemDataFromSlot(slot);
    return item != nullptr ? item->code : -1;
  }
  // The parameters of every request `key` in order.
  static std::vector<int> Requests(int key) {
    std::vector<int> out;
    const std::string prefix = "packet " + std::to_string(key) + " ";
    for (const std::string& c : Calls())
      if (c.rfind(prefix, 0) == 0) out.push_back(std::stoi(c.substr(prefix.size())));
    return out;
  }
  static int Count(const std::string& line) {
    int n = 0;
    for (const std::string& c : Calls()) n += c == line ? 1 : 0;
    return n;
  }
};

}  // namespace herotest
