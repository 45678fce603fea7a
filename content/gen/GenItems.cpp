// The item table writer, the item and unit name lists and the item icons. The table is written
// in the exact layout the game's reader takes: a count, then per item 11 shorts, 6 ints, 9 shorts
// and the two length-prefixed texts, little-endian.
#include "content/gen/GenItems.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <vector>

#include "content/gen/Formats.h"
#include "content/gen/Json.h"
#include "content/gen/Sheets.h"
#include "content/gen/Texts.h"

namespace content {

namespace {

// Turns the item and hero descriptions into the binary item table, two name lists and the icon
// sheet. Items from one or two files are gathered into one vector, and the order of that vector
// fixes both the table records and the item names. Single fields are checked while they are read,
// and the catalogue as a whole is checked before anything is written. The icon sheet goes by item
// code instead, so its frames do not depend on the order of the vector.
constexpr int kIconSheetSlot = 807;
constexpr const char* kShopItemFile = "items_shop.json";
constexpr const char* kIconSheetName = "item/icon";
constexpr size_t kItemNameMax = 39;  // the table keeps 40 bytes with the NUL
constexpr size_t kItemDescriptionMax = 199;
// ReadItems accepts tiers only in this range, and CheckCoverage walks the whole of it, so raising
// the maximum also calls for items of the new tier.
constexpr int kTierMin = 1, kTierMax = 10;
constexpr int kKindEquip = 1;
// Kinds from this one upwards count as stackable in CheckCoverage. For a jewel, equipPos holds its
// option group instead of a body position.
constexpr int kKindJewel = 2;
constexpr int kWeaponPos = 1;
constexpr int kHeroCount = 8;

// Codes the game names: the potions of the battle's quick items, the combination materials, and
// every result of a combination (which must never fall back to another record).
constexpr int kQuickItems[] = {2000, 2001};
constexpr int kMaterials[] = {2200, 2201, 2202, 2203};
constexpr int kCombinationResults[] = {410, 510, 610, 710, 11,  110, 210, 310, 413, 513, 613,
                                       713, 14,  113, 213, 313, 411, 511, 611, 711, 12,  111,
                                       211, 311, 412, 512, 612, 712, 13,  112, 212, 312};
// The item the lobby tutorial's box always gives, and the code that stands for it when 0 is drawn.
constexpr int kTutorialBoxItem = 2;
// Code 0 cannot be described as an item, so a draw of 0 needs this code to exist as equipment.
constexpr int kZeroDrawItem = 1;
// Jewels roll their options from groups 9 to 12: one jewel per group.
constexpr int kJewelGroupFirst = 9, kJewelGroupLast = 12;

// One catalogue entry between reading and writing. The icon stays as raw JSON, since only the icon
// sheet uses it; the table holds nothing of it.
struct Item {
  int code = 0, kind = 0, equipPos = 0, weaponKind = 0, look = 0, tier = 0, gradeRoll = 0, dropClass = 0;
  int attack = 0, defence = 0, hp = 0, stat3 = 0;
  std::string name[2], description[2];  // [0] Korean, [1] English
  Json::Value icon;
};

// Keeps the low 16 bits, low byte first: 300 is written as 44 and then 1.
void PutLE16(std::vector<uint8_t>* out, int v) {
  out->push_back(static_cast<uint8_t>(v & 0xFF));
  out->push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

// The shifts work on the unsigned copy, so a negative value gives its two's complement bytes.
void PutLE32(std::vector<uint8_t>* out, int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>((u >> (8 * i)) & 0xFF));
}

// Names also go into the semicolon lists; no text may hold "%", as screens print them through
// format strings.
bool CheckText(const std::string& text, size_t max, bool isName, const std::string& where,
               std::string* error) {
  // An empty description is fine, an empty name is not. A semicolon is refused only in names,
  // because the lists use it to end an entry and one inside a name would split it in two.
  if ((isName && text.empty()) || text.size() > max || !IsValidUtf8(text) ||
      (isName && text.find(';') != std::string::npos) || text.find('%') != std::string::npos) {
    *error = where + ": needs UTF-8 of at most " + std::to_string(max) + " bytes without \"%\"" +
             (isName ? ", not empty and without \";\"" : "");
    return false;
  }
  return true;
}

// There are no defaults: a missing key reads as null, is no int and is refused like a value out of
// range.
bool ReadInt(const Json::Value& v, const char* key, int lo, int hi, int* out, const std::string& where,
             std::string* error) {
  if (!v[key].isInt() || v[key].asInt() < lo || v[key].asInt() > hi) {
    *error =
        where + ": \"" + key + "\" must be a number from " + std::to_string(lo) + " to " + std::to_string(hi);
    return false;
  }
  *out = v[key].asInt();
  return true;
}

// Appends the items of one description file; a code may be described once across all of them.
bool ReadItems(const Json::Value& root, const std::string& file, std::vector<Item>* items,
               std::string* error) {
  // Rebuilt from the items already gathered, so a code in the second file that repeats one of the
  // first is caught as well.
  std::set<int> codes;
  for (const Item& known : *items) codes.insert(known.code);
  // Marks where this file's items begin. It makes the positions in messages count from 0 for each
  // file and lets the end of the function see whether the file added any.
  const size_t first = items->size();
  for (const Json::Value& v : root["items"]) {
    Item it;
    // Until the code has been read, an item can only be named by its position; afterwards messages
    // use the code.
    std::string where = file + ": item " + std::to_string(items->size() - first);
    // Codes start at 1 because frame 0 of the icon sheet belongs to gold, and they end at
    // INT16_MAX because the table stores them as shorts.
    if (!ReadInt(v, "code", 1, INT16_MAX, &it.code, where, error)) return false;
    where = file + ": item code " + std::to_string(it.code);
    if (!codes.insert(it.code).second) {
      *error = where + ": described twice";
      return false;
    }
    if (!ReadInt(v, "kind", 0, 9, &it.kind, where, error) ||
        !ReadInt(v, "equipPos", 0, 12, &it.equipPos, where, error) ||
        !ReadInt(v, "weaponKind", 0, 4, &it.weaponKind, where, error) ||
        !ReadInt(v, "look", 0, 99, &it.look, where, error) ||
        !ReadInt(v, "tier", kTierMin, kTierMax, &it.tier, where, error) ||
        !ReadInt(v, "gradeRoll", 0, 5, &it.gradeRoll, where, error) ||
        !ReadInt(v, "dropClass", 0, 4, &it.dropClass, where, error))
      return false;
    // The target field is picked by the first letter of the key, with stat3 as the remaining case.
    // A new stat would need its own letter and a branch here, or its value would land in stat3.
    for (const char* stat : {"attack", "defence", "hp", "stat3"}) {
      int value = 0;
      if (!ReadInt(v, stat, 0, 1000000, &value, where, error)) return false;
      (stat[0] == 'a' ? it.attack : stat[0] == 'd' ? it.defence : stat[0] == 'h' ? it.hp : it.stat3) = value;
    }
    const char* languages[] = {"ko", "en"};
    for (int l = 0; l < 2; ++l) {
      // A missing language reads as an empty text, which CheckText refuses for the name but lets
      // pass for the description.
      it.name[l] = v["name"][languages[l]].asString();
      it.description[l] = v["description"][languages[l]].asString();
      if (!CheckText(it.name[l], kItemNameMax, true, where + " name", error) ||
          !CheckText(it.description[l], kItemDescriptionMax, false, where + " description", error))
        return false;
    }
    if (!v["icon"].isObject() || !v["icon"]["category"].isString()) {
      *error = where + ": needs an \"icon\" with its \"category\"";
      return false;
    }
    it.icon = v["icon"];
    items->push_back(it);
  }
  // A file that adds nothing is an error even when earlier files already filled the vector.
  if (items->size() == first) {
    *error = file + ": no items";
    return false;
  }
  return true;
}

// The pointer leads into the vector, so it holds only as long as no item is added. Null means that
// no item has the code.
const Item* Find(const std::vector<Item>& items, int code) {
  for (const Item& it : items)
    if (it.code == code) return &it;
  return nullptr;
}

// Both tests are needed: the kind alone would admit equipment without a body position, and the
// position alone would admit other kinds that use the same number.
bool IsEquipment(const Item& it) {
  return it.kind == kKindEquip && it.equipPos >= 1 && it.equipPos <= 8;
}

// Whether some equipment of positions lo..hi has this tier.
bool HasTier(const std::vector<Item>& items, int lo, int hi, int tier) {
  for (const Item& it : items)
    if (IsEquipment(it) && it.equipPos >= lo && it.equipPos <= hi && it.tier == tier) return true;
  return false;
}

// What the rules of the game take for granted about the catalogue.
bool CheckCoverage(const std::vector<Item>& items, const Json::Value& heroes, std::string* error) {
  // Returns false after setting the message, so each check below can report and leave in one
  // statement.
  auto missing = [error](const std::string& what) {
    *error = "items.json: " + what;
    return false;
  };
  // The body positions divide into 1 for weapons, 2 to 5 for armour and 6 to 8 for accessories.
  // Each of the eight needs at least one item, whatever its tier.
  for (int pos = 1; pos <= 8; ++pos) {
    bool found = false;
    for (const Item& it : items) found |= IsEquipment(it) && it.equipPos == pos;
    if (!found) return missing("no equipment of position " + std::to_string(pos));
  }
  // Covers every value that ReadItems accepts for gradeRoll, so a wider range there has to be
  // followed here.
  for (int roll = 0; roll <= 5; ++roll) {
    bool found = false;
    for (const Item& it : items) found |= IsEquipment(it) && it.gradeRoll == roll;
    if (!found) return missing("no equipment draws its grade by roll " + std::to_string(roll));
  }
  // Random boxes: weapons and armour of every tier, accessories of every even tier (their box
  // raises odd tiers), and every tier for the box of any position.
  for (int tier = kTierMin; tier <= kTierMax; ++tier) {
    // These checks look at a group of positions, not at each one: armour of tier 4 may exist for
    // position 3 alone and still satisfy them.
    if (!HasTier(items, 1, 1, tier)) return missing("no weapon of tier " + std::to_string(tier));
    if (!HasTier(items, 2, 5, tier)) return missing("no armour of tier " + std::to_string(tier));
    // Only the tiers 2, 4, 6, 8 and 10 are asked for here. Accessories of odd tiers are allowed
    // but not required.
    if (tier % 2 == 0 && !HasTier(items, 6, 8, tier))
      return missing("no accessory of tier " + std::to_string(tier));
  }
  for (int code : kCombinationResults) {
    const Item* it = Find(items, code);
    if (it == nullptr || !IsEquipment(*it))
      return missing("combination result " + std::to_string(code) + " is no equipment");
  }
  // Existing is not enough: an item of kind 0 or 1 under one of these codes is refused too.
  for (int code : kQuickItems)
    if (Find(items, code) == nullptr || Find(items, code)->kind < kKindJewel)
      return missing("quick item " + std::to_string(code) + " is no stackable item");
  for (int code : kMaterials)
    if (Find(items, code) == nullptr || Find(items, code)->kind < kKindJewel)
      return missing("material " + std::to_string(code) + " is no stackable item");
  for (int code : {kTutorialBoxItem, kZeroDrawItem})
    if (Find(items, code) == nullptr || !IsEquipment(*Find(items, code)))
      return missing("box item " + std::to_string(code) + " is no equipment");
  // There are four groups, so at least four jewels are needed. The group is looked up in equipPos,
  // the field that means a body position for equipment.
  for (int group = kJewelGroupFirst; group <= kJewelGroupLast; ++group) {
    bool found = false;
    for (const Item& it : items) found |= it.kind == kKindJewel && it.equipPos == group;
    if (!found) return missing("no jewel of option group " + std::to_string(group));
  }
  // The weapon must exist, be equipment in the weapon position and have the hero's own weaponKind.
  // Since this runs over the finished catalogue, it may come from either item file.
  for (const Json::Value& hero : heroes) {
    const Item* weapon = Find(items, hero["defaultWeapon"].asInt());
    if (weapon == nullptr || !IsEquipment(*weapon) || weapon->equipPos != kWeaponPos ||
        weapon->weaponKind != hero["weaponKind"].asInt())
      return missing("the default weapon of hero " + std::to_string(hero["id"].asInt()) +
                     " is no weapon of its kind");
  }
  return true;
}

// The fixed part of a record takes 11 * 2 + 6 * 4 + 9 * 2 = 64 bytes, and each text adds a
// two-byte length. A name of 5 bytes with a description of 10 makes 64 + 4 + 15 = 83 bytes. Both
// language versions hold the same numbers in the same order, so an index means the same item in
// either.
std::vector<uint8_t> EncodeItemTable(const std::vector<Item>& items, int language) {
  std::vector<uint8_t> out;
  PutLE32(&out, static_cast<int32_t>(items.size()));
  for (const Item& it : items) {
    // code, gradeRoll, weaponKind, look, kind, equipPos, then the five kept values with the drop
    // class first and the tier third.
    for (int v : {it.code, it.gradeRoll, it.weaponKind, it.look, it.kind, it.equipPos, it.dropClass, 0,
                  it.tier, 0, 0})
      PutLE16(&out, v);
    for (int v : {it.attack, it.defence, it.hp, it.stat3, 0, 0}) PutLE32(&out, v);
    // Nine shorts without a source in the description. They are written as zeros because the
    // reader expects them between the ints and the texts.
    for (int i = 0; i < 9; ++i) PutLE16(&out, 0);
    for (const std::string* text : {&it.name[language], &it.description[language]}) {
      // The length counts bytes and no NUL follows the text. CheckText has already kept both texts
      // far below what a short can hold.
      PutLE16(&out, static_cast<int>(text->size()));
      out.insert(out.end(), text->begin(), text->end());
    }
  }
  return out;
}

// Writes one list for each language, entries[0] under the plain path and entries[1] under the
// "en_" one. The Korean file is written before the English entries are checked, so an error in the
// latter can leave the first file behind.
bool WriteList(const std::string& path, const std::vector<std::string> entries[2], Output& out,
               std::string* error) {
  for (int l = 0; l < 2; ++l) {
    const std::string text = EncodeList(entries[l]);
    for (const std::string& e : entries[l])
      if (e.size() > kListEntryMax || e.find(';') != std::string::npos) {
        *error = path + ": entry \"" + e + "\" does not fit the list reader";
        return false;
      }
    // The total includes a semicolon for each entry: 93 entries of 10 bytes take 93 * 11 = 1023
    // bytes and fit, while 94 take 1034 and do not.
    if (text.size() > kListFileMax) {
      *error = path + ": " + std::to_string(text.size()) + " bytes, more than the list reader takes";
      return false;
    }
    if (!out.Write(l == 0 ? path : "en_" + path, text)) {
      *error = "cannot write " + path;
      return false;
    }
  }
  return true;
}

// Heroes fill entries 0 to 7 and the speakers follow from entry 8, so adding a speaker anywhere
// but at the end shifts those behind it.
bool WriteUnitNames(const Json::Value& units, Output& out, std::string* error) {
  const Json::Value& heroes = units["heroes"];
  if (!heroes.isArray() || heroes.size() != kHeroCount) {
    *error = "units.json: needs heroes 0 to 7";
    return false;
  }
  std::vector<std::string> names[2];
  for (Json::ArrayIndex i = 0; i < heroes.size(); ++i) {
    // The list stores no ids, so a hero can be found only by position, and the id in the
    // description must equal it.
    if (heroes[i]["id"].asInt() != static_cast<int>(i)) {
      *error = "units.json: hero " + std::to_string(i) + " is out of order";
      return false;
    }
    names[0].push_back(heroes[i]["name"]["ko"].asString());
    names[1].push_back(heroes[i]["name"]["en"].asString());
  }
  for (const Json::Value& speaker : units["speakers"]) {
    names[0].push_back(speaker["ko"].asString());
    names[1].push_back(speaker["en"].asString());
  }
  // Missing names have become empty texts above and are refused here, before anything of the list
  // is written.
  for (int l = 0; l < 2; ++l)
    for (const std::string& n : names[l])
      if (!CheckText(n, kListEntryMax, true, "units.json: name \"" + n + "\"", error)) return false;
  return WriteList("unitinfo.dat", names, out, error);
}

// Shapes the shared item painter does not draw: a pistol, a shield, gloves and a charm.
void PaintItemIconMore(Image& img, const PaintContext& ctx) {
  const std::string category = ctx.String("categories", "category", "");
  const float w = static_cast<float>(img.GetWidth()), h = static_cast<float>(img.GetHeight());
  // All shapes are laid out as fractions of the shorter side around the centre, so an icon of 64
  // by 48 is drawn in a square of 48 and keeps its proportions.
  const float cx = w * 0.5f, cy = h * 0.5f, s = std::min(w, h);
  const Rgba c = ctx.Color("colors", "color", ctx.palette.Named("steel"));
  // The dark shade is drawn first and slightly larger, then the plain colour over it; the rim that
  // stays visible forms the outline. The light shade is for highlights.
  const Rgba dark = Shade(c, 0.45f), light = Shade(c, 1.35f);
  if (category == "gun") {
    img.FillRoundRect(cx - s * 0.36f, cy - s * 0.2f, s * 0.66f, s * 0.16f, s * 0.04f, dark);
    img.FillRoundRect(cx - s * 0.34f, cy - s * 0.18f, s * 0.62f, s * 0.1f, s * 0.03f, c);
    img.FillPolygon({{cx - s * 0.1f, cy - s * 0.06f},
                     {cx + s * 0.06f, cy - s * 0.06f},
                     {cx + s * 0.02f, cy + s * 0.34f},
                     {cx - s * 0.2f, cy + s * 0.34f}},
                    {120, 80, 50, 255});
    img.Line(cx - s * 0.04f, cy - s * 0.04f, cx - s * 0.02f, cy + s * 0.12f, s * 0.03f, dark);
    img.FillCircle(cx + s * 0.3f, cy - s * 0.13f, s * 0.03f, light);
  } else if (category == "shield") {
    const std::vector<Vec2> outer = {{cx - s * 0.34f, cy - s * 0.36f},
                                     {cx + s * 0.34f, cy - s * 0.36f},
                                     {cx + s * 0.3f, cy + s * 0.06f},
                                     {cx, cy + s * 0.4f},
                                     {cx - s * 0.3f, cy + s * 0.06f}};
    const std::vector<Vec2> inner = {{cx - s * 0.27f, cy - s * 0.3f},
                                     {cx + s * 0.27f, cy - s * 0.3f},
                                     {cx + s * 0.24f, cy + s * 0.04f},
                                     {cx, cy + s * 0.32f},
                                     {cx - s * 0.24f, cy + s * 0.04f}};
    img.FillPolygon(outer, dark);
    img.FillPolygon(inner, c);
    img.Line(cx, cy - s * 0.28f, cx, cy + s * 0.28f, s * 0.06f, light);
    img.Line(cx - s * 0.22f, cy - s * 0.08f, cx + s * 0.22f, cy - s * 0.08f, s * 0.06f, light);
  } else if (category == "gloves") {
    img.FillRoundRect(cx - s * 0.22f, cy - s * 0.12f, s * 0.4f, s * 0.42f, s * 0.1f, dark);
    img.FillRoundRect(cx - s * 0.19f, cy - s * 0.09f, s * 0.34f, s * 0.36f, s * 0.08f, c);
    // The fingers are 0.08 wide at steps of 0.09, which leaves a gap of 0.01 of the side between
    // them.
    for (int f = 0; f < 4; ++f)
      img.FillRoundRect(cx - s * 0.2f + f * s * 0.09f, cy - s * 0.36f, s * 0.08f, s * 0.3f, s * 0.04f, c);
    img.FillRoundRect(cx + s * 0.14f, cy - s * 0.04f, s * 0.16f, s * 0.08f, s * 0.04f, c);
    img.FillRect(cx - s * 0.22f, cy + s * 0.22f, s * 0.4f, s * 0.08f, light);
  } else {  // charm
    // The ring's centre line has its lowest point at 0.30 - 0.06 = 0.24 above the centre, just
    // where the tip of the pendant begins, so the two touch.
    img.StrokeCircle(cx, cy - s * 0.3f, s * 0.06f, s * 0.03f, Shade(c, 0.8f));
    img.FillPolygon({{cx, cy - s * 0.24f}, {cx + s * 0.24f, cy}, {cx, cy + s * 0.36f}, {cx - s * 0.24f, cy}},
                    dark);
    img.FillPolygon({{cx, cy - s * 0.17f}, {cx + s * 0.17f, cy}, {cx, cy + s * 0.28f}, {cx - s * 0.17f, cy}},
                    c);
    img.FillCircle(cx, cy + s * 0.02f, s * 0.07f, light);
  }
}

// Has to list the same categories as the painter above. One added only here would be drawn as a
// charm, the painter's last branch.
bool IsExtraCategory(const std::string& category) {
  return category == "gun" || category == "shield" || category == "gloves" || category == "charm";
}

// The icon sheet: frame n pictures the item of code n (frame 0 gold); the frames between codes
// are left as the builder's unused frames.
bool BuildIconSheet(const Json::Value& root, const std::vector<Item>& items, const Palette& palette,
                    Output& out, std::string* error) {
  // The frames refer to the painter by this name, so it is registered before BuildSheet runs.
  ArtRegistry::Get().Add("itemMore", PaintItemIconMore);
  SheetSpec sheet;
  sheet.name = kIconSheetName;
  sheet.slots = {kIconSheetSlot};
  sheet.source = "items.json";
  Json::Value size(Json::arrayValue);
  size.append(root["iconSize"][0].asInt());
  size.append(root["iconSize"][1].asInt());
  // Describes a group of a single frame at a given index, so that each item can have its own
  // category and colour.
  auto group = [&size](int at, const Json::Value& icon, const std::string& purpose) {
    Json::Value g;
    g["at"] = at;
    g["count"] = 1;
    g["kind"] = IsExtraCategory(icon["category"].asString()) ? "itemMore" : "item";
    g["size"] = size;
    g["origin"] = "center";
    g["category"] = icon["category"];
    // The colour is passed on only when the description has one; PaintItemIconMore falls back to
    // the palette's "steel" without it.
    if (icon.isMember("color")) g["color"] = icon["color"];
    g["purpose"] = purpose;
    return g;
  };
  sheet.frames = Json::Value(Json::arrayValue);
  sheet.frames.append(group(0, root["gold"], "gold, the icon of item code 0"));
  int last = 0;
  for (const Item& it : items) {
    sheet.frames.append(
        group(it.code, it.icon, "icon of item " + std::to_string(it.code) + ", " + it.name[1]));
    // The items need not be sorted by code, so the highest one is tracked instead of taking that
    // of the last item.
    last = std::max(last, it.code);
  }
  // Frames count from 0, hence the extra one. CheckCoverage insists on material 2203, so the sheet
  // has at least 2204 frames.
  sheet.count = last + 1;
  return BuildSheet(sheet, palette, out, error);
}

}  // namespace

// All reading and the coverage check come before the first write, so an incomplete catalogue
// produces no files. The name checks of the lists come later, when the item table is already
// written.
bool BuildItemContent(const std::string& inDir, const Palette& palette, Output& out, std::string* error) {
  Json::Value itemRoot, unitRoot;
  if (!ReadJsonFile(inDir + "/items.json", &itemRoot, error) ||
      !ReadJsonFile(inDir + "/units.json", &unitRoot, error))
    return false;
  std::vector<Item> items;
  if (!ReadItems(itemRoot, "items.json", &items, error)) return false;
  // The shop's equipment has a description of its own; its records follow the others, so the
  // table indices that saves keep stay where they were.
  if (std::filesystem::exists(inDir + "/" + kShopItemFile)) {
    Json::Value shopRoot;
    if (!ReadJsonFile(inDir + "/" + kShopItemFile, &shopRoot, error) ||
        !ReadItems(shopRoot, kShopItemFile, &items, error))
      return false;
  }
  // Has to wait for the shop file, because an item required by the rules may be described in
  // either file.
  if (!CheckCoverage(items, unitRoot["heroes"], error)) return false;

  for (int l = 0; l < 2; ++l)
    if (!out.Write(l == 0 ? "item.itm" : "en_item.itm", EncodeItemTable(items, l))) {
      *error = "cannot write the item table";
      return false;
    }
  // Filled in the order of the vector, so entry i of the list names record i of the item table.
  std::vector<std::string> names[2];
  for (const Item& it : items)
    for (int l = 0; l < 2; ++l) names[l].push_back(it.name[l]);
  // Each step runs only if the one before it succeeded; the icon sheet comes last.
  return WriteList("iteminfo.dat", names, out, error) && WriteUnitNames(unitRoot, out, error) &&
         BuildIconSheet(itemRoot, items, palette, out, error);
}

}  // namespace content
