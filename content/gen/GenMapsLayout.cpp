// Lays out a field map from its block description: decals, trees, houses, rocks and fences as
// objects, exits and script zones in pixels, units on cells, and the walkability grid taken from
// the same blocks that are drawn, so that what looks solid is solid.
#include "content/gen/GenMapsLayout.h"
#include "content/gen/Json.h"

#include <algorithm>
#include <cstdint>

namespace content {
namespace maps {

namespace {

constexpr int kHouseW = 3, kHouseH = 2;
// Indexes into MapData::layers. EncodeMap writes the layers in this order, so renumbering them
// also changes the map file.
constexpr int kLayerGround = 0, kLayerSorted = 1, kLayerOver = 2, kLayerNotes = 3;
constexpr int kExitCount = 4;
constexpr int kExitReach = 18;  // exit zones reach past the map edge by one cell

// Centre(2) is 2 * 49 + 24 = 122; the block covers pixels 98 to 146.
int Centre(int block) {
  return block * kBlock + kBlock / 2;
}

// A block position as the cell whose top-left point lies in it nearest the block's centre.
int CellOf(int block) {
  // The division rounds down, so the cell's corner lies at most 17 pixels before the centre, while
  // the block begins 24 before it: the corner stays inside the block. Block 2 gives 122 / 18 = 6,
  // whose corner is at 108.
  return Centre(block) / kCell;
}

// Decides both where units may be placed and what the walkability grid blocks. Exit digits, paths
// and flowers stay open.
bool IsBlocking(char c) {
  return c == '~' || c == 'T' || c == '#' || c == 'F' || c == 'H' || c == 'h';
}

bool IsKnown(char c) {
  return c == '.' || c == ',' || c == '=' || IsBlocking(c) || (c >= '0' && c <= '3');
}

// A small fixed hash for the choice of ground variants and the scattering of details.
uint32_t Hash(int a, int b, uint32_t seed) {
  // Unsigned arithmetic wraps, so equal inputs give equal results on each run and a rebuilt map
  // keeps its look. Changing a constant reshuffles the variants of existing maps.
  uint32_t h = seed * 2654435761u ^ static_cast<uint32_t>(a) * 40503u ^ static_cast<uint32_t>(b) * 9973u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return h ^ (h >> 15);
}

// The seed comes from the name, so renaming a map changes its ground variants and scattered
// details. The cast keeps bytes above 127 from being sign-extended where char is signed.
uint32_t NameSeed(const std::string& name) {
  uint32_t s = 2166136261u;
  for (char c : name) s = (s ^ static_cast<uint8_t>(c)) * 16777619u;
  return s;
}

// Needs m's size and layout already filled in, since the position is checked against both.
bool ReadBlock(const Json::Value& v, const MapData& m, const std::string& where, int* col, int* row,
               std::string* error) {
  const int cols = m.width * 5, rows = m.height * 5;
  // The array and size tests come first so that the elements are read only from a real pair. A map
  // 2 tiles across accepts columns 0 to 9.
  if (!v.isArray() || v.size() != 2 || !v[0].isInt() || !v[1].isInt() || v[0].asInt() < 0 ||
      v[0].asInt() >= cols || v[1].asInt() < 0 || v[1].asInt() >= rows)
    return Fail(error, where + ": expected a block [column, row] inside the layout");
  *col = v[0].asInt();
  *row = v[1].asInt();
  // The grid applies the same test to each cell's corner, and CellOf keeps that corner in this
  // block, so an accepted position is also an open cell.
  if (BlockBlocked(m, *col, *row)) return Fail(error, where + ": stands on a blocked block");
  return true;
}

bool ReadUnit(const Json::Value& j, const MapData& m, const std::string& where, Unit* u, std::string* error) {
  int col = 0, row = 0;
  // Identifiers 0 to 3 belong to the party, which BuildMapData adds itself.
  if (!j["id"].isInt() || j["id"].asInt() < 4 || j["id"].asInt() > 99)
    return Fail(error, where + ": \"id\" must be a unit identifier from 4 to 99");
  if (!ReadBlock(j["at"], m, where, &col, &row, error)) return false;
  u->id = j["id"].asInt();
  u->kind = j.get("kind", 0).asInt();
  // Pixels of the cell's corner, not of the block's centre: column 2 gives 108 rather than 122.
  u->x = CellOf(col) * kCell;
  u->y = CellOf(row) * kCell;
  // An out-of-range direction is pulled to the nearest limit instead of being reported.
  u->dir = std::clamp(j.get("dir", 0).asInt(), -1, 3);
  u->p1 = j.get("p1", 0).asInt();
  u->p2 = j.get("p2", 0).asInt();
  const Json::Value& patrol = j["patrol"];
  // EncodeMap has exactly kPatrolMax slots per unit, so a longer patrol would be cut while its
  // count still named the full length. A missing patrol has size 0 and passes.
  if (patrol.size() > static_cast<Json::ArrayIndex>(kPatrolMax))
    return Fail(error, where + ": at most 12 patrol points");
  for (const Json::Value& p : patrol) {
    // Reusing col and row is harmless here, as the unit's own position is already stored in u.
    if (!ReadBlock(p, m, where + " patrol", &col, &row, error)) return false;
    // Patrol points are kept in cells while the unit's position is in pixels, hence the division
    // by kCell in the comparison below.
    u->patrol.push_back({CellOf(col), CellOf(row)});
  }
  // A patrol starts by walking to its first point; one where the unit already stands never starts.
  if (!u->patrol.empty() && u->patrol[0] == std::make_pair(u->x / kCell, u->y / kCell))
    return Fail(error, where + ": the first patrol point is where the unit stands");
  const Json::Value& battle = j["battle"];
  // Without a battle, p3 and the whole group table stay zero.
  if (!battle.isNull()) {
    u->p3 = battle.get("bg", 1).asInt();
    const Json::Value& cd = battle["countdown"];
    // A countdown that is missing or not a pair falls back to [1, 3] without an error; a pair such
    // as [3, 2] is rejected below.
    const int low = cd.isArray() && cd.size() == 2 ? cd[0].asInt() : 1;
    const int interval = cd.isArray() && cd.size() == 2 ? cd[1].asInt() : 3;
    if (low < 1 || interval < low)
      return Fail(error, where + ": countdown [low, interval] needs 1 <= low <= interval");
    const Json::Value& waves = battle["waves"];
    if (!waves.isArray() || waves.empty() || waves.size() > 4u)
      return Fail(error, where + ": a battle has 1 to 4 waves");
    for (Json::ArrayIndex w = 0; w < waves.size(); ++w) {
      if (!waves[w].isArray() || waves[w].empty() || waves[w].size() > static_cast<Json::ArrayIndex>(kPlaces))
        return Fail(error, where + ": a wave has 1 to 4 monsters");
      for (Json::ArrayIndex p = 0; p < waves[w].size(); ++p) {
        const Json::Value& e = waves[w][p];
        if (!e.isArray() || e.size() != 2 || e[0].asInt() <= 0 || e[1].asInt() < 1)
          return Fail(error, where + ": a monster is [identifier, level]");
        // The countdown belongs to the battle but is copied into each monster's entry. Monster [7,
        // 2] with countdown [1, 3] becomes {7, 1, 3, 2}.
        u->group[w][p][0] = static_cast<int16_t>(e[0].asInt());
        u->group[w][p][1] = static_cast<int16_t>(low);
        u->group[w][p][2] = static_cast<int16_t>(interval);
        u->group[w][p][3] = static_cast<int16_t>(e[1].asInt());
      }
    }
  }
  return true;
}

// Runs after the layout has been checked, because it indexes rows and columns directly, and after
// the zones are set, because it marks their middles.
void AddObjects(MapData* m) {
  const uint32_t seed = NameSeed(m->name);
  const int cols = m->width * 5, rows = m->height * 5;
  auto& ground = m->layers[kLayerGround];
  auto& sorted = m->layers[kLayerSorted];
  // Water first, then paths over it, then the small things on the grass.
  for (char pass : {'~', '='}) {
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        const char b = m->layout[static_cast<size_t>(r)][static_cast<size_t>(c)];
        // Exit blocks count as path, so the arrow added later lies on a path decal.
        const bool path = b == '=' || (b >= '0' && b <= '3');
        if ((pass == '~' && b == '~') || (pass == '=' && path))
          ground.push_back({pass == '~' ? kDecalWater : kDecalPath, 0, Centre(c), Centre(r)});
      }
  }
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const char b = m->layout[static_cast<size_t>(r)][static_cast<size_t>(c)];
      const int x = Centre(c), y = Centre(r);
      // One hash serves several choices, each taking its own bits or remainder, so a block's
      // details depend only on map name, column and row.
      const uint32_t h = Hash(c, r, seed);
      if (b == ',') ground.push_back({kDecalFlowers, static_cast<int>(h & 1), x, y});
      if (b == '.' && h % 11 == 0) ground.push_back({kDecalPebbles, static_cast<int>(h >> 3 & 1), x, y});
      if (b >= '0' && b <= '3') ground.push_back({kArrowFirst + (b - '0'), 0, x, y});
      if (b == 'T') {
        ground.push_back({kShadow, 0, x, y + 16});
        sorted.push_back({kObjTree, static_cast<int>(h >> 5 & 1), x, y + 20});
      }
      if (b == '#') sorted.push_back({kObjRock, static_cast<int>(h >> 4 & 1), x, y + 18});
      if (b == 'F') sorted.push_back({kObjFence, 0, x, y + 16});
      // Only the 'H' corner adds a picture, so a house is drawn once. With 'H' at column 2, row 1,
      // x is 98 + 73 = 171 and y is 3 * 49 - 2 = 145.
      if (b == 'H')
        sorted.push_back({kObjHouse, 0, c * kBlock + kHouseW * kBlock / 2, (r + kHouseH) * kBlock - 2});
      // Light motes drift over a few open blocks, above everything.
      if (b == '.' && h % 29 == 3) m->layers[kLayerOver].push_back({kMote, 0, x, y - 30});
    }
  // Layer 3 keeps the zones' marks for whoever edits the map; the field never draws it.
  for (int z = 0; z < kZoneCount; ++z)
    if (m->zones[z].x1 >= 0 || m->zones[z].x2 >= 0)
      m->layers[kLayerNotes].push_back(
          {kZoneMark, z, (m->zones[z].x1 + m->zones[z].x2) / 2, (m->zones[z].y1 + m->zones[z].y2) / 2});
}

}  // namespace

bool BlockBlocked(const MapData& m, int col, int row) {
  if (row < 0 || col < 0 || row >= static_cast<int>(m.layout.size())) return true;
  const std::string& line = m.layout[static_cast<size_t>(row)];
  return col >= static_cast<int>(line.size()) || IsBlocking(line[static_cast<size_t>(col)]);
}

// Expects a fresh MapData: rows, units and objects are appended, so a second call on the same one
// would fail the row count. On failure m is left partly filled.
bool BuildMapData(const Json::Value& j, MapData* m, std::string* error) {
  m->name = j["name"].asString();
  const std::string where = "maps.json: map \"" + m->name + "\"";
  const Json::Value& size = j["size"];
  if (!size.isArray() || size.size() != 2 || size[0].asInt() < 1 || size[0].asInt() > kTilesMax ||
      size[1].asInt() < 1 || size[1].asInt() > kTilesMax)
    return Fail(error, where + ": \"size\" is [tiles across, tiles down], each 1 to 6");
  m->width = size[0].asInt();
  m->height = size[1].asInt();
  m->world = j["world"].asInt();
  m->theme = j["theme"].asInt();
  const int cols = m->width * 5, rows = m->height * 5;
  for (const Json::Value& line : j["layout"]) m->layout.push_back(line.asString());
  if (static_cast<int>(m->layout.size()) != rows)
    return Fail(error, where + ": the layout needs " + std::to_string(rows) + " rows");
  for (int r = 0; r < rows; ++r) {
    const std::string& line = m->layout[static_cast<size_t>(r)];
    if (static_cast<int>(line.size()) != cols)
      return Fail(error,
                  where + ": layout row " + std::to_string(r) + " needs " + std::to_string(cols) + " blocks");
    for (int c = 0; c < cols; ++c) {
      const char b = line[static_cast<size_t>(c)];
      if (!IsKnown(b)) return Fail(error, where + ": unknown block '" + std::string(1, b) + "'");
      if (b == 'H') {
        for (int dr = 0; dr < kHouseH; ++dr)
          for (int dc = 0; dc < kHouseW; ++dc) {
            const bool corner = dr == 0 && dc == 0;
            if (r + dr >= rows || c + dc >= cols ||
                (!corner && m->layout[static_cast<size_t>(r + dr)][static_cast<size_t>(c + dc)] != 'h'))
              return Fail(error, where + ": a house 'H' needs 'hh' beside it and 'hhh' under it");
          }
      }
    }
  }

  // Ground tiles: a variant per tile; no tile outside the map.
  std::fill(std::begin(m->tiles), std::end(m->tiles), int16_t{-1});
  // Rows are always kTilesMax apart, whatever the map's width: tile (1, 1) is at index 7 even on a
  // map 2 tiles wide.
  const uint32_t seed = NameSeed(m->name);
  for (int r = 0; r < m->height; ++r)
    for (int c = 0; c < m->width; ++c)
      m->tiles[r * kTilesMax + c] = static_cast<int16_t>(Hash(c, r, seed) % kGroundVariants);

  // Walkability: a cell is blocked when its top-left point lies in a blocked block or off the map.
  const int mapW = m->width * kTile, mapH = m->height * kTile;
  // The grid has a fixed size, and 88 * 18 = 1584 pixels covers the largest map, 6 * 245 = 1470.
  // Cell 2 starts at 36 and so takes its state from block 0, though it reaches into block 1.
  for (int r = 0; r < kGridSide; ++r)
    for (int c = 0; c < kGridSide; ++c) {
      const int x = c * kCell, y = r * kCell;
      const bool blocked = x >= mapW || y >= mapH || BlockBlocked(*m, x / kBlock, y / kBlock);
      m->attr[static_cast<size_t>(r * kGridSide + c)] = blocked ? 1 : 0;
    }

  // Exits from their blocks, reaching one cell past the edge they lie on.
  for (int z = 0; z < kExitCount; ++z) {
    // The box starts inside out so that the first match sets all four sides; c2 still at -1 means
    // the layout lacks this exit.
    int c1 = cols, r1 = rows, c2 = -1, r2 = -1;
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c)
        if (m->layout[static_cast<size_t>(r)][static_cast<size_t>(c)] == '0' + z) {
          c1 = std::min(c1, c), r1 = std::min(r1, r), c2 = std::max(c2, c), r2 = std::max(r2, r);
        }
    // The zone keeps its default of -1 on all sides, which AddObjects takes as unset.
    if (c2 < 0) continue;
    // Sides follow the arrows: 0 right, 1 down, 2 left, 3 up. The blocks of one exit merge into a
    // single rectangle, including whatever lies between them.
    const bool edge = (z == 0 && c2 == cols - 1) || (z == 1 && r2 == rows - 1) || (z == 2 && c1 == 0) ||
                      (z == 3 && r1 == 0);
    if (!edge) return Fail(error, where + ": exit " + std::to_string(z) + " must touch its edge of the map");
    Zone& zone = m->zones[z];
    zone.x1 = c1 * kBlock;
    zone.y1 = r1 * kBlock;
    // Far sides are inclusive. On a map of 2 by 2 tiles, exit 0 at column 9, rows 4 and 5, spans y
    // 196 to 293 and x 441 to 508 once stretched past the edge.
    zone.x2 = (c2 + 1) * kBlock - 1;
    zone.y2 = (r2 + 1) * kBlock - 1;
    if (z == 0) zone.x2 = mapW + kExitReach;
    if (z == 1) zone.y2 = mapH + kExitReach;
    if (z == 2) zone.x1 = -kExitReach;
    if (z == 3) zone.y1 = -kExitReach;
  }
  int z = kFirstScriptZone;
  for (const Json::Value& box : j["zones"]) {
    if (z >= kZoneCount) return Fail(error, where + ": too many zones");
    if (!box.isArray() || box.size() != 4)
      return Fail(error, where + ": a zone is [c1, r1, c2, r2] in blocks");
    // Corners are inclusive blocks: [2, 3, 2, 3] covers the single block from (98, 147) to (146,
    // 195).
    m->zones[z] = {box[0].asInt() * kBlock, box[1].asInt() * kBlock, (box[2].asInt() + 1) * kBlock - 1,
                   (box[3].asInt() + 1) * kBlock - 1};
    // Zones are numbered by their order in the description, so inserting one shifts the numbers of
    // those after it.
    ++z;
  }

  // The party on its start block, then the map's own units.
  int sc = 0, sr = 0;
  if (!ReadBlock(j["start"], *m, where + " start", &sc, &sr, error)) return false;
  // The party takes the first four places, all on the same cell, so the map's own units start at
  // index 4, which is also the number used in error messages.
  for (int k = 0; k < 4; ++k) {
    Unit party;
    party.id = k;
    party.x = CellOf(sc) * kCell;
    party.y = CellOf(sr) * kCell;
    m->units.push_back(party);
  }
  for (const Json::Value& u : j["units"]) {
    Unit unit;
    if (!ReadUnit(u, *m, where + " unit " + std::to_string(m->units.size()), &unit, error)) return false;
    m->units.push_back(unit);
  }
  if (static_cast<int>(m->units.size()) > kUnitsMax)
    return Fail(error, where + ": at most 36 units besides the party");
  AddObjects(m);
  return true;
}

// The bytes carry no field names or offsets, so a reader must follow this exact order. Each unit
// takes 193 values, or 386 bytes, whatever its patrol or battle.
std::vector<uint8_t> EncodeMap(const MapData& m) {
  std::vector<uint8_t> out;
  auto put = [&out](int v) {
    // Low byte first, 16 bits per value. Negatives come out in two's complement: an exit side at
    // -18 is written as EE FF.
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
  };
  put(m.width - 1);
  put(m.height - 1);
  put(m.theme);
  for (int16_t t : m.tiles) put(t);
  // All four counts precede the first object, so a reader knows where each layer ends.
  for (const auto& layer : m.layers) put(static_cast<int>(layer.size()));
  for (const auto& layer : m.layers)
    for (const Object& o : layer)
      for (int v : {o.code, o.flag, o.x, o.y}) put(v);
  put(static_cast<int>(m.units.size()));
  for (const Unit& u : m.units) {
    for (int v : {u.kind, u.id, u.x, u.y, u.dir, u.p1, u.p2, u.p3}) put(v);
    for (size_t p = 0; p < static_cast<size_t>(kPatrolMax); ++p) {
      // Unused slots are filled with zeros to keep the record's length fixed; the count written
      // after them tells how many are real.
      put(p < u.patrol.size() ? u.patrol[p].first : 0);
      put(p < u.patrol.size() ? u.patrol[p].second : 0);
    }
    put(static_cast<int>(u.patrol.size()));
    for (const auto& wave : u.group)
      for (const auto& place : wave)
        for (int16_t v : place) put(v);
  }
  for (const Zone& z : m.zones)
    for (int v : {z.x1, z.y1, z.x2, z.y2}) put(v);
  for (int16_t a : m.attr) put(a);
  return out;
}

}  // namespace maps
}  // namespace content
