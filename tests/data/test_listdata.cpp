// List data: splitting at ';' from files and memory and at "+e/_", with the bounds on list
// files, tokens and entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/CUtil.h"
#include "data/DataFileCtrl.h"
#include "data/DataGlobals.h"
#include "tests/data/DataTestUtil.h"

namespace {

std::vector<std::string> Entries(const _LISTDATA& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.count; ++i) out.emplace_back(GetListEntry(&list, i));
  return out;
}

// Every entry must be NUL-terminated inside its 512 bytes, with nothing but zeros after the text.
void ExpectEntriesZeroPadded(const _LISTDATA& list) {
  for (int i = 0; i < list.count; ++i) {
    const char* entry = list.entries.get() + i * kListEntrySize;
    const size_t len = strnlen(entry, kListEntrySize);
    ASSERT_LT(len, static_cast<size_t>(kListEntrySize)) << "entry " << i;
    for (int j = static_cast<int>(len); j < kListEntrySize; ++j) ASSERT_EQ(entry[j], 0) << "entry " << i;
  }
}

class ListDataTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetDataGlobals(); }
  void TearDown() override { CUtil::ParseListFree(&list); }
  TempPackage package;
  _LISTDATA list;
};

struct SplitCase {
  std::string text;
  std::vector<std::string> expected;
};

TEST_F(ListDataTest, ListFilesSplitAtSemicolonsAndDropTheTail) {
  const SplitCase cases[] = {
      {"a;b;c", {"a", "b"}},
      {";;", {"", ""}},
      {"Aria;\r\nBrann;\r\n", {"Aria", "\r\nBrann"}},  // the line break belongs to the next entry
      {" x ;", {" x "}},
      {"no separator", {}},
      {"", {}},
  };
  for (const SplitCase& c : cases) {
    package.Write("unitinfo.dat", c.text);
    CUtil::LoadListData(&list, "unitinfo.dat");
    EXPECT_EQ(Entries(list), c.expected) << "text \"" << c.text << "\"";
    ExpectEntriesZeroPadded(list);
    CUtil::ParseListFree(&list);
  }
}

TEST_F(ListDataTest, AMissingListFileGivesAnEmptyList) {
  CUtil::LoadListData(&list, "iteminfo.dat");
  EXPECT_EQ(list.count, 0);
  EXPECT_STREQ(GetListEntry(&list, 0), "");
}

TEST_F(ListDataTest, ListFilesAreBoundedToTheirBuffers) {
  LogCapture log;
  // An entry longer than the 100-byte token buffer keeps its first 99 characters.
  package.Write("long.dat", std::string(150, 'n') + ";ok;");
  CUtil::LoadListData(&list, "long.dat");
  ASSERT_EQ(list.count, 2);
  EXPECT_EQ(std::string(GetListEntry(&list, 0)), std::string(99, 'n'));
  EXPECT_STREQ(GetListEntry(&list, 1), "ok");
  ExpectEntriesZeroPadded(list);
  CUtil::ParseListFree(&list);

  // Only the first 1024 bytes of a list file are read: 256 entries of "abc;".
  std::string big;
  for (int i = 0; i < 300; ++i) big += "abc;";
  package.Write("big.dat", big);
  CUtil::LoadListData(&list, "big.dat");
  EXPECT_EQ(list.count, 256);
  EXPECT_STREQ(GetListEntry(&list, 255), "abc");
  EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(ListDataTest, TextsInMemorySplitOverTheirLength) {
  CUtil::ParseListData(&list, "x;y;", -1);
  EXPECT_EQ(Entries(list), (std::vector<std::string>{"x", "y"}));
  CUtil::ParseListData(&list, "12;-9000000000;7;", 15);  // filling again needs no free first
  EXPECT_EQ(Entries(list), (std::vector<std::string>{"12", "-9000000000"}));
  CUtil::ParseListData(&list, "a;b;", -7);
  EXPECT_EQ(list.count, 0);
  CUtil::ParseListData(&list, nullptr, 10);
  EXPECT_EQ(list.count, 0);

  // A token beyond the 512-byte buffer keeps 511 characters and its entry stays terminated.
  const std::string text = std::string(600, 'z') + ";next;";
  CUtil::ParseListData(&list, text.c_str(), -1);
  ASSERT_EQ(list.count, 2);
  EXPECT_EQ(std::string(GetListEntry(&list, 0)), std::string(511, 'z'));
  EXPECT_STREQ(GetListEntry(&list, 1), "next");
  ExpectEntriesZeroPadded(list);
}

TEST_F(ListDataTest, TheFourByteSeparatorFormLosesTheLastThreeBytesOfAnOpenTail) {
  const SplitCase cases[] = {
      {"ab+e/_cd+e/_", {"ab", "cd"}}, {"+e/_+e/_", {"", ""}}, {"ab+e/_cdef", {"ab"}},
      {"a+b/e_+e/_", {"a+b/e_"}},     {"xy+e/", {}},          {"abc", {}},
  };
  for (const SplitCase& c : cases) {
    CUtil::ParseListData2(&list, c.text.data(), static_cast<int>(c.text.size()));
    EXPECT_EQ(Entries(list), c.expected) << "text \"" << c.text << "\"";
    ExpectEntriesZeroPadded(list);
  }
  CUtil::ParseListData2(&list, "p+e/_q+e/_", -1);
  EXPECT_EQ(Entries(list), (std::vector<std::string>{"p", "q"}));
}

TEST_F(ListDataTest, TheFourByteSeparatorFormIsBounded) {
  std::string text = std::string(700, 'k') + "+e/_";
  CUtil::ParseListData2(&list, text.data(), static_cast<int>(text.size()));
  ASSERT_EQ(list.count, 1);
  EXPECT_EQ(std::string(GetListEntry(&list, 0)), std::string(511, 'k'));
  ExpectEntriesZeroPadded(list);

  // Beyond the 6144-byte work buffer the text is not read: 1536 separators fit, the rest not.
  text.clear();
  for (int i = 0; i < 2000; ++i) text += "+e/_";
  CUtil::ParseListData2(&list, text.data(), static_cast<int>(text.size()));
  EXPECT_EQ(list.count, 1536);
}

TEST_F(ListDataTest, FreeingDropsTheEntriesAndKeepsTheCount) {
  CUtil::ParseListData(&list, "a;b;", -1);
  CUtil::ParseListFree(&list);
  EXPECT_EQ(list.entries, nullptr);
  EXPECT_EQ(list.count, 2);
  EXPECT_STREQ(GetListEntry(&list, 1), "");
  CUtil::ParseListData(&list, "c;", -1);
  EXPECT_STREQ(GetListEntry(&list, 0), "c");
  EXPECT_STREQ(GetListEntry(&list, -1), "");
  EXPECT_STREQ(GetListEntry(&list, 1), "");
}

TEST_F(ListDataTest, AReaderAlreadyOpenSplitsFromItsCursor) {
  const uint8_t bytes[] = {0x02, 'u', ';', 'v', ';'};
  DataFileCtrl file;
  file.OpenMemory(bytes, sizeof bytes, false);
  EXPECT_EQ(file.ReadByte(), 2);
  CUtil::LoadListData(&list, &file);
  EXPECT_EQ(Entries(list), (std::vector<std::string>{"u", "v"}));
}

}  // namespace
