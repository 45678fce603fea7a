// Writes the event scripts from their description: named triggers and ops become the numbers
// the interpreter reads, texts are written once per language, and everything a script names (a
// map of its world, a mission, another script) is checked to exist.
#include "content/gen/GenScripts.h"

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "content/gen/Bytes.h"
#include "content/gen/Json.h"

namespace content {

namespace {

// BuildScript checks each script against these limits. Its error messages spell out 44, 199 and
// 1000 as plain text, so a changed limit needs its message changed too.
constexpr int kEventMax = 44, kCommandMax = 1000, kTextMax = 199, kTextBytesMax = 199;
// A map position is row x 100 + column, so row 3, column 7 becomes 307. Columns have to stay below
// 100, or two different cells would share one number.
constexpr int kWorldCols = 100;
// Op 16 accepts these three targets before it looks at the world's positions. As positions, 1779
// would be row 17, column 79, so a map placed there could not be told apart from the special
// target.
constexpr int kLeaveStory = 1779, kLeaveLobbyTutorial = 1780, kEndFirstTutorial = 1800;
// Op 18 accepts this number without comparing it with the world's mission count.
constexpr int kConfirmQuest = 27712;

// The map is built on the first call and shared afterwards. BuildScript writes the number as one
// byte, and a "when" that is not listed here stops the build.
const std::map<std::string, int>& Triggers() {
  static const std::map<std::string, int> t = {
      {"start", 1},        {"zone", 2},     {"talk", 3},       {"defeat", 4},      {"never", 5},
      {"item", 6},         {"switch", 7},   {"click_hit", 11}, {"click_miss", 12}, {"puzzle_hit", 13},
      {"puzzle_miss", 14}, {"mission", 15}, {"ui_flag", 16},   {"button", 17}};
  return t;
}

// How one op is written. With `talk` the command must carry both "ko" and "en", with `list` a
// single "text" goes into both languages, and with neither flag the text stays empty. BuildScript
// tests `talk` first, so an op should set only one of them.
struct OpInfo {
  int op;
  bool talk;  // carries a line in each language
  bool list;  // carries a value list ("a;b;")
};

// The numbers have gaps (19 is followed by 25, then 31), so they do not follow from the place in
// the table and a new op has to state its own. CheckNames switches on the bare numbers 16, 18, 19
// and 37, which must change together with the entries here.
const std::map<std::string, OpInfo>& Ops() {
  static const std::map<std::string, OpInfo> o = {{"talk", {1, true, false}},
                                                  {"emoticon", {2, false, false}},
                                                  {"move", {3, false, false}},
                                                  {"face", {4, false, false}},
                                                  {"sound", {5, false, false}},
                                                  {"item", {6, false, false}},
                                                  {"scroll", {7, false, false}},
                                                  {"state", {8, false, false}},
                                                  {"wait", {9, false, false}},
                                                  {"screen", {10, false, false}},
                                                  {"switch", {11, false, false}},
                                                  {"unit_switch", {12, false, false}},
                                                  {"zone_state", {13, false, false}},
                                                  {"place", {14, false, false}},
                                                  {"camera", {15, false, false}},
                                                  {"map", {16, false, false}},
                                                  {"drop", {17, false, false}},
                                                  {"quest", {18, false, false}},
                                                  {"script_number", {19, false, false}},
                                                  {"camera_lock", {25, false, false}},
                                                  {"show", {31, false, false}},
                                                  {"follow", {32, false, false}},
                                                  {"battle_state", {33, false, false}},
                                                  {"battle", {34, false, false}},
                                                  {"partner", {35, false, false}},
                                                  {"unit_effect", {36, false, false}},
                                                  {"battle_script", {37, false, false}},
                                                  {"hand", {38, false, true}},
                                                  {"frame", {39, false, true}},
                                                  {"sp", {40, false, false}},
                                                  {"hero_hp", {41, false, false}},
                                                  {"board", {42, false, true}},
                                                  {"click_points", {43, false, true}},
                                                  {"puzzle_wait", {44, false, false}},
                                                  {"hero_guard", {45, false, false}},
                                                  {"hero_revive", {46, false, false}},
                                                  {"hero_clear", {47, false, false}},
                                                  {"picture", {48, false, false}},
                                                  {"charge", {49, false, false}},
                                                  {"effect", {50, false, false}},
                                                  {"skill", {51, false, false}},
                                                  {"ui_switch", {52, false, false}},
                                                  {"scene_message", {53, false, false}},
                                                  {"touch_stop", {54, false, false}},
                                                  {"gather", {55, false, false}},
                                                  {"masks", {56, false, false}},
                                                  {"open_chapter", {57, false, false}},
                                                  {"raid_intro", {58, false, false}}};
  return o;
}

// What the scripts may refer to in one world. `missions` is only a count: a quest number is valid
// from 0 to missions - 1.
struct WorldInfo {
  std::set<int> positions;                 // row x 100 + column of every map
  std::map<std::string, int> mapPosition;  // name -> position
  int missions = 0;
};

// Returns false so that a check can set the message and leave in one statement. `error` must not
// be null.
bool ScriptFail(std::string* error, const std::string& message) {
  *error = "scripts.json: " + message;
  return false;
}

// Fills `worlds` by world number. Two entries with the same number end up in one WorldInfo: their
// maps add up, while the mission count of the later one replaces the earlier.
bool ReadWorlds(const std::string& inDir, std::map<int, WorldInfo>* worlds, std::string* error) {
  Json::Value root;
  if (!ReadJsonFile(inDir + "/worlds.json", &root, error)) return false;
  for (const Json::Value& w : root["worlds"]) {
    WorldInfo& info = (*worlds)[w["world"].asInt()];
    for (const Json::Value& m : w["maps"]) {
      const int at = m["row"].asInt() * kWorldCols + m["col"].asInt();
      info.positions.insert(at);
      info.mapPosition[m["name"].asString()] = at;
    }
    info.missions = static_cast<int>(w["missions"].size());
  }
  return true;
}

// The package path of a described script, without the language prefix.
bool ScriptPath(const Json::Value& s, const std::map<int, WorldInfo>& worlds, std::string* path,
                std::string* error) {
  // A missing "world" reads as 0, which is also a valid world number. The lobby script returns
  // before the world is looked up, so it is the one kind that gets by with a world that is not in
  // worlds.json.
  const int world = s["world"].asInt();
  if (s.isMember("lobby")) {
    *path = "map/thema0/l0.sct";
    return true;
  }
  if (worlds.count(world) == 0) return ScriptFail(error, "no world " + std::to_string(world));
  // Folders count from 1 while worlds count from 0: world 0 lives in "map/thema1/", which leaves
  // "map/thema0/" to the lobby. CheckNames builds the same prefix, and the two must agree or its
  // path lookups would fail.
  const std::string theme = "map/thema" + std::to_string(world + 1) + "/";
  if (s.isMember("battle")) {
    *path = theme + "b" + std::to_string(s["battle"].asInt()) + ".sct";
    return true;
  }
  // Map "m" of world 0 with number 2 gives "map/thema1/m_2.sct". The name must be known in that
  // world, and a missing "number" reads as 0.
  const std::string map = s["map"].asString();
  if (worlds.at(world).mapPosition.count(map) == 0)
    return ScriptFail(error, "world " + std::to_string(world) + " has no map " + map);
  *path = theme + map + "_" + std::to_string(s["number"].asInt()) + ".sct";
  return true;
}

// Parameters may be left out at the end: with "p": [5] the three values are 5, 0 and 0, and
// without "p" all three are 0.
int Param(const Json::Value& cmd, int i) {
  const Json::Value& p = cmd["p"];
  return p.isArray() && static_cast<int>(p.size()) > i ? p[i].asInt() : 0;
}

// What a command names must be there: the map it goes to, the mission, the script files.
bool CheckNames(const Json::Value& cmd, int op, int world, const std::string& scriptMap,
                const std::map<int, WorldInfo>& worlds, const std::set<std::string>& paths,
                const std::string& where, std::string* error) {
  // Null only for a lobby script whose world is not described, since ScriptPath has refused such a
  // world for the other kinds. The cases below therefore test it before use.
  const WorldInfo* info = worlds.count(world) ? &worlds.at(world) : nullptr;
  const int p1 = Param(cmd, 0), p2 = Param(cmd, 1);
  const std::string theme = "map/thema" + std::to_string(world + 1) + "/";
  switch (op) {
    case 16:
      // These targets come first because they need no world at all, which lets the lobby script
      // use them too.
      if (p1 == kLeaveStory || p1 == kLeaveLobbyTutorial || p1 == kEndFirstTutorial) return true;
      if (info == nullptr || info->positions.count(p1) == 0)
        return ScriptFail(
            error, where + ": map change to " + std::to_string(p1) + ", which the world does not have");
      return true;
    case 18:
      if (p1 == kConfirmQuest) return true;
      if (info == nullptr || p1 < 0 || p1 >= info->missions)
        return ScriptFail(error, where + ": quest " + std::to_string(p1) + " is not a mission of the world");
      return true;
    // The first parameter is a script number, the second the position of its map, or -1 for the
    // map the running script belongs to. With [2, 307] in world 0 and map "m" at 307,
    // "map/thema1/m_2.sct" has to be described. A battle script has no map of its own, so -1 finds
    // nothing there and fails.
    case 19: {
      std::string map;
      for (const auto& [name, at] : info != nullptr ? info->mapPosition : std::map<std::string, int>{})
        if (at == p2 || (p2 == -1 && scriptMap == name)) map = name;
      if (map.empty()) return ScriptFail(error, where + ": script number for a map the world does not have");
      // `paths` already holds the files of all described scripts, so a script may name one that
      // comes later in the description.
      if (paths.count(theme + map + "_" + std::to_string(p1) + ".sct") == 0)
        return ScriptFail(error,
                          where + ": script " + std::to_string(p1) + " of " + map + " is not described");
      return true;
    }
    // The battle script is looked up in the running script's own world; one of another world does
    // not count.
    case 37:
      if (paths.count(theme + "b" + std::to_string(p1) + ".sct") == 0)
        return ScriptFail(error, where + ": battle script " + std::to_string(p1) + " is not described");
      return true;
    default:
      return true;
  }
}

bool BuildScript(const Json::Value& s, const std::map<int, WorldInfo>& worlds,
                 const std::set<std::string>& paths, const std::string& path, Output& out,
                 std::string* error) {
  // Refuses a missing, empty or oversized event list before anything is encoded.
  const Json::Value& events = s["events"];
  if (!events.isArray() || events.empty() || events.size() > static_cast<unsigned>(kEventMax))
    return ScriptFail(error, path + ": needs 1 to 44 events");
  // lang[0] is the Korean file and lang[1] the English one. Both get the same events, numbers and
  // commands and differ only in the texts of talk ops, so every write has to go to both.
  Bytes lang[2];
  int commands = 0, texts = 0;
  for (Bytes& b : lang) b.I16(static_cast<int>(events.size()));
  for (Json::ArrayIndex e = 0; e < events.size(); ++e) {
    const Json::Value& ev = events[e];
    const std::string where = path + " event " + std::to_string(e);
    const auto trig = Triggers().find(ev["when"].asString());
    if (trig == Triggers().end())
      return ScriptFail(error, where + ": no trigger \"" + ev["when"].asString() + "\"");
    const Json::Value& cmds = ev["do"];
    if (!cmds.isArray() || cmds.empty()) return ScriptFail(error, where + ": has no commands");
    // An event holds its trigger, three values and the range of its commands, first included and
    // end excluded. Command numbers run through the whole script: a first event with 3 commands
    // gets 0 and 3, a second with 2 gets 3 and 5. The commands themselves follow directly after
    // their event, before the next one starts.
    for (Bytes& b : lang) {
      b.U8(trig->second);
      for (const char* k : {"a", "b", "c"}) b.I16(ev[k].asInt());
      b.I16(commands);
      b.I16(commands + static_cast<int>(cmds.size()));
    }
    for (Json::ArrayIndex c = 0; c < cmds.size(); ++c) {
      const Json::Value& cmd = cmds[c];
      const std::string at = where + " command " + std::to_string(c);
      const auto op = Ops().find(cmd["op"].asString());
      if (op == Ops().end()) return ScriptFail(error, at + ": no op \"" + cmd["op"].asString() + "\"");
      // Parameters are written with I16, so a value outside -32768..32767 is refused here instead
      // of losing its upper bits.
      for (int i = 0; i < 3; ++i)
        if (Param(cmd, i) < -32768 || Param(cmd, i) > 32767)
          return ScriptFail(error, at + ": a parameter is not 16-bit");
      // A missing "chain" reads as 0.
      const int chain = cmd["chain"].asInt();
      if (chain < 0 || chain > 2) return ScriptFail(error, at + ": chain is 0, 1 or 2");
      if (!CheckNames(cmd, op->second.op, s["world"].asInt(), s["map"].asString(), worlds, paths, at, error))
        return false;
      // Stays empty for ops that carry no text, yet is still written below, so all command records
      // have the same layout.
      std::string text[2];
      if (op->second.talk) {
        text[0] = cmd["ko"].asString();
        text[1] = cmd["en"].asString();
        // Both languages are required, so a line cannot be missing in just one of the two files.
        if (text[0].empty() || text[1].empty())
          return ScriptFail(error, at + ": a line needs \"ko\" and \"en\"");
      } else if (op->second.list) {
        // A value list is the same in both languages. It may be empty, and then does not count as
        // a text.
        text[0] = text[1] = cmd["text"].asString();
      }
      // The limit counts bytes, not letters. A Hangul syllable takes 3 bytes in UTF-8, so 66 of
      // them (198 bytes) still fit and 67 do not.
      for (const std::string& t : text)
        if (t.size() > static_cast<size_t>(kTextBytesMax))
          return ScriptFail(error, at + ": a text longer than 199 bytes");
      // One count serves both languages, because at this point the two texts are either both empty
      // or both filled. The counter moves only for a filled text, since && skips the increment
      // otherwise.
      if (!text[0].empty() && ++texts > kTextMax) return ScriptFail(error, path + ": more than 199 texts");
      for (int l = 0; l < 2; ++l) {
        Bytes& b = lang[l];
        b.U8(op->second.op);
        for (int i = 0; i < 3; ++i) b.I16(Param(cmd, i));
        b.U8(chain);
        b.Counted(text[l]);
      }
      // Counts after writing: command 1000 still passes and the next one fails. This also moves
      // the number on from which the next event's range starts.
      if (++commands > kCommandMax) return ScriptFail(error, path + ": more than 1000 commands");
    }
  }
  // Both files are handed over only after the whole script has passed its checks. The prefix goes
  // before the full path, not the file name: "en_map/thema1/b3.sct".
  return out.Write(path, lang[0].Get()) && out.Write("en_" + path, lang[1].Get());
}

}  // namespace

// Works in two passes: the first gives each script its path, the second encodes the scripts and
// checks their references against the full set. When a script fails, those before it have already
// been handed to `out`.
bool BuildScriptContent(const std::string& inDir, Output& out, std::string* error) {
  Json::Value root;
  std::map<int, WorldInfo> worlds;
  if (!ReadJsonFile(inDir + "/scripts.json", &root, error) || !ReadWorlds(inDir, &worlds, error))
    return false;
  const Json::Value& scripts = root["scripts"];
  // Parallel to `scripts`: paths[i] belongs to scripts[i] in both passes.
  std::vector<std::string> paths(scripts.size());
  std::set<std::string> known;
  for (Json::ArrayIndex i = 0; i < scripts.size(); ++i) {
    if (!ScriptPath(scripts[i], worlds, &paths[i], error)) return false;
    // Two descriptions with the same path would write the same file, for instance two lobby
    // scripts, which share one fixed path.
    if (!known.insert(paths[i]).second) return ScriptFail(error, paths[i] + " is described twice");
  }
  for (Json::ArrayIndex i = 0; i < scripts.size(); ++i)
    if (!BuildScript(scripts[i], worlds, known, paths[i], out, error)) return false;
  return true;
}

}  // namespace content
