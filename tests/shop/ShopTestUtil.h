// Helpers of the shop tests: a small item table with chosen positions and tiers, the shop's
// globals set up and torn down, and a record of the requests and the scene calls.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "data/CEncryption.h"
#include "data/CInventory.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "data/DataGlobals.h"
#include "data/SaveHooks.h"
#include "field/ScriptGlobals.h"
#include "render/CMessage.h"
#include "shop/CShop.h"
#include "support/HookTestUtil.h"

namespace shoptest {

struct ItemSpec {
  int code, equipPos, tier;
};

inline _ITEMDATA MakeItem(const ItemSpec& s) {
  _ITEMDATA d{};
  std::snprintf(d.name, sizeof d.name, "item %d", s.code);
  d.code = static_cast<int16_t>(s.code);
  d.kind = kItemKindEquip;
  d.equipPos = static_cast<int16_t>(s.equipPos);
  d.optionBase = static_cast<int16_t>(s.tier);
  d.attack = 10 * s.tier;
  return d;
}

inline std::vector<_ITEMDATA> MakeTable(const std::vector<ItemSpec>& specs) {
  std::vector<_ITEMDATA> table;
  for (const ItemSpec& s : specs) table.push_back(MakeItem(s));
  return table;
}

// Every position 1..8 in every tier 1..10, code = 1000 + 100 * position + tier, and one
// stackable potion that no box may give.
inline std::vector<_ITEMDATA> FullTable() {
  std::vector<ItemSpec> specs;
  for (int pos = 1; pos <= 8; ++pos)
    for (int tier = 1; tier <= 10; ++tier) specs.push_back({1000 + 100 * pos + tier, pos, tier});
  std::vector<_ITEMDATA> table = MakeTable(specs);
  _ITEMDATA potion = MakeItem({2000, 1, 1});
  potion.kind = 3;
  table.push_back(potion);
  return table;
}

inline std::vector<std::string>& Requests() {
  static std::vector<std::string> r;
  return r;
}

inline void RecordRequest(int key, int p1, int, int) {
  Requests().push_back(std::to_string(key) + ":" + std::to_string(p1));
}

inline int CountRequests(const std::string& what) {
  int n = 0;
  for (const std::string& r : Requests()) n += r == what ? 1 : 0;
  return n;
}

// The scene's side, as the lobby and the field give it.
struct RecordingHost : IShopHost {
  void ShowInventoryFull() override { ++inventoryFull; }
  void CostumeChanged(int costume, bool worn) override { changes.push_back(costume * 10 + (worn ? 1 : 0)); }
  int inventoryFull = 0;
  std::vector<int> changes;
};

class ShopTest : public ::testing::Test {
 protected:
  ShopTest() {
    g_Enc = new CEncryption();
    g_Invetory = new CInventory();
    g_Invetory->SetItemTable(FullTable());
    g_UnitSlot = new CUnitSlot();
    g_UnitSlot->invenSlots = 200;
    g_Message = new CMessage();
    Requests().clear();
    testhooks::SetSaveHook(&SaveHooks::RegistPacket, &RecordRequest);
    srand48(27);
  }
  ~ShopTest() override {
    shop.Destroy();
    ResetUIGlobals();
    ResetItemRosterGlobals();
    ResetSaveHooks();
    ResetDataGlobals();
    ResetScriptGlobals();
  }

  static int Gold() { return g_Enc->GetValue(&g_GOLD); }
  static int Jewel() { return g_Enc->GetValue(&g_Jewel); }
  static void SetBalance(int gold, int jewel) {
    g_Enc->SetValue(&g_GOLD, gold);
    g_Enc->SetValue(&g_Jewel, jewel);
  }
  static int Items() { return g_Invetory->slotCount; }

  // Presses card `card` of `tab` and confirms its popup when one opened; true when it did.
  bool Buy(int tab, int card) {
    if (shop.GetState() != tab) shop.SetState(tab);
    shop.PressCard(card);
    if (g_Message->GetPopID() != kShopBuyPopup) return false;
    shop.CtrlMessage(kPopupConfirmId);
    return true;
  }

  // Steps the reveal until its items show; the frames it took, or -1 when it never ends.
  int RunReveal() {
    for (int frame = 1; frame <= 400; ++frame) {
      shop.Process();
      if (shop.m_RevealState == kRevealShown) return frame;
    }
    return -1;
  }

  RecordingHost host;
  CShop shop{&host};
};

}  // namespace shoptest
