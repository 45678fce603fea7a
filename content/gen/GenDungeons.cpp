// Writes the dungeon lists, stage files, world files and mission files from their descriptions,
// checking every limit of the game's readers so that nothing in the pack is cut or repaired there.
#include "content/gen/GenDungeons.h"

#include <cstdint>
#include <set>
#include <vector>

#include "content/gen/Bytes.h"
#include "content/gen/Json.h"
#include "content/gen/Texts.h"
#include "data/CDungeonInfo.h"
#include "data/CMissionCtrl.h"
#include "data/CWorldmapInfo.h"

namespace content {

namespace {

// Field sizes of the records the game reads (the rest are the readers' own, in data/).
constexpr int kDropSlots = 4;
// Bounds a single slot as well as the sum of all four.
constexpr int kDropChanceTotal = 100;
// Text limits count bytes, not characters: a Hangul syllable takes three bytes in UTF-8, so 39
// bytes hold 13 of them.
constexpr size_t kWorldNameMax = 39;
constexpr size_t kMapNameMax = 9;
constexpr int kLastSpecialWorld = 100;
// World numbers above this and below kFirstSpecialWorld are refused.
constexpr int kLastChapter = 3;
constexpr size_t kMissionTextMax = 119;
constexpr int kRewardCount = 3;
constexpr int kRewardLast = 10000;
// Tag bytes with a meaning: the tags and battle conditions 0..3, the board curses 8..10.
constexpr int kTagConditionLast = 3;
// The tags between kTagConditionLast and this one, 4 to 7, are refused.
constexpr int kTagCurseFirst = 8;
constexpr int kTagCurseLast = 10;

// These are the keys of the texts in the descriptions. Only "en" gets the file prefix; Korean
// files keep the plain path.
constexpr const char* kLanguages[] = {"ko", "en"};
constexpr const char* kEnglishPrefix = "en_";

// A whole number of the description within [low, high].
bool GetInt(const Json::Value& v, const char* key, int low, int high, const std::string& where, int* out,
            std::string* error) {
  // Looking up a key in a value that is no object is an error in JsonCpp, so such a value is
  // replaced by null. Null fails isInt just as a missing key does, and both end in the same
  // message. isInt also has to come before asInt, which throws on what does not fit an int.
  const Json::Value& n = v.isObject() ? v[key] : Json::Value::nullSingleton();
  if (!n.isInt() || n.asInt() < low || n.asInt() > high)
    return Fail(error, where + ": \"" + key + "\" must be a whole number from " + std::to_string(low) +
                           " to " + std::to_string(high));
  *out = n.asInt();
  return true;
}

// Reads a two-number array, each number with its own range. The size is tested before the elements
// are touched, and both outputs stay as they were unless the whole pair is good.
bool GetPair(const Json::Value& v, int low1, int high1, int low2, int high2, const std::string& where, int* a,
             int* b, std::string* error) {
  if (!v.isArray() || v.size() != 2 || !v[0].isInt() || !v[1].isInt() || v[0].asInt() < low1 ||
      v[0].asInt() > high1 || v[1].asInt() < low2 || v[1].asInt() > high2)
    return Fail(error, where + ": expected [" + std::to_string(low1) + ".." + std::to_string(high1) + ", " +
                           std::to_string(low2) + ".." + std::to_string(high2) + "]");
  *a = v[0].asInt();
  *b = v[1].asInt();
  return true;
}

// A text of one language: present, UTF-8, at most `max` bytes, and no "%" (texts reach format
// strings as arguments, and some screens print them as formats).
bool GetText(const Json::Value& v, const char* lang, size_t max, const std::string& where, std::string* out,
             std::string* error) {
  // The language is part of the message, since the same field is read once for each language.
  const std::string place = where + " (" + lang + ")";
  if (!v.isObject() || !v[lang].isString() || v[lang].asString().empty())
    return Fail(error, place + ": missing text");
  *out = v[lang].asString();
  // The limit is in bytes and leaves out the closing NUL, so callers with a fixed field pass its
  // size less one.
  if (out->size() > max)
    return Fail(error,
                place + ": " + std::to_string(out->size()) + " bytes, more than " + std::to_string(max));
  if (!IsValidUtf8(*out)) return Fail(error, place + ": not UTF-8");
  if (out->find('%') != std::string::npos) return Fail(error, place + ": holds \"%\"");
  return true;
}

// File and map names become parts of package and save file names: lower-case letters and digits.
bool GetFileName(const Json::Value& v, const char* key, size_t max, const std::string& where,
                 std::string* out, std::string* error) {
  *out = v.isObject() && v[key].isString() ? v[key].asString() : "";
  // A missing or non-text value has become an empty string above, so this one test refuses it too.
  bool plain = !out->empty() && out->size() <= max;
  for (char c : *out) plain = plain && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'));
  if (!plain)
    return Fail(error, where + ": \"" + key + "\" must be 1.." + std::to_string(max) +
                           " lower-case letters or digits");
  return true;
}

// The prefix goes in front of the whole path, not of the file name: "map/a" has the twin
// "en_map/a". If the Korean write fails, the English one is not tried.
bool WriteTwins(Output& out, const std::string& path, const std::vector<uint8_t>& korean,
                const std::vector<uint8_t>& english) {
  return out.Write(path, korean) && out.Write(kEnglishPrefix + path, english);
}

// One stage file in one language.
bool EncodeStage(const Json::Value& s, const char* lang, const std::string& where, std::vector<uint8_t>* out,
                 std::string* error) {
  std::string name;
  int exp = 0, gold = 0, sp = 0, background = 0;
  // The name limit keeps one byte of the field for the NUL, which Bytes::Fixed relies on, as it
  // computes its padding as the size less the text length.
  if (!GetText(s["name"], lang, kStageNameSize - 1, where + " name", &name, error) ||
      !GetInt(s, "exp", 0, INT32_MAX, where, &exp, error) ||
      !GetInt(s, "gold", 0, INT32_MAX, where, &gold, error) ||
      !GetInt(s, "sp", 0, INT32_MAX, where, &sp, error) ||
      !GetInt(s, "background", 0, INT16_MAX, where, &background, error))
    return false;
  // Exactly four slots are required, so an unused slot has to be spelled out as a pair, for
  // example [0, 0].
  const Json::Value& drops = s["drops"];
  if (!drops.isArray() || drops.size() != kDropSlots) return Fail(error, where + ": \"drops\" needs 4 slots");
  int classes[kDropSlots], chances[kDropSlots], total = 0;
  for (int k = 0; k < kDropSlots; ++k) {
    if (!GetPair(drops[k], 0, INT16_MAX, 0, kDropChanceTotal, where + " drop " + std::to_string(k),
                 &classes[k], &chances[k], error))
      return false;
    total += chances[k];
  }
  // The sum may stay below 100 but not pass it: 40, 30, 20 and 10 are accepted, while 40, 30, 20
  // and 11 make 101 and are refused.
  if (total > kDropChanceTotal) return Fail(error, where + ": the drop chances add up to more than 100");
  const Json::Value& waves = s["waves"];
  if (!waves.isArray() || waves.empty() || waves.size() > kWaveMax)
    return Fail(error, where + ": 1 to 10 waves");
  // The tables start out as zeros and are written at full size, so a place or wave that the
  // description leaves out is stored as monster 0 at level 0.
  int16_t monster[kWaveMax][kWavePlaces] = {}, level[kWaveMax][kWavePlaces] = {};
  for (Json::ArrayIndex w = 0; w < waves.size(); ++w) {
    const std::string wave = where + " wave " + std::to_string(w);
    if (!waves[w].isArray() || waves[w].empty() || waves[w].size() > kWavePlaces)
      return Fail(error, wave + ": 1 to 4 places");
    // Id 0 is allowed for single places, which lets a wave leave gaps, but at least one place must
    // hold a real id.
    bool any = false;
    for (Json::ArrayIndex p = 0; p < waves[w].size(); ++p) {
      int id = 0, lv = 0;
      if (!GetPair(waves[w][p], 0, INT16_MAX, 0, INT16_MAX, wave, &id, &lv, error)) return false;
      monster[w][p] = static_cast<int16_t>(id);
      level[w][p] = static_cast<int16_t>(lv);
      any = any || id != 0;
    }
    // A wave with no monster would end the battle there.
    if (!any) return Fail(error, wave + ": no monster");
  }
  // From here on the order and width of the writes are the file layout. A field that is moved or
  // resized has to change in the reader's record as well.
  Bytes b;
  b.Fixed(name, kStageNameSize);
  b.I32(exp);   // stageValue1
  b.I32(gold);  // stageValue2
  b.I32(sp);
  b.I32(0);
  // The pairs are split into two runs, all classes and then all chances: [5, 60], [7, 40] and two
  // empty slots give 5, 7, 0, 0 and then 60, 40, 0, 0.
  for (int k = 0; k < kDropSlots; ++k) b.I16(classes[k]);  // stageSet1
  for (int k = 0; k < kDropSlots; ++k) b.I16(chances[k]);  // stageSet2
  // The monster ids of every wave come first and the levels follow as a second table of the same
  // shape, so a place has the same index in both.
  for (const auto& wave : monster)
    for (int16_t id : wave) b.I16(id);
  for (const auto& wave : level)
    for (int16_t lv : wave) b.I16(lv);
  // The tables have a fixed size, so this count is what tells described waves from the zero ones
  // behind them.
  b.I16(static_cast<int>(waves.size()));
  b.I16(background);
  // Guards the layout above against drifting from the record size that the game's headers declare.
  if (b.Size() != kStageRecordBytes)
    return Fail(error, where + ": the stage record came out of the wrong size");
  *out = b.Get();
  return true;
}

// One dungeon record of a list in one language.
bool EncodeDungeon(const Json::Value& d, const char* lang, const std::string& where, Bytes* list,
                   std::string* error) {
  std::string name;
  int title = 0;
  if (!GetText(d["name"], lang, kDunNameSize - 1, where + " name", &name, error) ||
      !GetInt(d, "title", 0, INT32_MAX, where, &title, error))
    return false;
  const Json::Value& stages = d["stages"];
  // Each tag is the index of a byte that is set to 1: the tags 1 and 9 set bytes 1 and 9. Without
  // a "tags" entry the loop does not run and all bytes stay 0.
  std::vector<uint8_t> tags(kDunTagBytes, 0);
  for (const Json::Value& t : d["tags"]) {
    // Anything that is no whole number becomes -1 and is refused with the out-of-range tags.
    const int tag = t.isInt() ? t.asInt() : -1;
    if (tag < 0 || (tag > kTagConditionLast && tag < kTagCurseFirst) || tag > kTagCurseLast)
      return Fail(error, where + ": tags are 0..3 (conditions) and 8..10 (curses)");
    tags[tag] = 1;
  }
  // The list already holds its count and the earlier records, so the size check below measures
  // only what this call adds.
  const size_t start = list->Size();
  list->Fixed(name, kDunNameSize);
  list->I32(title);
  list->I32(static_cast<int>(stages.size()));
  // The record has room for kDunStageMax names whatever the number of stages; the slots past the
  // last stage are filled with zeros.
  for (int i = 0; i < kDunStageMax; ++i)
    list->Fixed(i < static_cast<int>(stages.size()) ? stages[i]["file"].asString() : "", kStageFileNameSize);
  list->Raw(tags);
  if (list->Size() - start != kDungeonRecordBytes)
    return Fail(error, where + ": the record came out of the wrong size");
  return true;
}

// Builds both language versions of a list side by side. Stage files go to the output as the loop
// reaches them, the list itself only once all its dungeons have passed, so a failure can come
// after some stage files were written.
bool BuildList(const Json::Value& list, Output& out, std::set<std::string>* stageFiles, std::string* error) {
  if (!list.isObject() || !list["path"].isString() || !list["stageFolder"].isString())
    return Fail(error, "a dungeon list needs a path and a stage folder");
  const std::string path = list["path"].asString();
  const std::string folder = list["stageFolder"].asString();
  const Json::Value& dungeons = list["dungeons"];
  if (path.empty() || folder.empty() || !dungeons.isArray() || dungeons.empty())
    return Fail(error, "dungeon list \"" + path + "\": needs a path, a stage folder and dungeons");
  Bytes korean, english;
  // The count stands ahead of the records, so it is taken from the description before any dungeon
  // is encoded.
  korean.I32(static_cast<int>(dungeons.size()));
  english.I32(static_cast<int>(dungeons.size()));
  for (Json::ArrayIndex i = 0; i < dungeons.size(); ++i) {
    const Json::Value& d = dungeons[i];
    const std::string where = path + " dungeon " + std::to_string(i);
    const Json::Value& stages = d["stages"];
    // Checked before EncodeDungeon, which writes the stage count as it finds it but has only
    // kDunStageMax name slots.
    if (!stages.isArray() || stages.empty() || stages.size() > kDunStageMax)
      return Fail(error, where + ": 1 to 10 stages");
    if (!EncodeDungeon(d, "ko", where, &korean, error) || !EncodeDungeon(d, "en", where, &english, error))
      return false;
    for (Json::ArrayIndex s = 0; s < stages.size(); ++s) {
      const std::string at = where + " stage " + std::to_string(s);
      std::string file;
      if (!GetFileName(stages[s], "file", kStageFileNameSize - 1, at, &file, error)) return false;
      const std::string stagePath = folder + "/" + file + ".btl";
      // The set holds full paths and is shared by all lists. Two lists may use the same file name
      // in different folders, but a second stage on the same path would overwrite the first.
      if (!stageFiles->insert(stagePath).second)
        return Fail(error, at + ": \"" + stagePath + "\" is used twice");
      std::vector<uint8_t> ko, en;
      // Both languages must encode before either is written, so a missing English text does not
      // leave a Korean stage without its twin.
      if (!EncodeStage(stages[s], "ko", at, &ko, error) || !EncodeStage(stages[s], "en", at, &en, error) ||
          !WriteTwins(out, stagePath, ko, en))
        return false;
    }
  }
  return WriteTwins(out, path, korean.Get(), english.Get());
}

// The number in the file names of a world: world + 1, so the prologue (-1) is 0.
int FileNumber(int world) {
  // Chapter 0 gives 1, chapter 3 gives 4, and the special worlds 99 and 100 give 100 and 101.
  return world + 1;
}

// Checks and encodes in one pass. The caller's buffer is assigned only at the end, so a refused
// world leaves it untouched.
bool EncodeWorld(const Json::Value& w, const char* lang, const std::string& where, std::vector<uint8_t>* out,
                 std::string* error) {
  std::string name;
  if (!GetText(w["name"], lang, kWorldNameMax, where + " name", &name, error)) return false;
  const Json::Value& maps = w["maps"];
  if (!maps.isArray() || maps.empty() || maps.size() > static_cast<Json::ArrayIndex>(INT16_MAX))
    return Fail(error, where + ": needs maps");
  // Cells are numbered row by row as row * kWorldCols + col: row 0 gives the column itself, and
  // the first cell of row 1 is kWorldCols.
  std::set<int> cells;
  std::set<std::string> names;
  Bytes b;
  b.Counted(name);
  b.Counted("");  // the second text, which the game skips
  b.I16(static_cast<int>(maps.size()));
  for (Json::ArrayIndex i = 0; i < maps.size(); ++i) {
    const std::string at = where + " map " + std::to_string(i);
    std::string map;
    int col = 0, row = 0;
    if (!GetFileName(maps[i], "name", kMapNameMax, at, &map, error) ||
        !GetInt(maps[i], "col", 0, kWorldCols - 1, at, &col, error) ||
        !GetInt(maps[i], "row", 0, kWorldRows - 1, at, &row, error))
      return false;
    // Two maps may share neither a cell nor a name; either repeat makes its insert fail.
    if (!cells.insert(row * kWorldCols + col).second || !names.insert(map).second)
      return Fail(error, at + ": its cell or its name is used twice");
    b.I16(col);
    b.I16(row);
    b.Counted(map);
  }
  int start = 0;
  // The start uses the same cell number as the set above, not the index of a map. It is read after
  // the loop because only then are all cells known.
  if (!GetInt(w, "start", 0, kWorldCols * kWorldRows - 1, where, &start, error)) return false;
  if (cells.count(start) == 0) return Fail(error, where + ": the start cell holds no map");
  b.I16(start);
  *out = b.Get();
  return true;
}

// Runs once for each language over the same missions, so the two files agree in every number and
// differ only in their texts.
bool EncodeMissions(const Json::Value& missions, const char* lang, const std::string& where,
                    std::vector<uint8_t>* out, std::string* error) {
  if (!missions.isArray() || missions.empty()) return Fail(error, where + ": needs missions");
  Bytes b;
  b.I32(static_cast<int>(missions.size()));
  for (Json::ArrayIndex i = 0; i < missions.size(); ++i) {
    const Json::Value& m = missions[i];
    const std::string at = where + " mission " + std::to_string(i);
    int type = 0, param = 0, target = 0;
    std::string title, text;
    if (!GetInt(m, "type", 1, 4, at, &type, error) || !GetInt(m, "param", 0, INT16_MAX, at, &param, error) ||
        !GetInt(m, "target", 1, INT16_MAX, at, &target, error) ||
        !GetText(m["title"], lang, kMissionTextMax, at + " title", &title, error) ||
        !GetText(m["text"], lang, kMissionTextMax, at + " text", &text, error))
      return false;
    const Json::Value& rewards = m["rewards"];
    if (!rewards.isArray() || rewards.size() != kRewardCount) return Fail(error, at + ": needs 3 rewards");
    b.I16(type);
    b.I16(param);
    b.I16(target);
    for (const Json::Value& r : rewards) {
      // The three-element test comes first, so the indexing after it is in range. Only the kind
      // has a range; the two values may be any int, negative ones included.
      if (!r.isArray() || r.size() != 3 || !r[0].isInt() || r[0].asInt() < kRewardNone ||
          r[0].asInt() > kRewardLast || !r[1].isInt() || !r[2].isInt())
        return Fail(error, at + ": a reward is [kind 9995..10000, value, value2]");
      // The file holds the distance from kRewardNone: with kinds from 9995 to 10000 the stored
      // values run from 0 to 5.
      b.I16(r[0].asInt() - kRewardNone);
      b.I32(r[1].asInt());
      b.I32(r[2].asInt());
    }
    b.Counted(title);
    b.Counted(text);
  }
  *out = b.Get();
  return true;
}

}  // namespace

// The set of stage paths lives here so that it spans all lists. The first failing list ends the
// run, and later lists are not looked at.
bool BuildDungeonFiles(const Json::Value& root, Output& out, std::string* error) {
  std::set<std::string> stageFiles;
  const Json::Value& lists = root["lists"];
  if (!lists.isArray() || lists.empty()) return Fail(error, "dungeons: no lists");
  for (const Json::Value& list : lists)
    if (!BuildList(list, out, &stageFiles, error)) return false;
  return true;
}

bool BuildWorldFiles(const Json::Value& root, Output& out, std::string* error) {
  std::set<int> seen;
  const Json::Value& worlds = root["worlds"];
  if (!worlds.isArray() || worlds.empty()) return Fail(error, "worlds: no worlds");
  for (const Json::Value& w : worlds) {
    int world = 0;
    // The range covers everything from the prologue to the last special world; the gap in its
    // middle needs the separate test below.
    if (!GetInt(w, "world", -1, kLastSpecialWorld, "world", &world, error)) return false;
    const std::string where = "world " + std::to_string(world);
    if (world > kLastChapter && world < kFirstSpecialWorld)
      return Fail(error, where + ": worlds are -1 (prologue), 0..3 (chapters), 99 and 100");
    // A world described twice would write the same four files again and replace the first
    // description.
    if (!seen.insert(world).second) return Fail(error, where + ": described twice");
    const int n = FileNumber(world);
    // The number appears in the folder and in the file name: chapter 0 gives "map/thema1/world1"
    // and the prologue "map/thema0/world0".
    const std::string base = "map/thema" + std::to_string(n) + "/world" + std::to_string(n);
    for (const char* lang : kLanguages) {
      std::vector<uint8_t> wrd, mis;
      // Both files of a language are encoded before either is written. Missions are a part of the
      // world's own description, so a world without them is refused.
      if (!EncodeWorld(w, lang, where, &wrd, error) ||
          !EncodeMissions(w["missions"], lang, where, &mis, error))
        return false;
      const std::string prefix = std::string(lang) == "en" ? kEnglishPrefix : "";
      if (!out.Write(prefix + base + ".wrd", wrd) || !out.Write(prefix + base + ".mis", mis)) return false;
    }
  }
  return true;
}

// The steps run in order and stop at the first failure, so a broken "worlds.json" is noticed only
// after the dungeon files have been written.
bool BuildDungeonContent(const std::string& inDir, Output& out, std::string* error) {
  Json::Value dungeons, worlds;
  return ReadJsonFile(inDir + "/dungeons.json", &dungeons, error) &&
         BuildDungeonFiles(dungeons, out, error) && ReadJsonFile(inDir + "/worlds.json", &worlds, error) &&
         BuildWorldFiles(worlds, out, error);
}

}  // namespace content
