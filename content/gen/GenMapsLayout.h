// The block layout of a field map and what it becomes in the map file: ground tiles, objects of
// the four layers, units, zones and the walkability grid.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <string>
#include <vector>

namespace content {
namespace maps {

inline constexpr int kBlock = 49;  // five blocks to a ground tile
inline constexpr int kTile = 245;
inline constexpr int kCell = 18;
inline constexpr int kGridSide = 88;
inline constexpr int kTilesMax = 6;
inline constexpr int kZoneCount = 50;
inline constexpr int kFirstScriptZone = 4;
inline constexpr int kPatrolMax = 12;
inline constexpr int kWaves = 10, kPlaces = 4;
inline constexpr int kUnitsMax = 40;

// Frames of the tile sheets by code (sheet x 1000 + frame).
inline constexpr int kGroundVariants = 4;
inline constexpr int kDecalPath = 1000, kDecalWater = 1001, kDecalFlowers = 1002, kDecalPebbles = 1003;
inline constexpr int kObjTree = 2000, kObjHouse = 2001, kObjRock = 2002, kObjFence = 2003;
inline constexpr int kArrowFirst = 3000;  // 3000 + exit zone: arrows right, down, left, up
inline constexpr int kShadow = 3004, kMote = 3005, kZoneMark = 3006;

struct Object {
  int code, flag, x, y;
};

struct Unit {
  int kind = 0, id = 0, x = 0, y = 0, dir = 0, p1 = 0, p2 = 0, p3 = 0;
  std::vector<std::pair<int, int>> patrol;  // cells
  int16_t group[kWaves][kPlaces][4] = {};   // enemy id, countdown low, interval, level
};

struct Zone {
  int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
};

struct MapData {
  std::string name;
  int world = 0, theme = 0, width = 1, height = 1;
  std::vector<std::string> layout;
  std::vector<Object> layers[4];
  std::vector<Unit> units;
  Zone zones[kZoneCount];
  std::vector<int16_t> attr = std::vector<int16_t>(kGridSide * kGridSide, 1);
  int16_t tiles[kTilesMax * kTilesMax];
};

// Reads one map of the description and lays it out. False with a message naming the map.
bool BuildMapData(const Json::Value& map, MapData* out, std::string* error);
// The map file's bytes.
std::vector<uint8_t> EncodeMap(const MapData& map);
// True when the block at (column, row) cannot be walked on (outside the layout counts as blocked).
bool BlockBlocked(const MapData& map, int col, int row);

}  // namespace maps
}  // namespace content
