// The save-folder check behind `emberveil --check-save`: one line per file, the summary, and
// nothing in the folder changed.
#include "SaveRichState.h"
#include "SaveTestUtil.h"
#include "save/SaveCheck.h"

namespace savetest {
namespace {

using SaveCheck = SaveTest;

TEST_F(SaveCheck, EveryFileGetsItsLineAndDamageIsReportedNotMoved) {
  FillRichState(3);
  // The party file is not among these, which is why its line below says missing.
  for (int file : {kFileDungeon, kFileLevel, kFileInventory, kFileMission, kFileDay}) Run(kJobSave, file);
  fm->SaveOption();
  g_PlayWorldIndex = 0;
  fm->SaveStage();
  // The first replaces a good save with a single entry, the second makes a two-byte file; these
  // are the two bad ones counted below.
  Put("level_sav", "4;");
  Put("stageprogress2", "xy");
  SaveCheckResult r;
  std::string error;
  ASSERT_TRUE(CheckSaveFolder(dir, &r, &error));
  auto has = [&r](const std::string& line) {
    return std::find(r.lines.begin(), r.lines.end(), line) != r.lines.end();
  };
  EXPECT_TRUE(has("dungeon_sav: ok"));
  EXPECT_TRUE(has("inventory_sav: ok"));
  EXPECT_TRUE(has("level_sav: bad: too few entries"));
  EXPECT_TRUE(has("party_sav: missing"));
  EXPECT_TRUE(has("option: ok"));
  EXPECT_TRUE(has("stage1: ok"));
  EXPECT_TRUE(has("stageprogress2: bad: too short"));
  EXPECT_EQ(r.bad, 2);
  // The ok and missing counts come from the result itself, so this checks the wording and the last
  // position, not those totals.
  EXPECT_EQ(r.lines.back(),
            "saves: " + std::to_string(r.ok) + " ok, " + std::to_string(r.missing) + " missing, 2 bad");
  // Unlike a load, the check leaves the damaged file under its own name and makes no .bad copy.
  EXPECT_EQ(Bytes("level_sav"), "4;");
  EXPECT_FALSE(Exists("level_sav.bad"));
  EXPECT_FALSE(CheckSaveFolder(dir + "/none", &r, &error));
}

}  // namespace
}  // namespace savetest
