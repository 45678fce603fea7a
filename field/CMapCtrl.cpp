// The map file reader: sizes, tiles, object layers, units with their patrols, zones and the
// walkability grid, in the file's order. Values outside what the tables hold are brought inside
// them, so a damaged file never indexes past a table and the stream stays aligned.
#include "field/CMapCtrl.h"

#include <algorithm>
#include <iterator>

#include "data/DataFileCtrl.h"
#include "engine/Log.h"

// Reads a map file into fixed tables and answers lookups on them. Load opens the file, Read clears
// the tables and fills them, and Place then builds on the result. The values are a plain run of
// shorts with no marks between the sections, so each reader has to consume its whole share, even
// what it drops, or all that follows is read shifted. GetAttr and GetPatrolPoint check their
// indexes and rely on counts that were limited while reading.
CMapCtrl* g_MapCtrl = nullptr;

namespace {

constexpr int kNone = -1;
// -1 is allowed beside the four directions 0..3.
constexpr int kUnitDirMin = -1, kUnitDirMax = 3;

}  // namespace

// The walkability grid, the tiles, the unit images and the zones have no initial values in the
// class, so Reset gives them their first ones.
CMapCtrl::CMapCtrl() {
  Reset();
}

// Read starts with this, so nothing of an earlier map is left when the same object reads another.
void CMapCtrl::Reset() {
  width = height = 1;
  theme = kNone;
  std::fill(std::begin(attr), std::end(attr), kNone);
  std::fill(std::begin(tiles), std::end(tiles), kNone);
  std::fill(std::begin(layerCount), std::end(layerCount), 0);
  Free();
  unitCount = 0;
  std::fill(std::begin(units), std::end(units), _MAPUNIT{});
  std::fill(std::begin(unitImage), std::end(unitImage), kNone);
  for (int16_t* zone : {zoneX1, zoneY1, zoneX2, zoneY2}) std::fill(zone, zone + kMapZoneCount, kNone);
  std::fill(std::begin(zoneState), std::end(zoneState), 0);
  scrollX = scrollY = 0;
  // Matches the size of one tile set above. The pixel size and the tile size have to change
  // together.
  mapW = mapH = kTileSize;
  cameraLock = 0;
}

int CMapCtrl::Load(const char* file) {
  DataFileCtrl reader;
  // A missing file has been logged by the reader; it reads as zeros all the same.
  const int opened = file != nullptr ? reader.Open(file) : 0;
  // Read comes first because Place works from the size and the units it leaves. Both run for a
  // missing file too, so the map is always set up, and the result just tells whether the file was
  // there.
  Read(reader);
  Place();
  engine::Log("map %s: %d x %d tiles, theme %d, %d units", file != nullptr ? file : "(none)", width, height,
              theme, unitCount);
  return opened;
}

void CMapCtrl::Read(DataFileCtrl& file) {
  Reset();
  // The file holds the size minus one; a map is 1..6 tiles on each side.
  const int rawW = file.ReadShort(), rawH = file.ReadShort();
  // A stored 0 means one tile and 5 means six. A stored 9 would be ten and is cut to six.
  width = std::clamp(rawW + 1, 1, kMapTilesMax);
  height = std::clamp(rawH + 1, 1, kMapTilesMax);
  if (width != rawW + 1 || height != rawH + 1)
    engine::Log("map: size %d x %d kept within 1..%d tiles", rawW + 1, rawH + 1, kMapTilesMax);
  theme = file.ReadShort();
  // The file holds all 36 tiles whatever the map's size, so the loop doesn't depend on width and
  // height.
  for (int16_t& t : tiles) t = static_cast<int16_t>(file.ReadShort());
  ReadObjects(file);
  ReadUnits(file);
  for (int z = 0; z < kMapZoneCount; ++z) {
    // Separate initialisers run from left to right, which keeps the file's order. Reads placed as
    // arguments of one call would have no fixed order.
    const int x1 = file.ReadShort(), y1 = file.ReadShort(), x2 = file.ReadShort(), y2 = file.ReadShort();
    // The corners may be stored either way round. Sorting them, so that 40 and 10 become 10 and
    // 40, lets a test rely on the first being the smaller.
    zoneX1[z] = static_cast<int16_t>(std::min(x1, x2));
    zoneX2[z] = static_cast<int16_t>(std::max(x1, x2));
    zoneY1[z] = static_cast<int16_t>(std::min(y1, y2));
    zoneY2[z] = static_cast<int16_t>(std::max(y1, y2));
    zoneState[z] = 0;
  }
  // Comes last and covers the full grid of 88 by 88 cells, 7744 values, even for a small map.
  for (int16_t& a : attr) a = static_cast<int16_t>(file.ReadShort());
  mapW = width * kTileSize;
  mapH = height * kTileSize;
}

// The counts of all four layers stand before the first object, so they need a loop of their own.
void CMapCtrl::ReadObjects(DataFileCtrl& file) {
  for (int layer = 0; layer < kMapLayerCount; ++layer) {
    // A negative count would turn into a huge size in the resize below.
    layerCount[layer] = std::max(file.ReadShort(), 0);
  }
  for (int layer = 0; layer < kMapLayerCount; ++layer) {
    const size_t n = static_cast<size_t>(layerCount[layer]);
    // The four lists of a layer run in parallel: index i is the same object in each, so they must
    // keep the same length.
    objCode[layer].resize(n);
    objFlag[layer].resize(n);
    objX[layer].resize(n);
    objY[layer].resize(n);
    for (size_t i = 0; i < n; ++i) {
      objCode[layer][i] = static_cast<int16_t>(file.ReadShort());
      objFlag[layer][i] = static_cast<int16_t>(file.ReadShort());
      objX[layer][i] = static_cast<int16_t>(file.ReadShort());
      objY[layer][i] = static_cast<int16_t>(file.ReadShort());
    }
  }
}

void CMapCtrl::ReadUnits(DataFileCtrl& file) {
  const int raw = file.ReadShort();
  const int n = std::clamp(raw, 0, kMapUnitFileMax);
  if (n > kMapUnitMax) engine::Log("map: %d units, the field keeps the first %d", n, kMapUnitMax);
  // With 45 units in the file, 40 are kept and the loop still reads the other 5.
  unitCount = std::min(n, kMapUnitMax);
  _MAPUNIT dropped;
  for (int k = 0; k < n; ++k) {
    // Units past the controller's rows are read into a scratch record to keep the stream aligned.
    _MAPUNIT& u = k < kMapUnitMax ? units[k] : dropped;
    u.unitKind = static_cast<int16_t>(file.ReadShort());
    u.unitId = static_cast<int16_t>(file.ReadShort());
    u.unitX = static_cast<int16_t>(file.ReadShort());
    u.unitY = static_cast<int16_t>(file.ReadShort());
    u.unitDir = static_cast<int16_t>(std::clamp(file.ReadShort(), kUnitDirMin, kUnitDirMax));
    u.unitParam1 = static_cast<int16_t>(file.ReadShort());
    u.unitParam2 = static_cast<int16_t>(file.ReadShort());
    u.unitParam3 = static_cast<int16_t>(file.ReadShort());
    // All twelve points are stored for each unit, and the count of those in use follows them.
    for (int p = 0; p < kMapPatrolMax; ++p) {
      u.patrolX[p] = static_cast<int16_t>(file.ReadShort());
      u.patrolY[p] = static_cast<int16_t>(file.ReadShort());
    }
    // Held to the table's size, since GetPatrolPoint takes this count as its upper limit.
    u.patrolCount = static_cast<int16_t>(std::clamp(file.ReadShort(), 0, kMapPatrolMax));
    for (int16_t& e : u.extra) e = static_cast<int16_t>(file.ReadShort());
  }
}

// Empties the object layers alone. The counts go to 0 with the lists, so a loop over layerCount
// finds nothing to read.
void CMapCtrl::Free() {
  for (int layer = 0; layer < kMapLayerCount; ++layer) {
    objCode[layer].clear();
    objFlag[layer].clear();
    objX[layer].clear();
    objY[layer].clear();
    layerCount[layer] = 0;
  }
}

// The limit is the grid's side and not the map's size in tiles. Cells are stored row by row:
// column 3 of row 2 is entry 179.
int CMapCtrl::GetAttr(int col, int row) const {
  if (col < 0 || row < 0 || col >= kMapGridSide || row >= kMapGridSide) return 1;
  return attr[row * kMapGridSide + col];
}

// A result of 0 leaves col and row untouched, so the caller has to test it before using them.
// Either pointer may be null when that value isn't wanted.
int CMapCtrl::GetPatrolPoint(int unit, int index, int* col, int* row) const {
  if (unit < 0 || unit >= unitCount) return 0;
  const _MAPUNIT& u = units[unit];
  if (u.patrolCount <= 0 || index < 0 || index >= u.patrolCount) return 0;
  if (col != nullptr) *col = u.patrolX[index];
  if (row != nullptr) *row = u.patrolY[index];
  return u.patrolCount;
}
