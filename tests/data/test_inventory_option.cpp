// Item options: the value of every option type against its bounds, the rolls of each group,
// base options by grade, the upgrade and jewel rolls, jewel places, upgrade factors and names.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "test_itemtable_util.h"

namespace {

using itemtest::ItemTest;
using itemtest::kArmour;
using itemtest::kJewel;
using itemtest::kPotion;
using itemtest::kRing;
using itemtest::kSword;

using InventoryOptionTest = ItemTest;

// The option types each group may roll, with their weights out of 10000.
struct Weight {
  int type, weight;
};
// Indexed by group, 0 to 12. The order inside a group matters, because a roll is matched against
// the running sum of the weights. Group 1 adds up to 10000, while groups 2 to 5 add up to 9999.
const std::vector<Weight> kGroups[kOptionGroupCount] = {
    {},
    {{0, 2206}, {4, 1471}, {5, 1471}, {3, 1471}, {1, 1029}, {2, 735}, {7, 735}, {8, 735}, {6, 147}},
    {{4, 2857}, {5, 2857}, {3, 2857}, {1, 714}, {9, 714}},
    {{4, 2857}, {5, 2857}, {3, 2857}, {1, 714}, {9, 714}},
    {{4, 2857}, {5, 2857}, {3, 2857}, {1, 714}, {9, 714}},
    {{4, 2857}, {5, 2857}, {3, 2857}, {1, 714}, {9, 714}},
    {{0, 3750}, {4, 3750}, {1, 1250}, {2, 1250}},
    {{0, 3750}, {4, 3750}, {1, 1250}, {2, 1250}},
    {{0, 3750}, {4, 3750}, {1, 1250}, {2, 1250}},
    {{0, 10000}},
    {{5, 10000}},
    {{4, 10000}},
    {{1, 10000}},
};

// The type a roll of `t` out of 10000 picks in `group`.
int TypeOfRoll(int group, int t) {
  // The first type whose running sum exceeds the roll wins. In group 1 a roll of 2205 is below
  // 2206 and gives type 0; 2206 is not, so it passes on to type 4.
  int sum = 0;
  for (const Weight& w : kGroups[group]) {
    sum += w.weight;
    if (sum > t) return w.type;
  }
  return kNoOption;
}

TEST_F(InventoryOptionTest, OptionValuesFollowTheirFormulaAndBounds) {
  struct Case {
    int type, value, base;
    float expected;
  };
  // The rows of type 0 fit value times base times 0.9, as in 25 * 10 * 0.9 = 225, but 5 * 1 * 0.9
  // = 4.5 is expected as 6, the lower bound. Types 255 and 10 stand for no known option and give
  // 0.
  const Case cases[] = {{0, 25, 10, 225.f}, {0, 5, 1, 6.f},  {0, 15, 3, 40.5f},  {0, 7, 2, 12.6f},
                        {1, 25, 1, 1.f},    {1, 40, 1, 8.f}, {1, 2000, 1, 5.f},  {2, 5, 1, 2.f},
                        {2, 20, 1, 6.f},    {2, 40, 1, 8.f}, {3, 5, 1, 4.f},     {4, 25, 4, 50.f},
                        {4, 25, 10, 125.f}, {5, 5, 1, 14.f}, {5, 25, 3, 150.f},  {5, 25, 10, 500.f},
                        {6, 5, 1, 3.f},     {6, 25, 1, 5.f}, {6, 60, 1, 10.f},   {7, 3, 1, 1.f},
                        {8, 20, 1, 4.f},    {9, 40, 1, 5.f}, {255, 25, 10, 0.f}, {10, 25, 10, 0.f}};
  std::vector<_ITEMDATA> table;
  // One item for each base from 0 to 10, in order, so the table index equals the base and Place
  // can take c.base directly.
  for (int base = 0; base <= 10; ++base) table.push_back(itemtest::MakeItem(100 + base, 1, 1, base));
  inv->SetItemTable(table);
  for (const Case& c : cases) {
    Place(0, c.base);
    inv->m_Slot[0].optType[3] = static_cast<uint8_t>(c.type);
    inv->m_Slot[0].optValue[3] = c.value;
    EXPECT_NEAR(inv->GetItemOption(0, 3), c.expected, 1e-4) << "type " << c.type << " v " << c.value;
  }
  // Places run from 0 to 7, so 8 and -1 are just outside and give 0 instead of reading past the
  // arrays.
  EXPECT_EQ(inv->GetItemOption(0, 8), 0.f);
  EXPECT_EQ(inv->GetItemOption(0, -1), 0.f);
  EXPECT_EQ(inv->GetItemOption(1, 0), 0.f);  // empty slot
}

TEST_F(InventoryOptionTest, EachGroupRollsItsTypesByTheirWeights) {
  for (int group = 0; group < kOptionGroupCount; ++group) {
    for (long seed = 1; seed <= 60; ++seed) {
      // Seeding twice with the same number lets the test see the draw that RollOption will get.
      // This holds only while RollOption takes its type from the first lrand48 call; an extra draw
      // before it would break the comparison.
      srand48(seed * 7919 + group);
      const int t = static_cast<int>(lrand48() % kOptionRollRange);
      srand48(seed * 7919 + group);
      EXPECT_EQ(inv->RollOption(group), TypeOfRoll(group, t)) << "group " << group << " roll " << t;
    }
  }
  EXPECT_EQ(TypeOfRoll(2, 9999), kNoOption);  // groups 2..5 leave their last roll without an option
  // The last group is 12.
  EXPECT_EQ(inv->RollOption(13), kNoOption);
  EXPECT_EQ(inv->RollOption(-1), kNoOption);
}

TEST_F(InventoryOptionTest, NewItemsGetTheBaseOptionsOfTheirGrade) {
  struct Case {
    int index, grade, options;
  };
  // Equipment has grade - 1 options, jewels two; grade 0 and other kinds none.
  const Case cases[] = {{kSword, 0, 0}, {kSword, 1, 0}, {kSword, 2, 1}, {kSword, 4, 3},
                        {kRing, 3, 2},  {kJewel, 1, 2}, {kJewel, 0, 0}, {kPotion, 4, 0}};
  for (const Case& c : cases) {
    // The types are random, so each case is repeated to meet more than one outcome.
    for (int round = 0; round < 40; ++round) {
      Place(0, c.index, c.grade);
      inv->AddItemOption(0);
      const _INVENSLOT& s = inv->m_Slot[0];
      // The item's equipment position is the number of the group its options are rolled from.
      const int group = inv->GetItemTableData(c.index)->equipPos;
      for (int place = 0; place < kOptionPlaces; ++place) {
        if (place >= c.options) {
          EXPECT_EQ(s.optType[place], kNoOption) << "index " << c.index << " grade " << c.grade;
          continue;
        }
        bool inGroup = false;
        for (const Weight& w : kGroups[group]) inGroup |= w.type == s.optType[place];
        EXPECT_TRUE(inGroup) << "type " << int(s.optType[place]) << " in group " << group;
        // The value depends on the grade alone, whichever type was rolled.
        EXPECT_EQ(s.optValue[place], CInventory::GetOptionValueOfGrade(c.grade));
      }
    }
  }
  EXPECT_EQ(CInventory::GetOptionValueOfGrade(4), 25);
  EXPECT_EQ(CInventory::GetOptionValueOfGrade(0), 5);

  // A place that already holds an option keeps it; a position outside the groups rolls nothing.
  Place(0, kSword, 4);
  // Grade 4 fills places 0 to 2, so place 1 would get a roll if it were empty.
  inv->m_Slot[0].optType[1] = 9;
  inv->m_Slot[0].optValue[1] = 3;
  inv->AddItemOption(0);
  EXPECT_EQ(inv->m_Slot[0].optType[1], 9);
  EXPECT_EQ(inv->m_Slot[0].optValue[1], 3);
  // Position 40 lies beyond the last group, so even grade 4 must leave the places empty.
  std::vector<_ITEMDATA> odd = {itemtest::MakeItem(5, 1, 40)};
  inv->SetItemTable(odd);
  Place(0, 0, 4);
  inv->AddItemOption(0);
  for (uint8_t t : inv->m_Slot[0].optType) EXPECT_EQ(t, kNoOption);
}

TEST_F(InventoryOptionTest, AnUpgradeAddsOneBaseOptionAfterTheOthers) {
  Place(0, kArmour, 3);
  _INVENSLOT& s = inv->m_Slot[0];
  // Two base options, then a jewel option and three more places in use.
  const uint8_t types[kOptionPlaces] = {4, 5, 3, 1, 9, 4, 5, 3};
  for (int p = 0; p < kOptionPlaces; ++p) {
    s.optType[p] = types[p];
    // Each value carries its old place number, so the checks below can tell where an option came
    // from after the shift.
    s.optValue[p] = 100 + p;
  }
  // The grade goes up before the call, because the new option's place follows from it: grade 4 has
  // three base options, so the third goes into place 2.
  s.grade = 4;
  inv->UpgradeItemOption(0);
  EXPECT_EQ(s.optValue[0], 100);
  EXPECT_EQ(s.optValue[1], 101);
  // A roll may end without an option, and then the value must be 0 rather than the old 102.
  EXPECT_EQ(s.optValue[2], s.optType[2] == kNoOption ? 0 : 25);
  // The options from place 2 on move up by one: place 3 now holds type 3 with 102, and the last
  // one, with 107, drops out. The shift happens even when the roll gave nothing.
  for (int p = 3; p < kOptionPlaces; ++p) {
    EXPECT_EQ(s.optType[p], types[p - 1]) << p;
    EXPECT_EQ(s.optValue[p], 100 + p - 1) << p;
  }
  // Below grade 2 an item has no base option to add.
  Place(1, kSword, 1);
  inv->UpgradeItemOption(1);
  for (uint8_t t : inv->m_Slot[1].optType) EXPECT_EQ(t, kNoOption);
}

TEST_F(InventoryOptionTest, JewelOptionsFillTheFirstFreePlaceAndStopWhenFull) {
  Place(0, kSword, 3);
  _INVENSLOT& s = inv->m_Slot[0];
  s.optType[0] = 0;
  s.optType[1] = 4;
  inv->AddJewelOption(0, 0);
  // The sword rolls in group 1, whose weights reach the full 10000, so no roll is left without a
  // type.
  EXPECT_NE(s.optType[2], kNoOption);  // group 1 always gives an option
  EXPECT_EQ(s.optValue[2], 20);
  EXPECT_EQ(s.optType[3], kNoOption);
  // With no free place the call must leave the item as it is, not replace an option.
  for (uint8_t& t : s.optType) t = 7;
  inv->AddJewelOption(0, 0);
  for (uint8_t t : s.optType) EXPECT_EQ(t, 7);
}

TEST_F(InventoryOptionTest, JewelPlacesAndTopUpgradeLevelsFollowTheGrade) {
  const int places[kGradeCount] = {0, 0, 1, 2, 3};
  // An item is at its top one step below the number here: grade 0 is not finished at upgrade 3 but
  // is at 4.
  const int levels[kGradeCount] = {5, 6, 7, 8, 10};
  for (int grade = 0; grade < kGradeCount; ++grade) {
    Place(0, kSword, grade, levels[grade] - 2);
    EXPECT_EQ(inv->GetTotalJewelSlot(0), places[grade]);
    EXPECT_FALSE(inv->IsMaxUpgrade(0)) << grade;
    inv->m_Slot[0].upgrade = levels[grade] - 1;
    EXPECT_TRUE(inv->IsMaxUpgrade(0)) << grade;
  }
  inv->m_Slot[0].grade = 9;  // from a damaged save: read as the top grade
  EXPECT_EQ(inv->GetTotalJewelSlot(0), 3);
  EXPECT_EQ(inv->GetTotalJewelSlot(1), 0);

  // The result is the index of the first free jewel place, or -1 if there is none. The slot still
  // has grade 9, read as three places, so two set jewels give 2 and three give -1. An empty slot
  // gives -1 as well.
  EXPECT_EQ(inv->CheckJewelSlot(0), 0);
  inv->m_Slot[0].jewel[0] = 5;
  inv->m_Slot[0].jewel[1] = 6;
  EXPECT_EQ(inv->CheckJewelSlot(0), 2);
  for (int32_t& j : inv->m_Slot[0].jewel) j = 1;
  EXPECT_EQ(inv->CheckJewelSlot(0), -1);
  EXPECT_EQ(inv->CheckJewelSlot(1), -1);
}

TEST_F(InventoryOptionTest, UpgradeFactorsAndNames) {
  EXPECT_FLOAT_EQ(CInventory::GetUpgradeFactor(0), 1.f);
  EXPECT_NEAR(CInventory::GetUpgradeFactor(2), 1.21f, 1e-5);
  EXPECT_NEAR(CInventory::GetUpgradeFactor(9), std::pow(1.1, 9), 1e-4);
  // The cast cuts off the fraction, so a factor slightly under 1.21 would give 120. The tolerance
  // used above would not notice that.
  EXPECT_EQ(static_cast<int>(100 * CInventory::GetUpgradeFactor(2)), 121);

  Place(0, kSword);
  EXPECT_STREQ(inv->GetItemName(0, false), "item1");
  // The flag puts three spaces before the name; an empty slot yields an empty string even with the
  // flag set.
  EXPECT_STREQ(inv->GetItemName(0, true), "   item1");
  EXPECT_STREQ(inv->GetItemName(1, true), "");
}

}  // namespace
