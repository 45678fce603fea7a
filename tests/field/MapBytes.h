// Map files for the field tests, written byte for byte as the map reader takes them
// (little-endian 16-bit values in the file's order).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "support/LeBytes.h"

namespace maptest {

// Builds a map file in memory from plain structs, so a test sets the fields it cares about and
// calls Bytes. The sections go out in a fixed order: size and theme, tiles, layers, units, zones,
// cell attributes. Patrol points, zones and attributes fill a fixed number of slots, with padding
// for the unused ones, while objects and units are as many as their lists hold. The count
// overrides change only the number written, so it can disagree with the data.
struct Object {
  int code = 0, flag = 0, x = 0, y = 0;
};

struct Unit {
  int kind = 0, id = 0, x = 0, y = 0, dir = 0, p1 = 0, p2 = 0, p3 = 0;
  std::vector<std::pair<int, int>> patrol = {};  // cells
  int patrolCount = -1;                          // -1: patrol.size()
};

struct Zone {
  int x1, y1, x2, y2;
};

struct Map {
  int widthMinusOne = 3, heightMinusOne = 3, theme = 0;
  std::array<int, 36> tiles{};
  std::vector<Object> layers[4];
  // When set, it needs four entries, as Bytes reads one for each layer.
  std::vector<int> layerCounts;  // empty: the sizes of `layers`
  std::vector<Unit> units;
  int unitCount = -1;  // -1: units.size()
  std::vector<Zone> zones;
  std::vector<std::pair<int, int>> blocked;

  std::vector<uint8_t> Bytes() const {
    testsupport::LeBytes o;
    o.I16(widthMinusOne);
    o.I16(heightMinusOne);
    o.I16(theme);
    for (int t : tiles) o.I16(t);
    for (int l = 0; l < 4; ++l)
      o.I16(layerCounts.empty() ? static_cast<int>(layers[l].size()) : layerCounts[l]);
    for (const auto& layer : layers)
      for (const Object& ob : layer)
        for (int v : {ob.code, ob.flag, ob.x, ob.y}) o.I16(v);
    o.I16(unitCount >= 0 ? unitCount : static_cast<int>(units.size()));
    for (const Unit& u : units) {
      for (int v : {u.kind, u.id, u.x, u.y, u.dir, u.p1, u.p2, u.p3}) o.I16(v);
      for (size_t p = 0; p < 12; ++p) {
        o.I16(p < u.patrol.size() ? u.patrol[p].first : 0);
        o.I16(p < u.patrol.size() ? u.patrol[p].second : 0);
      }
      o.I16(u.patrolCount >= 0 ? u.patrolCount : static_cast<int>(u.patrol.size()));
      for (int e = 0; e < 160; ++e) o.I16(e);
    }
    for (size_t z = 0; z < 50; ++z) {
      const Zone zone =
          z < zones.size() ? zones[z] : Zone{-1, -1, -1, -1};  // unused, as the pack writes them
      for (int v : {zone.x1, zone.y1, zone.x2, zone.y2}) o.I16(v);
    }
    std::vector<int16_t> attr(88 * 88, 0);
    // Cells are stored row by row, 88 to a row: cell (3, 2) is entry 2 * 88 + 3 = 179. Both
    // coordinates must be within 0 to 87.
    for (auto [x, y] : blocked) attr[static_cast<size_t>(y * 88 + x)] = 1;
    for (int16_t a : attr) o.I16(a);
    return o.b;
  }
};

}  // namespace maptest
