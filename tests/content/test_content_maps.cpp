// The content check of the field: every map the world files name is read back with the game's
// own map reader and path finder. Exits lead to maps that exist and can be walked to, arrivals
// land on free cells outside the entry zone, units stand on free cells and reach their patrol
// points, and every tile sheet and unit picture a map names is in the pack.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "battle/CUnitCtrl.h"
#include "content/ContentTestUtil.h"
#include "data/CUnitSlot.h"
#include "data/CWorldmapInfo.h"
#include "data/DataGlobals.h"
#include "field/CAStar.h"
#include "field/CMapCtrl.h"
#include "field/FieldGlobals.h"

namespace {

using contenttest::ContentTest;

constexpr int kWorlds[] = {-1, 0, 1, 2, 3, 99, 100};
constexpr int kStepCol[4] = {1, 0, -1, 0};
constexpr int kStepRow[4] = {0, 1, 0, -1};

class ContentMaps : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    g_UnitSlot = &m_slots;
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
    ContentTest::TearDown();
  }
  static std::string MapPath(int world, const std::string& name) {
    return "map/thema" + std::to_string(world + 1) + "/" + name + ".map";
  }
  bool LoadWorld(int world, CWorldmapInfo* info) {
    char file[64];
    std::snprintf(file, sizeof file, "map/thema%d/world%d.wrd", world + 1, world + 1);
    return info->Load(file) > 0;
  }
  // True when the leader can walk from cell (sx, sy) to cell (tx, ty) of the loaded map.
  static bool Reaches(int sx, int sy, int tx, int ty) {
    return (sx == tx && sy == ty) || g_Aster->FindPath(sx, sy, tx, ty, 0) == kPathFound;
  }
  CUnitSlot m_slots;
};

TEST_F(ContentMaps, EveryWorldMapIsThereAndJoinsItsNeighbours) {
  int maps = 0, exits = 0;
  for (int world : kWorlds) {
    g_PlayWorldIndex = world;
    CWorldmapInfo info;
    ASSERT_TRUE(LoadWorld(world, &info)) << "world " << world;
    for (int pos = 0; pos < kWorldCells; ++pos) {
      const std::string name = info.GetMapName(pos);
      if (name.empty()) continue;
      const std::string where = "world " + std::to_string(world) + " map " + name;
      ASSERT_EQ(g_MapCtrl->Load(MapPath(world, name).c_str()), 1) << where;
      ++maps;
      const CMapCtrl& m = *g_MapCtrl;
      const _UNITDATA& leader = g_UnitCtrl->units[0];
      const int lx = leader.x / kMapGridCell, ly = leader.y / kMapGridCell;
      ASSERT_EQ(m.GetAttr(lx, ly), 0) << where << ": the party starts on a blocked cell";

      for (int k = 0; k < m.unitCount; ++k) {
        const _MAPUNIT& u = m.units[k];
        if (u.unitId < 0) continue;
        const int ux = u.unitX / kMapGridCell, uy = u.unitY / kMapGridCell;
        EXPECT_EQ(m.GetAttr(ux, uy), 0) << where << ": unit " << k << " stands on a blocked cell";
        for (int p = 0; p < u.patrolCount; ++p)
          EXPECT_TRUE(Reaches(ux, uy, u.patrolX[p], u.patrolY[p]))
              << where << ": unit " << k << " patrol " << p;
        // Monsters can be met: the party reaches them.
        if (k >= 4) {
          EXPECT_TRUE(Reaches(lx, ly, ux, uy)) << where << ": unit " << k << " is out of reach";
        }
      }

      for (int z = 0; z < kMapExitZones; ++z) {
        const int nextPos = pos + kStepCol[z] + kStepRow[z] * kWorldCols;
        const bool hasExit = m.zoneX1[z] != -1 || m.zoneX2[z] != -1;
        const bool hasNeighbour = pos % kWorldCols + kStepCol[z] >= 0 && info.GetMapName(nextPos)[0] != '\0';
        EXPECT_EQ(hasExit, hasNeighbour) << where << ": exit " << z;
        if (!hasExit) continue;
        ++exits;
        // Some cell inside the zone is free and the party can walk there.
        bool reached = false;
        for (int cy = 0; cy < kMapGridSide && !reached; ++cy)
          for (int cx = 0; cx < kMapGridSide && !reached; ++cx) {
            const int x = cx * kMapGridCell, y = cy * kMapGridCell;
            if (x >= m.zoneX1[z] && x <= m.zoneX2[z] && y >= m.zoneY1[z] && y <= m.zoneY2[z] &&
                m.GetAttr(cx, cy) == 0)
              reached = Reaches(lx, ly, cx, cy);
          }
        EXPECT_TRUE(reached) << where << ": exit " << z << " cannot be walked to";
      }
    }
  }
  EXPECT_EQ(maps, 11);
  EXPECT_EQ(exits, 10);
}

// Arriving through a neighbour's opposite zone lands the leader on a free cell outside that
// zone, from which the zone can be walked back into.
TEST_F(ContentMaps, ArrivalsLandBesideTheEntryZone) {
  for (int world : kWorlds) {
    g_PlayWorldIndex = world;
    CWorldmapInfo info;
    ASSERT_TRUE(LoadWorld(world, &info));
    for (int pos = 0; pos < kWorldCells; ++pos) {
      const std::string name = info.GetMapName(pos);
      if (name.empty()) continue;
      g_MapCtrl->Load(MapPath(world, name).c_str());
      const CMapCtrl& m = *g_MapCtrl;
      for (int z = 0; z < kMapExitZones; ++z) {
        if (m.zoneX1[z] == -1 && m.zoneX2[z] == -1) continue;
        // The party arrives here through zone z when it left the neighbour by (z + 2) % 4.
        int x = (m.zoneX1[z] + m.zoneX2[z]) / 2, y = (m.zoneY1[z] + m.zoneY2[z]) / 2;
        if (z == 2) x = m.zoneX2[z] + kMapGridCell;
        if (z == 0) x = m.zoneX1[z] - kMapGridCell;
        if (z == 3) y = m.zoneY2[z] + kMapGridCell;
        if (z == 1) y = m.zoneY1[z] - kMapGridCell;
        const std::string where = name + " arriving by zone " + std::to_string(z);
        EXPECT_FALSE(x >= m.zoneX1[z] && x <= m.zoneX2[z] && y >= m.zoneY1[z] && y <= m.zoneY2[z]) << where;
        EXPECT_EQ(m.GetAttr(x / kMapGridCell, y / kMapGridCell), 0) << where;
      }
    }
  }
}

TEST_F(ContentMaps, TileSheetsAndUnitPicturesAreInThePack) {
  std::set<int> themes;
  std::set<std::string> pictures;
  for (int world : kWorlds) {
    g_PlayWorldIndex = world;
    CWorldmapInfo info;
    ASSERT_TRUE(LoadWorld(world, &info));
    for (int pos = 0; pos < kWorldCells; ++pos) {
      const std::string name = info.GetMapName(pos);
      if (name.empty()) continue;
      g_MapCtrl->Load(MapPath(world, name).c_str());
      themes.insert(g_MapCtrl->theme);
      m_graphics.UnloadSprite(kTileSheetFirstSlot);
      g_Grp = &m_graphics;
      g_MapCtrl->Load_MapTile();
      g_MapCtrl->Load_MapUnitImage();
      g_Grp = nullptr;
      // Every tile and object code names a frame its sheet has.
      auto frameOf = [&](int code) {
        return m_graphics.GetFrame(kTileSheetFirstSlot + code / 1000, code % 1000);
      };
      for (int t = 0; t < kMapTilesMax * kMapTilesMax; ++t)
        if (g_MapCtrl->tiles[t] >= 0) {
          EXPECT_NE(frameOf(g_MapCtrl->tiles[t] % 10000), nullptr) << name << " tile " << t;
        }
      for (int layer = 0; layer < kMapLayerCount; ++layer)
        for (int16_t code : g_MapCtrl->objCode[layer])
          EXPECT_NE(frameOf(code), nullptr) << name << " object " << code;
      for (int id = 0; id < kUnitImageCount; ++id) {
        const int slot = g_MapCtrl->unitImage[id];
        if (slot < kUnitImageFirstSlot) continue;
        EXPECT_NE(m_graphics.GetSheet(slot), nullptr) << name << ": no field picture of unit " << id;
        EXPECT_NE(g_UnitCtrl->units[slot - kUnitImageFirstSlot].motion.GetMotion(0), nullptr)
            << name << ": no field motion of unit " << id;
        m_graphics.UnloadSprite(slot);
      }
    }
  }
  EXPECT_EQ(themes.size(), 4u);
}

// One generated map read back whole: the prologue's village.
TEST_F(ContentMaps, ThePrologueVillageReadsBackWithItsUnitsZonesAndExit) {
  g_PlayWorldIndex = -1;
  m_slots.party[0] = 1;
  m_slots.party[1] = 0;
  m_slots.partyCount = 2;
  ASSERT_EQ(g_MapCtrl->Load("map/thema0/p0.map"), 1);
  const CMapCtrl& m = *g_MapCtrl;
  EXPECT_EQ(m.width, 4);
  EXPECT_EQ(m.height, 3);
  EXPECT_EQ(m.theme, 0);
  ASSERT_EQ(m.unitCount, 7);
  // The party's places take the party; an empty place takes its own number.
  EXPECT_EQ(m.units[0].unitId, 1);
  EXPECT_EQ(m.units[1].unitId, 0);
  EXPECT_EQ(m.units[2].unitId, 2);
  EXPECT_EQ(m.units[4].unitId, 20);
  EXPECT_EQ(m.units[4].unitParam1, 8);  // the elder
  EXPECT_EQ(m.units[6].unitId, 11);     // the patrolling wolf with its battle
  EXPECT_EQ(m.units[6].patrolCount, 2);
  EXPECT_EQ(m.units[6].extra[0], 11);
  EXPECT_GT(g_UnitCtrl->units[6].pathLength, 0);
  // Exit 0 on the right edge towards p1, and the mission zone 4.
  EXPECT_GE(m.zoneX2[0], m.mapW);
  EXPECT_EQ(m.zoneX1[1], -1);
  EXPECT_EQ(m.zoneX1[4], 17 * 49);
  EXPECT_EQ(m.zoneY2[4], 10 * 49 - 1);
  for (int layer = 0; layer < kMapLayerCount; ++layer) EXPECT_GT(m.layerCount[layer], 0) << layer;
  // What is drawn solid is blocked: the border of trees, the houses and the pond.
  EXPECT_EQ(m.GetAttr(0, 0), 1);
  EXPECT_EQ(m.GetAttr(2 * 49 / 18 + 1, 2 * 49 / 18 + 1), 1);
  EXPECT_EQ(m.GetAttr(2 * 49 / 18 + 1, 8 * 49 / 18 + 1), 1);
  EXPECT_EQ(m.GetAttr(9 * 49 / 18 + 1, 8 * 49 / 18 + 1), 0);
}

}  // namespace
