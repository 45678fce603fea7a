// The field map (g_MapCtrl): tiles, four object layers, the map's units with their patrols,
// zones, the walkability grid and the camera; the reader of map files and the drawing of tiles
// and objects. Re-created for every map.
#pragma once

#include <cstdint>
#include <vector>

class DataFileCtrl;

// Room for the name of a map's sheet or picture, and for the path of a map or script file.
inline constexpr int kMapSheetNameBytes = 64;
inline constexpr int kMapPathBytes = 256;
inline constexpr int kMapLayerCount = 4;
inline constexpr int kTileSize = 245;    // pixels of a ground tile
inline constexpr int kMapTilesMax = 6;   // tiles on each side
inline constexpr int kMapGridSide = 88;  // walkability cells on each side (18 pixels each)
inline constexpr int kMapGridCell = 18;
inline constexpr int kMapUnitFileMax = 50;  // units a map file may hold
inline constexpr int kMapUnitMax = 40;      // units the unit controller has rows for
inline constexpr int kMapPatrolMax = 12;
inline constexpr int kMapUnitExtra = 10 * 4 * 4;
inline constexpr int kMapZoneCount = 50;
inline constexpr int kMapExitZones = 4;  // zones 0..3 are the exits
inline constexpr int kUnitImageCount = 100;
inline constexpr int kUnitImageFirstSlot = 100;
// The four tile sheets of the theme: slots 810..813, "map/tile/thema%d/tile%d".
inline constexpr int kTileSheetFirstSlot = 810;
inline constexpr int kTileSheetCount = 4;
// The party's places are the first map units.
inline constexpr int kMapPartyUnits = 4;
// World numbers from this on are the special worlds with their own unit looks.

// One unit as the map file places it.
struct _MAPUNIT {
  int16_t unitKind = 0, unitId = -1;
  int16_t unitX = 0, unitY = 0, unitDir = 0;
  int16_t unitParam1 = 0, unitParam2 = 0, unitParam3 = 0;
  int16_t patrolX[kMapPatrolMax] = {}, patrolY[kMapPatrolMax] = {};  // cells
  int16_t patrolCount = 0;
  int16_t extra[kMapUnitExtra] = {};
};

class CMapCtrl {
 public:
  CMapCtrl();
  // Takes the walk and camera link back from the unit controller when this is the current map.
  ~CMapCtrl();
  CMapCtrl(const CMapCtrl&) = delete;
  CMapCtrl& operator=(const CMapCtrl&) = delete;

  // Reads the map file (a package path), creates the path finder's grid and the field units and
  // places the camera. A missing file reads as zeros: one tile, no objects, units or zones.
  // Returns 1 when the file was there.
  int Load(const char* file);
  // The reading alone, from an open reader; every value is kept within what the tables hold.
  void Read(DataFileCtrl& file);
  // After Read: the path finder's grid (g_Aster), the units (g_UnitCtrl) and the camera.
  void Place();

  void Load_MapTile();
  void Free_MapTile();
  void Load_MapUnitImage();
  void Free_MapUnitImage();

  void Draw();
  // -1: the tiles; 0..3: the objects of that layer that lie on the screen.
  void Draw(int layer);
  void Draw(int layer, int index);
  void Process() {}
  void Free();

  // A unit's patrol point `index` as a cell; returns the unit's patrol count (0 none).
  int GetPatrolPoint(int unit, int index, int* col, int* row) const;
  // The walkability value of a cell; cells off the grid read as blocked.
  int GetAttr(int col, int row) const;

  int width = 1, height = 1;  // tiles
  int theme = 0;
  int16_t attr[kMapGridSide * kMapGridSide];
  int16_t tiles[kMapTilesMax * kMapTilesMax];
  int layerCount[kMapLayerCount] = {};
  std::vector<int16_t> objCode[kMapLayerCount];
  std::vector<int16_t> objFlag[kMapLayerCount];
  std::vector<int16_t> objX[kMapLayerCount];
  std::vector<int16_t> objY[kMapLayerCount];
  int unitCount = 0;
  _MAPUNIT units[kMapUnitMax];
  int16_t unitImage[kUnitImageCount];
  int16_t zoneX1[kMapZoneCount], zoneY1[kMapZoneCount], zoneX2[kMapZoneCount], zoneY2[kMapZoneCount];
  int16_t zoneState[kMapZoneCount];
  int scrollX = 0, scrollY = 0;
  int mapW = kTileSize, mapH = kTileSize;
  int cameraLock = 0;

 private:
  void Reset();
  void ReadObjects(DataFileCtrl& file);
  void ReadUnits(DataFileCtrl& file);
  void PlaceUnits();
  void PlaceCamera();
  // The identifier whose field picture and motion a unit uses (the special worlds' looks).
  static int GetLookId(int unitId);
  void DrawTile(int index);
};

extern CMapCtrl* g_MapCtrl;
