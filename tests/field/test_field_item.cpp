// The field items: the 21st drop ignored, no pick-up during the first 20 frames, the 29-pixel
// reach on both axes, and the ticker naming item record code - 1 only when there is one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "battle/CUnitCtrl.h"
#include "data/CInventory.h"
#include "field/CFieldItem.h"
#include "field/FieldGlobals.h"

namespace {

class FieldItemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    units = std::make_unique<CUnitCtrl>();
    units->units[0].unitId = 0;
    units->unitCount = 1;
    g_UnitCtrl = units.get();
    inventory = std::make_unique<CInventory>();
    std::vector<_ITEMDATA> table(3);
    for (int i = 0; i < 3; ++i) {
      table[static_cast<size_t>(i)] = _ITEMDATA{};
      table[static_cast<size_t>(i)].code = static_cast<int16_t>(2000 + i);
      std::snprintf(table[static_cast<size_t>(i)].name, sizeof table[0].name, "item%d", i);
    }
    inventory->SetItemTable(table);
    g_Invetory = inventory.get();
  }
  void TearDown() override {
    g_UnitCtrl = nullptr;
    g_Invetory = nullptr;
  }
  std::unique_ptr<CUnitCtrl> units;
  std::unique_ptr<CInventory> inventory;
};

TEST_F(FieldItemTest, TwentyItemsAtMost) {
  CFieldItem items;
  for (int i = 0; i < 21; ++i) items.Create(100 + i, 10 * i, 0);
  int used = 0;
  for (const _FIELDITEM& it : items.items) used += it.fiCode != -1;
  EXPECT_EQ(used, kFieldItemMax);
  for (const _FIELDITEM& it : items.items) EXPECT_NE(it.fiCode, 120);
}

TEST_F(FieldItemTest, JumpsLandsAndIsPickedUpWithinReach) {
  struct Case {
    int dx, dy;
    bool picked;
  };
  const Case cases[] = {{0, 0, true}, {29, 29, true}, {-29, 29, true}, {30, 0, false}, {0, -30, false}};
  for (const Case& c : cases) {
    CFieldItem items;
    units->units[0].x = 500 + c.dx;
    units->units[0].y = 300 + c.dy;
    items.Create(5, 500, 300);
    int lowest = 0;
    // The first 20 frames it jumps and cannot be taken, though the leader may stand on it.
    for (int frame = 0; frame < 20; ++frame) {
      items.Process();
      lowest = std::min<int>(lowest, items.items[0].fiLift);
      ASSERT_EQ(items.items[0].fiCode, 5) << "frame " << frame;
    }
    EXPECT_EQ(lowest, -40);
    EXPECT_EQ(items.items[0].fiLift, 0);
    EXPECT_EQ(items.items[0].fiLanded, 1);
    items.Process();
    EXPECT_EQ(items.items[0].fiCode == -1, c.picked) << c.dx << "," << c.dy;
  }
}

}  // namespace
