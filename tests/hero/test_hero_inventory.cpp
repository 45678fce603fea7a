// Equipping and its stats, selling one item or whole grades, the grid's sort orders, the inventory
// expansion and the position buffs: every other hero keeps wearing the same items throughout.
#include <gtest/gtest.h>

#include <vector>

#include "HeroTestUtil.h"
#include "hero/CItemAction.h"
#include "hero/HeroEquip.h"
#include "hero/HeroTables.h"
#include "hero/PositionBuff.h"

namespace herotest {
namespace {

// Exercises equipping, selling, sorting, inventory expansion and position buffs on the fixture's
// in-memory items and two heroes. A hero's equip entries are slot numbers of the inventory, and a
// sale closes the gap it leaves, so the entries have to move with the items; the selling tests
// check this by looking up the item code behind each entry. Stat checks compare a hero's attack
// bonus with a value read before anything was equipped. Saves, requests and mission checks are
// read from the fixture's log, which some tests clear midway to count only what follows.
int AttackBonus(int rosterIndex) {
  ACCOUNTUNITINFO info;
  EXPECT_TRUE(g_UnitSlot->GetTotalUnitAttr2(rosterIndex, &info));
  return info.attackBonus;
}

TEST_F(HeroTest, EquippingMovesTheStatsAndRingsTakeTheFirstFreePlace) {
  const int sword = Put(kSword, 1);
  const int gun = Put(kGun);
  const int rings[3] = {Put(kRing), Put(kRing), Put(kRing)};
  const int armour = Put(kArmour), armour2 = Put(kArmour, 2);
  // Later checks use the difference from this value, so the hero's own bonus does not matter.
  const int before = AttackBonus(0);
  EXPECT_EQ(EquipItem(0, gun), 0) << "a gun does not fit a hero of weapon kind 1";
  // EquipItem returns the number of places filled: 2 for a weapon, 1 for a ring or armour, 0 when
  // refused.
  EXPECT_EQ(EquipItem(0, sword), 2);
  EXPECT_EQ(g_UnitSlot->slot[0].equip[0], sword);
  EXPECT_EQ(g_UnitSlot->slot[0].equip[1], sword);
  // The sword stands in both weapon places, yet its attack of 30 counts once.
  EXPECT_EQ(AttackBonus(0) - before, 30);
  EXPECT_EQ(EquipItem(1, sword), 0) << "worn by another hero already";
  g_UnitSlot->slot[1].weaponKind = -1;
  EXPECT_EQ(EquipItem(1, gun), 2) << "a hero whose weapon kind is not set takes any weapon";
  EXPECT_EQ(EquipItem(0, rings[0]), 1);
  EXPECT_EQ(EquipItem(0, rings[1]), 1);
  EXPECT_EQ(g_UnitSlot->slot[0].equip[6], rings[0]);
  EXPECT_EQ(g_UnitSlot->slot[0].equip[7], rings[1]);
  EXPECT_TRUE(IsPlaceTaken(0, rings[2]));
  EXPECT_EQ(EquipItem(0, rings[2]), 0) << "both rings are worn: nothing happens";
  // The sword's 30 and two rings of 5 make 40; the refused third ring adds nothing.
  EXPECT_EQ(AttackBonus(0) - before, 40);
  // A taken armour place is exchanged.
  EXPECT_EQ(EquipItem(0, armour), 1);
  EXPECT_EQ(WornInPlace(0, armour2), armour);
  EXPECT_EQ(EquipItem(0, armour2), 1);
  EXPECT_EQ(g_UnitSlot->slot[0].equip[2], armour2);
  // Six equips succeeded. The gun, both rings and the first armour have grade 0, and after the
  // grade 2 armour the rings still hold the minimum at 0.
  EXPECT_EQ(Count("mission 19 0"), 5) << "the lowest worn grade after each change";
  EXPECT_EQ(Count("mission 19 1"), 1) << "the sword of grade 1 alone";
  Calls().clear();
  // Taking the weapon off through its second place empties the first as well, which is why the
  // later call for kEquipWeapon finds nothing.
  EXPECT_TRUE(UnequipItem(0, kEquipWeaponCopy));
  EXPECT_EQ(g_UnitSlot->slot[0].equip[0], -1);
  // Only the two rings are left, 5 each.
  EXPECT_EQ(AttackBonus(0) - before, 10);
  EXPECT_EQ(Requests(kReqUnitInfo), (std::vector<int>{0}));
  EXPECT_EQ(Count("save"), 1);
  EXPECT_FALSE(UnequipItem(0, kEquipWeapon)) << "nothing is worn there any more";
}

TEST_F(HeroTest, SellingKeepsOtherHeroesOnTheirItems) {
  const int a = Put(kHelm, 1);
  const int sold = Put(kArmour, 3);
  const int b = Put(kRing);
  const int stack = Put(kRuby, 2, 0, 0, 3);
  g_UnitSlot->slot[0].equip[3] = a;
  g_UnitSlot->slot[1].equip[6] = b;
  CItemAction action;
  ASSERT_EQ(action.Sell(sold), ActionResult::kDone);
  // The grade 3 armour brings 800.
  EXPECT_EQ(Gold(), 800);
  EXPECT_EQ(Code(g_UnitSlot->slot[0].equip[3]), kHelm);
  EXPECT_EQ(Code(g_UnitSlot->slot[1].equip[6]), kRing);
  // The sale of slot 1 moves the ring from slot 2 to slot 1, and the entry of hero 1 follows it.
  EXPECT_EQ(g_UnitSlot->slot[1].equip[6], b - 1);
  EXPECT_EQ(Requests(kReqSellItem), (std::vector<int>{sold}));
  EXPECT_EQ(Count("packet 3041 1 3"), 1) << "slot and grade";
  EXPECT_EQ(Count("mission 9 800"), 1);
  EXPECT_EQ(Requests(kReqUnitInfo), (std::vector<int>{0, 1}));
  // A stack is sold whole, for each unit.
  EXPECT_EQ(action.Sell(stack - 1), ActionResult::kDone);
  EXPECT_EQ(Gold(), 800 + 3 * 550);
  // The worn item sold from the hero's window leaves the hero bare, not on the next item.
  ASSERT_EQ(action.Sell(g_UnitSlot->slot[0].equip[3]), ActionResult::kDone);
  EXPECT_EQ(g_UnitSlot->slot[0].equip[3], -1);
  // The ring moved down once more, from slot 1 to slot 0, the very slot the sold helm had.
  EXPECT_EQ(Code(g_UnitSlot->slot[1].equip[6]), kRing);
}

TEST_F(HeroTest, SellingAllOfGradeZeroSellsOnlyThat) {
  const int worn = Put(kSword, 0);
  g_UnitSlot->slot[0].equip[0] = g_UnitSlot->slot[0].equip[1] = worn;
  Put(kArmour, 0);
  Put(kCrystal, 0, 0, 0, 5);  // materials are never sold in bulk
  Put(kHelm, 1);
  Put(kRing, 0);
  Put(kPotion, 0);
  const int ring2 = Put(kRing, 2);
  g_UnitSlot->slot[1].equip[6] = ring2;
  int list[kItemListMax];
  const int n = BuildItemList(list, kItemListMax, kFilterAll, 0, 0);
  ASSERT_EQ(n, 5) << "worn items are not listed";
  // The first switch stands for grade 0 and the last one for all grades.
  bool switches[kSellSwitches] = {true, false, false, false, false, false};
  CItemAction action;
  // Armour, ring and potion are the unworn items of grade 0 that are not materials, at 100 each.
  EXPECT_EQ(action.SellAll(switches, list, n), 300);
  EXPECT_EQ(Gold(), 300);
  EXPECT_EQ(Requests(kReqSellItem).size(), 3u);
  EXPECT_EQ(Requests(kReqUserInfo).size(), 1u);
  std::vector<int> left;
  for (int i = 0; i < g_Invetory->slotCount; ++i) left.push_back(Code(i));
  EXPECT_EQ(left, (std::vector<int>{kSword, kCrystal, kHelm, kRing}));
  EXPECT_EQ(Code(g_UnitSlot->slot[0].equip[0]), kSword);
  // Three slots below it were removed, so the worn ring went from slot 6 to slot 3.
  EXPECT_EQ(g_UnitSlot->slot[1].equip[6], 3);
  // "All" sells every grade.
  const int m = BuildItemList(list, kItemListMax, kFilterAll, 0, 0);
  bool all[kSellSwitches] = {false, false, false, false, false, true};
  // Only the grade 1 helm is sold, for 300; the crystals stay even under "all".
  EXPECT_EQ(action.SellAll(all, list, m), 300);
  EXPECT_EQ(g_Invetory->CheckItem(kCrystal), 5);
}

TEST_F(HeroTest, TheListSortsByEachOrderWithFittingWeaponsFirst) {
  const int low = Put(kGun, 0, 0);        // attack 26, fits no hero here
  const int strong = Put(kSword, 0, 0);   // attack 30
  const int armour = Put(kArmour, 4, 3);  // defence 22 at level 3: 29
  const int helm = Put(kHelm, 2, 0);      // defence 10
  const int crystal = Put(kCrystal, 0, 0, 0, 4);
  // Fixed, rising times make the order by age predictable: order 0 lists the newest first, from
  // the crystal at 104 down to the gun at 100.
  for (int i = 0; i < 5; ++i) g_Invetory->m_Slot[i].insertTime = static_cast<uint32_t>(100 + i);
  int list[kItemListMax];
  struct {
    int order, filter;
    std::vector<int> expected;
  } cases[] = {
      {0, kFilterAll, {crystal, helm, armour, strong, low}},
      {1, kFilterAll, {strong, low, armour, helm, crystal}},
      {2, kFilterAll, {armour, helm, crystal, low, strong}},
      {5, kFilterAll, {armour, low, strong, helm, crystal}},
      {6, kFilterAll, {strong, low, armour, helm, crystal}},
      {7, kFilterEquip, {armour, helm, strong, low}},
      {0, kFilterMaterial, {crystal}},
  };
  for (const auto& c : cases) {
    const int n = BuildItemList(list, kItemListMax, c.filter, c.order, 0);
    EXPECT_EQ(std::vector<int>(list, list + n), c.expected) << "order " << c.order << " filter " << c.filter;
  }
  // With order 1, attack 100 at level 2 (121) comes before 120 at level 0.
  g_Invetory->ClearAllSlots();
  // Both slots start as the same sword. Slot b is later pointed at a copied table row by index,
  // because the copy shares the sword's code and a search by code could not tell them apart.
  const int a = Put(kSword, 0, 2), b = Put(kSword, 0, 0);
  std::vector<_ITEMDATA> table;
  for (int i = 0; i < g_Invetory->GetItemTableCount(); ++i) table.push_back(*g_Invetory->GetItemTableData(i));
  table.push_back(table[0]);
  table.back().attack = 120;
  // Row 0 is the sword's, so this changes the item in slot a after the copy was taken. Comparing
  // raw attack would put b first.
  table[0].attack = 100;
  g_Invetory->SetItemTable(table);
  g_Invetory->m_Slot[b].item = static_cast<int>(table.size()) - 1;
  const int n = BuildItemList(list, kItemListMax, kFilterAll, 1, 0);
  EXPECT_EQ(std::vector<int>(list, list + n), (std::vector<int>{a, b}));
}

TEST_F(HeroTest, TheInventoryGrowsByFourUpToTwoHundred) {
  struct {
    int slots, jewel, slotsAfter, jewelAfter, popup;
    // Growing from 196 to 200 takes exactly 5 jewels. At 200 the limit refuses even with 50 in
    // hand, and 4 jewels are one too few; neither refusal charges anything.
    ActionResult result;
  } cases[] = {{196, 5, 200, 0, -1, ActionResult::kDone},
               {200, 50, 200, 50, kPopupNotice, ActionResult::kRefused},
               {16, 4, 16, 4, kPopupNoJewel, ActionResult::kNoJewel}};
  for (const auto& c : cases) {
    // The popup is reset so that the number read below belongs to this case alone.
    g_Message->InitPopUp();
    g_UnitSlot->invenSlots = c.slots;
    g_Enc->SetValue(&g_Jewel, c.jewel);
    EXPECT_EQ(CItemAction::ExpandInventory(), c.result);
    EXPECT_EQ(g_UnitSlot->invenSlots, c.slotsAfter);
    EXPECT_EQ(Jewel(), c.jewelAfter);
    EXPECT_EQ(g_Message->GetPopID(), c.popup);
  }
}

TEST_F(HeroTest, APositionBuffCostsItsGoldOrSaysThereIsNotEnough) {
  // Cost and level are read before any raise, as the checks below compare against them.
  const int cost = g_UnitSlot->GetPositionUpgradCost(2);
  const int level = g_UnitSlot->GetPositionBuff(2);
  ASSERT_GT(cost, 0);
  // One gold short is refused with nothing changed; the exact cost is accepted and leaves 0.
  g_Enc->SetValue(&g_GOLD, cost - 1);
  EXPECT_FALSE(RaisePositionBuff(2));
  EXPECT_EQ(g_Message->GetPopID(), kPopupNoGold);
  EXPECT_EQ(g_UnitSlot->GetPositionBuff(2), level);
  EXPECT_EQ(Gold(), cost - 1);
  g_Message->InitPopUp();
  g_Enc->SetValue(&g_GOLD, cost);
  EXPECT_TRUE(RaisePositionBuff(2));
  EXPECT_EQ(g_UnitSlot->GetPositionBuff(2), level + 1);
  EXPECT_EQ(Gold(), 0);
  // The request carries the level just reached, added to kCodePositionBase.
  EXPECT_EQ(Requests(kReqBuyItem), (std::vector<int>{kCodePositionBase + level + 1}));
  EXPECT_EQ(Count("mission 23 0"), 1);
  g_UnitSlot->SetPositionBuff(2, kPositionBuffMax);
  // With plenty of gold, the two refusals that follow cannot come from the price.
  g_Enc->SetValue(&g_GOLD, 1000000);
  EXPECT_FALSE(RaisePositionBuff(2)) << "the top level";
  EXPECT_FALSE(RaisePositionBuff(4));
  EXPECT_EQ(Gold(), 1000000);
}

}  // namespace
}  // namespace herotest
