// Damaged progress files: a cut file, an index out of range or a file larger than the load
// buffer changes nothing in the game, is kept aside as "name.bad", and the next save leaves it.
#include <functional>

#include "SaveRichState.h"
#include "SaveTestUtil.h"
#include "save/SaveEntries.h"
#include "save/SaveLayouts.h"

namespace savetest {
namespace {

using SaveDamaged = SaveTest;

// The file's own text with entry k replaced.
std::string WithEntry(const std::string& text, int k, const std::string& value) {
  size_t start = 0;
  for (int i = 0; i < k; ++i) start = text.find(';', start) + 1;
  const size_t end = text.find(';', start);
  return text.substr(0, start) + value + text.substr(end);
}

// A text cut in the middle of its last number but one.
std::string Cut(const std::string& text) {
  return text.substr(0, text.rfind(';', text.size() - 2) - 1);
}

TEST_F(SaveDamaged, ADamagedFileChangesNothingAndIsKeptAside) {
  struct Case {
    int file;
    std::function<std::string(const std::string&)> damage;
    const char* reason;
  } cases[] = {
      {kFileStageOpen, Cut, "too few entries"},
      {kFileDungeon, Cut, "too few entries"},
      {kFileDungeon, [](const std::string& t) { return WithEntry(t, 7, "256"); }, "clear mark"},
      {kFileLevel, Cut, "too few entries"},
      {kFileInventory, Cut, "too few entries"},
      {kFileInventory, [](const std::string& t) { return WithEntry(t, 360, "21"); }, "hero count"},
      {kFileInventory, [](const std::string& t) { return WithEntry(t, 361, "401"); }, "inventory count"},
      {kFileInventory, [](const std::string& t) { return WithEntry(t, 18 * 4 + 3, "400"); },
       "equipment slot"},
      {kFileInventory, [](const std::string& t) { return WithEntry(t, 18 * 4 + 3, "-2"); }, "equipment slot"},
      {kFileInventory, [](const std::string& t) { return WithEntry(t, 362 + 7 * 9, "10"); }, "item kind"},
      {kFileInventory, [](const std::string& t) { return WithEntry(t, 3162 + 2, "256"); }, "option id"},
      {kFileInvenCount, [](const std::string&) { return std::string("17"); }, "too few entries"},
      {kFileParty, Cut, "too few entries"},
      {kFileParty, [](const std::string& t) { return WithEntry(t, 5, "6"); }, "costume"},
      {kFileParty, [](const std::string& t) { return WithEntry(t, 1, "-2"); }, "party id"},
      {kFileParty, [](const std::string& t) { return WithEntry(t, 4, "5"); }, "party size"},
      {kFileTutorial, [](const std::string&) { return std::string(); }, "too few entries"},
      {kFileMission, Cut, "too few entries"},
      {kFileTimeInfo, Cut, "too few entries"},
      {kFileTimeInfo, [](const std::string& t) { return WithEntry(t, 0, "-5"); }, "save time"},
      {kFileDay, [](const std::string&) { return std::string("5;"); }, "too few entries"},
  };
  for (const Case& c : cases) {
    const std::string name = GetSaveFileName(c.file);
    FillRichState(41);
    Run(kJobSave, c.file);
    const std::string damaged = c.damage(Bytes(name));
    Put(name, damaged);
    std::filesystem::remove(PathOf(name + ".bad"));
    FillRichState(8);
    char before[kGoogleLoadBufferSize / 8];
    const int n = BuildSaveText(c.file, *fm, before, sizeof before);
    log.clear();
    Run(kJobLoad, c.file);
    SCOPED_TRACE(name + ": " + c.reason);
    EXPECT_TRUE(Logged(c.reason));
    EXPECT_EQ(Bytes(name + ".bad"), damaged);
    char after[kGoogleLoadBufferSize / 8];
    const int m = BuildSaveText(c.file, *fm, after, sizeof after);
    // The day file re-dates itself, the time file re-times itself; the others stay as they were.
    const bool keepsState = c.file == kFileStageOpen || c.file == kFileInventory || c.file == kFileParty ||
                            c.file == kFileMission;
    if (keepsState) {
      EXPECT_EQ(std::string(after, m), std::string(before, n));
    }
    // The next save writes the file anew and leaves the damaged one where it is.
    Run(kJobSave, c.file);
    EXPECT_EQ(Bytes(name + ".bad"), damaged);
    EXPECT_NE(Bytes(name), damaged);
  }
}

TEST_F(SaveDamaged, ADamagedFileWithDefaultsGivesTheDefaults) {
  Put("level_sav", "40;");
  g_UnitSlot->accountLevel = 12;
  Run(kJobLoad, kFileLevel);
  EXPECT_EQ(g_UnitSlot->accountLevel, 1);
  EXPECT_TRUE(Exists("level_sav.bad"));
}

TEST_F(SaveDamaged, AFileLargerThanTheLoadBufferIsDamaged) {
  std::string big(kGoogleLoadBufferSize + 1, '7');
  big[kGoogleLoadBufferSize] = ';';
  Put("mission_sav", big);
  g_DayMission[0].lmProgress = 3;
  Run(kJobLoad, kFileMission);
  EXPECT_EQ(g_DayMission[0].lmProgress, 3);
  EXPECT_TRUE(Exists("mission_sav.bad"));
  EXPECT_FALSE(Exists("mission_sav"));
}

TEST(SaveEntriesParse, NumbersReadAsTheGameReadsThem) {
  static SaveEntries e;
  const std::string text = "12;-7;abc;9223372036854775808;-9223372036854775809; 4x;5";
  ParseSaveEntries(text.data(), text.size(), &e);
  ASSERT_EQ(e.count, 6);  // the text after the last ';' is no entry
  EXPECT_EQ(e.Get(0), 12);
  EXPECT_EQ(e.Get(1), -7);
  EXPECT_EQ(e.Get(2), 0);
  EXPECT_EQ(e.Get(3), LLONG_MAX);
  EXPECT_EQ(e.Get(4), LLONG_MIN);
  EXPECT_EQ(e.Get(5), 4);
  EXPECT_EQ(e.Get(6), 0);
}

}  // namespace
}  // namespace savetest
