// Loading units: records filled from the motion file, sheets into the unit's group (shared
// effect families, at most 16 effect sheets), groups that stop short of the awakened slots,
// costumes, awakened sets, worn and default weapons, arena opponents and missing files.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "data/CInventory.h"
#include "data/CUnitSlot.h"
#include "data/SaveHooks.h"
#include "data/test_itemtable_util.h"
#include "test_motion_util.h"

namespace {

using motiontest::SimpleMotion;
using motiontest::Trailer;
using motiontest::UnitTest;

std::vector<int>& HeroUpdates() {
  static std::vector<int> heroes;
  return heroes;
}

class UnitLoadTest : public UnitTest {
 protected:
  // A one-frame sheet whose frame width tells which sheet it is.
  void Sheet(const std::string& name) {
    const int tag = static_cast<int>(m_Tags.size()) + 1;
    m_Tags[name] = tag;
    WriteSheet(name, {rendertest::AniFrame{0, 0, tag, 4, 0, 0}}, 64, 8);
  }
  // The sheet in a slot, by name; "" when the slot is empty.
  std::string InSlot(int slot) const {
    const SpriteFrame* f = g_Grp->GetFrame(slot, 0);
    if (f == nullptr) return "";
    for (const auto& [name, tag] : m_Tags)
      if (tag == f->width) return name;
    return "?";
  }
  static std::string Battle(int id, const std::string& rest) {
    return "unit/battle/battle" + std::to_string(id) + "/battle_" + std::to_string(id) + "_" + rest;
  }

  std::map<std::string, int> m_Tags;
};

TEST_F(UnitLoadTest, TheRecordAndTheSheetsOfAUnit) {
  Trailer t;
  t.hp = 320;
  t.ints[0] = 45;   // attack
  t.ints[8] = 175;  // crit damage
  t.height = 96;
  t.skill[5] = 11;  // skill kind
  WriteUnit(13, {SimpleMotion(9, 2), SimpleMotion(15, 3)}, 2, t);
  for (const char* s : {"n", "n_a", "n_e_0", "n_e_1", "n_e_2", "n_e_3"}) Sheet(Battle(11, s));
  for (const char* s : {"n", "n_a"}) Sheet(Battle(13, s));

  units.LoadUnitData(6, 13, false);
  const _UNITDATA& u = units.units[6];
  EXPECT_EQ(u.unitId, 13);
  EXPECT_EQ(u.spriteBase, 100);
  EXPECT_EQ(u.motion.GetMotionCount(), 2);
  EXPECT_EQ(u.hp, 320);
  EXPECT_EQ(u.maxHp, 320);
  EXPECT_EQ(u.attack, 45);
  EXPECT_EQ(u.critDamage, 175);
  EXPECT_EQ(u.height, 96);
  EXPECT_EQ(u.skillKind, 11);
  EXPECT_EQ(u.action, kActionIdle);
  EXPECT_EQ(u.deathAlpha, 255);
  EXPECT_EQ(u.effectHandle, -1);
  EXPECT_EQ(u.wave, -1);
  for (int turns : u.effectTurns) EXPECT_EQ(turns, kStatusOff);
  EXPECT_EQ(units.GetUnitStat(6)->hpBase, 320);
  EXPECT_EQ(units.GetUnitStat(7), nullptr);

  // Its own body and weapon; the effects of its family (11..15), sheets 0..E.
  EXPECT_EQ(InSlot(100), Battle(13, "n"));
  EXPECT_EQ(InSlot(101), Battle(13, "n_a"));
  EXPECT_EQ(InSlot(102), Battle(11, "n_e_0"));
  EXPECT_EQ(InSlot(104), Battle(11, "n_e_2"));
  EXPECT_EQ(InSlot(105), "");

  // A second row of the same kind has its own record and shares the group.
  units.LoadUnitData(9, 13, false);
  EXPECT_EQ(units.units[9].spriteBase, 100);
  EXPECT_EQ(units.units[9].motion.GetMotionCount(), 2);
  EXPECT_EQ(units.FindImageSlot(13, false), 0);
  EXPECT_EQ(units.FindImageSlot(14, false), -1);

  // Another kind takes the next group.
  WriteUnit(15, {SimpleMotion(9, 1)}, 0);
  units.LoadUnitData(10, 15, false);
  EXPECT_EQ(units.units[10].spriteBase, 118);
  EXPECT_EQ(InSlot(120), Battle(11, "n_e_0"));

  struct Family {
    int id, shared;
  };
  for (const Family& f : {Family{11, 11}, Family{15, 11}, Family{36, 36}, Family{37, 37}, Family{70, 67},
                          Family{71, 71}, Family{96, 92}, Family{97, 97}, Family{3, 3}})
    EXPECT_EQ(CUnitCtrl::GetEffectSlot(f.id), f.shared) << f.id;
}

TEST_F(UnitLoadTest, EffectSheetsStopAtTheGroupsSixteen) {
  WriteUnit(36, {SimpleMotion(9, 1)}, 20);
  for (int i = 0; i <= 20; ++i) Sheet(Battle(36, "n_e_" + std::to_string(i)));
  WriteUnit(98, {SimpleMotion(9, 1)}, 0);
  Sheet(Battle(98, "n"));
  units.LoadUnitData(0, 36, false);
  units.LoadUnitData(1, 98, false);
  EXPECT_EQ(InSlot(117), Battle(36, "n_e_15"));
  EXPECT_EQ(InSlot(118), Battle(98, "n"));  // the next group's body is left alone
}

TEST_F(UnitLoadTest, GroupsStopBeforeTheAwakenedAndArenaSlots) {
  for (int id = 0; id < 16; ++id) EXPECT_EQ(units.FindImageSlot(100 + id, true), id);
  EXPECT_EQ(units.FindImageSlot(200, true), -1);
  EXPECT_EQ(units.FindImageSlot(105, true), 5);  // a known id keeps its group

  // Past the last group a unit still gets its record, but no sheets: it is not drawn.
  WriteUnit(200, {SimpleMotion(9, 1)});
  units.LoadUnitData(4, 200, false);
  EXPECT_EQ(units.units[4].spriteBase, -1);
  EXPECT_EQ(units.units[4].motion.GetMotionCount(), 1);
  renderer.BeginFrame();
  units.Unit_BattleDraw(4, 1);
  EXPECT_TRUE(Quads().empty());

  CUnitCtrl arena;
  g_Dungeon = 2;
  for (int id = 0; id < 10; ++id) EXPECT_EQ(arena.FindImageSlot(id, true), id);
  EXPECT_EQ(arena.FindImageSlot(10, true), -1);
}

TEST_F(UnitLoadTest, AQueuedAwakenedSetLoadsOneSheetAFrame) {
  Trailer t;
  t.hasAwakenedForm = 1;
  WriteUnit(1, {SimpleMotion(9, 1)}, 0, t);
  t.unitId = 1;
  package.Write(UnitFile(1, "s"), motiontest::MotionFileBytes({SimpleMotion(9, 1)}, 1, t));
  for (const char* s : {"n", "n_a", "s", "s_a", "s_e_0", "s_e_1"}) Sheet(Battle(1, s));
  units.LoadUnitData(0, 1, false);
  EXPECT_EQ(InSlot(400), "");  // nothing of the awakened form before it is asked for
  units.QueueAwakenSheets(0);
  units.QueueAwakenSheets(0);  // asking twice queues the set once
  const char* order[] = {"s", "s_a", "s_e_0", "s_e_1"};
  for (int step = 0; step < 4; ++step) {
    SCOPED_TRACE(step);
    ASSERT_TRUE(units.LoadNextAwakenSheet());
    EXPECT_EQ(InSlot(400 + step), Battle(1, order[step]));
    EXPECT_EQ(InSlot(401 + step), "");  // one sheet a frame
    EXPECT_EQ(units.units[0].hasAwakenSheets, 0);
  }
  EXPECT_FALSE(units.LoadNextAwakenSheet());
  EXPECT_EQ(units.units[0].hasAwakenSheets, 1);
  units.QueueAwakenSheets(0);  // a loaded set is not loaded again
  EXPECT_FALSE(units.LoadNextAwakenSheet());
}

TEST_F(UnitLoadTest, CostumesAndTheAwakenedSet) {
  Trailer t;
  t.hasAwakenedForm = 1;
  WriteUnit(1, {SimpleMotion(9, 1)}, 0, t);
  t.unitId = 1;
  package.Write(UnitFile(1, "s"), motiontest::MotionFileBytes({SimpleMotion(9, 1)}, 1, t));
  for (const char* s : {"n", "n_1", "n_a", "s", "s_a", "s_e_0", "s_e_1", "s_e_2"}) Sheet(Battle(1, s));
  g_Costume[2] = 2;  // hero 1 wears costume 2
  units.LoadUnitData(0, 1, false);
  EXPECT_EQ(InSlot(100), Battle(1, "n_1"));
  units.LoadAwakenSheets(0);
  EXPECT_EQ(units.units[0].hasAwakenSheets, 1);
  EXPECT_EQ(InSlot(400), Battle(1, "s"));
  EXPECT_EQ(InSlot(401), Battle(1, "s_a"));
  EXPECT_EQ(InSlot(402), Battle(1, "s_e_0"));
  EXPECT_EQ(InSlot(403), Battle(1, "s_e_1"));  // the awakened file's E is 1
  EXPECT_EQ(InSlot(404), "");
  EXPECT_EQ(units.GetNotOpenUnitEffectCnt(1, true), 1);
  EXPECT_EQ(units.GetNotOpenUnitEffectCnt(77, false), 0);

  // The awakened motions replace the normal ones; the stats stay.
  units.units[0].hp = 12;
  units.MotionChange(0, UnitFile(1, "s").c_str());
  EXPECT_EQ(units.units[0].hp, 12);
  EXPECT_EQ(units.units[0].motion.GetMotionCount(), 1);
  units.MotionChange(0, "unit/none.mot");
  EXPECT_TRUE(units.units[0].motion.Empty());
}

TEST_F(UnitLoadTest, HeroesWearTheirWeaponAndArenaOpponentsTheirOwn) {
  g_Invetory = new CInventory();
  _ITEMDATA sword = itemtest::MakeItem(1203, kItemKindEquip, 1, 1, 10, 1);
  sword.look = 7;
  _ITEMDATA axe = itemtest::MakeItem(1301, kItemKindEquip, 1, 1, 10, 1);
  axe.look = 9;
  g_Invetory->SetItemTable({sword, axe});
  g_UnitSlot = new CUnitSlot();
  g_UnitSlot->Insert(0);
  Trailer t;
  t.weaponType = 1;
  t.defaultWeapon = 1203;
  WriteUnit(0, {SimpleMotion(9, 1)}, 0, t);
  for (const char* s : {"armortype_sword/7", "armortype_sword/9"}) Sheet(std::string("unit/battle/") + s);
  Sheet(Battle(0, "n"));
  Sheet(Battle(0, "n_a"));

  // Wearing nothing, the hero is given its default weapon and the server is told.
  HeroUpdates().clear();
  SaveHooks hooks;
  hooks.RegistPacket = [](int key, int p1, int, int) {
    if (key == kPacketUpdateUnitInfo) HeroUpdates().push_back(p1);
  };
  SetSaveHooks(hooks);
  units.LoadUnitData(0, 0, false);
  EXPECT_EQ(InSlot(101), "unit/battle/armortype_sword/7");
  const int at = g_UnitSlot->GetSlot(0)->equip[kEquipWeapon];
  ASSERT_GE(at, 0);
  EXPECT_EQ(g_UnitSlot->GetSlot(0)->equip[kEquipWeaponCopy], at);
  EXPECT_EQ(g_Invetory->GetItemDataFromSlot(at)->code, 1203);
  EXPECT_EQ(HeroUpdates(), std::vector<int>{0});
  // While a hero is being recruited the update waits.
  CUnitCtrl other;
  g_UnitSlot->GetSlot(0)->equip[kEquipWeapon] = g_UnitSlot->GetSlot(0)->equip[kEquipWeaponCopy] = -1;
  g_GetHeroIdx = 6;
  other.LoadUnitData(0, 0, false);
  EXPECT_EQ(HeroUpdates(), std::vector<int>{0});
  EXPECT_EQ(g_Invetory->CheckItem(1203), 1);  // the one held is used again

  // An arena opponent: its own body and weapon slots, the weapon of the item it wears.
  g_Dungeon = 2;
  CUnitCtrl arena;
  arena.oppWeaponItem = 1301;
  arena.oppCostume = 1;
  Sheet(Battle(0, "n_1"));
  arena.LoadUnitData(0, 0, false);  // own hero 0: group 0
  arena.oppWeaponItem = 1301;
  arena.oppCostume = 1;
  arena.LoadUnitData(4, 0, false);  // the opponent's hero 0: the same group, its own pictures
  EXPECT_EQ(InSlot(310), Battle(0, "n_1"));
  EXPECT_EQ(InSlot(300), "unit/battle/armortype_sword/9");
  EXPECT_EQ(arena.oppWeaponItem, -1);
  EXPECT_EQ(arena.oppCostume, -1);
  EXPECT_TRUE(arena.IsMirrored(4));
  EXPECT_FALSE(arena.IsMirrored(0));
}

TEST_F(UnitLoadTest, AUnitWithoutAMotionFileIsKeptButNeverDrawn) {
  Sheet(Battle(50, "n"));
  units.LoadUnitData(4, 50, false);
  const _UNITDATA& u = units.units[4];
  EXPECT_EQ(u.unitId, 50);
  EXPECT_TRUE(u.motion.Empty());
  EXPECT_EQ(units.GetMotionSlot(4), -1);
  EXPECT_EQ(units.GetMotionField(4, kActionAttack1, 0), nullptr);
  EXPECT_FALSE(units.HasActionMotion(4, kActionIdle));
  renderer.BeginFrame();
  units.Unit_BattleDraw(4, 1);
  EXPECT_TRUE(Quads().empty());
  EXPECT_EQ(units.Load(4, nullptr), 0);
  EXPECT_EQ(units.Load(kUnitMax, UnitFile(50, "n").c_str()), 0);
}

}  // namespace
