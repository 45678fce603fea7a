// Hero stats: the arena summary record's layout, equipment totals with upgrades, options and
// position buffs, stats at a level from the loaded units, and the equipment repair.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "data/DataFileCtrl.h"
#include "test_itemtable_util.h"

namespace {

using itemtest::CountCalls;
using itemtest::HookCalls;
using itemtest::ItemTest;
using itemtest::kArmour;
using itemtest::kGun;
using itemtest::kRing;
using itemtest::kSword;
using itemtest::PutLE16;
using itemtest::PutLE32;

using UnitSlotStatTest = ItemTest;

TEST(AccountUnitInfoTest, TheRecordHasTheLayoutTheArenaSends) {
  EXPECT_EQ(sizeof(ACCOUNTUNITINFO), 68u);
  EXPECT_EQ(offsetof(ACCOUNTUNITINFO, weaponItem), 6u);
  EXPECT_EQ(offsetof(ACCOUNTUNITINFO, attackBonus), 8u);
  EXPECT_EQ(offsetof(ACCOUNTUNITINFO, hpBonus), 20u);
  EXPECT_EQ(offsetof(ACCOUNTUNITINFO, option2), 36u);
  EXPECT_EQ(offsetof(ACCOUNTUNITINFO, posBuff0), 40u);
  EXPECT_EQ(offsetof(ACCOUNTUNITINFO, posBuff1), 46u);
  EXPECT_EQ(offsetof(ACCOUNTUNITINFO, option1), 50u);
  EXPECT_EQ(offsetof(ACCOUNTUNITINFO, arenaItem), 52u);
  EXPECT_EQ(offsetof(ACCOUNTUNITINFO, costume), 64u);
  EXPECT_EQ(offsetof(ACCOUNTUNITINFO, option6), 66u);
}

TEST_F(UnitSlotStatTest, AnUpgradedWeaponRaisesTheTotals) {
  roster->Insert(0);
  Place(0, kSword, 0, 2);  // attack 100, upgrade 2
  roster->slot[0].equip[0] = roster->slot[0].equip[1] = 0;
  ACCOUNTUNITINFO info;
  ASSERT_TRUE(roster->GetTotalUnitAttr2(0, &info));
  EXPECT_EQ(info.attackBonus, 121);
  EXPECT_EQ(info.weaponItem, kSword);
  EXPECT_EQ(info.hero, 0);
  EXPECT_EQ(info.level, 1);
}

TEST_F(UnitSlotStatTest, TheSummaryAddsEquipmentOptionsAndPositionBuffs) {
  std::vector<_ITEMDATA> table = {itemtest::MakeItem(1, 1, 1, 10, 100, 1), itemtest::MakeItem(110, 1, 2, 4),
                                  itemtest::MakeItem(210, 1, 6, 2)};
  table[1].defence = 40;
  table[1].hp = 200;
  table[2].stat3 = 30;
  table[2].attack = 10;
  inv->SetItemTable(table);
  roster->Insert(1);
  roster->slot[0].weaponKind = 2;
  roster->slot[0].level = 12;
  roster->posBuff[0] = 3;
  roster->posBuff[1] = 4;
  roster->posBuff[2] = 5;
  roster->posBuff[3] = 6;
  Place(0, 0);     // weapon, no upgrade
  Place(1, 1, 3);  // armour: options in the first four places count, the fifth does not
  Place(2, 2, 2, 1);
  _INVENSLOT& armour = inv->m_Slot[1];
  armour.optType[0] = 4;  // defence: 4 x 20 x 0.5 = 40
  armour.optValue[0] = 20;
  armour.optType[1] = 5;  // hit points: 2 x 4 x 20 = 160
  armour.optValue[1] = 20;
  armour.optType[2] = 9;  // 20 x 0.2 = 4
  armour.optValue[2] = 20;
  armour.optType[3] = 1;  // 40 x 0.2 = 8
  armour.optValue[3] = 40;
  armour.optType[4] = 0;  // place 4: not counted
  armour.optValue[4] = 25;
  _INVENSLOT& ring = inv->m_Slot[2];
  ring.optType[0] = 0;  // attack: 2 x 15 x 0.9 = 27 -> bounds 6..225
  ring.optValue[0] = 15;
  ring.optType[1] = 2;  // 15 x 0.3 = 4.5
  ring.optValue[1] = 15;
  ring.optType[2] = 6;  // 25 x 0.2 = 5
  ring.optValue[2] = 25;
  ring.optType[3] = 8;  // 15 x 0.2 = 3
  ring.optValue[3] = 15;
  int* equip = roster->slot[0].equip;
  equip[0] = equip[1] = 0;
  equip[2] = 1;
  equip[6] = 2;

  ACCOUNTUNITINFO info;
  std::memset(&info, 0x5A, sizeof info);
  ASSERT_TRUE(roster->GetTotalUnitAttr2(0, &info));
  // One upgrade level in all: every total x 1.1, truncated.
  EXPECT_EQ(info.attackBonus, static_cast<int>((100 + 10 + 27) * 1.1f));
  EXPECT_EQ(info.defenceBonus, static_cast<int>((40 + 40) * 1.1f));
  EXPECT_EQ(info.hpBonus, static_cast<int>((200 + 160) * 1.1f));
  EXPECT_EQ(info.stat3Bonus, static_cast<int>(30 * 1.1f));
  EXPECT_EQ(info.option9, 4);
  EXPECT_EQ(info.option1, 8);
  EXPECT_EQ(info.option2, 4);  // 4.5 truncated when added
  EXPECT_EQ(info.option6, 5);
  EXPECT_EQ(info.option8, 3);
  EXPECT_EQ(info.option7, 0);
  EXPECT_EQ(info.posBuff0, 30);
  EXPECT_EQ(info.posBuff1, 40);
  EXPECT_EQ(info.posBuff2, 100);
  EXPECT_EQ(info.posBuff3, 90);
  EXPECT_EQ(info.weaponKind, 2);
  EXPECT_EQ(info.level, 12);
  EXPECT_EQ(info.zero0, 0);
  for (int16_t v : info.arenaItem) EXPECT_EQ(v, 0);
  for (int16_t v : info.zero1) EXPECT_EQ(v, 0);

  // The same hero through its party place; a place with nobody gives a zero record.
  roster->InsertParty(1, 2);
  ACCOUNTUNITINFO byPlace;
  ASSERT_TRUE(roster->GetTotalUnitAttr(2, &byPlace));
  EXPECT_EQ(std::memcmp(&byPlace, &info, sizeof info), 0);
  EXPECT_FALSE(roster->GetTotalUnitAttr(0, &byPlace));
  EXPECT_EQ(byPlace.hero, 0);
  EXPECT_EQ(byPlace.attackBonus, 0);
  EXPECT_FALSE(roster->GetTotalUnitAttr(7, &byPlace));
  EXPECT_FALSE(roster->GetTotalUnitAttr2(3, &byPlace));
}

TEST_F(UnitSlotStatTest, EntriesThatNameNoLiveItemAreLeftOut) {
  roster->Insert(0);
  std::vector<_ITEMDATA> table = {itemtest::MakeItem(1, 1, 1, 1, 100), itemtest::MakeItem(110, 1, 2, 1, 7)};
  inv->SetItemTable(table);
  Place(0, 1);
  int* equip = roster->slot[0].equip;
  equip[0] = 250;  // an empty slot
  equip[1] = 250;
  equip[2] = 0;
  equip[3] = 900;  // outside the inventory
  equip[4] = -7;
  ACCOUNTUNITINFO info;
  ASSERT_TRUE(roster->GetTotalUnitAttr2(0, &info));
  EXPECT_EQ(info.attackBonus, 7);
  EXPECT_EQ(info.weaponItem, -1);
  // A slot whose item index lies outside the table counts as nothing as well.
  inv->m_Slot[0].item = 55;
  ASSERT_TRUE(roster->GetTotalUnitAttr2(0, &info));
  EXPECT_EQ(info.attackBonus, 0);
}

TEST_F(UnitSlotStatTest, CostumesOfHeroesZeroToThreeShowWhenWorn) {
  const int costumeOf[] = {0, 2, 3, 1};
  for (int hero = 0; hero < 6; ++hero) roster->Insert(hero);
  for (int hero = 0; hero < 4; ++hero) {
    ACCOUNTUNITINFO info;
    for (int& c : g_Costume) c = 1;
    roster->GetTotalUnitAttr2(hero, &info);
    EXPECT_EQ(info.costume, 0);
    g_Costume[costumeOf[hero]] = 2;
    roster->GetTotalUnitAttr2(hero, &info);
    EXPECT_EQ(info.costume, 1) << hero;
  }
  for (int& c : g_Costume) c = 2;
  ACCOUNTUNITINFO info;
  roster->GetTotalUnitAttr2(5, &info);
  EXPECT_EQ(info.costume, 0);
}

TEST_F(UnitSlotStatTest, MaximumHitPointsUseTheHerosOwnEquipment) {
  std::vector<_ITEMDATA> table = {itemtest::MakeItem(110, 1, 2)};
  table[0].hp = 50;
  inv->SetItemTable(table);
  roster->Insert(0);
  roster->Insert(1);
  roster->InsertParty(0, 0);
  Place(0, 0);
  roster->slot[0].equip[2] = 0;  // hero 0, in the party, wears 50 hit points

  roster->SetOrgHP(1, 400);  // hero 1 stands outside the party and wears nothing
  EXPECT_EQ(roster->GetOrgHP(1), 400);
  roster->SetOrgHP(0, 400);
  EXPECT_EQ(roster->GetOrgHP(0), 450);
  g_BuffCnt = 1;
  roster->SetOrgHP(0, 400);
  EXPECT_EQ(roster->GetOrgHP(0), 495);
}

class FakeUnits final : public IUnitStatSource {
 public:
  const _UNITSTAT* GetUnitStat(int unit) const override {
    return unit >= 0 && unit < static_cast<int>(units.size()) ? &units[static_cast<size_t>(unit)] : nullptr;
  }
  std::vector<_UNITSTAT> units;
};

TEST_F(UnitSlotStatTest, StatsGrowWithTheLevelOfTheLoadedUnit) {
  FakeUnits loaded;
  loaded.units.resize(3);
  _UNITSTAT& u = loaded.units[2];
  u.hpBase = 500, u.hpGrowth = 30;
  u.attackBase = 80, u.attackGrowth = 6;
  u.defenceBase = 20, u.defenceGrowth = 2;
  u.stat3Base = 15, u.stat3Growth = 3;
  loaded.units[1].attackBase = 999;
  roster->Insert(4);
  roster->SetLevel(4, 11);
  roster->SetLoadUnitSlot(4, 2);
  roster->InsertParty(4, 1);
  struct Case {
    int type, value;
  };
  for (const Case& c : {Case{kStatHp, 800}, Case{kStatAttack, 140}, Case{kStatDefence, 40},
                        Case{kStatFourth, 45}, Case{7, 0}})
    EXPECT_EQ(roster->GetPlayerStatus2(&loaded, 4, c.type), c.value) << c.type;
  // On the special worlds the unit is the one at the hero's party place.
  g_PlayWorldIndex = 99;
  EXPECT_EQ(roster->GetPlayerStatus2(&loaded, 4, kStatAttack), 999);
  EXPECT_EQ(roster->GetPlayerStatus2(&loaded, 5, kStatAttack), 0);
  EXPECT_EQ(roster->GetPlayerStatus2(nullptr, 4, kStatAttack), 0);
}

TEST_F(UnitSlotStatTest, TheStatBlockIsReadInItsOrder) {
  std::vector<uint8_t> bytes;
  for (int v : {1, 2, 3, 4}) PutLE16(&bytes, v);
  for (int v : {500, 80, 15, 20, 30, 6, 2, 3, 77, 0, 88}) PutLE32(&bytes, v);
  for (int i = 0; i < 40; ++i) bytes.push_back(static_cast<uint8_t>(200 + i % 50));
  for (int i = 0; i < 14; ++i) PutLE16(&bytes, -i);
  ASSERT_EQ(bytes.size(), static_cast<size_t>(kUnitStatBlockBytes));
  DataFileCtrl file;
  file.OpenMemory(bytes.data(), bytes.size(), false);
  _UNITSTAT s;
  ReadUnitStatBlock(file, &s);
  EXPECT_EQ(file.GetPosition(), bytes.size());
  EXPECT_EQ(s.kept[3], 4);
  EXPECT_EQ(s.hpBase, 500);
  EXPECT_EQ(s.hpWork, 500);
  EXPECT_EQ(s.attackBase, 80);
  EXPECT_EQ(s.stat3Base, 15);
  EXPECT_EQ(s.defenceBase, 20);
  EXPECT_EQ(s.hpGrowth, 30);
  EXPECT_EQ(s.attackGrowth, 6);
  EXPECT_EQ(s.defenceGrowth, 2);
  EXPECT_EQ(s.stat3Growth, 3);
  EXPECT_EQ(s.battleValue, 77);
  EXPECT_EQ(s.battlePercent, 100);  // 0 in the file
  EXPECT_EQ(s.battleValue2, 88);
  EXPECT_EQ(s.block[39], 239);
  EXPECT_EQ(s.pairA[1], -1);
  EXPECT_EQ(s.shorts[9], -11);
  EXPECT_EQ(s.pairB[1], -13);
  EXPECT_EQ(GetStatAtLevel(s, kStatDefence, 6), 30);
}

TEST_F(UnitSlotStatTest, TheRepairClearsWrongEntriesAndPutsBackAnUnwornWeapon) {
  // Slots: sword (kind 1), gun (kind 2), armour, ring, a second gun.
  for (int index : {kSword, kGun, kArmour, kRing, kGun}) Place(inv->slotCount, index);
  for (int hero : {0, 1, 2, 3}) roster->Insert(hero);
  _UNITSLOT* h = roster->slot;
  h[0].weaponKind = 2;  // wears the sword: takes the first gun nobody wears
  h[0].equip[0] = h[0].equip[1] = 0;
  h[0].equip[2] = 3;  // a ring in the body entry: cleared
  h[1].weaponKind = 2;
  h[1].equip[0] = h[1].equip[1] = 1;  // right already
  h[1].equip[6] = 3;                  // a ring in a ring entry stays
  h[2].weaponKind = 3;                // the shield kind: there is none
  h[2].equip[1] = 0;                  // only the second weapon entry in use
  h[3].equip[8] = 2;                  // armour in entry 8: cleared
  h[3].equip[7] = 3;
  HookCalls().clear();

  EXPECT_EQ(roster->CheckEquipBug(), 1);
  EXPECT_EQ(h[0].equip[0], 4);
  EXPECT_EQ(h[0].equip[1], 4);
  EXPECT_EQ(h[0].equip[2], -1);
  EXPECT_EQ(h[1].equip[0], 1);
  EXPECT_EQ(h[1].equip[6], 3);
  EXPECT_EQ(h[2].equip[0], -1);
  EXPECT_EQ(h[2].equip[1], -1);
  EXPECT_EQ(h[3].equip[8], -1);
  EXPECT_EQ(h[3].equip[7], 3);
  EXPECT_EQ(HookCalls(), (std::vector<std::string>{"RegistPacket 3021 0 -1 -1", "RegistPacket 3021 2 -1 -1",
                                                   "RegistPacket 3021 3 -1 -1"}));
  // Nothing left to repair.
  HookCalls().clear();
  EXPECT_EQ(roster->CheckEquipBug(), 0);
  EXPECT_TRUE(HookCalls().empty());

  // A ring in the weapon entries clears both of them.
  h[1].equip[0] = h[1].equip[1] = 3;
  roster->CheckEquipBug();
  EXPECT_EQ(h[1].equip[0], -1);
  EXPECT_EQ(h[1].equip[1], -1);
}

}  // namespace
