// The generated dungeon, stage, world and mission files read back with the game's own readers:
// nothing the readers would repair, and every rule the battle, the lobby and the field rely on
// has a case in the content (one enemy, several and ten waves, every tag and curse, background
// 0, every mission type and reward kind, the special worlds, the prologue's diamonds).
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "data/CDungeonInfo.h"
#include "data/CMissionCtrl.h"
#include "data/CWorldmapInfo.h"
#include "data/DataFileCtrl.h"
#include "data/DataGlobals.h"
#include "engine/Files.h"
#include "tests/data/DataTestUtil.h"

namespace {

// The position in this array is the dungeon type number: the type loop below passes the same index
// to LoadStage, so reordering the lists would read stages of the wrong type. The first entry also
// serves SetUp as the probe for whether the pack holds dungeons.
constexpr const char* kLists[kDungeonTypeCount] = {
    "dungeon/technical/tclist.dun",
    "dungeon/raid/raidlist.dun",
    "dungeon/event/eventlist.dun",
};
// The paths are built from the number plus one, so -1 reads map/thema0/world0 and 99 reads
// map/thema100/world100.
constexpr int kWorlds[] = {-1, 0, 1, 2, 3, 99, 100};

class DungeonContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDataGlobals();
    ResetMissionGlobals();
    const char* dir = std::getenv("EV_CONTENT_DIR");
    ASSERT_NE(dir, nullptr) << "EV_CONTENT_DIR names the generated pack";
    // The package root is shared by the whole test program, so the old one is kept here before it
    // is replaced and TearDown puts it back.
    m_OldRoot = engine::Files::GetPackageRoot();
    engine::Files::SetPackageRoot(dir);
    // Until the generator's main program runs the dungeon builder the pack holds none of these.
    if (!engine::Files::PackageFileExists(kLists[0])) GTEST_SKIP() << "the pack has no dungeon lists yet";
  }
  void TearDown() override {
    engine::Files::SetPackageRoot(m_OldRoot);
    ResetMissionGlobals();
    ResetDataGlobals();
  }

  std::string m_OldRoot;
};

// The sets and flags gather over the three lists of one language and are checked after the type
// loop. A rule may therefore be covered by any one list, but the Korean and the English content
// must each cover it alone.
TEST_F(DungeonContentTest, EveryListAndStageReadsCleanAndCoversTheBattleRules) {
  for (unsigned char korean : {1, 0}) {
    SCOPED_TRACE(korean ? "Korean" : "English");
    g_Korean = korean;
    std::set<int> tags, waveCounts, backgrounds, dropClasses;
    bool oneEnemy = false, priceAboveStart = false;
    for (int type = 0; type < kDungeonTypeCount; ++type) {
      char path[96];
      ASSERT_TRUE(MakeLangPath(path, sizeof path, "%s", kLists[type]));
      // One capture spans the list and the stage loads of its dungeons, so a single line logged by
      // either reader fails this list.
      LogCapture log;
      CDungeonInfo info;
      const int count = info.Load(path);
      EXPECT_GE(count, 1) << path;
      for (int d = 0; d < count; ++d) {
        const _DUNGEONDATA* dungeon = info.GetDungeoinList(d);
        EXPECT_EQ(dungeon->dunTitle, d) << path;
        EXPECT_STRNE(dungeon->dunName, "");
        // The position of a nonzero byte is the tag, not its value: a nonzero dunTags[8] adds 8 to
        // the set.
        for (int t = 0; t < kDunTagBytes; ++t)
          if (dungeon->dunTags[t] != 0) tags.insert(t);
        // The count recorded in the list must match what the stage file yields. The call also
        // fills the stages that the loop below walks, so it has to come first.
        EXPECT_EQ(info.LoadStage(d, type), dungeon->stageCount) << path << " dungeon " << d;
        for (int s = 0; s < info.GetStageCount(); ++s) {
          const _STAGEDATA* stage = info.GetStage(s);
          // Filled places are summed over the waves of the stage, so two waves of one enemy count
          // as 2 and do not satisfy oneEnemy.
          int enemies = 0;
          for (int w = 0; w < stage->waveCount; ++w)
            for (int p = 0; p < kWavePlaces; ++p) enemies += stage->waveMonster[w][p] > 0 ? 1 : 0;
          oneEnemy = oneEnemy || enemies == 1;
          waveCounts.insert(stage->waveCount);
          backgrounds.insert(stage->background);
          dropClasses.insert(stage->stageSet1[0]);
          priceAboveStart = priceAboveStart || stage->stageSP > 10;
          EXPECT_GT(stage->stageValue1, 0);
          EXPECT_GT(stage->stageValue2, 0);
        }
      }
      EXPECT_TRUE(log.lines.empty()) << path << ": " << (log.lines.empty() ? "" : log.lines[0]);
    }
    EXPECT_TRUE(oneEnemy);
    // The longest stage, a single wave and at least one length in between are needed.
    EXPECT_TRUE(waveCounts.count(kWaveMax) && waveCounts.count(1) && waveCounts.size() >= 3);
    EXPECT_TRUE(backgrounds.count(0) && backgrounds.size() >= 3);
    // Equality works both ways: a missing tag fails, and so does an unexpected one such as 4.
    EXPECT_EQ(tags, (std::set<int>{0, 1, 2, 3, 8, 9, 10}));
    EXPECT_TRUE(priceAboveStart);
    bool potions = false, spPotions = false;
    for (int c : dropClasses) {
      potions = potions || (c >= 30 && c <= 32);
      spPotions = spPotions || (c >= 40 && c <= 42);
    }
    EXPECT_TRUE(potions && spPotions);
  }
}

TEST_F(DungeonContentTest, EveryWorldReadsCleanAndItsMissionsCoverEveryKind) {
  for (unsigned char korean : {1, 0}) {
    SCOPED_TRACE(korean ? "Korean" : "English");
    g_Korean = korean;
    // Reward kinds gather over the seven worlds, while the mission types further down start afresh
    // for each world.
    std::set<int> kinds;
    for (int world : kWorlds) {
      SCOPED_TRACE(world);
      // Set before the loads, so that the current world and the files being read agree.
      g_PlayWorldIndex = world;
      char wrd[96], mis[96];
      ASSERT_TRUE(MakeLangPath(wrd, sizeof wrd, "map/thema%d/world%d.wrd", world + 1, world + 1));
      ASSERT_TRUE(MakeLangPath(mis, sizeof mis, "map/thema%d/world%d.mis", world + 1, world + 1));
      CWorldmapInfo map;
      CMissionCtrl missions;
      LogCapture log;
      EXPECT_GE(map.Load(wrd), 1);
      EXPECT_STRNE(map.GetWorldName(), "");
      EXPECT_STRNE(map.GetCurMapName(), "");
      const int count = missions.Load(mis);
      EXPECT_GE(count, 1);
      // The special worlds log the script resets nobody installed here; nothing else may be said.
      for (const std::string& line : log.lines)
        EXPECT_NE(line.find("SaveHooks.ScriptIdxSave"), std::string::npos) << line;
      std::set<int> types;
      int diamonds = 0;
      for (int i = 0; i < count; ++i) {
        const _STORYMISSION* m = missions.GetMission(i);
        types.insert(m->misType);
        EXPECT_STRNE(m->misTitle, "");
        EXPECT_STRNE(m->misText, "");
        for (int r = 0; r < kMisRewardCount; ++r) {
          // Unused reward places go in as well, which is how kRewardNone gets into the expected
          // set.
          kinds.insert(m->rewardKind[r]);
          if (m->rewardKind[r] == kRewardJewel) diamonds += m->rewardValue[r];
        }
      }
      if (world == -1) {
        EXPECT_EQ(types, (std::set<int>{kMisCollect, kMisTalk, kMisZone, kMisDefeat}));
        // The sum runs over the reward places of the prologue's missions, so two rewards of 5
        // would be enough.
        EXPECT_GE(diamonds, 10) << "the prologue pays the 10 diamonds that open chapter 0";
      }
      // Chapter 0 has nine missions, so completing them all reads as 100 %.
      if (world == 0) {
        EXPECT_EQ(count, 9);
      }
    }
    EXPECT_EQ(kinds,
              (std::set<int>{kRewardNone, kRewardExp, kRewardGold, kRewardItem, kRewardJewel, kRewardSP}));
  }
}

}  // namespace
