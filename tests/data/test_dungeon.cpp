// The dungeon lists and stage files: the records byte for byte, the repairs of damaged counts and
// texts, the stage folders by type and language, and the background and wave rules.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/CDungeonInfo.h"
#include "data/DataFileCtrl.h"
#include "data/DataGlobals.h"
#include "tests/data/DataTestUtil.h"
#include "tests/support/LeBytes.h"

namespace {

using Bytes = testsupport::LeBytes;

// Builds dungeon lists and stage files in memory, writes them to a temporary package and reads
// them back through CDungeonInfo. A DungeonDesc describes one list record, which AddDungeon and
// DungeonList turn into bytes, while StageFile makes a whole stage from a seed. Load must come
// before LoadStage, since the list holds the stage file names and the stage type and g_Korean
// choose their folder. Damaged input is made by storing counts that disagree with the contents or
// by cutting a file short.
struct DungeonDesc {
  std::string name;
  int title = 0;
  int stageCount = 0;
  std::vector<std::string> stages;
  std::vector<int> tags;  // the set bytes of dunTags
};

// Appends one record of fixed size. The stage slots are written up to kDunStageMax whatever
// stageCount claims, so a false count damages the number alone and the records after it stay in
// place.
void AddDungeon(Bytes* out, const DungeonDesc& d) {
  const size_t start = out->b.size();
  out->Text(d.name, kDunNameSize);
  out->I32(d.title);
  out->I32(d.stageCount);
  for (int i = 0; i < kDunStageMax; ++i)
    out->Text(i < static_cast<int>(d.stages.size()) ? d.stages[i] : "", kStageFileNameSize);
  std::vector<uint8_t> tags(kDunTagBytes, 0);
  // Each tag is an offset into the block and must be below kDunTagBytes.
  for (int t : d.tags) tags[t] = 1;
  out->b.insert(out->b.end(), tags.begin(), tags.end());
  // Measured from start because the buffer already holds the count and any earlier records.
  EXPECT_EQ(out->b.size() - start, static_cast<size_t>(kDungeonRecordBytes));
}

// The count is passed apart from the list so that a test can store one that is negative or larger
// than the records present.
std::vector<uint8_t> DungeonList(const std::vector<DungeonDesc>& list, int count) {
  Bytes out;
  out.I32(count);
  for (const DungeonDesc& d : list) AddDungeon(&out, d);
  return out.b;
}

// A stage whose numbers follow from `seed`, so that every field can be checked.
std::vector<uint8_t> StageFile(const std::string& name, int seed, int waveCount, int background) {
  Bytes out;
  out.Text(name, kStageNameSize);
  out.I32(seed * 10);   // experience
  out.I32(seed * 100);  // gold
  out.I32(seed);        // SP price
  out.I32(0);
  for (int i = 0; i < kStageSetSize; ++i) out.I16(30 + i);
  for (int i = 0; i < kStageSetSize; ++i) out.I16(10 * (i + 1));
  // Waves are stored row by row, so wave w, place p holds seed + w * kWavePlaces + p. The levels
  // below use the same index negated, which also shows that they are read as signed.
  for (int i = 0; i < kWaveMax * kWavePlaces; ++i) out.I16(seed + i);
  for (int i = 0; i < kWaveMax * kWavePlaces; ++i) out.I16(-i);
  out.I16(waveCount);
  out.I16(background);
  EXPECT_EQ(out.b.size(), static_cast<size_t>(kStageRecordBytes));
  return out.b;
}

class DungeonTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetDataGlobals(); }
  // Reset afterwards as well, since a test here may end with g_Korean at 0 and tests of other
  // files can share the process.
  void TearDown() override { ResetDataGlobals(); }
  TempPackage package;
};

TEST_F(DungeonTest, ReadsTheListRecordsAsStored) {
  package.Write(
      "dungeon/technical/tclist.dun",
      DungeonList({{"Cave", 2, 3, {"t0s0", "t0s1", "t0s2"}, {0, 2, 8, 10}}, {"Tower", 1, 1, {"t1s0"}, {}}},
                  2));
  CDungeonInfo info;
  ASSERT_EQ(info.Load("dungeon/technical/tclist.dun"), 2);
  const _DUNGEONDATA* d = info.GetDungeoinList(0);
  ASSERT_NE(d, nullptr);
  EXPECT_STREQ(d->dunName, "Cave");
  EXPECT_EQ(d->dunTitle, 2);
  EXPECT_EQ(d->stageCount, 3);
  EXPECT_STREQ(d->stageFile[2], "t0s2");
  EXPECT_STREQ(d->stageFile[3], "");
  // The bytes set by the tags 0, 2, 8 and 10 of "Cave"; comparing the whole block also catches a
  // shifted read.
  const uint8_t tags[kDunTagBytes] = {1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 1};
  EXPECT_EQ(std::memcmp(d->dunTags, tags, kDunTagBytes), 0);
  EXPECT_STREQ(info.GetDungeoinList(1)->stageFile[0], "t1s0");
  // The first index past the end and a negative one both give null instead of a record.
  EXPECT_EQ(info.GetDungeoinList(2), nullptr);
  EXPECT_EQ(info.GetDungeoinList(-1), nullptr);
}

TEST_F(DungeonTest, RepairsDamagedCountsAndTexts) {
  // A text as long as its field leaves no room for a terminator, so the reader has to give up the
  // last character.
  const std::string longName(kDunNameSize, 'n');
  const std::string longStage(kStageFileNameSize, 's');
  struct Case {
    std::vector<DungeonDesc> list;
    // The count stored in the file: -1 reads as no dungeons, and 5 with a single record present
    // reads as 1.
    int count;
    int dungeons;    // read
    int stageCount;  // of the first
  } cases[] = {
      {{{"a", 0, 2, {}, {}}}, -1, 0, 0},
      {{{"a", 0, 2, {}, {}}}, 5, 1, 2},              // more than the file holds
      {{{"a", 0, 11, {}, {}}}, 1, 1, kDunStageMax},  // the file names at most 10 stages
      {{{"a", 0, -3, {}, {}}}, 1, 1, 0},
      {{{longName, 0, 1, {longStage}, {}}}, 1, 1, 1},
  };
  for (const Case& c : cases) {
    LogCapture log;
    package.Write("l.dun", DungeonList(c.list, c.count));
    CDungeonInfo info;
    EXPECT_EQ(info.Load("l.dun"), c.dungeons) << "count " << c.count;
    // With no dungeon read there is no first record to look at.
    if (c.dungeons == 0) continue;
    const _DUNGEONDATA* d = info.GetDungeoinList(0);
    EXPECT_EQ(d->stageCount, c.stageCount);
    // Fixed texts always end inside their field.
    EXPECT_EQ(std::strlen(d->dunName), std::min(c.list[0].name.size(), size_t{kDunNameSize - 1}));
    EXPECT_LT(std::strlen(d->stageFile[0]), size_t{kStageFileNameSize});
    // A log line is demanded when a count had to be repaired. The case with overlong texts has
    // sound counts, so it passes with or without one.
    if (c.count != 1 || c.stageCount != c.list[0].stageCount) {
      EXPECT_FALSE(log.lines.empty());
    }
  }
  // A list file cut inside its count reads as empty.
  package.Write("cut.dun", std::vector<uint8_t>{1, 0});
  CDungeonInfo info;
  EXPECT_EQ(info.Load("cut.dun"), 0);
  EXPECT_EQ(info.Load("missing.dun"), 0);
}

TEST_F(DungeonTest, LoadsTheStagesFromTheFolderOfTheTypeAndLanguage) {
  struct Case {
    int type;
    unsigned char korean;
    const char* folder;
  } cases[] = {
      {kDungeonTechnical, 1, "dungeon/technical/"},
      {kDungeonRaid, 1, "dungeon/raid/"},
      {kDungeonEvent, 1, "dungeon/event/"},
      {kDungeonEvent, 0, "en_dungeon/event/"},
  };
  package.Write("list.dun", DungeonList({{"D", 0, 2, {"s0", "s1"}, {}}}, 1));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    package.Write(std::string(c.folder) + "s0.btl", StageFile("first", 3, 2, 2));
    package.Write(std::string(c.folder) + "s1.btl", StageFile("second", 7, kWaveMax, 4));
    g_Korean = c.korean;
    CDungeonInfo info;
    ASSERT_EQ(info.Load("list.dun"), 1);
    // The result is the number of stages read from their files, which can be lower than
    // GetStageCount.
    EXPECT_EQ(info.LoadStage(0, c.type), 2);
    ASSERT_EQ(info.GetStageCount(), 2);
    const _STAGEDATA* s = info.GetStage(1);
    EXPECT_STREQ(s->stageName, "second");
    // The second stage has seed 7, so its values are 7 * 10 and 7 * 100.
    EXPECT_EQ(s->stageValue1, 70);
    EXPECT_EQ(s->stageValue2, 700);
    EXPECT_EQ(s->stageSP, 7);
    EXPECT_EQ(s->stageSet1[0], 30);
    EXPECT_EQ(s->stageSet1[3], 33);
    EXPECT_EQ(s->stageSet2[3], 40);
    EXPECT_EQ(s->waveMonster[0][0], 7);
    // Wave 9, place 3 is the 40th entry, index 39, so the monster is 7 + 39 = 46 and the level
    // -39.
    EXPECT_EQ(s->waveMonster[9][3], 7 + 39);
    EXPECT_EQ(s->waveLevel[9][3], -39);
    EXPECT_EQ(s->waveCount, kWaveMax);
    EXPECT_EQ(info.GetStageBackground(1), 4);
    EXPECT_EQ(info.GetStage(0)->waveCount, 2);
    EXPECT_EQ(info.GetStage(2), nullptr);
    // Without this, a later case that looked in the wrong folder could still find the stages of an
    // earlier one.
    std::filesystem::remove_all(std::filesystem::path(engine::Files::GetPackageRoot()) / c.folder);
  }
}

TEST_F(DungeonTest, AnUnknownTypeReservesTheStagesWithoutReadingThem) {
  package.Write("list.dun", DungeonList({{"D", 0, 3, {"s0", "s1", "s2"}, {}}}, 1));
  package.Write("dungeon/technical/s0.btl", StageFile("x", 1, 1, 2));
  CDungeonInfo info;
  ASSERT_EQ(info.Load("list.dun"), 1);
  // Type 3 belongs to no stage folder. The file s0 exists under the technical folder, so falling
  // back to that type would show up as a stage read.
  EXPECT_EQ(info.LoadStage(0, 3), 0);
  ASSERT_EQ(info.GetStageCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_STREQ(info.GetStage(i)->stageName, "");
    EXPECT_EQ(info.GetStage(i)->waveCount, 0);
    // A reserved but unread stage still reports a usable background, 1.
    EXPECT_EQ(info.GetStageBackground(i), 1);
  }
  // Brings the count to 0 first, so that the check after the next LoadStage shows it reserved
  // nothing.
  info.FreeStage();
  EXPECT_EQ(info.GetStageCount(), 0);
  // A dungeon outside the list reserves nothing.
  EXPECT_EQ(info.LoadStage(1, kDungeonTechnical), 0);
  EXPECT_EQ(info.GetStageCount(), 0);
}

TEST_F(DungeonTest, RepairsStageBackgroundsWavesAndShortFiles) {
  struct Case {
    int waveCount, background;
    // Waves are held between 0 and kWaveMax, so 11 becomes kWaveMax and -1 becomes 0. A background
    // below 1 is shown as 1, while 3 passes unchanged.
    int waves, shownBackground;
  } cases[] = {
      {1, 0, 1, 1}, {1, -2, 1, 1}, {1, 3, 1, 3}, {11, 1, kWaveMax, 1}, {-1, 1, 0, 1}, {0, 1, 0, 1},
  };
  package.Write("one.dun", DungeonList({{"D", 0, 1, {"s"}, {}}}, 1));
  for (const Case& c : cases) {
    package.Write("dungeon/technical/s.btl", StageFile("s", 1, c.waveCount, c.background));
    CDungeonInfo info;
    ASSERT_EQ(info.Load("one.dun"), 1);
    ASSERT_EQ(info.LoadStage(0, kDungeonTechnical), 1);
    EXPECT_EQ(info.GetStage(0)->waveCount, c.waves) << "waves " << c.waveCount;
    EXPECT_EQ(info.GetStageBackground(0), c.shownBackground) << "background " << c.background;
  }
  // A stage file too short to be a stage, and a missing one, leave their records empty.
  package.Write("list.dun", DungeonList({{"D", 0, 3, {"s0", "s1", "s2"}, {}}}, 1));
  package.Write("dungeon/technical/s0.btl", StageFile("s0", 1, 1, 2));
  std::vector<uint8_t> shortFile = StageFile("short", 1, 1, 3);
  // One byte less than a full record is enough for the whole stage to be refused: its name stays
  // empty although the name bytes are all present.
  shortFile.resize(kStageRecordBytes - 1);
  package.Write("dungeon/technical/s1.btl", shortFile);
  LogCapture log;
  CDungeonInfo info;
  ASSERT_EQ(info.Load("list.dun"), 1);
  // Three stages are reserved but one is counted, and the failures do not shift the others: s0
  // keeps index 0 and the empty records stay at 1 and 2.
  EXPECT_EQ(info.LoadStage(0, kDungeonTechnical), 1);  // s1 is short, s2 is missing
  EXPECT_STREQ(info.GetStage(0)->stageName, "s0");
  EXPECT_STREQ(info.GetStage(1)->stageName, "");
  EXPECT_EQ(info.GetStageBackground(1), 1);
  EXPECT_STREQ(info.GetStage(2)->stageName, "");
  EXPECT_GE(log.lines.size(), 2u);
}

}  // namespace
