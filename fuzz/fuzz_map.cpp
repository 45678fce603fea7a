// Fuzzes the field map reader and the path finder on the map it read: the first byte picks an
// ordinary or a special world, the rest is the file. Sizes, counts and directions must come out
// within the tables, every unit must sit in a controller row, and searches between the units and
// their patrol points, and between cells the bytes name, must give a path of free cells, each a
// step from the last.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "battle/CUnitCtrl.h"
#include "data/CUnitSlot.h"
#include "data/CWorldmapInfo.h"
#include "data/DataFileCtrl.h"
#include "data/DataGlobals.h"
#include "field/CAStar.h"
#include "field/CMapCtrl.h"
#include "field/FieldGlobals.h"
#include "fuzz/support/FuzzCheck.h"

using fuzzsupport::Check;

namespace {

void CheckPath(const CMapCtrl& map, CAStar& finder, int sx, int sy, int tx, int ty, int mode) {
  const int found = finder.FindPath(sx, sy, tx, ty, mode);
  Check(found == kPathFound || found == kPathNone);
  if (found != kPathFound) return;
  finder.MakePathInfo();
  const int n = finder.GetTotalPathCnt();
  Check(n >= 0 && n <= finder.GetCols() * finder.GetRows());
  for (int i = 0; i < n; ++i) {
    const int x = finder.GetQueueX(i), y = finder.GetQueueY(i);
    Check(finder.Inside(x, y));
    if (i > 0) {
      Check(map.GetAttr(x, y) != kCellBlocked);
      const int dx = std::abs(x - finder.GetQueueX(i - 1)), dy = std::abs(y - finder.GetQueueY(i - 1));
      Check(dx <= 1 && dy <= 1 && dx + dy > 0 && (mode != kPathStraightOnly || dx + dy == 1));
    }
  }
  if (n > 0) Check(finder.GetQueueX(n - 1) == tx && finder.GetQueueY(n - 1) == ty);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  fuzzsupport::QuietLog();
  g_PlayWorldIndex = size > 0 && (bytes[0] & 1) != 0 ? kFirstSpecialWorld : 0;
  CUnitSlot slots;
  slots.party[0] = 2;
  slots.partyCount = 1;
  g_UnitSlot = &slots;
  auto units = std::make_unique<CUnitCtrl>();
  auto finder = std::make_unique<CAStar>();
  auto map = std::make_unique<CMapCtrl>();
  g_UnitCtrl = units.get();
  g_Aster = finder.get();
  g_MapCtrl = map.get();

  DataFileCtrl reader;
  reader.OpenMemory(size > 0 ? bytes + 1 : bytes, size > 0 ? size - 1 : 0, false);
  map->Read(reader);
  map->Place();
  Check(map->width >= 1 && map->width <= kMapTilesMax && map->height >= 1 && map->height <= kMapTilesMax);
  Check(map->mapW == map->width * kTileSize && map->mapH == map->height * kTileSize);
  Check(map->unitCount >= 0 && map->unitCount <= kMapUnitMax && units->unitCount == map->unitCount);
  for (int layer = 0; layer < kMapLayerCount; ++layer) {
    Check(map->layerCount[layer] >= 0);
    Check(map->objCode[layer].size() == static_cast<size_t>(map->layerCount[layer]));
  }
  for (int z = 0; z < kMapZoneCount; ++z)
    Check(map->zoneX1[z] <= map->zoneX2[z] && map->zoneY1[z] <= map->zoneY2[z]);
  for (int id = 0; id < kUnitImageCount; ++id)
    Check(map->unitImage[id] == -1 || (map->unitImage[id] >= kUnitImageFirstSlot &&
                                       map->unitImage[id] < kUnitImageFirstSlot + kMapUnitMax));
  Check(finder->GetCols() >= 1 && finder->GetCols() <= kPathGridMax);

  for (int k = 0; k < map->unitCount; ++k) {
    const _MAPUNIT& u = map->units[k];
    Check(u.unitDir >= -1 && u.unitDir <= 3 && u.patrolCount >= 0 && u.patrolCount <= kMapPatrolMax);
    if (u.patrolCount > 0)
      CheckPath(*map, *finder, u.unitX / kMapGridCell, u.unitY / kMapGridCell, u.patrolX[0], u.patrolY[0],
                k & 1);
    const _UNITDATA& row = units->units[k];
    Check(row.pathLength >= 0 && row.pathLength <= kUnitPathMax);
  }
  // Cells the bytes name, in both modes, wherever they fall (off the grid too).
  for (size_t i = 1; i + 4 <= size && i < 41; i += 4) {
    const int sx = bytes[i] % 96 - 4, sy = bytes[i + 1] % 96 - 4, tx = bytes[i + 2] % 96 - 4,
              ty = bytes[i + 3] % 96 - 4;
    CheckPath(*map, *finder, sx, sy, tx, ty, static_cast<int>(i / 4) % 2);
  }

  map.reset();
  g_MapCtrl = nullptr;
  g_Aster = nullptr;
  g_UnitCtrl = nullptr;
  g_UnitSlot = nullptr;
  return 0;
}
