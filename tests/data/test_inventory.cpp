// Inventory slots: stacking and the first empty slot, a full inventory, gold, the code look-up,
// what an insert tells the others, removal, and compaction with the equipment references.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/DataTestUtil.h"
#include "engine/Hooks.h"
#include "test_itemtable_util.h"

namespace {

using itemtest::CountCalls;
using itemtest::HookCalls;
using itemtest::ItemTest;
using itemtest::kArmour;
using itemtest::kGun;
using itemtest::kJewel;
using itemtest::kPotion;
using itemtest::kRing;
using itemtest::kSword;

constexpr int kSwordCode = 1;
constexpr int kGunCode = 3;
constexpr int kArmourCode = 110;
constexpr int kPotionCode = 2000;

using InventoryTest = ItemTest;

// The table index held by each of the first `n` slots (-1 empty).
std::vector<int> Items(const CInventory& inv, int n) {
  std::vector<int> items;
  for (int i = 0; i < n; ++i) items.push_back(inv.m_Slot[i].item);
  return items;
}

TEST_F(InventoryTest, StacksShareOneSlotAndStopAt99) {
  EXPECT_EQ(inv->InsertItem(kPotionCode, 150, -1), 0);
  EXPECT_EQ(inv->m_Slot[0].count, 99);
  EXPECT_EQ(inv->m_Slot[0].item, kPotion);
  EXPECT_EQ(inv->m_Slot[0].isNew, 1);
  EXPECT_EQ(inv->InsertItem(kPotionCode, 10, -1), 0);
  EXPECT_EQ(inv->m_Slot[0].count, 99);
  EXPECT_EQ(inv->m_Slot[1].item, -1);
  EXPECT_EQ(inv->slotCount, 1);
  EXPECT_EQ(inv->CheckItem(kPotionCode), 99);
  EXPECT_EQ(CountCalls("RegistPacket 3023 0 -1 -1"), 2);
}

TEST_F(InventoryTest, NewItemsTakeTheFirstEmptySlotSoNoLiveItemIsOverwritten) {
  for (int i = 0; i < 3; ++i) ASSERT_EQ(inv->InsertItem(kSwordCode, 1, 0), i);
  inv->m_Slot[2].upgrade = 7;  // marks the item in the slot at slotCount after the deletion
  ASSERT_EQ(inv->DeleteItemSlot(0), 1);
  EXPECT_EQ(inv->slotCount, 2);
  EXPECT_EQ(Items(*inv, 3), (std::vector<int>{-1, kSword, kSword}));

  EXPECT_EQ(inv->InsertItem(kPotionCode, 5, -1), 0);
  EXPECT_EQ(Items(*inv, 4), (std::vector<int>{kPotion, kSword, kSword, -1}));
  EXPECT_EQ(inv->m_Slot[2].upgrade, 7);

  ASSERT_EQ(inv->DeleteItemSlot(1), 1);
  EXPECT_EQ(inv->InsertItem(kArmourCode, 1, 0), 1);
  EXPECT_EQ(inv->InsertItem(kGunCode, 1, 0), 3);
  EXPECT_EQ(Items(*inv, 4), (std::vector<int>{kPotion, kArmour, kSword, kGun}));
  EXPECT_EQ(inv->slotCount, 4);
}

TEST_F(InventoryTest, AFullInventoryRefusesAndReportsFailure) {
  for (int i = 0; i < kInvenSlotMax - 1; ++i) Place(i, kSword);
  LogCapture log;
  HookCalls().clear();
  // Three wanted, one place: one is stored and the insert still fails.
  EXPECT_EQ(inv->InsertItem(kArmourCode, 3, 0), -1);
  EXPECT_EQ(inv->m_Slot[kInvenSlotMax - 1].item, kArmour);
  EXPECT_EQ(inv->GetFreeSlotCount(), 0);

  HookCalls().clear();
  g_ProcState = 3;  // on the field, where a stored item asks for a save
  g_PlayMode = 0;
  g_bSaveInven = 0;
  EXPECT_EQ(inv->InsertItem(kArmourCode, 1, 0), -1);
  EXPECT_EQ(inv->InsertItem(kPotionCode, 1, -1), -1);
  EXPECT_EQ(inv->InsertItem(kSwordCode, 1, 0), -1);
  EXPECT_TRUE(HookCalls().empty()) << HookCalls()[0];
  EXPECT_EQ(g_bSaveInven, 0);
  EXPECT_EQ(inv->slotCount, kInvenSlotMax);

  // An existing stack still grows when the rest is full.
  inv->EmptySlot(5);
  --inv->slotCount;
  ASSERT_EQ(inv->InsertItem(kPotionCode, 2, -1), 0);
  ASSERT_EQ(inv->InsertItem(kPotionCode, 2, -1), 0);
  EXPECT_EQ(inv->m_Slot[5].count, 4);
}

TEST_F(InventoryTest, GoldIsAddedAndStoresNothing) {
  g_Enc->SetValue(&g_GOLD, 100);
  EXPECT_EQ(inv->InsertItem(kGoldCode, 500, -1), 0);
  EXPECT_EQ(g_Enc->GetValue(&g_GOLD), 600);
  EXPECT_EQ(inv->GetFreeSlotCount(), kInvenSlotMax);
  EXPECT_EQ(HookCalls(),
            (std::vector<std::string>{"RegistPacket 3017 -1 -1 -1", "CheckLobbyMission 9 500 0"}));
}

TEST_F(InventoryTest, ACodeWithoutARecordNamesAnIndexOnlyWhenThereIsOne) {
  // Code 4 has no record; index 4 is the potion.
  EXPECT_EQ(inv->InsertItem(4, 2, -1), 0);
  EXPECT_EQ(inv->m_Slot[0].item, kPotion);
  LogCapture log;
  for (int code : {7, 500, 30000}) EXPECT_EQ(inv->InsertItem(code, 1, 0), -1) << code;
  EXPECT_EQ(inv->InsertItem(-3, 1, 0), -1);
  EXPECT_EQ(inv->InsertItem(kSwordCode, 0, 0), -1);
  EXPECT_EQ(inv->InsertItem(kPotionCode, -5, 0), -1);
  EXPECT_EQ(inv->slotCount, 1);
  EXPECT_EQ(inv->m_Slot[0].count, 2);
  EXPECT_EQ(inv->GetItemData(7), nullptr);
  EXPECT_EQ(inv->GetItemData(-1), nullptr);
  EXPECT_EQ(inv->GetItemDataFromSlot(1), nullptr);  // empty
  EXPECT_EQ(inv->GetItemDataFromSlot(-1), nullptr);
  EXPECT_EQ(inv->GetItemDataFromSlot(kInvenSlotMax), nullptr);
  EXPECT_EQ(inv->GetItemDataFromSlot(0)->code, kPotionCode);
}

TEST_F(InventoryTest, AnInsertTellsTheScriptTheMissionsAndTheServer) {
  struct Case {
    int dungeon, world;
    bool script, story;
  };
  const Case cases[] = {{0, 2, true, true}, {0, -1, true, false}, {1, 2, false, false}, {3, 2, true, false}};
  for (const Case& c : cases) {
    inv->ClearAllSlots();
    g_Dungeon = c.dungeon;
    g_PlayWorldIndex = c.world;
    HookCalls().clear();
    ASSERT_EQ(inv->InsertItem(kArmourCode, 2, 3), 1);
    std::vector<std::string> want = {"CheckLobbyMission 7 3 0", "RegistPacket 3023 0 -1 -1",
                                     "CheckLobbyMission 7 3 0", "RegistPacket 3023 1 -1 -1"};
    if (c.script) want.push_back("ScriptItem 110 2");
    if (c.story) want.push_back("CheckMission 1 110 0");
    EXPECT_EQ(HookCalls(), want) << "dungeon " << c.dungeon << " world " << c.world;
  }

  // Without hooks the calls are skipped and counted.
  ResetSaveHooks();
  engine::ResetMissingHooks();
  g_ProcState = 3;
  g_PlayMode = 0;
  g_bSaveInven = 0;
  g_Dungeon = 0;
  inv->InsertItem(kPotionCode, 1, -1);
  EXPECT_EQ(engine::GetMissingHookCalls("SaveHooks.RegistPacket"), 1);
  EXPECT_EQ(engine::GetMissingHookCalls("SaveHooks.ScriptItem"), 1);
  EXPECT_EQ(g_bSaveInven, 1);
}

TEST_F(InventoryTest, GradesComeFromTheArgumentTheRollOrTheTutorial) {
  std::set<int> rolled, type2;
  for (int i = 0; i < 200; ++i) {
    inv->ClearAllSlots();
    inv->InsertItem(kSwordCode, 1, kGradeRolled);  // gradeRoll 4
    rolled.insert(inv->m_Slot[0].grade);
    inv->InsertItem(kSwordCode, 1, kGradeRollType2);
    type2.insert(inv->m_Slot[1].grade);
  }
  EXPECT_EQ(rolled, (std::set<int>{2, 3}));
  EXPECT_EQ(type2, (std::set<int>{0, 1, 2, 3}));
  inv->ClearAllSlots();
  inv->InsertItem(kSwordCode, 1, 4);
  EXPECT_EQ(inv->m_Slot[0].grade, 4);

  // The lobby tutorial hands out grade 2 while its script runs, and only then.
  int script = 0;
  g_LobbyScript = reinterpret_cast<CScriptManager*>(&script);
  g_LobbyScriptSet = 1;
  inv->InsertItem(kSwordCode, 1, 4);
  EXPECT_EQ(inv->m_Slot[1].grade, 2);
  g_LobbyScriptSet = 0;
  inv->InsertItem(kSwordCode, 1, 4);
  EXPECT_EQ(inv->m_Slot[2].grade, 4);
  g_LobbyScript = nullptr;
}

TEST_F(InventoryTest, RollsDrawTheirDocumentedRanges) {
  struct Case {
    int gradeRoll;
    std::set<int> grades;
  };
  const Case cases[] = {{1, {0, 1, 2}},       {2, {0, 1, 2, 3}}, {3, {1, 2, 3}}, {4, {2, 3}},
                        {5, {0, 1, 2, 3, 4}}, {0, {0}},          {6, {0}},       {-2, {0}}};
  for (const Case& c : cases) {
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) seen.insert(CInventory::RollGrade(c.gradeRoll));
    EXPECT_EQ(seen, c.grades) << "gradeRoll " << c.gradeRoll;
  }
}

TEST_F(InventoryTest, DeletingAStackTakesOneUnitWhateverTheAmount) {
  inv->InsertItem(kSwordCode, 1, 0);
  inv->InsertItem(kPotionCode, 3, -1);
  inv->DeleteItem(kPotionCode, 10);
  EXPECT_EQ(inv->CheckItem(kPotionCode), 2);
  inv->DeleteItem(kPotionCode, 1);
  inv->DeleteItem(kPotionCode, 1);
  EXPECT_EQ(inv->CheckItem(kPotionCode), 0);
  EXPECT_EQ(Items(*inv, 2), (std::vector<int>{kSword, -1}));
  EXPECT_EQ(inv->slotCount, 1);

  // DeleteItemSlot takes one from a stack of several, and empties the slot of the last one.
  inv->InsertItem(kPotionCode, 2, -1);
  EXPECT_EQ(inv->DeleteItemSlot(1), 0);
  EXPECT_EQ(inv->m_Slot[1].count, 1);
  EXPECT_EQ(inv->DeleteItemSlot(1), 1);
  EXPECT_EQ(inv->m_Slot[1].item, -1);
  LogCapture log;
  EXPECT_EQ(inv->DeleteItemSlot(1), 0);  // nothing left there
  EXPECT_EQ(inv->DeleteItemSlot(-1), 0);
  EXPECT_EQ(inv->slotCount, 1);
}

TEST_F(InventoryTest, DeletingItemsClosesTheGapAndMovesTheEquipment) {
  // Slots: sword, gun, armour, ring, sword. Hero 0 wears the gun and the ring, hero 1 the
  // second sword.
  for (int index : {kSword, kGun, kArmour, kRing, kSword}) Place(inv->slotCount, index);
  roster->Insert(0);
  roster->Insert(1);
  roster->slot[0].equip[0] = roster->slot[0].equip[1] = 1;
  roster->slot[0].equip[6] = 3;
  roster->slot[1].equip[0] = roster->slot[1].equip[1] = 4;

  inv->DeleteItem(kSwordCode, 1);  // the first sword
  EXPECT_EQ(Items(*inv, 5), (std::vector<int>{kGun, kArmour, kRing, kSword, -1}));
  EXPECT_EQ(roster->slot[0].equip[0], 0);
  EXPECT_EQ(roster->slot[0].equip[6], 2);
  EXPECT_EQ(roster->slot[1].equip[1], 3);
  EXPECT_EQ(inv->slotCount, 4);

  // Removing a worn item clears the entries that named it instead of handing them the next one.
  inv->DeleteAllItemSlot(0);
  EXPECT_EQ(roster->slot[0].equip[0], -1);
  EXPECT_EQ(roster->slot[0].equip[1], -1);
  EXPECT_EQ(roster->slot[0].equip[6], 1);
  EXPECT_EQ(roster->slot[1].equip[0], 2);
  EXPECT_EQ(inv->m_Slot[kInvenSlotMax - 1].item, -1);

  // Two swords asked, one left: it goes, and nothing else does.
  inv->DeleteItem(kSwordCode, 2);
  EXPECT_EQ(Items(*inv, 3), (std::vector<int>{kArmour, kRing, -1}));
  EXPECT_EQ(roster->slot[1].equip[0], -1);

  // An item emptied in place leaves no hero naming the slot the next insert fills.
  roster->slot[0].equip[2] = 0;
  inv->DeleteItemSlot(0);
  EXPECT_EQ(roster->slot[0].equip[2], -1);
}

TEST_F(InventoryTest, CompactionKeepsTheOrderAndTheReferences) {
  // [A, empty, B, empty, C] with heroes wearing A, B and C, and one entry naming a gap.
  Place(0, kSword);
  Place(2, kArmour);
  Place(4, kRing);
  roster->Insert(0);
  roster->slot[0].equip[0] = roster->slot[0].equip[1] = 0;
  roster->slot[0].equip[2] = 2;
  roster->slot[0].equip[6] = 4;
  roster->slot[0].equip[3] = 3;    // a gap
  roster->slot[0].equip[9] = 900;  // outside the inventory
  inv->slotCount = 7;              // a count that does not match the slots

  inv->SortItemSlot();
  EXPECT_EQ(Items(*inv, 5), (std::vector<int>{kSword, kArmour, kRing, -1, -1}));
  EXPECT_EQ(inv->slotCount, 3);
  const int* equip = roster->slot[0].equip;
  EXPECT_EQ(equip[0], 0);
  EXPECT_EQ(equip[1], 0);
  EXPECT_EQ(equip[2], 1);
  EXPECT_EQ(equip[6], 2);
  EXPECT_EQ(equip[3], -1);
  EXPECT_EQ(equip[9], -1);

  // A full inventory with gaps at both ends, and an empty one, compact in one pass.
  inv->ClearAllSlots();
  for (int i = 1; i < kInvenSlotMax - 1; ++i) Place(i, i % 2 == 0 ? kSword : kGun);
  inv->SortItemSlot();
  EXPECT_EQ(inv->slotCount, kInvenSlotMax - 2);
  EXPECT_EQ(inv->m_Slot[0].item, kGun);
  EXPECT_EQ(inv->m_Slot[kInvenSlotMax - 3].item, kSword);
  EXPECT_EQ(inv->m_Slot[kInvenSlotMax - 2].item, -1);
  inv->ClearAllSlots();
  inv->SortItemSlot();
  EXPECT_EQ(inv->slotCount, 0);
}

TEST_F(InventoryTest, CountsLeaveOutWornItemsButReadNoJewelPlaceAsASlot) {
  for (int index : {kSword, kSword, kJewel, kArmour, kSword}) Place(inv->slotCount, index);
  // A jewel place holds the set jewel's item code; 2 here is no slot number, and the jewel in
  // slot 2 is a loose one that still counts.
  inv->m_Slot[3].jewel[0] = 2;
  roster->Insert(0);
  roster->slot[0].equip[0] = roster->slot[0].equip[1] = 1;
  EXPECT_EQ(inv->GetInventoryCount(), 4);
  EXPECT_EQ(inv->CheckItem(kSwordCode), 3);
  EXPECT_EQ(inv->GetItemSlot(kSwordCode), 4);
  EXPECT_EQ(inv->GetItemSlot(kGunCode), -1);
  EXPECT_EQ(inv->CheckItem(kGunCode), 0);
  EXPECT_EQ(inv->CheckItem(12345), 0);
}

}  // namespace
