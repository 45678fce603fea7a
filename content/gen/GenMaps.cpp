// The field content: every map of the world tables from its block layout, checked against the
// world grid (an exit exactly towards every neighbour), and the tile sheets of every theme.
#include "content/gen/GenMaps.h"

#include <map>
#include <set>
#include <vector>

#include "content/gen/GenMapsLayout.h"
#include "content/gen/Json.h"
#include "content/gen/Sheets.h"

namespace content {

namespace {

// Sizes both arrays in ThemeSheets, which pairs entry s of one with entry s of the other, so a new
// sheet needs a further Group there as well.
constexpr int kThemeSheets = 4;
// The world grid's step through each exit: 0 right, 1 down, 2 left, 3 up.
constexpr int kExitCol[4] = {1, 0, -1, 0};
// Rows grow downwards: from the cell in column 2, row 1, exit 1 looks at row 2 and exit 3 at row
// 0. The index is also the one of MapData's zones and of the arrow pictures.
constexpr int kExitRow[4] = {0, 1, 0, -1};

// One frame group of a tile sheet: painter `kind`, `object` per member, the theme's colours.
Json::Value Group(const Json::Value& theme, const char* kind, int at, std::vector<const char*> objects,
                  std::vector<std::pair<int, int>> sizes, std::vector<std::pair<int, int>> origins,
                  const std::string& purpose) {
  // The whole theme is copied in, because the painters read its name and colours from their group.
  // The keys set below replace those of the same name in the theme.
  Json::Value g = theme;
  g["at"] = at;
  g["count"] = static_cast<int>(objects.size());
  g["kind"] = kind;
  g["purpose"] = purpose;
  // `sizes` needs an entry for every object, and `origins` either one for every object or none at
  // all; the lengths are not checked. With no origins each member gets the word "center".
  for (size_t i = 0; i < objects.size(); ++i) {
    g["objects"].append(objects[i]);
    g["sizes"].append(Pair(sizes[i].first, sizes[i].second));
    g["origins"].append(origins.empty() ? Json::Value("center") : Pair(origins[i].first, origins[i].second));
  }
  return g;
}

// Folders and sheets count from 1 while themes count from 0: theme 0 gives "map/tile/thema1/tile1"
// to "tile4".
std::vector<SheetSpec> ThemeSheets(const Json::Value& theme) {
  const int n = theme["theme"].asInt() + 1;
  const std::string folder = "map/tile/thema" + std::to_string(n) + "/tile";
  const std::string look = theme["name"].asString();
  std::vector<SheetSpec> sheets(kThemeSheets);
  const Json::Value groups[kThemeSheets] = {
      Group(theme, "mapGround", 0, {"ground", "ground", "ground", "ground"},
            {{245, 245}, {245, 245}, {245, 245}, {245, 245}}, {},
            look + " ground tiles (codes 0..3), drawn centred on each 245-pixel tile"),
      Group(theme, "mapDecal", 0, {"path", "water", "flowers", "pebbles"},
            {{60, 60}, {60, 60}, {44, 36}, {30, 20}}, {},
            look + " ground pieces of object layer 0 (codes 1000..1003), one per 49-pixel block"),
      Group(theme, "mapObject", 0, {"tree", "house", "rock", "fence"},
            {{96, 128}, {156, 150}, {56, 50}, {52, 44}}, {{48, 122}, {78, 146}, {28, 44}, {26, 40}},
            look + " things that stand on the map (codes 2000..2003), drawn from their foot in depth order"),
      Group(theme, "mapMark", 0, {"arrow0", "arrow1", "arrow2", "arrow3", "shadow", "mote", "zone"},
            {{44, 44}, {44, 44}, {44, 44}, {44, 44}, {64, 28}, {24, 24}, {32, 32}}, {},
            look + " exit arrows (3000..3003), tree shadows, light motes and the editors' zone marks"),
  };
  // Each sheet holds a single group that starts at frame 0, so the sheet's count is that group's
  // object count, for example 7 for the marks.
  for (int s = 0; s < kThemeSheets; ++s) {
    sheets[static_cast<size_t>(s)].name = folder + std::to_string(s + 1);
    sheets[static_cast<size_t>(s)].source = "maps.json";
    sheets[static_cast<size_t>(s)].count = static_cast<int>(groups[s]["objects"].size());
    sheets[static_cast<size_t>(s)].frames = Json::Value(Json::arrayValue);
    sheets[static_cast<size_t>(s)].frames.append(groups[s]);
  }
  return sheets;
}

// The maps of one world, indexed both ways: a layout finds its cell by name, then looks up the
// cells around it.
struct WorldMaps {
  std::map<std::pair<int, int>, std::string> byCell;
  std::map<std::string, std::pair<int, int>> cellOf;
};

}  // namespace

// The world tables are loaded first because every layout is checked against them, and the sheets
// come last, once all maps have passed. Map files are written one by one, so a later failure comes
// after earlier files have already gone to `out`.
bool BuildMapContent(const std::string& inDir, const Palette& palette, Output& out, std::string* error) {
  RegisterMapArt(ArtRegistry::Get());
  Json::Value root, worldsRoot;
  if (!ReadJsonFile(inDir + "/maps.json", &root, error) ||
      !ReadJsonFile(inDir + "/worlds.json", &worldsRoot, error))
    return false;

  std::map<int, WorldMaps> worlds;
  for (const Json::Value& w : worldsRoot["worlds"]) {
    WorldMaps& wm = worlds[w["world"].asInt()];
    for (const Json::Value& m : w["maps"]) {
      const std::pair<int, int> cell{m["col"].asInt(), m["row"].asInt()};
      wm.byCell[cell] = m["name"].asString();
      wm.cellOf[m["name"].asString()] = cell;
    }
  }

  std::set<int> themes;
  for (const Json::Value& t : root["themes"]) {
    // The type is tested before the value is read, as asInt throws on a string. A repeated number
    // fails through the insert.
    if (!t["theme"].isInt() || t["theme"].asInt() < 0 || !themes.insert(t["theme"].asInt()).second)
      return Fail(error, "maps.json: themes are numbered from 0, each once");
  }

  // Keyed by world and name together, so two worlds may each have a map of the same name.
  std::set<std::pair<int, std::string>> described;
  for (const Json::Value& j : root["maps"]) {
    maps::MapData m;
    if (!maps::BuildMapData(j, &m, error)) return false;
    const std::string where = "maps.json: map \"" + m.name + "\"";
    if (!themes.count(m.theme)) return Fail(error, where + ": no such tile theme");
    // Uses find instead of the index operator, which would add an empty world for an unknown
    // number. The end test must stay first, since the second half reads through the iterator.
    auto world = worlds.find(m.world);
    if (world == worlds.end() || !world->second.cellOf.count(m.name))
      return Fail(error, where + ": world " + std::to_string(m.world) + " does not name it");
    if (!described.insert({m.world, m.name}).second) return Fail(error, where + ": described twice");
    const auto [col, row] = world->second.cellOf.at(m.name);
    // The rule holds both ways and only within one world. A zone counts as an exit as soon as x1
    // or x2 differs from -1. A map in column 2, row 1 therefore needs exit 0 exactly when column
    // 3, row 1 is taken.
    for (int z = 0; z < 4; ++z) {
      const bool exit = m.zones[z].x1 != -1 || m.zones[z].x2 != -1;
      const bool neighbour = world->second.byCell.count({col + kExitCol[z], row + kExitRow[z]}) > 0;
      if (exit && !neighbour) return Fail(error, where + ": exit " + std::to_string(z) + " leads to no map");
      if (!exit && neighbour)
        return Fail(error, where + ": needs exit " + std::to_string(z) + " towards its neighbour");
    }
    const std::string file = "map/thema" + std::to_string(m.world + 1) + "/" + m.name + ".map";
    if (!out.Write(file, maps::EncodeMap(m))) return Fail(error, "cannot write " + file);
  }
  // The reverse check has to wait until every layout has been read: each map the worlds name must
  // be in `described` by now.
  for (const auto& [world, wm] : worlds)
    for (const auto& [name, cell] : wm.cellOf)
      if (!described.count({world, name}))
        return Fail(error, "maps.json: no layout for map \"" + name + "\" of world " + std::to_string(world));

  for (const Json::Value& t : root["themes"])
    for (const SheetSpec& sheet : ThemeSheets(t))
      if (!BuildSheet(sheet, palette, out, error)) return false;
  return true;
}

}  // namespace content
