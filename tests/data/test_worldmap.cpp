// The world file: the grid of map names and the start cell, the repairs of names, cells and cut
// files, the current position, and the script reset of the special worlds.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/CMissionCtrlGlobals.h"
#include "data/CWorldmapInfo.h"
#include "data/DataGlobals.h"
#include "engine/Hooks.h"
#include "support/HookTestUtil.h"
#include "tests/data/DataTestUtil.h"

namespace {

struct MapEntry {
  int col, row;
  std::string name;
};

// The ".wrd" bytes: name, skipped text, the maps, the start position.
std::vector<uint8_t> WorldFile(const std::string& name, const std::vector<MapEntry>& maps, int start,
                               std::optional<int> count = {}) {
  std::vector<uint8_t> b;
  auto i16 = [&b](int v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto text = [&](const std::string& s) {
    i16(static_cast<int>(s.size()));
    b.insert(b.end(), s.begin(), s.end());
  };
  text(name);
  text("skip me");
  i16(count.value_or(static_cast<int>(maps.size())));
  for (const MapEntry& m : maps) {
    i16(m.col);
    i16(m.row);
    text(m.name);
  }
  i16(start);
  return b;
}

class WorldmapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDataGlobals();
    ResetMissionGlobals();
    g_Saved.clear();
  }
  void TearDown() override {
    ResetMissionGlobals();
    ResetDataGlobals();
  }

  static void Save(const char* name, int value) { g_Saved.emplace_back(name, value); }

  TempPackage package;
  CWorldmapInfo world;
  static inline std::vector<std::pair<std::string, int>> g_Saved;
};

TEST_F(WorldmapTest, PlacesTheMapsAndStartsAtTheGivenCell) {
  package.Write(
      "map/thema1/world1.wrd",
      WorldFile("First Chapter", {{0, 0, "a00"}, {1, 0, "a10"}, {3, 2, "a32"}, {99, 99, "last"}}, 203));
  EXPECT_EQ(world.Load("map/thema1/world1.wrd"), 4);
  EXPECT_STREQ(world.GetWorldName(), "First Chapter");
  EXPECT_EQ(world.m_CurCol, 3);
  EXPECT_EQ(world.m_CurRow, 2);
  EXPECT_EQ(world.GetCurPos(), 203);
  EXPECT_STREQ(world.GetCurMapName(), "a32");
  EXPECT_STREQ(world.GetMapName(1), "a10");
  EXPECT_STREQ(world.GetMapName(9999), "last");
  // Cells the file did not fill, and positions outside the grid, have no name.
  for (int pos : {2, 100, 202, -1, 10000, 32767}) EXPECT_STREQ(world.GetMapName(pos), "") << pos;
}

TEST_F(WorldmapTest, SetCurPosIgnoresPositionsOutsideTheGrid) {
  world.SetCurPos(9999);
  EXPECT_EQ(world.m_CurCol, 99);
  EXPECT_EQ(world.m_CurRow, 99);
  for (int pos : {-1, 10000, -100}) {
    world.SetCurPos(pos);
    EXPECT_EQ(world.GetCurPos(), 9999) << pos;
  }
  world.SetCurPos(0);
  EXPECT_EQ(world.GetCurPos(), 0);
  // The saved cell may be anything: the name lookup still stays inside the grid.
  world.m_CurCol = 100;
  world.m_CurRow = -1;
  EXPECT_STREQ(world.GetCurMapName(), "");
}

TEST_F(WorldmapTest, RepairsNamesCellsAndCutFiles) {
  LogCapture log;
  const std::string longWorld(50, 'w');
  package.Write(
      "w.wrd",
      WorldFile(longWorld, {{100, 0, "out1"}, {0, -1, "out2"}, {2, 0, "longmapname12"}, {4, 0, "after"}},
                10000));
  EXPECT_EQ(world.Load("w.wrd"), 2);
  EXPECT_EQ(std::string(world.GetWorldName()), std::string(kWorldNameSize - 1, 'w'));
  EXPECT_STREQ(world.GetMapName(2), "longmapna");  // 9 characters kept, the rest read past
  EXPECT_STREQ(world.GetMapName(4), "after");
  EXPECT_EQ(world.GetCurPos(), 0);  // the start lay outside the grid
  EXPECT_GE(log.lines.size(), 4u);

  // Cut inside the third map: the maps before it stay, the start is not read.
  std::vector<uint8_t> cut = WorldFile("W", {{0, 0, "m0"}, {1, 0, "m1"}, {2, 0, "m2"}}, 1);
  cut.resize(cut.size() - 4);
  package.Write("cut.wrd", cut);
  EXPECT_EQ(world.Load("cut.wrd"), 2);
  EXPECT_STREQ(world.GetMapName(1), "m1");
  EXPECT_STREQ(world.GetMapName(2), "");
  EXPECT_EQ(world.GetCurPos(), 0);

  // A negative map count reads no maps; the start position after it is still taken.
  package.Write("neg.wrd", WorldFile("W", {}, 5, -1));
  EXPECT_EQ(world.Load("neg.wrd"), 0);
  EXPECT_EQ(world.GetCurPos(), 5);
}

TEST_F(WorldmapTest, LoadingClearsTheWorldBefore) {
  package.Write("a.wrd", WorldFile("A", {{5, 5, "old"}}, 505));
  package.Write("b.wrd", WorldFile("B", {{1, 1, "new"}}, 101));
  world.Load("a.wrd");
  world.Load("b.wrd");
  EXPECT_STREQ(world.GetMapName(505), "");
  EXPECT_STREQ(world.GetCurMapName(), "new");
  EXPECT_EQ(world.Load("missing.wrd"), 0);
  EXPECT_STREQ(world.GetWorldName(), "");
  EXPECT_STREQ(world.GetMapName(101), "");
}

TEST_F(WorldmapTest, SpecialWorldsSendEveryMapBackToItsFirstScript) {
  testhooks::SetSaveHook(&SaveHooks::ScriptIdxSave, &WorldmapTest::Save);
  package.Write("w.wrd", WorldFile("Raid", {{0, 0, "r0"}, {200, 0, "r1"}}, 0));
  const struct {
    int world;
    std::vector<std::pair<std::string, int>> saved;
  } cases[] = {
      {3, {}},
      {-1, {}},
      {99, {{"map_thema100_r0.sif", 0}, {"map_thema100_r1.sif", 0}}},
      {100, {{"map_thema101_r0.sif", 0}, {"map_thema101_r1.sif", 0}}},
  };
  for (const auto& c : cases) {
    g_Saved.clear();
    g_PlayWorldIndex = c.world;
    world.Load("w.wrd");
    EXPECT_EQ(g_Saved, c.saved) << "world " << c.world;
  }
  // Without a file manager the reset is skipped, and says so.
  testhooks::SetSaveHook(&SaveHooks::ScriptIdxSave, nullptr);
  engine::ResetMissingHooks();
  LogCapture log;
  g_PlayWorldIndex = 99;
  EXPECT_EQ(world.Load("w.wrd"), 1);
  EXPECT_FALSE(log.lines.empty());
}

}  // namespace
