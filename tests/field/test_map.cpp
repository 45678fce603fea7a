// The field map: the reader (clamped sizes and counts, normalised zones, cut files), the party
// standing in for the first units, patrols, the camera's placement and the drawing of tiles and
// objects.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "battle/CUnitCtrl.h"
#include "data/CUnitSlot.h"
#include "data/DataFileCtrl.h"
#include "data/DataGlobals.h"
#include "field/CAStar.h"
#include "field/CMapCtrl.h"
#include "field/FieldGlobals.h"
#include "field/MapBytes.h"
#include "render/test_graphics_util.h"

namespace {

using maptest::Map;
using maptest::Unit;

class MapTest : public rendertest::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    g_PlayWorldIndex = 0;
    slots = std::make_unique<CUnitSlot>();
    g_UnitSlot = slots.get();
    g_UnitCtrl = new CUnitCtrl();
    g_Aster = new CAStar();
    g_MapCtrl = new CMapCtrl();
  }
  void TearDown() override {
    delete g_MapCtrl;
    g_MapCtrl = nullptr;
    delete g_Aster;
    g_Aster = nullptr;
    delete g_UnitCtrl;
    g_UnitCtrl = nullptr;
    g_UnitSlot = nullptr;
    g_PlayWorldIndex = 0;
    RenderTest::TearDown();
  }
  void SetParty(std::initializer_list<int> heroes) {
    int place = 0, count = 0;
    for (int h : heroes) {
      slots->party[place++] = h;
      if (h >= 0) ++count;
    }
    slots->partyCount = count;
  }
  int LoadMap(const Map& m) {
    package.Write("map/thema1/t.map", m.Bytes());
    return g_MapCtrl->Load("map/thema1/t.map");
  }
  std::unique_ptr<CUnitSlot> slots;
};

TEST_F(MapTest, ReadsEveryFieldInOrder) {
  Map m;
  m.widthMinusOne = 4;
  m.heightMinusOne = 2;
  m.theme = 2;
  m.tiles[0] = 1003;
  m.tiles[35] = -1;
  m.layers[1] = {{2001, 1, 300, 400}, {3002, 0, 10, 20}};
  m.layers[3] = {{1005, 0, 5, 6}};
  m.units = {{7, 20, 180, 216, 1, 8, 9, 10, {{3, 4}, {6, 4}}}};
  m.zones = {{0, 0, 18, 480}, {300, 200, 100, 50}};
  m.blocked = {{5, 7}, {87, 87}};
  ASSERT_EQ(LoadMap(m), 1);
  const CMapCtrl& map = *g_MapCtrl;
  EXPECT_EQ(map.width, 5);
  EXPECT_EQ(map.height, 3);
  EXPECT_EQ(map.theme, 2);
  EXPECT_EQ(map.mapW, 5 * 245);
  EXPECT_EQ(map.mapH, 3 * 245);
  EXPECT_EQ(map.tiles[0], 1003);
  EXPECT_EQ(map.tiles[35], -1);
  EXPECT_EQ(map.layerCount[0], 0);
  ASSERT_EQ(map.layerCount[1], 2);
  EXPECT_EQ(map.objCode[1][1], 3002);
  EXPECT_EQ(map.objX[1][0], 300);
  EXPECT_EQ(map.objY[1][0], 400);
  EXPECT_EQ(map.objFlag[1][0], 1);
  ASSERT_EQ(map.layerCount[3], 1);
  EXPECT_EQ(map.objY[3][0], 6);
  ASSERT_EQ(map.unitCount, 1);
  const _MAPUNIT& u = map.units[0];
  EXPECT_EQ(u.unitKind, 7);
  EXPECT_EQ(u.unitId, 20);  // above 3: not a party place
  EXPECT_EQ(u.unitX, 180);
  EXPECT_EQ(u.unitParam3, 10);
  EXPECT_EQ(u.patrolCount, 2);
  EXPECT_EQ(u.patrolX[1], 6);
  EXPECT_EQ(u.extra[159], 159);
  EXPECT_EQ(map.unitImage[20], 100);
  // The second zone was given the wrong way round.
  EXPECT_EQ(map.zoneX1[1], 100);
  EXPECT_EQ(map.zoneY1[1], 50);
  EXPECT_EQ(map.zoneX2[1], 300);
  EXPECT_EQ(map.zoneY2[1], 200);
  EXPECT_EQ(map.zoneY2[0], 480);
  EXPECT_EQ(map.GetAttr(5, 7), 1);
  EXPECT_EQ(map.GetAttr(87, 87), 1);
  EXPECT_EQ(map.GetAttr(6, 7), 0);
  EXPECT_EQ(map.GetAttr(-1, 0), 1);
  // The path finder's grid is the map's: 5 x 245 / 18 + 1 columns.
  EXPECT_EQ(g_Aster->GetCols(), 5 * 245 / 18 + 1);
  EXPECT_EQ(g_Aster->GetRows(), 3 * 245 / 18 + 1);
  EXPECT_TRUE(g_Aster->IsBlocked(5, 7));
}

TEST_F(MapTest, KeepsDamagedValuesInsideTheTables) {
  struct Case {
    const char* what;
    int w, h, wantW, wantH;
  };
  const Case cases[] = {{"negative", -9, -1, 1, 1}, {"huge", 300, 5, 6, 6}, {"just inside", 5, 0, 6, 1}};
  for (const Case& c : cases) {
    Map m;
    m.widthMinusOne = c.w;
    m.heightMinusOne = c.h;
    LoadMap(m);
    EXPECT_EQ(g_MapCtrl->width, c.wantW) << c.what;
    EXPECT_EQ(g_MapCtrl->height, c.wantH) << c.what;
    EXPECT_LE(g_Aster->GetCols(), kPathGridMax) << c.what;
  }

  // Directions, patrol counts and negative object counts.
  Map m;
  m.layerCounts = {-4, 0, 0, 0};
  m.units = {{0, 20, 0, 0, 9, 0, 0, 0, {}, 30}, {0, 21, 0, 0, -7, 0, 0, 0, {}, -3}, {0, 150, 0, 0, 2}};
  LoadMap(m);
  EXPECT_EQ(g_MapCtrl->layerCount[0], 0);
  EXPECT_EQ(g_MapCtrl->units[0].unitDir, 3);
  EXPECT_EQ(g_MapCtrl->units[0].patrolCount, 12);
  EXPECT_EQ(g_MapCtrl->units[1].unitDir, -1);
  EXPECT_EQ(g_MapCtrl->units[1].patrolCount, 0);
  EXPECT_EQ(g_UnitCtrl->units[1].facing, kFacingDown);
  // Identifier 150 has no picture slot and takes none of another's.
  EXPECT_EQ(g_UnitCtrl->units[2].spriteBase, -1);
  EXPECT_EQ(g_UnitCtrl->units[2].facing, kFacingUp);
}

// More units than the controller has rows: the first 40 are kept, the rest read and dropped so
// that the zones and the grid after them are still read from the right place; a count above 50
// reads 50.
TEST_F(MapTest, ExtraUnitsAreReadAndDropped) {
  for (int count : {45, 60}) {
    Map m;
    for (int k = 0; k < std::min(count, 50); ++k) m.units.push_back({0, 10 + k % 5, 18 * k, 36});
    m.unitCount = count;
    m.zones = {{1, 2, 3, 4}};
    m.blocked = {{9, 9}};
    if (count > 50) {
      // The file holds 50 units; what a count of 60 would read further is the zones and grid.
      LoadMap(m);
      EXPECT_EQ(g_MapCtrl->unitCount, 40);
      EXPECT_EQ(g_MapCtrl->zoneX2[0], 3);
      EXPECT_EQ(g_MapCtrl->GetAttr(9, 9), 1);
      continue;
    }
    LoadMap(m);
    EXPECT_EQ(g_MapCtrl->unitCount, 40) << count;
    EXPECT_EQ(g_UnitCtrl->unitCount, 40) << count;
    EXPECT_EQ(g_MapCtrl->units[39].unitX, 18 * 39) << count;
    EXPECT_EQ(g_MapCtrl->zoneY2[0], 4) << count;
    EXPECT_EQ(g_MapCtrl->GetAttr(9, 9), 1) << count;
  }
}

TEST_F(MapTest, ACutOrMissingFileReadsZerosAfterWhatItHolds) {
  Map m;
  m.widthMinusOne = 2;
  m.tiles[0] = 1007;
  m.tiles[1] = 1008;
  std::vector<uint8_t> bytes = m.Bytes();
  bytes.resize(6 + 2 * 2 + 1);  // sizes, theme, two tiles and one byte of the third
  package.Write("map/thema1/cut.map", bytes);
  EXPECT_EQ(g_MapCtrl->Load("map/thema1/cut.map"), 1);
  EXPECT_EQ(g_MapCtrl->width, 3);
  EXPECT_EQ(g_MapCtrl->tiles[1], 1008);
  EXPECT_EQ(g_MapCtrl->tiles[2], 0);
  EXPECT_EQ(g_MapCtrl->unitCount, 0);
  EXPECT_EQ(g_MapCtrl->GetAttr(0, 0), 0);

  EXPECT_EQ(g_MapCtrl->Load("map/thema1/none.map"), 0);
  EXPECT_EQ(g_MapCtrl->width, 1);
  EXPECT_EQ(g_MapCtrl->height, 1);
  EXPECT_EQ(g_MapCtrl->tiles[0], 0);
  EXPECT_EQ(g_MapCtrl->layerCount[2], 0);
  EXPECT_EQ(g_MapCtrl->unitCount, 0);
}

TEST_F(MapTest, PartyPlacesTakeThePartysHeroes) {
  struct Case {
    const char* what;
    int world;
    std::vector<int> ids, want;
    int image;  // the picture slot of unit 4's identifier: the last unit with it wins
  };
  const Case cases[] = {
      {"party heroes and an empty place", 0, {1, 3, 0, 9, 7}, {2, 5, 2, 9, 7}, 104},
      {"identifier 7 on a special world", 99, {0, 1, 2, 3, 7, 7}, {2, 5, 2, 3, 80, 80}, 105},
  };
  for (const Case& c : cases) {
    g_PlayWorldIndex = c.world;
    SetParty({2, 5, -1, -1});
    Map m;
    for (size_t k = 0; k < c.ids.size(); ++k) m.units.push_back({0, c.ids[k], 100, 100});
    LoadMap(m);
    for (size_t k = 0; k < c.want.size(); ++k) {
      EXPECT_EQ(g_MapCtrl->units[k].unitId, c.want[k]) << c.what << " unit " << k;
      EXPECT_EQ(g_UnitCtrl->units[k].unitId, c.want[k]) << c.what << " unit " << k;
    }
    // Party units carry their hero as parameter 1, the others the map's.
    EXPECT_EQ(g_UnitCtrl->units[0].param1, c.want[0]) << c.what;
    EXPECT_EQ(g_MapCtrl->unitImage[c.want[4]], c.image) << c.what;
    EXPECT_EQ(g_UnitCtrl->units[4].spriteBase, c.image) << c.what;
  }
}

TEST_F(MapTest, AbsentUnitsAndPatrols) {
  Map m;
  m.units = {{0, 0, 36, 36},
             {0, -1, 0, 0},
             {0, -1, 0, 0},
             {0, -1, 0, 0},
             {0, 11, 36, 72, 0, 0, 0, 0, {{6, 4}, {1, 4}}}};
  m.blocked = {{4, 4}, {4, 3}, {4, 5}};
  SetParty({0, 1, 2, 3});
  LoadMap(m);
  // Negative identifiers in the party places stand for the party too.
  EXPECT_EQ(g_UnitCtrl->units[1].unitId, 1);
  const _UNITDATA& wolf = g_UnitCtrl->units[4];
  EXPECT_EQ(wolf.unitId, 11);
  EXPECT_EQ(wolf.facing, kFacingDown);
  ASSERT_GT(wolf.pathLength, 0);
  EXPECT_EQ(wolf.pathX[wolf.pathLength - 1], 6);
  EXPECT_EQ(wolf.pathY[wolf.pathLength - 1], 4);
  for (int i = 0; i < wolf.pathLength; ++i) EXPECT_NE(g_MapCtrl->GetAttr(wolf.pathX[i], wolf.pathY[i]), 1);
  // The walk goes on through the link the map installed: patrol point 1 after point 0.
  int col = -1, row = -1;
  EXPECT_EQ(g_MapCtrl->GetPatrolPoint(4, 1, &col, &row), 2);
  EXPECT_EQ(col, 1);
}

TEST_F(MapTest, CameraPlacement) {
  struct Case {
    const char* what;
    int w, h, leaderX, leaderY, partyCount, scrollX, scrollY;
  };
  const Case cases[] = {
      {"three tiles wide is centred", 2, 2, 100, 100, 1, 32, 0},
      {"one tile high and leader below the screen", 4, 0, 100, 600, 1, 0, 117},
      {"leader below a tall map's screen", 4, 4, 100, 700, 1, 0, 0},
      {"leader right of a wide map's screen", 5, 5, 1200, 100, 1, (800 - 1470) / 2, 0},
      {"leader on screen of a wide map", 5, 5, 400, 400, 1, 0, 0},
  };
  for (const Case& c : cases) {
    Map m;
    m.widthMinusOne = c.w;
    m.heightMinusOne = c.h;
    m.units = {{0, 0, c.leaderX, c.leaderY, 3}, {0, 1, 0, 0, 0}, {0, 2, 0, 0, 0}};
    SetParty({0, 1, -1, -1});
    LoadMap(m);
    EXPECT_EQ(g_MapCtrl->scrollX, c.scrollX) << c.what;
    EXPECT_EQ(g_MapCtrl->scrollY, c.scrollY) << c.what;
    EXPECT_EQ(g_MapCtrl->cameraLock, 0) << c.what;
    // The party member present joins the leader; the empty place stays where the map put it.
    EXPECT_EQ(g_UnitCtrl->units[1].x, c.leaderX) << c.what;
    EXPECT_EQ(g_UnitCtrl->units[1].facing, kFacingRight) << c.what;
    EXPECT_EQ(g_UnitCtrl->units[2].x, 0) << c.what;
  }
}

// Tile sheets whose pictures differ in width, frames whose widths tell them apart: a quad says
// which sheet and frame it came from.
class MapDrawTest : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    for (int s = 0; s < 4; ++s) {
      std::vector<rendertest::AniFrame> frames;
      for (int f = 0; f < 10; ++f) frames.push_back({f * 20, 0, 2 + f, 4, 0, 0});
      WriteSheet("map/tile/thema3/tile" + std::to_string(s + 1), frames, 200 + s, 16);
    }
  }
  struct Drawn {
    int sheet, frame;
    float x, y;
  };
  std::vector<Drawn> Drawn() {
    std::vector<struct Drawn> out;
    for (const engine::DrawRecord& r : Quads()) {
      int w = 0, h = 0;
      renderer.GetTextureSize(r.quad.texture, &w, &h);
      const int frameW = static_cast<int>(std::lround(r.quad.corner[1].x - r.quad.corner[0].x));
      out.push_back({w - 200, frameW - 2, r.quad.corner[0].x, r.quad.corner[0].y});
    }
    renderer.BeginFrame();
    return out;
  }
};

TEST_F(MapDrawTest, TileCodesNameSheetAndFrame) {
  struct Case {
    int code, sheet, frame;  // sheet -1: nothing drawn
  };
  const Case cases[] = {{2005, 2, 5}, {-1, -1, 0}, {5, 0, 5}, {3009, 3, 9}, {12001, 2, 1}, {4001, -1, 0}};
  for (const Case& c : cases) {
    Map m;
    m.widthMinusOne = m.heightMinusOne = 0;
    m.theme = 2;
    m.tiles.fill(-1);
    m.tiles[0] = c.code;
    LoadMap(m);
    g_MapCtrl->Load_MapTile();
    g_MapCtrl->Draw(-1);
    const auto drawn = Drawn();
    if (c.sheet < 0) {
      EXPECT_TRUE(drawn.empty()) << c.code;
      continue;
    }
    ASSERT_EQ(drawn.size(), 1u) << c.code;
    EXPECT_EQ(drawn[0].sheet, c.sheet) << c.code;
    EXPECT_EQ(drawn[0].frame, c.frame) << c.code;
  }
}

TEST_F(MapDrawTest, ObjectsOnTheScreenOnly) {
  struct Case {
    int code, x, y;
    bool layerDraws, allDraws;
  };
  const Case cases[] = {{1001, -61, 100, false, true}, {1001, -60, 100, true, true},
                        {1001, 860, 100, true, true},  {1001, 861, 100, false, true},
                        {1001, 100, -85, true, true},  {1001, 100, -86, false, true},
                        {1001, 100, 555, true, true},  {1001, 100, 556, false, true},
                        {0, 100, 100, true, false},    {-1, 100, 100, false, false}};
  for (const Case& c : cases) {
    Map m;
    m.theme = 2;
    m.tiles.fill(-1);
    m.layers[2] = {{c.code, 0, c.x, c.y}};
    m.units = {{0, 0, 100, 100}};
    LoadMap(m);
    g_MapCtrl->Load_MapTile();
    ASSERT_EQ(g_MapCtrl->scrollX, 0);
    g_MapCtrl->Draw(2);
    EXPECT_EQ(Drawn().size(), c.layerDraws ? 1u : 0u) << c.code << " at " << c.x << "," << c.y;
    g_MapCtrl->Draw();
    EXPECT_EQ(Drawn().size(), c.allDraws ? 1u : 0u) << c.code << " at " << c.x << "," << c.y;
    g_MapCtrl->Draw(1);
    EXPECT_TRUE(Drawn().empty());
  }
}

TEST_F(MapDrawTest, TilesFollowTheCamera) {
  Map m;
  m.widthMinusOne = 1;
  m.heightMinusOne = 0;
  m.theme = 2;
  m.tiles.fill(-1);
  m.tiles[0] = 1;
  m.tiles[1] = 2;
  m.tiles[6] = 3;  // row 1 lies outside a map one tile high
  LoadMap(m);
  g_MapCtrl->Load_MapTile();
  g_MapCtrl->scrollX = -10;
  g_MapCtrl->scrollY = 7;
  g_MapCtrl->Draw(-1);
  const auto drawn = Drawn();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_FLOAT_EQ(drawn[1].x, 245 + 122 - 10);
  EXPECT_FLOAT_EQ(drawn[1].y, 122 + 7);
  EXPECT_EQ(drawn[1].frame, 2);
}

}  // namespace
