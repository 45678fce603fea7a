// The sheet builder: frame groups expand into frames (size, origin, painter), identical frame
// pictures are stored once, and the pictures are shelf-packed in a fixed order so the output is
// the same on every run.
#include "content/gen/Sheets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <unordered_map>

#include "content/gen/Formats.h"
#include "content/gen/Json.h"
#include "content/gen/Png.h"

namespace content {

namespace fs = std::filesystem;

namespace {

// Turns JSON sheet descriptions into a PNG atlas and a matching .ani frame table for each sheet.
// LoadSheetSpecs reads the folder and expands ranges and variants into specs; BuildSheet then has
// ExpandFrames make one job per frame number, and BuildVariant paints, deduplicates, packs and
// writes them. A sheet with an English twin goes through BuildVariant twice with the same jobs.
// Jobs point into the spec's JSON, so the spec must stay alive and unchanged while they are in
// use.
constexpr int kGutter = 1;            // extruded border around every frame picture
constexpr int kMaxAtlasWidth = 2048;  // safe texture size for GLES2 devices
constexpr int kMaxAtlasHeight = 4096;

// One frame to paint. `frame` is its number in the sheet and `member` its index within the group;
// `group` is borrowed, either from the sheet's JSON or from the static reserved group. The centre
// and rotation points are pixels from the picture's top-left corner.
struct FrameJob {
  int frame = 0;
  int member = 0;
  const Json::Value* group = nullptr;
  std::string kind;
  int width = 0, height = 0;
  int centerX = 0, centerY = 0;
  bool hasRotate = false;
  int rotateX = 0, rotateY = 0;
};

// Looks from the most specific setting to the least: an object keyed by member number, a list,
// then one value for the whole group. The list repeats when it is shorter than the group, so with
// two entries member 5 takes entry 1 (5 % 2). Callers pass null for a form they do not support.
const Json::Value& MemberValue(const Json::Value& group, const char* perMember, const char* plural,
                               const char* singular, int member) {
  // A static null gives the returned reference something lasting to point at when no setting
  // matches.
  static const Json::Value kNull;
  std::string key = std::to_string(member);
  if (perMember && group[perMember].isObject() && group[perMember].isMember(key))
    return group[perMember][key];
  // An empty list falls through to the single value, which also keeps the modulo below from
  // dividing by zero.
  if (plural && group[plural].isArray() && !group[plural].empty())
    return group[plural][static_cast<Json::ArrayIndex>(member) % group[plural].size()];
  if (group.isMember(singular)) return group[singular];
  return kNull;
}

// An explicit pair of numbers is used as it stands; otherwise the origin is a name, with "center"
// when none is given. The offset is applied later by ExpandFrames.
bool ResolveOrigin(const Json::Value& origin, int member, int w, int h, int* cx, int* cy,
                   std::string* error) {
  if (origin.isArray() && origin.size() == 2) {
    *cx = origin[0].asInt(), *cy = origin[1].asInt();
    return true;
  }
  std::string name = origin.isNull() ? "center" : origin.asString();
  // Members fill a 3 by 3 grid row by row: member 5 is column 2, row 1, and member 9 starts again
  // at the top-left.
  int col = member % 3, row = (member / 3) % 3;
  if (name == "nine-box") {
    // Box cells drawn by the tiling routine: the right column has its origin on its right edge,
    // the bottom row on its bottom edge, the others at their top-left corner.
    *cx = col == 2 ? w : 0, *cy = row == 2 ? h : 0;
    return true;
  }
  if (name == "nine-popup") {
    // The popup frame stretches its middle column about its centre.
    *cx = col == 1 ? w / 2 : col == 2 ? w : 0, *cy = row == 2 ? h : 0;
    return true;
  }
  // The pairs count half widths and half heights. For a 30 by 20 frame, "bottom" {1, 2} gives 1 *
  // 30 / 2 = 15 and 2 * 20 / 2 = 20; an odd size rounds down at the centre but stays exact at the
  // far edge.
  static const std::map<std::string, std::pair<int, int>> kNamed = {
      {"center", {1, 1}},     {"topleft", {0, 0}}, {"top", {1, 0}},
      {"topright", {2, 0}},   {"left", {0, 1}},    {"right", {2, 1}},
      {"bottomleft", {0, 2}}, {"bottom", {1, 2}},  {"bottomright", {2, 2}}};
  auto it = kNamed.find(name);
  if (it == kNamed.end()) {
    *error = "unknown origin \"" + name + "\"";
    return false;
  }
  *cx = it->second.first * w / 2, *cy = it->second.second * h / 2;
  return true;
}

// An object in place of a plain string marks words that differ by language. One such entry in a
// list is enough.
bool HasTwoLanguageText(const Json::Value& group) {
  for (const char* key : {"text", "label", "title"})
    if (group[key].isObject()) return true;
  for (const char* key : {"texts", "labels", "titles"})
    if (group[key].isArray())
      for (const Json::Value& v : group[key])
        if (v.isObject()) return true;
  return false;
}

// Checks every group and collects its frames by number, then emits one job for each number from 0
// to total - 1. Because gaps are filled, a job's position in the list equals its frame number,
// which the frame table written by BuildVariant depends on. `jobs` must be empty on entry.
bool ExpandFrames(const SheetSpec& sheet, std::vector<FrameJob>* jobs, std::string* error) {
  const ArtRegistry& art = ArtRegistry::Get();
  std::map<int, FrameJob> byFrame;
  for (const Json::Value& group : sheet.frames) {
    std::string where = sheet.name + " (" + sheet.source + ")";
    // The type is tested before the value is read, since asInt throws on text.
    if (!group["at"].isInt() || group["at"].asInt() < 0) {
      *error = where + ": a frame group needs \"at\", its first frame number";
      return false;
    }
    std::string kind = group["kind"].asString();
    // Rejecting unknown kinds here lets BuildVariant call the painter it finds without another
    // check.
    if (!art.Find(kind)) {
      *error = where + ": unknown frame kind \"" + kind + "\"";
      return false;
    }
    if (!group["purpose"].isString() || group["purpose"].asString().empty()) {
      *error = where + ": frame group at " + std::to_string(group["at"].asInt()) + " has no purpose";
      return false;
    }
    if (!sheet.english && HasTwoLanguageText(group)) {
      *error = where + ": has no English twin, so its words must be the same in both languages";
      return false;
    }
    int at = group["at"].asInt();
    int count = group.isMember("count") ? group["count"].asInt() : art.GetDefaultCount(kind);
    // Keeps frame numbers within 16 signed bits: a group starting at 32760 may have at most 7
    // members.
    if (count < 1 || at + count > INT16_MAX) {
      *error = where + ": frame group at " + std::to_string(at) + " has a bad count";
      return false;
    }
    for (int m = 0; m < count; ++m) {
      FrameJob job;
      job.frame = at + m;
      job.member = m;
      job.group = &group;
      job.kind = kind;
      const Json::Value& size = MemberValue(group, "memberSizes", "sizes", "size", m);
      if (size.isArray() && size.size() == 2)
        job.width = size[0].asInt(), job.height = size[1].asInt();
      else if (kind == "reserved")
        job.width = job.height = 2;
      // A missing size is still 0 and fails here. The upper limits leave room for a gutter on both
      // sides, so the largest frame is 2046 by 4094. PlaceExtruded relies on both sides being at
      // least 1.
      if (job.width <= 0 || job.height <= 0 || job.width > kMaxAtlasWidth - 2 * kGutter ||
          job.height > kMaxAtlasHeight - 2 * kGutter) {
        *error = where + ": frame " + std::to_string(job.frame) + " needs a size";
        return false;
      }
      if (!ResolveOrigin(MemberValue(group, "memberOrigins", "origins", "origin", m), m, job.width,
                         job.height, &job.centerX, &job.centerY, error)) {
        *error = where + ": frame " + std::to_string(job.frame) + ": " + *error;
        return false;
      }
      // An offset says where the picture lies relative to the drawing point, which moves the
      // origin the other way.
      const Json::Value& offset = MemberValue(group, nullptr, "offsets", "offset", m);
      // With a centre of 10, an offset of 3 gives 7, so the picture is drawn 3 pixels further
      // right.
      if (offset.isArray() && offset.size() == 2)
        job.centerX -= offset[0].asInt(), job.centerY -= offset[1].asInt();
      const Json::Value& rotate = MemberValue(group, nullptr, "rotates", "rotate", m);
      if (rotate.isArray() && rotate.size() == 2)
        job.hasRotate = true, job.rotateX = rotate[0].asInt(), job.rotateY = rotate[1].asInt();
      if (byFrame.count(job.frame)) {
        *error = where + ": frame " + std::to_string(job.frame) + " is described twice";
        return false;
      }
      byFrame[job.frame] = job;
    }
  }
  // The declared count can reserve frames beyond the last described one, but never cuts any off: a
  // count of 10 with frame 12 described gives 13.
  int total = sheet.count;
  if (!byFrame.empty()) total = std::max(total, byFrame.rbegin()->first + 1);
  if (total <= 0 || total > INT16_MAX) {
    *error = sheet.name + ": needs at least one frame";
    return false;
  }
  // Every image-number set needs its ten digits and the separator frame after them.
  for (const Json::Value& number : sheet.numbers) {
    int first = number["first"].asInt();
    // A set starting at 20 needs frames 20 to 29 of kind "digits" and a total of at least 31. The
    // separator, frame 30, only has to exist; its kind is not checked.
    bool digits = first >= 0 && first + 10 < total;
    for (int f = first; digits && f < first + 10; ++f)
      digits = byFrame.count(f) && byFrame[f].kind == "digits";
    if (!digits) {
      *error = sheet.name + ": image number " + std::to_string(number["id"].asInt()) +
               " needs digit frames " + std::to_string(first) + " to " + std::to_string(first + 10);
      return false;
    }
  }
  // Static because the filler jobs keep its address after this function returns.
  static const Json::Value kReservedGroup = [] {
    Json::Value g;
    g["kind"] = "reserved";
    g["purpose"] = "not drawn by any screen";
    return g;
  }();
  for (int f = 0; f < total; ++f) {
    auto it = byFrame.find(f);
    if (it != byFrame.end()) {
      jobs->push_back(it->second);
      continue;
    }
    FrameJob job;
    job.frame = f;
    job.group = &kReservedGroup;
    job.kind = "reserved";
    job.width = job.height = 2;
    jobs->push_back(job);
  }
  return true;
}

// Only narrows the search for duplicates; BuildVariant still compares the pixels, so a collision
// cannot merge two pictures. The size is mixed in so that a 2 by 8 and a 4 by 4 picture with equal
// bytes normally land apart.
uint64_t HashImage(const Image& img) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  mix(static_cast<uint64_t>(img.GetWidth()));
  mix(static_cast<uint64_t>(img.GetHeight()));
  for (uint8_t b : img.GetPixels()) mix(b);
  return h;
}

// Copies the frame into the atlas and repeats its edge pixels into the gutter, so filtered or
// stretched drawing never picks up a neighbour's colours.
void PlaceExtruded(Image& atlas, const Image& img, int x, int y, int gutter) {
  int w = img.GetWidth(), h = img.GetHeight();
  for (int j = -gutter; j < h + gutter; ++j) {
    for (int i = -gutter; i < w + gutter; ++i) {
      // Clamping maps each gutter pixel to the nearest picture pixel, so corners repeat the corner
      // pixel. With a gutter of 0 this is a plain copy.
      int si = std::clamp(i, 0, w - 1), sj = std::clamp(j, 0, h - 1);
      atlas.Set(x + i, y + j, img.Get(si, sj));
    }
  }
}

// Works in two index spaces: jobs, one per frame, and `unique`, one per distinct picture, with
// `imageOf` leading from the first to the second. Only pictures are packed; the frame table is
// then written per job.
bool BuildVariant(const SheetSpec& sheet, const std::vector<FrameJob>& jobs, bool english,
                  const Palette& palette, Output& out, std::string* error) {
  const ArtRegistry& art = ArtRegistry::Get();
  std::vector<Image> unique;
  std::vector<int> imageOf(jobs.size());
  std::unordered_map<uint64_t, std::vector<int>> byHash;
  for (size_t i = 0; i < jobs.size(); ++i) {
    const FrameJob& job = jobs[i];
    Image img(job.width, job.height);
    PaintContext ctx{*job.group, job.member, job.frame, english, palette, sheet.name, job.width, job.height};
    (*art.Find(job.kind))(img, ctx);
    uint64_t h = HashImage(img);
    int found = -1;
    for (int candidate : byHash[h])
      if (unique[candidate].GetWidth() == img.GetWidth() &&
          unique[candidate].GetHeight() == img.GetHeight() &&
          unique[candidate].GetPixels() == img.GetPixels())
        found = candidate;
    if (found < 0) {
      found = static_cast<int>(unique.size());
      unique.push_back(std::move(img));
      byHash[h].push_back(found);
    }
    // Origins play no part in the comparison, so frames with equal pixels share a picture even
    // when their centres differ.
    imageOf[i] = found;
  }

  // Shelf packing: tallest first, ties by width then by first use. A picture of one frame has
  // no neighbours and needs no gutter, so single pictures (the title, the entry field) keep
  // their exact size.
  const int gutter = unique.size() == 1 ? 0 : kGutter;
  std::vector<int> order(unique.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    if (unique[a].GetHeight() != unique[b].GetHeight()) return unique[a].GetHeight() > unique[b].GetHeight();
    return unique[a].GetWidth() > unique[b].GetWidth();
  });
  long area = 0;
  int widest = 0;
  for (const Image& img : unique) {
    area += static_cast<long>(img.GetWidth() + 2 * gutter) * (img.GetHeight() + 2 * gutter);
    widest = std::max(widest, img.GetWidth() + 2 * gutter);
  }
  // Aims for a roughly square atlas with a tenth added for space lost on the shelves, and never
  // narrower than the widest picture. An area of 4096 gives 64 * 1.1 = 70.4, so 71, which the next
  // line rounds up to 72.
  int width = std::max(widest, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(area)) * 1.1)));
  if (unique.size() > 1) width = (width + 3) / 4 * 4;
  // At the width limit the atlas grows downwards instead, and the height is checked after packing.
  width = std::min(width, std::max(kMaxAtlasWidth, widest));
  std::vector<int> posX(unique.size()), posY(unique.size());
  int penX = 0, penY = 0, shelfH = 0;
  for (int id : order) {
    int w = unique[id].GetWidth() + 2 * gutter, h = unique[id].GetHeight() + 2 * gutter;
    // Opens a new shelf when the picture would cross the right edge. The old shelf's height must
    // be added to penY before it is cleared. The first picture always fits, as width is at least
    // `widest`.
    if (penX + w > width) penX = 0, penY += shelfH, shelfH = 0;
    // The stored position is the picture's own corner, inside the gutter, since the frame table
    // must not include the border.
    posX[id] = penX + gutter, posY[id] = penY + gutter;
    penX += w;
    shelfH = std::max(shelfH, h);
  }
  // penY holds only the closed shelves, so the last one is added here.
  int height = penY + shelfH;
  if (height > kMaxAtlasHeight) {
    *error = sheet.name + ": the frames do not fit one picture";
    return false;
  }
  // Drops the packing slack for a lone picture: a 64 by 64 one was given a width of 71 and returns
  // to 64.
  if (unique.size() == 1) width = unique[0].GetWidth();
  Image atlas(width, height);
  for (size_t id = 0; id < unique.size(); ++id) PlaceExtruded(atlas, unique[id], posX[id], posY[id], gutter);

  std::vector<AniFrame> frames;
  for (size_t i = 0; i < jobs.size(); ++i) {
    const FrameJob& job = jobs[i];
    AniFrame f;
    // Frames that share a picture get the same position but keep their own centre and rotation.
    f.x = posX[imageOf[i]], f.y = posY[imageOf[i]];
    f.width = job.width, f.height = job.height;
    f.centerX = job.centerX, f.centerY = job.centerY;
    f.hasRotate = job.hasRotate, f.rotateX = job.rotateX, f.rotateY = job.rotateY;
    frames.push_back(f);
  }
  std::string name = english ? EnglishSheetName(sheet.name) : sheet.name;
  return out.Write(name + ".png", EncodePng(atlas.GetWidth(), atlas.GetHeight(), atlas.GetPixels())) &&
         out.Write(name + ".ani", EncodeAni(frames));
}

}  // namespace

// The prefix goes on the last path part, so "a/b" becomes "a/en_b" and the twin stays in the same
// folder.
std::string EnglishSheetName(const std::string& name) {
  size_t slash = name.rfind('/');
  if (slash == std::string::npos) return "en_" + name;
  return name.substr(0, slash + 1) + "en_" + name.substr(slash + 1);
}

// Appends to `sheets` as it goes, so after a failure the list may hold the sheets read so far.
// Names must be unique across all files, since each one becomes an output file name.
bool LoadSheetSpecs(const std::string& dir, std::vector<SheetSpec>* sheets, std::string* error) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  if (ec) {
    *error = "cannot list " + dir + ": " + ec.message();
    return false;
  }
  // Directory order is unspecified; sorting fixes the order of the sheets and which of two
  // duplicates is reported.
  std::sort(files.begin(), files.end());
  std::map<std::string, std::string> seen;
  for (const fs::path& file : files) {
    Json::Value root;
    if (!ReadJsonFile(file.string(), &root, error)) return false;
    for (const Json::Value& s : root["sheets"]) {
      SheetSpec base;
      // Absent keys read as null, which converts to false or 0. A count of 0 leaves the total to
      // the described frames.
      base.english = s["en"].asBool();
      base.count = s["count"].asInt();
      base.frames = s["frames"];
      base.numbers = s["numbers"];
      base.source = file.filename().string();
      for (const Json::Value& slot : s["slots"]) base.slots.push_back(slot.asInt());
      if (s.isMember("slot")) base.slots.push_back(s["slot"].asInt());
      // One description may stand for several sheets: a numbered range of one name pattern, or
      // variants whose "set" values go into every frame group.
      std::vector<SheetSpec> expanded;
      std::string pattern = s["name"].asString();
      if (s["range"].isArray() && s["range"].size() == 2) {
        // Both ends are included, so [1, 3] gives three sheets. The pattern is a printf format
        // that takes the number as its one int: "x%02d" with 3 becomes "x03".
        for (int n = s["range"][0].asInt(); n <= s["range"][1].asInt(); ++n) {
          char buf[200];
          std::snprintf(buf, sizeof buf, pattern.c_str(), n);
          SheetSpec spec = base;
          spec.name = buf;
          expanded.push_back(spec);
        }
      } else if (s["variants"].isArray()) {
        for (const Json::Value& v : s["variants"]) {
          SheetSpec spec = base;
          spec.name = v["name"].asString();
          spec.english = v.get("en", base.english).asBool();
          // A variant takes only its own slot; the slots of the shared description are not
          // inherited.
          spec.slots.clear();
          if (v.isMember("slot")) spec.slots.push_back(v["slot"].asInt());
          // `spec` owns a full copy of the frames, so values set for one variant do not leak into
          // the next.
          for (Json::Value& group : spec.frames)
            for (const std::string& key : v["set"].getMemberNames()) group[key] = v["set"][key];
          expanded.push_back(spec);
        }
      } else {
        base.name = pattern;
        expanded.push_back(base);
      }
      for (SheetSpec& spec : expanded) {
        if (spec.name.empty() || !spec.frames.isArray()) {
          *error = file.string() + ": a sheet needs a name and frames";
          return false;
        }
        if (seen.count(spec.name)) {
          *error = file.string() + ": sheet \"" + spec.name + "\" is also described in " + seen[spec.name];
          return false;
        }
        seen[spec.name] = spec.source;
        sheets->push_back(spec);
      }
    }
  }
  return true;
}

// Frames are expanded once, so both languages share frame numbers, sizes and origins and differ
// only in what the painters draw. Each variant is deduplicated and packed separately, so positions
// within the two atlases may differ.
bool BuildSheet(const SheetSpec& sheet, const Palette& palette, Output& out, std::string* error) {
  std::vector<FrameJob> jobs;
  if (!ExpandFrames(sheet, &jobs, error)) return false;
  if (!BuildVariant(sheet, jobs, false, palette, out, error)) return false;
  return !sheet.english || BuildVariant(sheet, jobs, true, palette, out, error);
}

}  // namespace content
