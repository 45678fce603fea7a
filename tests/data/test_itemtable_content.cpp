// The generated item table and name lists read back with the game's own readers: both languages
// hold the same records, nothing needs repairing, and every item the rules name is there (the
// random boxes' tiers, the combination results, the quick items, the jewels, the heroes'
// default weapons).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <tuple>

#include "data/CInventory.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "data/CUtil.h"
#include "data/DataFileCtrl.h"
#include "data/DataGlobals.h"
#include "data/ListData.h"
#include "engine/Files.h"
#include "tests/data/DataTestUtil.h"

namespace {

class ItemContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDataGlobals();
    ResetItemRosterGlobals();
    const char* dir = std::getenv("EV_CONTENT_DIR");
    ASSERT_NE(dir, nullptr) << "EV_CONTENT_DIR names the generated pack";
    m_OldRoot = engine::Files::GetPackageRoot();
    engine::Files::SetPackageRoot(dir);
    // Until the generator's main program runs the item builder the pack holds no item table.
    if (!engine::Files::PackageFileExists("item.itm")) GTEST_SKIP() << "the pack has no item table yet";
    LogCapture log;
    ASSERT_GT(korean.LoadItem("item.itm"), 0);
    ASSERT_EQ(english.LoadItem("en_item.itm"), korean.GetItemTableCount());
    EXPECT_TRUE(log.lines.empty()) << log.lines[0];
  }
  void TearDown() override {
    engine::Files::SetPackageRoot(m_OldRoot);
    ResetItemRosterGlobals();
    ResetDataGlobals();
  }

  // Whether equipment of positions lo..hi has this tier.
  bool HasTier(int lo, int hi, int tier) const {
    for (int i = 0; i < korean.GetItemTableCount(); ++i) {
      const _ITEMDATA& it = *korean.GetItemTableData(i);
      if (it.kind == kItemKindEquip && it.equipPos >= lo && it.equipPos <= hi && it.optionBase == tier)
        return true;
    }
    return false;
  }

  std::string m_OldRoot;
  CInventory korean, english;
};

bool SameNumbers(const _ITEMDATA& a, const _ITEMDATA& b) {
  auto numbers = [](const _ITEMDATA& d) {
    return std::tie(d.code, d.gradeRoll, d.weaponKind, d.look, d.kind, d.equipPos, d.dropClass, d.kept1,
                    d.optionBase, d.kept3, d.kept4, d.attack, d.defence, d.hp, d.stat3, d.keptLast);
  };
  return numbers(a) == numbers(b) &&
         std::equal(std::begin(a.kept32), std::end(a.kept32), std::begin(b.kept32)) &&
         std::equal(std::begin(a.kept16), std::end(a.kept16), std::begin(b.kept16));
}

TEST_F(ItemContentTest, BothLanguagesHoldTheSameRecordsAndTheirNames) {
  _LISTDATA names[2];
  CUtil::LoadListData(&names[0], "iteminfo.dat");
  CUtil::LoadListData(&names[1], "en_iteminfo.dat");
  for (int i = 0; i < korean.GetItemTableCount(); ++i) {
    _ITEMDATA k = *korean.GetItemTableData(i), e = *english.GetItemTableData(i);
    EXPECT_STREQ(GetListEntry(&names[0], i), k.name) << i;
    EXPECT_STREQ(GetListEntry(&names[1], i), e.name) << i;
    EXPECT_NE(std::strcmp(k.name, e.name), 0) << "item " << k.code << " has one name for both languages";
    // Every number of the record, field by field: a copy need not keep the padding's bytes.
    EXPECT_TRUE(SameNumbers(k, e)) << "item " << k.code << " differs between the languages";
    EXPECT_EQ(korean.FindItemIndex(k.code), i) << "code " << k.code << " is used twice";
  }
  EXPECT_EQ(names[0].count, korean.GetItemTableCount());
  CUtil::ParseListFree(&names[0]);
  CUtil::ParseListFree(&names[1]);

  _LISTDATA units;
  CUtil::LoadListData(&units, "unitinfo.dat");
  EXPECT_GE(units.count, 8);
  CUtil::ParseListFree(&units);
}

TEST_F(ItemContentTest, EveryItemTheRulesNameIsThere) {
  for (int pos = 1; pos <= 8; ++pos) {
    bool found = false;
    for (int tier = 1; tier <= 10; ++tier) found |= HasTier(pos, pos, tier);
    EXPECT_TRUE(found) << "no equipment of position " << pos;
  }
  for (int tier = 1; tier <= 10; ++tier) {
    EXPECT_TRUE(HasTier(1, 1, tier)) << "weapon box, tier " << tier;
    EXPECT_TRUE(HasTier(2, 5, tier)) << "armour box, tier " << tier;
    EXPECT_TRUE(tier % 2 == 1 || HasTier(6, 8, tier)) << "accessory box, tier " << tier;
  }
  const int combination[] = {410, 510, 610, 710, 11, 110, 210, 310, 413, 513, 613, 713, 14, 113, 213, 313,
                             411, 511, 611, 711, 12, 111, 211, 311, 412, 512, 612, 712, 13, 112, 212, 312};
  for (int code : combination) {
    const _ITEMDATA* it = korean.GetItemData(code);
    ASSERT_NE(it, nullptr) << code;
    EXPECT_EQ(it->kind, kItemKindEquip) << code;
  }
  for (int code : {2000, 2001, 2200, 2201, 2202, 2203, 901, 902, 903, 904}) {
    ASSERT_NE(korean.GetItemData(code), nullptr) << code;
    EXPECT_TRUE(CInventory::IsStackable(*korean.GetItemData(code))) << code;
  }
  for (int group = 9; group <= 12; ++group) {
    bool found = false;
    for (int code = 901; code <= 904; ++code) found |= korean.GetItemData(code)->equipPos == group;
    EXPECT_TRUE(found) << "jewel group " << group;
  }
  // One default weapon per weapon kind, each a weapon of that kind.
  const int defaults[] = {1, 3, 4, 5};
  for (int kind = 1; kind <= 4; ++kind) {
    const _ITEMDATA* it = korean.GetItemData(defaults[kind - 1]);
    ASSERT_NE(it, nullptr);
    EXPECT_EQ(it->equipPos, 1);
    EXPECT_EQ(it->weaponKind, kind);
  }
  EXPECT_EQ(korean.GetItemData(2)->equipPos, 2);  // the lobby tutorial's box item

  // Every grade roll is in use, and every piece of equipment can be stored.
  g_Invetory = new CInventory(korean);
  g_FirstStart = 0;
  bool rolls[6] = {};
  for (int i = 0; i < korean.GetItemTableCount(); ++i) {
    const _ITEMDATA& it = *korean.GetItemTableData(i);
    if (it.kind == kItemKindEquip && it.gradeRoll >= 0 && it.gradeRoll <= 5) rolls[it.gradeRoll] = true;
    if (it.kind != kItemKindEquip) continue;
    EXPECT_GE(g_Invetory->InsertItem(it.code, 1, 4), 0) << it.code;
  }
  for (bool used : rolls) EXPECT_TRUE(used);
}

}  // namespace
