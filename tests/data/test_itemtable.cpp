// The item table file: every field of a record where the layout puts it, the English twin, and
// files that lie about their count or their text lengths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/CInventory.h"
#include "data/DataFileCtrl.h"
#include "data/DataTestUtil.h"
#include "data/ItemTable.h"
#include "test_itemtable_util.h"

namespace {

using itemtest::ItemSpec;
using itemtest::ItemTableBytes;
using itemtest::PutItemRecord;
using itemtest::PutLE32;

// Builds item table files as bytes in memory, reads them back through ReadItemTable or
// CInventory::LoadItem, and compares each record with the spec it was written from. Distinct makes
// those specs: within one record the numbers all differ, so two fields read in swapped order show
// up, and two of them are negative so that a lost sign shows too. ExpectSame makes the comparison,
// and Read opens the bytes directly for the tests that need no inventory.
ItemSpec Distinct(int base, const std::string& name, const std::string& description) {
  ItemSpec s;
  s.code = static_cast<int16_t>(base + 1);
  s.gradeRoll = static_cast<int16_t>(base + 2);
  s.weaponKind = static_cast<int16_t>(base + 3);
  s.look = static_cast<int16_t>(base + 4);
  s.kind = static_cast<int16_t>(base + 5);
  s.equipPos = static_cast<int16_t>(base + 6);
  s.dropClass = static_cast<int16_t>(base + 7);
  s.kept1 = static_cast<int16_t>(base + 8);
  s.optionBase = static_cast<int16_t>(base + 9);
  s.kept3 = static_cast<int16_t>(base + 10);
  s.kept4 = -static_cast<int16_t>(base + 11);
  s.attack = 100000 + base;
  s.defence = -200000 - base;
  s.hp = 300000 + base;
  s.stat3 = 400000 + base;
  s.kept32[0] = 500000 + base;
  s.kept32[1] = 600000 + base;
  for (int i = 0; i < 8; ++i) s.kept16[i] = static_cast<int16_t>(base + 20 + i);
  s.keptLast = static_cast<int16_t>(base + 30);
  s.name = name;
  s.description = description;
  return s;
}

// Texts are compared up to one byte less than their buffer size, the last byte being the
// terminating NUL, so the same check serves short texts and cut ones.
void ExpectSame(const _ITEMDATA& got, const ItemSpec& want) {
  EXPECT_EQ(got.code, want.code);
  EXPECT_EQ(got.gradeRoll, want.gradeRoll);
  EXPECT_EQ(got.weaponKind, want.weaponKind);
  EXPECT_EQ(got.look, want.look);
  EXPECT_EQ(got.kind, want.kind);
  EXPECT_EQ(got.equipPos, want.equipPos);
  EXPECT_EQ(got.dropClass, want.dropClass);
  EXPECT_EQ(got.kept1, want.kept1);
  EXPECT_EQ(got.optionBase, want.optionBase);
  EXPECT_EQ(got.kept3, want.kept3);
  EXPECT_EQ(got.kept4, want.kept4);
  EXPECT_EQ(got.attack, want.attack);
  EXPECT_EQ(got.defence, want.defence);
  EXPECT_EQ(got.hp, want.hp);
  EXPECT_EQ(got.stat3, want.stat3);
  EXPECT_EQ(got.kept32[0], want.kept32[0]);
  EXPECT_EQ(got.kept32[1], want.kept32[1]);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(got.kept16[i], want.kept16[i]) << i;
  EXPECT_EQ(got.keptLast, want.keptLast);
  EXPECT_EQ(std::string(got.name), want.name.substr(0, kItemNameSize - 1));
  EXPECT_EQ(std::string(got.description), want.description.substr(0, kItemDescriptionSize - 1));
}

int Read(const std::vector<uint8_t>& bytes, std::vector<_ITEMDATA>* out) {
  DataFileCtrl file;
  file.OpenMemory(bytes.data(), bytes.size(), false);
  return ReadItemTable(file, out);
}

TEST(ItemTableTest, EveryFieldComesFromItsPlaceInTheRecord) {
  const ItemSpec a = Distinct(0, "롱소드", "A long blade.");
  const ItemSpec b = Distinct(40, "", "");
  std::vector<uint8_t> bytes = ItemTableBytes({a, b});
  // The numbers of a record take 64 bytes, each text its length and two bytes.
  ASSERT_EQ(bytes.size(), 4u + 2 * kItemRecordMinBytes + a.name.size() + a.description.size());
  // Eleven 16-bit numbers, six 32-bit ones, the eight of kept16 and keptLast: 22 + 24 + 16 + 2 =
  // 64.
  EXPECT_EQ(kItemRecordNumberBytes, 64);

  TempPackage package;
  package.Write("item.itm", bytes);
  package.Write("en_item.itm", ItemTableBytes({Distinct(7, "Longsword", "")}));
  CInventory inv;
  ASSERT_EQ(inv.LoadItem("item.itm"), 2);
  ExpectSame(*inv.GetItemTableData(0), a);
  ExpectSame(*inv.GetItemTableData(1), b);
  // Record b was made with base 40, so its code is 41. Lookup by code and lookup by table index
  // must give the same record, not a copy.
  EXPECT_EQ(inv.GetItemData(41), inv.GetItemTableData(1));

  g_Korean = 0;
  char path[32];
  ASSERT_TRUE(MakeLangPath(path, sizeof path, "item.itm"));
  // Loading again replaces the two records with the single English one; nothing is appended.
  ASSERT_EQ(inv.LoadItem(path), 1);
  EXPECT_STREQ(inv.GetItemTableData(0)->name, "Longsword");
  g_Korean = 1;

  LogCapture log;
  // A failed load also empties the table, so the English record loaded above must not survive it.
  EXPECT_EQ(inv.LoadItem("missing.itm"), 0);
  EXPECT_EQ(inv.GetItemTableCount(), 0);
  EXPECT_FALSE(log.lines.empty());
}

TEST(ItemTableTest, OverlongTextsKeepTheirStartAndTheNextRecordStaysInStep) {
  // The lengths written are the true ones, 60 and 250. The reader has to skip the bytes that do
  // not fit its buffers, or the numbers of the next record would be read out of the middle of this
  // text.
  const ItemSpec longText = Distinct(0, std::string(60, 'n'), std::string(250, 'd'));
  const ItemSpec next = Distinct(100, "next", "after");
  std::vector<_ITEMDATA> items;
  LogCapture log;
  ASSERT_EQ(Read(ItemTableBytes({longText, next}), &items), 2);
  EXPECT_EQ(std::string(items[0].name), std::string(kItemNameSize - 1, 'n'));
  EXPECT_EQ(std::string(items[0].description), std::string(kItemDescriptionSize - 1, 'd'));
  ExpectSame(items[1], next);
  EXPECT_FALSE(log.lines.empty());
}

TEST(ItemTableTest, DamagedFilesKeepTheWholeRecordsBeforeTheDamage) {
  const ItemSpec a = Distinct(0, "first", "one");
  const ItemSpec b = Distinct(10, "second", "two");
  std::vector<uint8_t> twoRecords = ItemTableBytes({a, b});

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int expected;
    bool logged;
  };
  std::vector<Case> cases;
  cases.push_back({"empty file", {}, 0, false});
  // The count is -3 because ItemTableBytes takes -1 to mean the real number of records.
  cases.push_back({"negative count", ItemTableBytes({a, b}, -3), 0, true});
  cases.push_back({"count above the records", ItemTableBytes({a, b}, 1000000), 2, true});
  // The count is obeyed when it is too low: the second record is left unread, and that is not
  // logged.
  cases.push_back({"count below the records", ItemTableBytes({a, b}, 1), 1, false});
  // Takes two bytes off "two", so the second record has all its numbers and its name but is still
  // dropped as a whole.
  std::vector<uint8_t> cut(twoRecords.begin(), twoRecords.end() - 2);
  cases.push_back({"second description cut short", cut, 1, true});
  // The count takes 4 bytes, the first record 68 plus the 8 of "first" and "one"; 20 of the second
  // record's 64 number bytes follow, so the file ends at byte 100.
  std::vector<uint8_t> cutNumbers(twoRecords.begin(), twoRecords.begin() + 4 + 68 + 8 + 20);
  cases.push_back({"second record ends in its numbers", cutNumbers, 1, true});
  std::vector<uint8_t> lyingName;
  PutLE32(&lyingName, 2);
  PutItemRecord(&lyingName, a);
  PutItemRecord(&lyingName, b, 30000);  // a name longer than the rest of the file
  cases.push_back({"name length past the end", lyingName, 1, true});
  std::vector<uint8_t> negativeName;
  PutLE32(&negativeName, 1);
  // With no name bytes in the file, the description's length follows directly after the -7. The
  // record is therefore kept, though the bad length is logged.
  ItemSpec noName = a;
  noName.name.clear();
  PutItemRecord(&negativeName, noName, -7);
  cases.push_back({"negative name length", negativeName, 1, true});

  for (const Case& c : cases) {
    // Starting with three items proves that the reader replaces what the vector held, even when it
    // reads nothing.
    std::vector<_ITEMDATA> items(3);
    LogCapture log;
    EXPECT_EQ(Read(c.bytes, &items), c.expected) << c.what;
    // Must stop the test on a wrong size, since items[0] is read next.
    ASSERT_EQ(static_cast<int>(items.size()), c.expected) << c.what;
    if (c.expected >= 1) {
      EXPECT_EQ(items[0].code, a.code) << c.what;
    }
    EXPECT_EQ(!log.lines.empty(), c.logged) << c.what;
  }
}

}  // namespace
