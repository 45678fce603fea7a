// The unit builder: reads the unit description, gathers what the other descriptions say about
// the units (hero plans, weapon looks, stage monsters), writes every motion file, paints every
// unit sheet on a few threads, and refuses a content that leaves out a sound, hit mark or path.
#include "content/gen/GenUnits.h"

#include <cstdio>
#include <map>
#include <set>
#include <vector>

#include "battle/CUnitCtrlFamily.h"
#include "content/gen/GenUnitsPose.h"
#include "content/gen/Jobs.h"
#include "content/gen/Json.h"
#include "content/gen/Sheets.h"

namespace content {

namespace {

using namespace units;

// CheckCensus wants each of these sounds played by at least one battle motion.
constexpr int kSoundCount = 28;  // motion sounds 1..28 are the sound slots 10..37
// Edge of the square frames, indexed like the tables in AddEffectSheets: 112 for slashes and
// bursts, 64 for missiles, 150 for the magic circle.
constexpr int kEffectFrameSize[units::kEffectSheets] = {112, 64, 150};
// A field figure's origin is the middle of the frame at foot height, (32, 60), which leaves 4 rows
// below it.
constexpr int kFieldFrameW = 64, kFieldFrameH = 64, kFieldFeetY = 60;
constexpr int kFaceW = 200, kFaceH = 240;
// Indexed by weapon kind - 1, so kind 2 uses "armortype_gun". The order has to match the first
// Weapon values, because the same kind - 1 is cast to Weapon elsewhere.
constexpr const char* kWeaponFolders[] = {"armortype_sword", "armortype_gun", "armortype_shield",
                                          "armortype_wand"};

// Skill block defaults where the description gives only a kind and a target.
constexpr int kPassiveTurns = 2, kPassiveValue = 20, kSkillTurns = 3, kSkillValue = 150, kAwakenBonus = 30;
// Used for battle units without a hero plan; their turns come from kSkillTurns.
constexpr int kMonsterSkillTarget = 2, kMonsterSkillValue = 120;

// The looks the painters draw, by key: "b<id>" battle units, "f<id>" field figures.
std::map<std::string, UnitLook>& Looks() {
  // BuildUnitContent fills this map completely before RunSheets starts the painting tasks, which
  // only read it. There is no lock, so nothing may be added or cleared while sheets are being
  // painted.
  static std::map<std::string, UnitLook> looks;
  return looks;
}

// The group's "unit" value is the key that Params stored. at() throws for an unknown key, so a
// look must be registered before a sheet naming it is painted.
const UnitLook& LookOf(const PaintContext& ctx) {
  return Looks().at(ctx.group["unit"].asString());
}

// Compares whole names, upper and lower case included. On an unknown name `*out` keeps its value;
// the "unitWeapon" painter and ReadLook rely on that.
template <typename T>
bool ParseName(const std::string& text, const std::vector<std::pair<const char*, T>>& names, T* out) {
  for (const auto& [name, value] : names)
    if (text == name) {
      *out = value;
      return true;
    }
  return false;
}

bool ParseShape(const std::string& s, Shape* out) {
  return ParseName<Shape>(s,
                          {{"human", Shape::kHuman},
                           {"goblin", Shape::kGoblin},
                           {"skeleton", Shape::kSkeleton},
                           {"golem", Shape::kGolem},
                           {"slime", Shape::kSlime},
                           {"beast", Shape::kBeast},
                           {"bat", Shape::kBat},
                           {"sprite", Shape::kSprite},
                           {"drake", Shape::kDrake}},
                          out);
}

// Heroes do not depend on this name in the end: ApplyHeroPlan replaces the weapon by the one of
// their weapon kind.
bool ParseWeapon(const std::string& s, Weapon* out) {
  return ParseName<Weapon>(s,
                           {{"sword", Weapon::kSword},
                            {"gun", Weapon::kGun},
                            {"shield", Weapon::kShield},
                            {"wand", Weapon::kWand},
                            {"club", Weapon::kClub},
                            {"blade", Weapon::kBlade},
                            {"claw", Weapon::kClaw},
                            {"drip", Weapon::kDrip},
                            {"talon", Weapon::kTalon},
                            {"shard", Weapon::kShard},
                            {"fang", Weapon::kFang}},
                           out);
}

// Serves both the normal missile and the skill missile of a unit.
bool ParseMissile(const std::string& s, Missile* out) {
  return ParseName<Missile>(s,
                            {{"bullet", Missile::kBullet},
                             {"orb", Missile::kOrb},
                             {"bolt", Missile::kBolt},
                             {"icicle", Missile::kIcicle},
                             {"sonic", Missile::kSonic},
                             {"fire", Missile::kFire},
                             {"sparkle", Missile::kSparkle}},
                            out);
}

// Reads one unit of units_art.json, either a battle unit or a field figure with a description of
// its own. The hero flag, weapon kind and skill block are not touched here; ApplyHeroPlan or
// BuildUnitContent sets them afterwards. On failure `u` is left partly filled, and the callers
// drop it.
bool ReadLook(const Json::Value& j, const Palette& palette, UnitLook* u, std::string* error) {
  const std::string where = "units_art.json: unit " + std::to_string(j["id"].asInt());
  u->id = j["id"].asInt();
  u->name = j["name"].asString();
  u->height = j.get("height", 100).asInt();
  if (!ParseShape(j.get("shape", "human").asString(), &u->shape)) {
    *error = where + ": unknown shape";
    return false;
  }
  // "weapon" is optional: without it the unit keeps the default of UnitLook, but a name that is
  // given must be known.
  if (j.isMember("weapon") && !ParseWeapon(j["weapon"].asString(), &u->weapon)) {
    *error = where + ": unknown weapon";
    return false;
  }
  const Json::Value& c = j["colors"];
  const Rgba grey{128, 128, 128, 255};
  u->body = palette.Get(c["body"], grey);
  u->trim = palette.Get(c["trim"], grey);
  u->skin = palette.Get(c["skin"], grey);
  u->hair = palette.Get(c["hair"], grey);
  u->effect = palette.Get(c["effect"], grey);
  u->costume = j.isMember("costume");
  // The unit's own body and trim colours are the fallback for the costume, so they have to be read
  // before these two lines. Without a "costume" the lookups yield null values and do not fail.
  u->costumeBody = palette.Get(j["costume"]["body"], u->body);
  u->costumeTrim = palette.Get(j["costume"]["trim"], u->trim);
  u->awakened = j.get("awakened", false).asBool();
  // Having a "missile" is what makes a unit ranged; there is no separate switch for it.
  u->ranged = j.isMember("missile");
  if (u->ranged && !ParseMissile(j["missile"].asString(), &u->missile)) {
    *error = where + ": unknown missile";
    return false;
  }
  // The path kinds are set and checked even for units that have no missile.
  u->pathKind = j.get("path", 1).asInt();
  if (j.isMember("skillMissile") && !ParseMissile(j["skillMissile"].asString(), &u->skillMissile)) {
    *error = where + ": unknown skill missile";
    return false;
  }
  u->skillPathKind = j.get("skillPath", 2).asInt();
  u->skillHitMark = j.get("skillHitMark", 1).asInt();
  // The name limit is in bytes, so 39 is the longest; with 3 bytes per Hangul syllable in UTF-8
  // that is 13 syllables. The values are stored first and checked together, hence the one message
  // for all of them.
  if (u->pathKind < 0 || u->pathKind > 4 || u->skillPathKind < 0 || u->skillPathKind > 4 ||
      (u->skillHitMark != 1 && u->skillHitMark != 100 && u->skillHitMark != 200) || u->height < 24 ||
      u->height > 200 || u->name.size() >= 40) {
    *error = where + ": path kinds 0..4, skill hit mark 1, 100 or 200, height 24..200, name under 40 bytes";
    return false;
  }
  // For a hero this value is replaced by the attack style in units.json.
  u->attackStyle = j.get("attackStyle", 0).asInt();
  // Each stat has its own default, so "stats" may list only some of them or be left out
  // altogether: a unit without it gets hp 100, attack 10 and no growth.
  const Json::Value& s = j["stats"];
  Stats& st = u->stats;
  st.hp = s.get("hp", 100).asInt();
  st.attack = s.get("attack", 10).asInt();
  st.heal = s.get("heal", 0).asInt();
  st.defence = s.get("defence", 0).asInt();
  st.hpGrowth = s.get("hpGrowth", 0).asInt();
  st.attackGrowth = s.get("attackGrowth", 0).asInt();
  st.defenceGrowth = s.get("defenceGrowth", 0).asInt();
  st.healGrowth = s.get("healGrowth", 0).asInt();
  st.critRate = s.get("critRate", 5).asInt();
  st.critDamage = s.get("critDamage", 150).asInt();
  return true;
}

// The hero plan of units.json: weapon kind and default weapon, attack style, skill and passive.
bool ApplyHeroPlan(const Json::Value& hero, UnitLook* u, std::string* error) {
  // A hero without "weaponKind" reads as 0 and is refused by the same test.
  const int kind = hero["weaponKind"].asInt();
  if (kind < 1 || kind > 4) {
    *error = "units.json: hero " + std::to_string(u->id) + " needs a weapon kind 1..4";
    return false;
  }
  // Tells BuildUnitContent to leave the skill block alone, which it would otherwise fill with the
  // monster defaults.
  u->hero = true;
  u->weaponKind = kind;
  // Kinds count from 1 and Weapon values from 0: kind 1 becomes value 0. This overrides a weapon
  // given in units_art.json.
  u->weapon = static_cast<Weapon>(kind - 1);
  u->defaultWeapon = hero["defaultWeapon"].asInt();
  u->attackStyle = hero["attackStyle"].asInt();
  // The first five numbers describe the passive, the last five the skill. Kind and target come
  // from the plan, at places 0 and 1 and at 5 and 6; the rest are the defaults above. The monster
  // block in BuildUnitContent uses the same places, so a change of order has to be made in both.
  const int skill[10] = {hero["passive"]["kind"].asInt(),
                         hero["passive"]["target"].asInt(),
                         0,
                         kPassiveTurns,
                         kPassiveValue,
                         hero["skill"]["kind"].asInt(),
                         hero["skill"]["target"].asInt(),
                         kSkillTurns,
                         kSkillValue,
                         kAwakenBonus};
  std::copy(std::begin(skill), std::end(skill), u->skill);
  return true;
}

// Id 12 with "n_a" gives "unit/battle/battle12/battle_12_n_a". Effect sheets pass the family
// number as the id.
std::string BattleName(int id, const std::string& rest) {
  return "unit/battle/battle" + std::to_string(id) + "/battle_" + std::to_string(id) + "_" + rest;
}

// One sheet of one frame group painted by one of the unit painters.
SheetSpec UnitSheet(const std::string& name, const std::string& kind, int count, int w, int h,
                    Json::Value origin, Json::Value params, const std::string& purpose) {
  SheetSpec sheet;
  sheet.name = name;
  sheet.source = "units_art.json";
  sheet.count = count;
  // The painter's own parameters go in first and the common keys after them, so a parameter named
  // "count" or "size" would be overwritten.
  Json::Value group = std::move(params);
  // Starts at 0 and runs for the sheet's full count, so this single group covers all frames.
  group["at"] = 0;
  group["count"] = count;
  group["kind"] = kind;
  group["size"] = Pair(w, h);
  group["origin"] = std::move(origin);
  group["purpose"] = purpose;
  sheet.frames = Json::Value(Json::arrayValue);
  sheet.frames.append(group);
  return sheet;
}

// "unit" is a key of Looks(), such as "b12", not a bare id; "form" is what the painters hand to
// FormColors.
Json::Value Params(const std::string& unit, const std::string& form) {
  Json::Value p;
  p["unit"] = unit;
  p["form"] = form;
  return p;
}

// The names given here are the kinds that UnitSheet puts into its groups, so the two have to be
// spelled alike. The painters get only a key and look the unit up when they run, which is why they
// can be registered before any unit is read.
void RegisterUnitPainters() {
  ArtRegistry& art = ArtRegistry::Get();
  art.Add("unitBody", [](Image& img, const PaintContext& ctx) {
    const UnitLook& u = LookOf(ctx);
    int w, h, ox, oy;
    // Computed again from the same look as in AddBattleSheets, so the body is painted around the
    // very origin that the sheet states.
    BodyFrame(u, &w, &h, &ox, &oy);
    PaintBody(img, u, FormColors(u, ctx.group["form"].asString()), ctx.member, ox, oy);
  });
  art.Add("unitWeapon", [](Image& img, const PaintContext& ctx) {
    const UnitLook& u = LookOf(ctx);
    // Starts with the unit's own weapon. A group without a "weapon" name, or with an unknown one,
    // leaves it as it is.
    Weapon w = u.weapon;
    ParseWeapon(ctx.group.get("weapon", "").asString(), &w);
    PaintWeapon(img, w, ctx.group["look"].asInt(), FormColors(u, ctx.group["form"].asString()), ctx.member,
                ctx.group["faceLeft"].asBool());
  });
  art.Add("unitEffect0", [](Image& img, const PaintContext& ctx) {
    const UnitLook& u = LookOf(ctx);
    PaintEffect0(img, FormColors(u, ctx.group["form"].asString()), ctx.member);
  });
  art.Add("unitMissile", [](Image& img, const PaintContext& ctx) {
    const UnitLook& u = LookOf(ctx);
    PaintMissile(img, FormColors(u, ctx.group["form"].asString()), ctx.member, u.hero);
  });
  art.Add("unitEffect2", [](Image& img, const PaintContext& ctx) {
    const UnitLook& u = LookOf(ctx);
    PaintEffect2(img, FormColors(u, ctx.group["form"].asString()), ctx.member);
  });
  art.Add("unitField", [](Image& img, const PaintContext& ctx) {
    const UnitLook& u = LookOf(ctx);
    PaintFieldFigure(img, u, FormColors(u, ctx.group["form"].asString()), ctx.member);
  });
}

// The sheets of one battle unit in one form.
void AddBattleSheets(const UnitLook& u, const std::string& key, std::vector<SheetSpec>* sheets) {
  int w, h, ox, oy;
  BodyFrame(u, &w, &h, &ox, &oy);
  // Unit 12 with a costume and an awakened form gets the body sheets battle_12_n, battle_12_n_1
  // and battle_12_s.
  std::vector<std::string> forms{"n"};
  if (u.costume) forms.push_back("n_1");
  if (u.awakened) forms.push_back("s");
  for (const std::string& form : forms)
    sheets->push_back(UnitSheet(BattleName(u.id, form), "unitBody", kPoseCount, w, h, Pair(ox, oy),
                                Params(key, form), u.name + ": body in every battle pose (" + form + ")"));
  // The frame is 2 x L on each side with its origin in the centre, which leaves room for the
  // weapon's length in whichever direction it is swung.
  const int L = WeaponLength(u.weapon);
  // The costume has no weapon sheet of its own; only the normal and the awakened form do.
  for (const std::string& form : {std::string("n"), std::string("s")}) {
    if (form == "s" && !u.awakened) continue;
    Json::Value p = Params(key, form);
    // Look 0 is the plain weapon of the normal form; the awakened form passes -1 to PaintWeapon
    // instead of a look number.
    p["look"] = form == "s" ? -1 : 0;
    p["faceLeft"] = u.hero;
    sheets->push_back(
        UnitSheet(BattleName(u.id, form + "_a"), "unitWeapon", kWeaponFrames, 2 * L, 2 * L, "center", p,
                  u.name + ": weapon at rest, raised, swung and lowered, hung in the hand (" + form + ")"));
  }
}

// The three effect sheets of a family, painted in the colours of the unit `key` names.
void AddEffectSheets(const std::string& key, int family, const std::string& form,
                     std::vector<SheetSpec>* sheets) {
  // This table, the counts, the purposes and kEffectFrameSize share one index, which is also the
  // last number in the sheet name: family 7, form "n", index 1 gives battle_7_n_e_1.
  static const char* kKinds[units::kEffectSheets] = {"unitEffect0", "unitMissile", "unitEffect2"};
  // The missile sheet has one frame for each pair of style and phase, hence the product.
  static const int kCounts[units::kEffectSheets] = {kEffect0Frames, kMissileStyles * kMissilePhases,
                                                    kEffect2Frames};
  static const char* kPurposes[units::kEffectSheets] = {
      "slashes, impact bursts and the finisher's great slash", "missiles of every style, four phases each",
      "the skill's magic circle and rising light"};
  for (int i = 0; i < units::kEffectSheets; ++i) {
    const int size = kEffectFrameSize[i];
    sheets->push_back(UnitSheet(BattleName(family, form + "_e_" + std::to_string(i)), kKinds[i], kCounts[i],
                                size, size, "center", Params(key, form),
                                "effects of unit family " + std::to_string(family) + ": " + kPurposes[i]));
  }
}

bool RunSheets(const std::vector<SheetSpec>& sheets, const Palette& palette, Output& out,
               std::string* error) {
  // One task per sheet. The tasks hold pointers into `sheets` and references to `palette` and
  // `out`, so these must stay in place until RunTasks is done, and the tasks share them. Each task
  // reports through the error string it is handed, not through `error`.
  std::vector<Task> tasks;
  tasks.reserve(sheets.size());
  for (const SheetSpec& sheet : sheets)
    tasks.push_back([&, s = &sheet](std::string* e) { return BuildSheet(*s, palette, out, e); });
  return RunTasks(tasks, error);
}

// Every monster id the dungeon stages place.
void CollectStageMonsters(const Json::Value& v, std::set<int>* ids) {
  // Walks the whole document, so it does not matter how deep the stages are nested. A wave is a
  // list of places and a place starts with its monster id: "waves": [[[101, 2], [0, 1]], [[103]]]
  // yields 101 and 103. Ids of 0 or less and empty places are skipped.
  if (v.isObject()) {
    for (const std::string& key : v.getMemberNames()) {
      if (key == "waves" && v[key].isArray()) {
        for (const Json::Value& wave : v[key])
          for (const Json::Value& place : wave)
            if (place.isArray() && !place.empty() && place[0].asInt() > 0) ids->insert(place[0].asInt());
      } else {
        CollectStageMonsters(v[key], ids);
      }
    }
  } else if (v.isArray()) {
    for (const Json::Value& e : v) CollectStageMonsters(e, ids);
  }
}

// The census is gathered by BattleMotionFile over the battle units, so field figures do not count.
// A gap here means the content as a whole leaves something out, even when each single unit is
// valid.
bool CheckCensus(const MotionCensus& census, std::string* error) {
  for (int s = 1; s <= kSoundCount; ++s)
    if (!census.sounds.count(s)) {
      *error = "units_art.json: no motion plays sound " + std::to_string(s);
      return false;
    }
  // Marks 1, 100 and 200 are the ones ReadLook allows as a skill hit mark.
  for (int mark : {0, 1, 100, 200})
    if (!census.hitMarks.count(mark)) {
      *error = "units_art.json: no frame carries hit mark " + std::to_string(mark);
      return false;
    }
  // The same range that ReadLook accepts: each of the five kinds must really be flown by some
  // missile.
  for (int path = 0; path <= 4; ++path)
    if (!census.pathKinds.count(path)) {
      *error = "units_art.json: no missile flies path kind " + std::to_string(path);
      return false;
    }
  if (census.fewestMissileFrames < 3) {
    *error = "units_art.json: a missile motion has fewer than 3 frames";
    return false;
  }
  return true;
}

}  // namespace

// Battle units come first, because the effect, weapon, field and face sheets all take their looks
// from them. Motion files are written along the way, while sheets are only collected and painted
// at the very end, after the descriptions have passed their checks.
bool BuildUnitContent(const std::string& inDir, const Palette& palette, Output& out, std::string* error) {
  Json::Value art, unitRoot, itemRoot, dungeonRoot;
  if (!ReadJsonFile(inDir + "/units_art.json", &art, error) ||
      !ReadJsonFile(inDir + "/units.json", &unitRoot, error) ||
      !ReadJsonFile(inDir + "/items.json", &itemRoot, error) ||
      !ReadJsonFile(inDir + "/dungeons.json", &dungeonRoot, error))
    return false;
  // The map outlives the call; without this a second run would report the units of the first as
  // described twice.
  Looks().clear();
  RegisterUnitPainters();

  // Points into unitRoot, which must therefore stay unchanged while the plans are in use. If an id
  // appears twice, the later plan counts.
  std::map<int, const Json::Value*> heroPlans;
  for (const Json::Value& hero : unitRoot["heroes"]) heroPlans[hero["id"].asInt()] = &hero;

  // Battle units, their motion files and sheets.
  std::vector<SheetSpec> sheets;
  std::vector<UnitLook> battle;
  MotionCensus census;
  for (const Json::Value& j : art["battle"]) {
    UnitLook u;
    if (!ReadLook(j, palette, &u, error)) return false;
    auto plan = heroPlans.find(u.id);
    if (plan != heroPlans.end() && !ApplyHeroPlan(*plan->second, &u, error)) return false;
    // A battle unit without a hero plan is treated as a monster. It gets no passive (places 0 to 4
    // are 0) and a skill with target 2, 3 turns and value 120.
    if (!u.hero) {
      const int skill[10] = {0, 0, 0, 0, 0, 0, kMonsterSkillTarget, kSkillTurns, kMonsterSkillValue, 0};
      std::copy(std::begin(skill), std::end(skill), u.skill);
    }
    const std::string key = "b" + std::to_string(u.id);
    if (Looks().count(key)) {
      *error = "units_art.json: battle unit " + std::to_string(u.id) + " described twice";
      return false;
    }
    // Stored only now because the map keeps a copy: changes made to `u` after this line would not
    // reach the painters.
    Looks()[key] = u;
    // The unit's place in the description, starting at 0. Moving a unit therefore changes the
    // variant passed for it and for the units it passes.
    const int variant = static_cast<int>(battle.size());
    if (!out.Write(BattleName(u.id, "n.mot"), BattleMotionFile(u, false, variant, &census))) return false;
    if (u.awakened && !out.Write(BattleName(u.id, "s.mot"), BattleMotionFile(u, true, variant, &census)))
      return false;
    AddBattleSheets(u, key, &sheets);
    battle.push_back(u);
  }
  // The loop above finds plans for units; this one finds plans that were never used because their
  // battle unit is missing.
  for (const auto& [id, plan] : heroPlans)
    if (!Looks().count("b" + std::to_string(id))) {
      *error = "units_art.json: hero " + std::to_string(id) + " of units.json has no battle unit";
      return false;
    }
  // A stage may place only monsters that have a battle unit, since those are the ones with motion
  // files and sheets.
  std::set<int> monsters;
  CollectStageMonsters(dungeonRoot, &monsters);
  for (int id : monsters)
    if (!Looks().count("b" + std::to_string(id))) {
      *error = "units_art.json: monster " + std::to_string(id) + " of dungeons.json has no battle unit";
      return false;
    }
  // Has to wait until the last battle unit has added its motions to the census.
  if (!CheckCensus(census, error)) return false;

  // Effect sheets: one set per family, in the colours of its first unit in the description.
  std::map<int, std::string> families;
  for (const UnitLook& u : battle) {
    const int family = GetUnitEffectFamily(u.id);
    // The first unit of a family gives the colours unless a unit has the family's own number as
    // its id; that one takes over wherever it stands. With units 7 and 5 in family 5, "b7" is set
    // first and then replaced by "b5".
    if (!families.count(family) || u.id == family) families[family] = "b" + std::to_string(u.id);
  }
  for (const auto& [family, key] : families) {
    AddEffectSheets(key, family, "n", &sheets);
    bool awakened = false;
    // One awakened member is enough for the family to need the second set. It is painted with the
    // same key, even if that unit itself does not awaken.
    for (const UnitLook& u : battle) awakened |= u.awakened && GetUnitEffectFamily(u.id) == family;
    if (awakened) AddEffectSheets(key, family, "s", &sheets);
  }

  // The weapons the heroes wear, one sheet per look of every weapon kind.
  std::map<int, std::set<int>> looks;
  // Look 0 is painted for each kind that has a wearer, even if no item uses it.
  for (int kind = 1; kind <= 4; ++kind) looks[kind].insert(0);
  // Only items with equip position 1 and a weapon kind of 1..4 count. Items that share a look fall
  // together in the set, so the picture is painted once.
  for (const Json::Value& item : itemRoot["items"])
    if (item["equipPos"].asInt() == 1 && item["weaponKind"].asInt() >= 1 && item["weaponKind"].asInt() <= 4)
      looks[item["weaponKind"].asInt()].insert(item["look"].asInt());
  for (const auto& [kind, set] : looks) {
    // The first hero with this weapon kind lends the colours. ApplyHeroPlan gave that hero the
    // matching weapon, so the painter needs no weapon name. A kind that no hero uses gets no
    // pictures at all.
    const UnitLook* wearer = nullptr;
    for (const UnitLook& u : battle)
      if (u.hero && u.weaponKind == kind && wearer == nullptr) wearer = &u;
    if (wearer == nullptr) continue;
    const int L = WeaponLength(static_cast<Weapon>(kind - 1));
    for (int look : set) {
      // Look 3 of weapon kind 2 becomes "unit/battle/armortype_gun/3".
      Json::Value p = Params("b" + std::to_string(wearer->id), "n");
      p["look"] = look;
      p["faceLeft"] = true;
      sheets.push_back(
          UnitSheet(std::string("unit/battle/") + kWeaponFolders[kind - 1] + "/" + std::to_string(look),
                    "unitWeapon", kWeaponFrames, 2 * L, 2 * L, "center", p,
                    "weapon picture " + std::to_string(look) + " of weapon kind " + std::to_string(kind)));
    }
  }

  // Field figures.
  for (const Json::Value& j : art["field"]) {
    UnitLook u;
    std::string form = j.get("form", "n").asString();
    // With "as" the figure takes over the battle unit's whole look, its name included; other keys
    // of the entry, apart from "id" and "form", are not read. Without it the entry needs a full
    // description of its own.
    if (j.isMember("as")) {
      const std::string from = "b" + j["as"].asString();
      if (!Looks().count(from)) {
        *error =
            "units_art.json: field unit " + j["id"].asString() + " copies a battle unit that does not exist";
        return false;
      }
      u = Looks().at(from);
      // The copy carries the battle unit's id, which has to be replaced before the key and the
      // file names are made from it.
      u.id = j["id"].asInt();
    } else if (!ReadLook(j, palette, &u, error)) {
      return false;
    }
    // The "f" keeps field figures apart from battle units, so both may use the same id.
    const std::string key = "f" + std::to_string(u.id);
    if (Looks().count(key)) {
      *error = "units_art.json: field unit " + std::to_string(u.id) + " described twice";
      return false;
    }
    Looks()[key] = u;
    const std::string name = "unit/field/unit" + std::to_string(u.id);
    if (!out.Write(name + ".mot", FieldMotionFile(u))) return false;
    sheets.push_back(UnitSheet(name, "unitField", kFieldFrames, kFieldFrameW, kFieldFrameH,
                               Pair(kFieldFrameW / 2, kFieldFeetY), Params(key, form),
                               "field figure of " + u.name + ": standing and two walking steps per facing"));
  }

  // Faces the other sheets leave out.
  for (const Json::Value& j : art["faces"]) {
    // Faces are drawn only from battle units; a field figure cannot be named here.
    const std::string from = "b" + j["as"].asString();
    if (!Looks().count(from)) {
      *error = "units_art.json: face " + j["face"].asString() + " copies a battle unit that does not exist";
      return false;
    }
    const UnitLook& u = Looks().at(from);
    // Turns a colour into "#rrggbb" and drops the alpha: 128, 128, 128 becomes "#808080". The 8
    // bytes are just enough for the sign, six digits and the closing zero.
    auto hex = [](Rgba c) {
      char text[8];
      std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
      return std::string(text);
    };
    // "portrait" is not one of the painters registered above. It is given its colours as text,
    // without a unit key or a form.
    Json::Value p;
    p["back"] = hex(u.body);
    p["hair"] = hex(u.hair);
    p["skin"] = hex(u.skin);
    sheets.push_back(UnitSheet("face/face" + j["face"].asString(), "portrait", 1, kFaceW, kFaceH, "center", p,
                               "face of " + u.name + " (conversations and hero pictures)"));
  }
  // Painting comes last because the tasks point into `sheets` and read Looks(), and from here on
  // neither changes any more.
  return RunSheets(sheets, palette, out, error);
}

}  // namespace content
