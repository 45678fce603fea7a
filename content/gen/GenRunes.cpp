// The rune board's sheets, painted by the painters of this file: stones whose outline tells
// their kind apart even without colour, the bars of a blocked cell, chains, the turn's glint and
// the bomb and colour-change effects. The sheets themselves are described in "runes.json".
#include "content/gen/GenRunes.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "content/gen/Art.h"
#include "content/gen/Json.h"
#include "content/gen/Sheets.h"

namespace content {

namespace {

using Distance = Image::Distance;

// --- Outlines (signed distances, negative inside) for a stone of radius r around (cx, cy) ---

std::vector<Vec2> RegularPoints(float cx, float cy, float r, int n, float turn, float innerRatio) {
  std::vector<Vec2> p;
  const int points = innerRatio > 0 ? 2 * n : n;
  for (int i = 0; i < points; ++i) {
    const float a = turn + i * 2 * kPi / points;
    const float rr = innerRatio > 0 && i % 2 == 1 ? r * innerRatio : r;
    p.push_back({cx + std::cos(a) * rr, cy + std::sin(a) * rr});
  }
  return p;
}

// The known outlines: the four hero colours, heal, wild, and the plain tiles of the curses.
const std::set<std::string>& KnownShapes() {
  static const std::set<std::string> kShapes = {"diamond", "circle", "shield", "triangle",
                                                "heart",   "star",   "tile"};
  return kShapes;
}

Distance ShapeDistance(const std::string& shape, float cx, float cy, float r) {
  if (shape == "circle") return [=](float x, float y) { return SdCircle(x, y, cx, cy, r * 0.94f); };
  if (shape == "diamond") {
    const std::vector<Vec2> p = {{cx, cy - r}, {cx + r * 0.86f, cy}, {cx, cy + r}, {cx - r * 0.86f, cy}};
    return [=](float x, float y) { return SdPolygon(x, y, p) - 1.5f; };
  }
  if (shape == "shield") {
    // A heater shield: a flat top, straight sides, and a point below.
    std::vector<Vec2> p = {{cx - r * 0.8f, cy - r * 0.88f}, {cx + r * 0.8f, cy - r * 0.88f}};
    for (int i = 0; i <= 8; ++i) {
      const float t = i / 8.0f;
      p.push_back({cx + r * 0.8f * (1 - t * t), cy - r * 0.05f + r * 1.02f * t});
    }
    for (int i = 7; i >= 0; --i) {
      const float t = i / 8.0f;
      p.push_back({cx - r * 0.8f * (1 - t * t), cy - r * 0.05f + r * 1.02f * t});
    }
    return [=](float x, float y) { return SdPolygon(x, y, p) - 1.0f; };
  }
  if (shape == "triangle") {
    const std::vector<Vec2> p = RegularPoints(cx, cy + r * 0.16f, r * 1.08f, 3, -kPi / 2, 0);
    return [=](float x, float y) { return SdPolygon(x, y, p) - 3.0f; };
  }
  if (shape == "heart") {
    const float lobe = r * 0.5f;
    const Vec2 left = {cx - r * 0.46f, cy - r * 0.34f}, right = {cx + r * 0.46f, cy - r * 0.34f};
    const std::vector<Vec2> tip = {
        {cx - r * 0.93f, cy - r * 0.2f}, {cx + r * 0.93f, cy - r * 0.2f}, {cx, cy + r * 0.95f}};
    return [=](float x, float y) {
      return std::min({SdCircle(x, y, left.x, left.y, lobe), SdCircle(x, y, right.x, right.y, lobe),
                       SdPolygon(x, y, tip) - 1.0f});
    };
  }
  if (shape == "star") {
    const std::vector<Vec2> p = RegularPoints(cx, cy, r, 8, -kPi / 2, 0.7f);
    return [=](float x, float y) { return SdPolygon(x, y, p) - 1.0f; };
  }
  // "tile": a rounded square, the plain stone of the curses.
  return [=](float x, float y) {
    return SdRoundRect(x, y, cx - r * 0.88f, cy - r * 0.88f, r * 1.76f, r * 1.76f, r * 0.3f);
  };
}

// A colour of the hue circle, for the wild rune that joins every colour.
Rgba Hue(float degrees, float light) {
  const float h = std::fmod(degrees, 360.0f) / 60.0f;
  const float x = 1 - std::fabs(std::fmod(h, 2.0f) - 1);
  float r = 0, g = 0, b = 0;
  switch (static_cast<int>(h)) {
    case 0:
      r = 1, g = x;
      break;
    case 1:
      r = x, g = 1;
      break;
    case 2:
      g = 1, b = x;
      break;
    case 3:
      g = x, b = 1;
      break;
    case 4:
      r = x, b = 1;
      break;
    default:
      r = 1, b = x;
      break;
  }
  auto c = [light](float v) { return static_cast<uint8_t>(std::clamp(60 + v * 195 * light, 0.0f, 255.0f)); };
  return {c(r), c(g), c(b), 255};
}

// --- Painters ---

// A stone: a dark rim, a body lit from above (or the hue circle for "rainbow"), a raised facet,
// the kind's mark in white with a shadow, and a glint.
void PaintStone(Image& img, const PaintContext& ctx) {
  const float w = img.GetWidth(), h = img.GetHeight(), cx = w * 0.5f, cy = h * 0.5f;
  const float r = std::min(w, h) * 0.5f - 1.5f;
  const Rgba c = ctx.Color("colors", "color", ctx.palette.Named("red"));
  const Rgba rim = ctx.Color("rims", "rim", Shade(c, 0.35f));
  const std::string shape = ctx.String("shapes", "shape", "tile");
  const bool rainbow = ctx.Int("rainbows", "rainbow", 0) != 0;
  const Distance outer = ShapeDistance(shape, cx, cy, r);
  img.FillShape(0, 0, w, h, outer, [=](float, float) { return rim; });
  img.FillShape(
      0, 0, w, h, [=](float x, float y) { return outer(x, y) + 2.5f; },
      [=](float x, float y) {
        if (rainbow) return Hue(std::atan2(y - cy, x - cx) * 180 / kPi + 180, 1.0f - 0.25f * (y / h));
        return Mix(Shade(c, 1.35f), Shade(c, 0.7f), y / h);
      });
  // The facet: the same outline, smaller and lighter, for a cut-stone look.
  const Distance facet = ShapeDistance(shape, cx, cy - r * 0.06f, r * 0.62f);
  img.FillShape(0, 0, w, h, facet, [=](float, float y) {
    return WithAlpha(rainbow ? Rgba{255, 255, 255, 255} : Shade(c, 1.25f),
                     static_cast<int>(110 - 50 * (y / h)));
  });
  const std::string icon = ctx.String("icons", "icon", "");
  if (!icon.empty()) {
    const float size = r * ctx.Float("iconSizes", "iconSize", 1.0f);
    const float iy = cy + r * ctx.Float("iconDrops", "iconDrop", 0.0f);
    DrawIcon(img, icon, cx + 1.2f, iy + 1.5f, size, WithAlpha(Shade(c, 0.25f), 170));
    DrawIcon(img, icon, cx, iy, size, ctx.Color("iconColors", "iconColor", {255, 255, 255, 240}));
  }
  img.FillCircle(cx - r * 0.42f, cy - r * 0.5f, r * 0.11f, {255, 255, 255, 190});
}

// The bars laid over a blocked cell: two iron bars crossing, with rivets; the rest is clear so
// the darkened rune under them shows through.
void PaintBars(Image& img, const PaintContext& ctx) {
  const float w = img.GetWidth(), h = img.GetHeight(), m = 6;
  const Rgba iron = ctx.Color("colors", "color", ctx.palette.Named("steel"));
  const Rgba dark = Shade(iron, 0.3f);
  for (int pass = 0; pass < 2; ++pass) {
    const float width = pass == 0 ? 8.0f : 4.5f;
    const Rgba col = pass == 0 ? dark : iron;
    img.Line(m, m, w - m, h - m, width, col);
    img.Line(w - m, m, m, h - m, width, col);
  }
  for (Vec2 p : {Vec2{m, m}, Vec2{w - m, m}, Vec2{m, h - m}, Vec2{w - m, h - m}, Vec2{w / 2, h / 2}}) {
    img.FillCircle(p.x, p.y, 4.5f, dark);
    img.FillCircle(p.x - 0.5f, p.y - 0.5f, 3.0f, Shade(iron, 1.2f));
  }
}

// Chains over a bound rune: two diagonal chains whose links slide a third of a link per frame,
// and a padlock where they cross.
void PaintChains(Image& img, const PaintContext& ctx) {
  const float w = img.GetWidth(), h = img.GetHeight(), cx = w / 2, cy = h / 2;
  const Rgba iron = ctx.Color("colors", "color", ctx.palette.Named("steel"));
  const int count = ctx.group.isMember("count") ? ctx.group["count"].asInt() : 1;
  const float phase = count > 0 ? static_cast<float>(ctx.member) / count : 0;
  const float len = std::hypot(w, h) * 0.5f, link = 11.0f;
  for (int d = 0; d < 2; ++d) {
    const float a = d == 0 ? kPi / 4 : 3 * kPi / 4;
    const float ux = std::cos(a), uy = std::sin(a);
    for (float s = -len + phase * link; s < len; s += link) {
      const float x = cx + ux * s, y = cy + uy * s;
      const bool across = static_cast<int>(std::floor((s - phase * link) / link)) % 2 != 0;
      const float along = across ? 2.5f : 5.5f, side = across ? 5.0f : 3.5f;
      img.FillShape(
          x - 9, y - 9, x + 9, y + 9,
          [=](float px, float py) {
            const float lx = (px - x) * ux + (py - y) * uy, ly = -(px - x) * uy + (py - y) * ux;
            const float e = std::hypot(lx / along, ly / side);
            return std::fabs(e - 1.0f) * std::min(along, side) - 1.1f;
          },
          [=](float, float py) { return Mix(Shade(iron, 1.3f), Shade(iron, 0.55f), (py - y + 9) / 18); });
    }
  }
  DrawIcon(img, "lock", cx + 1, cy + 1.5f, w * 0.42f, {20, 20, 30, 200});
  DrawIcon(img, "lock", cx, cy, w * 0.42f, ctx.palette.Named("gold"));
}

// The glint that opens the player's turn: a light band sweeping over the cell, frame by frame.
void PaintGlint(Image& img, const PaintContext& ctx) {
  const float w = img.GetWidth(), h = img.GetHeight();
  const int count = ctx.group.isMember("count") ? ctx.group["count"].asInt() : 1;
  const float t = count > 1 ? static_cast<float>(ctx.member) / (count - 1) : 0.5f;
  const Rgba c = ctx.Color("colors", "color", ctx.palette.Named("white"));
  const float centre = 0.1f + 0.8f * t;  // along the diagonal, 0 top-left .. 1 bottom-right
  img.FillShape(
      0, 0, w, h, [=](float x, float y) { return SdRoundRect(x, y, 4, 4, w - 8, h - 8, 12); },
      [=](float x, float y) {
        const float along = (x / w + y / h) * 0.5f;
        const float fall = std::max(0.0f, 1.0f - std::fabs(along - centre) / 0.16f);
        return WithAlpha(c, static_cast<int>(170 * fall * (1.0f - 0.4f * t)));
      });
}

// A bomb going off: a white flash, a fire ball and a ring that grow, then smoke and sparks.
void PaintBlast(Image& img, const PaintContext& ctx) {
  const float w = img.GetWidth(), h = img.GetHeight(), cx = w / 2, cy = h / 2, r = std::min(w, h) / 2;
  const int count = ctx.group.isMember("count") ? ctx.group["count"].asInt() : 1;
  const float t = count > 1 ? static_cast<float>(ctx.member) / (count - 1) : 0.5f;
  const Rgba fire = ctx.Color("colors", "color", ctx.palette.Named("ember"));
  const int fade = static_cast<int>(255 * (1.0f - 0.8f * t));
  // The fire ball: a white-hot core, then the flame colour, deepening to red at its edge.
  const float ball = r * (0.35f + 0.45f * t);
  img.Glow(cx, cy, r * (0.6f + 0.4f * t), WithAlpha(fire, fade / 2));
  img.FillCircleGradient(cx, cy, ball, WithAlpha({255, 246, 200, 255}, fade),
                         WithAlpha(Mix(fire, {200, 40, 30, 255}, t), fade));
  img.StrokeCircle(cx, cy, r * (0.4f + 0.55f * t), 2 + 5 * (1 - t),
                   WithAlpha(ctx.palette.Named("gold"), fade));
  Rng rng(1234u);
  for (int i = 0; i < 10; ++i) {
    const float a = rng.Range(0, 2 * kPi), reach = rng.Range(0.55f, 0.95f) * r * (0.35f + 0.65f * t);
    const float x = cx + std::cos(a) * reach, y = cy + std::sin(a) * reach;
    if (t > 0.4f) img.FillCircle(x, y - 5 * t, 6 * t, WithAlpha({80, 70, 72, 255}, fade / 2));
    img.FillCircle(x, y, 3.0f * (1.1f - t) + 0.8f, WithAlpha({255, 226, 120, 255}, fade));
  }
}

// A rune taking a new colour: a ring of the hue circle opening out.
void PaintFlash(Image& img, const PaintContext& ctx) {
  const float w = img.GetWidth(), h = img.GetHeight(), cx = w / 2, cy = h / 2, r = std::min(w, h) / 2;
  const int count = ctx.group.isMember("count") ? ctx.group["count"].asInt() : 1;
  const float t = count > 1 ? static_cast<float>(ctx.member) / (count - 1) : 0.5f;
  const float radius = r * (0.35f + 0.55f * t), width = 3 + 4 * (1 - t);
  const int fade = static_cast<int>(255 * (1.0f - 0.7f * t));
  img.FillShape(
      0, 0, w, h, [=](float x, float y) { return std::fabs(SdCircle(x, y, cx, cy, radius)) - width / 2; },
      [=](float x, float y) {
        return WithAlpha(Hue(std::atan2(y - cy, x - cx) * 180 / kPi + 360 * t, 1.0f), fade);
      });
}

void RegisterRuneArt(ArtRegistry& registry) {
  registry.Add("runeStone", PaintStone);
  registry.Add("runeBars", PaintBars);
  registry.Add("runeChains", PaintChains);
  registry.Add("runeGlint", PaintGlint);
  registry.Add("runeBlast", PaintBlast);
  registry.Add("runeFlash", PaintFlash);
}

// The parameters a painter would otherwise quietly fall back from.
bool CheckGroup(const std::string& where, const Json::Value& group, std::string* error) {
  if (group["kind"].asString() != "runeStone") return true;
  for (const char* key : {"shapes", "icons"}) {
    for (const Json::Value& v : group[key]) {
      const std::string name = v.asString();
      const bool known = key[0] == 's' ? KnownShapes().count(name) != 0 : (name.empty() || IsKnownIcon(name));
      if (!known) {
        *error = where + ": unknown " + std::string(key[0] == 's' ? "shape" : "icon") + " \"" + name + "\"";
        return false;
      }
    }
  }
  return true;
}

}  // namespace

bool BuildRuneContent(const std::string& inDir, const Palette& palette, Output& out, std::string* error) {
  RegisterRuneArt(ArtRegistry::Get());
  Json::Value root;
  if (!ReadJsonFile(inDir + "/runes.json", &root, error)) return false;
  if (!root["sheets"].isArray() || root["sheets"].empty()) {
    *error = "runes.json: needs \"sheets\"";
    return false;
  }
  for (const Json::Value& s : root["sheets"]) {
    SheetSpec sheet;
    sheet.name = s["name"].asString();
    sheet.english = s["en"].asBool();
    sheet.count = s["count"].asInt();
    sheet.frames = s["frames"];
    sheet.numbers = s["numbers"];
    sheet.source = "runes.json";
    if (s.isMember("slot")) sheet.slots.push_back(s["slot"].asInt());
    if (sheet.name.empty() || !sheet.frames.isArray()) {
      *error = "runes.json: a sheet needs a name and frames";
      return false;
    }
    for (const Json::Value& group : sheet.frames)
      if (!CheckGroup(sheet.name + " (runes.json)", group, error)) return false;
    if (!BuildSheet(sheet, palette, out, error)) return false;
  }
  return true;
}

}  // namespace content
