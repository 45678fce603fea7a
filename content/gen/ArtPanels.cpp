// The pieces of the mission, attendance and options screens: row plates cut into stretchable
// slices, mission medallions, ink stamps, reward pictures, calendar cells and board, the title
// ribbon, corner ornaments, the option switch's groove and the reward popup's glow.
#include <algorithm>
#include <cmath>

#include "content/gen/Art.h"

namespace content {

namespace {

// A plate of `w` x `h`: dark rim, a warm gradient, a thin gold line inside and a lit top edge.
void DrawPlate(Image& img, float w, float h, float radius, Rgba base, Rgba rim) {
  img.FillRoundRect(0, 0, w, h, radius, Shade(base, 0.3f));
  img.FillRoundRectGradient(2, 2, w - 4, h - 4, radius - 2, Shade(base, 1.25f), Shade(base, 0.7f));
  img.FillRoundRect(5, 4, w - 10, std::max(2.f, h * 0.3f), std::max(1.f, radius - 4),
                    WithAlpha(Shade(base, 1.7f), 40));
  img.StrokeRoundRect(5, 5, w - 10, h - 10, std::max(1.f, radius - 4), 1.5f, WithAlpha(rim, 200));
}

// "plate": a whole plate, or one slice of a wide one ("left", "middle", "right") so that the
// game can stretch the middle between the two ends without a seam.
void PaintPlate(Image& img, const PaintContext& ctx) {
  const Rgba base = ctx.Color("colors", "color", ctx.palette.Named("brown"));
  const Rgba rim = ctx.Color("rims", "rim", ctx.palette.Named("gold"));
  const std::string part = ctx.String("parts", "part", "whole");
  const float radius = ctx.Float(nullptr, "radius", std::min(14.f, ctx.height * 0.3f));
  if (part == "whole") {
    DrawPlate(img, ctx.width, ctx.height, radius, base, rim);
    return;
  }
  const int wide = 256;
  Image full(wide, ctx.height);
  DrawPlate(full, wide, ctx.height, radius, base, rim);
  int x = 0;
  if (part == "middle") x = (wide - ctx.width) / 2;
  if (part == "right") x = wide - ctx.width;
  img.Draw(full.Crop(x, 0, ctx.width, ctx.height), 0, 0);
}

// "groove": a sunken channel the switch's two sides sit in.
void PaintGroove(Image& img, const PaintContext& ctx) {
  const float w = ctx.width, h = ctx.height, r = h * 0.5f;
  const Rgba base = ctx.Color("colors", "color", {24, 16, 12, 255});
  img.FillRoundRect(0, 0, w, h, r, Shade(ctx.palette.Named("gold"), 0.55f));
  img.FillRoundRectGradient(1.5f, 1.5f, w - 3, h - 3, r - 1.5f, Shade(base, 0.6f), Shade(base, 1.4f));
  img.FillRect(r, 3, w - 2 * r, 2, WithAlpha({0, 0, 0, 255}, 120));
}

// "badge": a mission medallion, a ring in its colour around a dark disc with an icon, and an
// optional caption (numbers only on sheets without an English twin) on a band at the bottom.
void PaintBadge(Image& img, const PaintContext& ctx) {
  const float w = ctx.width, h = ctx.height, cx = w * 0.5f, cy = h * 0.5f;
  const float r = std::min(w, h) * 0.5f - 1;
  const Rgba ring = ctx.Color("colors", "color", ctx.palette.Named("gold"));
  const Rgba disc = ctx.Color("discs", "disc", {52, 36, 60, 255});
  img.FillCircle(cx, cy, r, Shade(ring, 0.35f));
  img.FillCircleGradient(cx, cy, r - 1.5f, Shade(ring, 1.3f), Shade(ring, 0.7f));
  img.FillCircleGradient(cx, cy, r * 0.78f, Shade(disc, 1.5f), Shade(disc, 0.6f));
  img.Glow(cx, cy - r * 0.2f, r * 0.6f, WithAlpha({255, 240, 200, 255}, 50));
  const std::string caption = ctx.Text("captions", "caption");
  const float iconY = caption.empty() ? cy : cy - r * 0.12f;
  DrawIcon(img, ctx.String("icons", "icon", "star"), cx, iconY, r * 1.05f,
           ctx.Color("iconColors", "iconColor", {255, 244, 220, 255}));
  if (!caption.empty()) {
    img.FillRoundRect(cx - r * 0.7f, cy + r * 0.36f, r * 1.4f, r * 0.62f, r * 0.24f, Shade(ring, 0.3f));
    TextStyle s = ctx.Style(static_cast<int>(r * 0.62f));
    s.color = {255, 236, 170, 255};
    DrawTextBox(img, caption, cx - r * 0.68f, cy + r * 0.36f, r * 1.36f, r * 0.62f, s);
  }
}

// "seal": an ink stamp pressed on a finished row or a taken day: a double ring with a notched
// edge, a check and small stars, slightly uneven like ink. Words when the sheet has them.
void PaintSeal(Image& img, const PaintContext& ctx) {
  const float w = ctx.width, h = ctx.height, cx = w * 0.5f, cy = h * 0.5f;
  const float r = std::min(w, h) * 0.5f - 2;
  const Rgba ink = ctx.Color("colors", "color", ctx.palette.Named("red"));
  Image seal(ctx.width, ctx.height);
  seal.FillCircle(cx, cy, r, WithAlpha(Shade(ink, 1.1f), 60));
  seal.StrokeCircle(cx, cy, r - 2, std::max(2.f, r * 0.09f), ink);
  seal.StrokeCircle(cx, cy, r * 0.74f, std::max(1.f, r * 0.04f), ink);
  for (int i = 0; i < 8; ++i) {
    const float a = (i * 45.f + 22.5f) * kDegToRad;
    DrawIcon(seal, "star", cx + std::cos(a) * r * 0.87f, cy + std::sin(a) * r * 0.87f, r * 0.16f, ink);
  }
  const std::string text = ctx.Text("texts", "text");
  if (text.empty()) {
    DrawIcon(seal, "check", cx, cy, r * 1.05f, ink);
  } else {
    TextStyle s = ctx.Style(static_cast<int>(r * 0.5f));
    s.color = ink, s.outline = 0, s.shadow = 0;
    DrawTextBox(seal, text, cx - r * 0.66f, cy - r * 0.36f, r * 1.32f, r * 0.72f, s);
  }
  // Ink never lands evenly: thin it in small spots.
  Rng rng(static_cast<uint32_t>(ctx.frame * 7919 + ctx.width));
  for (int y = 0; y < ctx.height; ++y)
    for (int x = 0; x < ctx.width; ++x) {
      Rgba c = seal.Get(x, y);
      if (c.a == 0) continue;
      const float keep = 0.72f + 0.28f * rng.Unit();
      c.a = static_cast<uint8_t>(c.a * keep);
      img.Set(x, y, c);
    }
}

// A cut gem with its facets, `s` across, centred on (cx, cy).
void DrawGem(Image& img, float cx, float cy, float s, Rgba c) {
  DrawIcon(img, "diamond", cx, cy, s, c);
  img.FillCircle(cx - s * 0.16f, cy - s * 0.22f, s * 0.04f, {255, 255, 255, 230});
}

// "reward": the picture of a reward: "coins" (a heap), "gems", "chest" in the colours of its
// box kind, "sp" (a bolt in a lit orb) and "star" (anything else), with a soft light behind.
void PaintReward(Image& img, const PaintContext& ctx) {
  const float w = ctx.width, h = ctx.height, s = std::min(w, h);
  const float cx = w * 0.5f, cy = h * 0.5f;
  const std::string art = ctx.String("arts", "art", "star");
  const Rgba c = ctx.Color("colors", "color", ctx.palette.Named("gold"));
  if (ctx.Int(nullptr, "halo", 1) != 0) img.Glow(cx, cy, s * 0.5f, WithAlpha(Shade(c, 1.3f), 110));
  if (art == "coins" && s < 64) {
    // Small: two large coins, one behind the other, so that they read at a glance.
    const Rgba gold = ctx.palette.Named("gold");
    DrawIcon(img, "coin", cx + s * 0.16f, cy - s * 0.12f, s * 0.62f, Shade(gold, 0.85f));
    DrawIcon(img, "coin", cx - s * 0.1f, cy + s * 0.1f, s * 0.7f, gold);
  } else if (art == "coins") {
    DrawCoins(img, cx, h * 0.92f, 3, s * 0.13f);
  } else if (art == "gems") {
    DrawGem(img, cx - s * 0.2f, cy + s * 0.12f, s * 0.46f, Shade(c, 0.85f));
    DrawGem(img, cx + s * 0.2f, cy + s * 0.12f, s * 0.46f, Shade(c, 0.85f));
    DrawGem(img, cx, cy - s * 0.08f, s * 0.62f, c);
  } else if (art == "chest") {
    const Rgba wood = ctx.Color("woods", "wood", {150, 90, 50, 255});
    DrawChest(img, cx, h * 0.88f, s * 0.84f, wood, c, false);
    DrawIcon(img, "spark", cx + s * 0.3f, cy - s * 0.28f, s * 0.22f, {255, 250, 220, 240});
  } else if (art == "sp") {
    img.FillCircle(cx, cy, s * 0.42f, Shade(c, 0.3f));
    img.FillCircleGradient(cx, cy, s * 0.39f, Shade(c, 1.2f), Shade(c, 0.55f));
    DrawIcon(img, "bolt", cx, cy, s * 0.62f, {255, 250, 200, 255});
  } else {
    DrawIcon(img, "star", cx, cy, s * 0.8f, c);
  }
}

// "cell": a day of the calendar: a card with a gold edge and a pill for the day number at its top
// left; "lit" is today's blinking look, bright and glowing.
void PaintCell(Image& img, const PaintContext& ctx) {
  const float w = ctx.width, h = ctx.height;
  const bool lit = ctx.String("states", "state", "up") == "lit";
  const Rgba base = ctx.Color("colors", "color", {92, 64, 44, 255});
  const Rgba gold = ctx.palette.Named("gold");
  img.FillRoundRect(0, 0, w, h, 8, lit ? Shade(gold, 1.2f) : Shade(base, 0.35f));
  const Rgba top = lit ? Mix(base, gold, 0.55f) : Shade(base, 1.2f);
  img.FillRoundRectGradient(lit ? 3 : 2, lit ? 3 : 2, w - (lit ? 6 : 4), h - (lit ? 6 : 4), 6, top,
                            Shade(base, lit ? 0.9f : 0.6f));
  if (lit) img.Glow(w * 0.5f, h * 0.5f, std::max(w, h) * 0.55f, WithAlpha({255, 230, 150, 255}, 90));
  img.StrokeRoundRect(4.5f, 4.5f, w - 9, h - 9, 4, 1, WithAlpha(gold, lit ? 255 : 150));
  // The day number's pill, centred on (15, 12) where the game writes the number.
  img.FillRoundRect(1, 2, 30, 20, 10, Shade(base, 0.25f));
  img.StrokeRoundRect(1.5f, 2.5f, 29, 19, 9.5f, 1, WithAlpha(gold, 200));
}

// "board": the calendar's board: dark wood in a gold frame with four week bands.
void PaintBoard(Image& img, const PaintContext& ctx) {
  const float w = ctx.width, h = ctx.height;
  const Rgba wood = ctx.Color("colors", "color", {70, 44, 30, 255});
  const Rgba gold = ctx.palette.Named("gold");
  img.FillRoundRect(0, 0, w, h, 12, Shade(gold, 0.5f));
  img.FillRoundRectGradient(3, 3, w - 6, h - 6, 10, Shade(wood, 1.1f), Shade(wood, 0.7f));
  Rng rng(0x5eedu);
  for (int i = 0; i < 26; ++i) {
    const float y = rng.Range(6, h - 6);
    img.Line(8, y, w - 8, y + rng.Range(-2, 2), 1, WithAlpha(Shade(wood, 0.55f), 90));
  }
  const int weeks = ctx.Int(nullptr, "weeks", 4);
  const float bandTop = ctx.Float(nullptr, "bandTop", 6), bandStep = ctx.Float(nullptr, "bandStep", 82);
  for (int r = 0; r < weeks; ++r)
    img.FillRoundRect(6, bandTop + r * bandStep, w - 12, bandStep - 2, 8, WithAlpha({0, 0, 0, 255}, 60));
  img.StrokeRoundRect(6.5f, 6.5f, w - 13, h - 13, 8, 1, WithAlpha(gold, 140));
}

// "ribbon": a title banner with folded tails and its words.
void PaintRibbon(Image& img, const PaintContext& ctx) {
  const float w = ctx.width, h = ctx.height;
  const Rgba c = ctx.Color("colors", "color", ctx.palette.Named("red"));
  const float tail = h * 0.6f, band = h * 0.72f, top = (h - band) * 0.5f;
  const Rgba dark = Shade(c, 0.45f);
  for (int side : {0, 1}) {
    const float x0 = side == 0 ? 0 : w, dir = side == 0 ? 1.f : -1.f;
    img.FillPolygon({{x0, top + h * 0.16f},
                     {x0 + dir * tail * 1.3f, top + h * 0.16f},
                     {x0 + dir * tail * 1.3f, top + band + h * 0.16f},
                     {x0, top + band + h * 0.16f},
                     {x0 + dir * tail * 0.45f, top + band * 0.5f + h * 0.16f}},
                    dark);
  }
  img.FillRoundRect(tail, top - 1, w - 2 * tail, band + 2, 4, Shade(c, 0.35f));
  img.FillRoundRectGradient(tail + 1, top, w - 2 * tail - 2, band, 3, Shade(c, 1.25f), Shade(c, 0.8f));
  img.FillRect(tail + 4, top + 3, w - 2 * tail - 8, 1.5f, WithAlpha(ctx.palette.Named("gold"), 220));
  img.FillRect(tail + 4, top + band - 4.5f, w - 2 * tail - 8, 1.5f,
               WithAlpha(ctx.palette.Named("gold"), 220));
  TextStyle s = ctx.Style(static_cast<int>(band * 0.62f));
  s.color = ctx.Color(nullptr, "textColor", {255, 240, 200, 255});
  DrawTextBox(img, ctx.Text("texts", "text"), tail + 6, top + 2, w - 2 * tail - 12, band - 4, s);
}

// "corner": a gold corner ornament, its arms along the two edges of the named corner ("tl",
// "tr", "bl", "br") with a gem where they meet.
void PaintCorner(Image& img, const PaintContext& ctx) {
  const float w = ctx.width, h = ctx.height;
  const std::string corner = ctx.String("corners", "corner", "tl");
  const bool right = corner[1] == 'r', bottom = corner[0] == 'b';
  const Rgba gold = ctx.palette.Named("gold");
  auto X = [&](float x) { return right ? w - x : x; };
  auto Y = [&](float y) { return bottom ? h - y : y; };
  const Rgba dark = Shade(gold, 0.4f);
  img.Line(X(6), Y(6), X(w - 4), Y(6), 5, dark);
  img.Line(X(6), Y(6), X(6), Y(h - 4), 5, dark);
  img.Line(X(6), Y(6), X(w - 6), Y(6), 3, gold);
  img.Line(X(6), Y(6), X(6), Y(h - 6), 3, gold);
  img.Line(X(12), Y(13), X(w * 0.6f), Y(13), 1.5f, Shade(gold, 0.8f));
  img.Line(X(13), Y(12), X(13), Y(h * 0.6f), 1.5f, Shade(gold, 0.8f));
  img.FillPolygon({{X(w - 4), Y(2)}, {X(w), Y(6)}, {X(w - 4), Y(10)}, {X(w - 8), Y(6)}}, gold);
  img.FillPolygon({{X(2), Y(h - 4)}, {X(6), Y(h)}, {X(10), Y(h - 4)}, {X(6), Y(h - 8)}}, gold);
  img.FillCircle(X(8), Y(8), 6.5f, dark);
  img.FillCircleGradient(X(8), Y(8), 5, {255, 150, 130, 255}, ctx.palette.Named("red"));
}

// "rays": the reward popup's light: a soft glow with slowly fading rays.
void PaintRays(Image& img, const PaintContext& ctx) {
  const float w = ctx.width, h = ctx.height, cx = w * 0.5f, cy = h * 0.5f;
  const float r = std::min(w, h) * 0.5f;
  const Rgba c = ctx.Color("colors", "color", ctx.palette.Named("gold"));
  Image rays(ctx.width, ctx.height);
  const int count = ctx.Int(nullptr, "rays", 12);
  for (int i = 0; i < count; ++i) {
    const float a = i * 2 * kPi / count, half = kPi / count * 0.45f;
    rays.FillPolygon({{cx, cy},
                      {cx + std::cos(a - half) * r, cy + std::sin(a - half) * r},
                      {cx + std::cos(a + half) * r, cy + std::sin(a + half) * r}},
                     WithAlpha(Shade(c, 1.2f), 120));
  }
  // The rays fade towards their ends.
  for (int y = 0; y < ctx.height; ++y)
    for (int x = 0; x < ctx.width; ++x) {
      Rgba p = rays.Get(x, y);
      if (p.a == 0) continue;
      const float d = std::hypot(x - cx, y - cy) / r;
      p.a = static_cast<uint8_t>(p.a * std::clamp(1.f - d, 0.f, 1.f));
      rays.Set(x, y, p);
    }
  img.Draw(rays, 0, 0);
  img.Glow(cx, cy, r * 0.75f, WithAlpha(Shade(c, 1.4f), 170));
}

// "page": the options' inner page, sunk into the panel, with the heading's words placed on the
// heading tab the game draws above it.
void PaintPage(Image& img, const PaintContext& ctx) {
  const Json::Value& page = ctx.group["page"];
  const Json::Value& title = ctx.group["titleBox"];
  if (page.size() == 4) {
    const float x = page[0].asFloat(), y = page[1].asFloat(), w = page[2].asFloat(), h = page[3].asFloat();
    const Rgba base = ctx.Color(nullptr, "color", {40, 28, 22, 255});
    img.FillRoundRect(x, y, w, h, 10, Shade(base, 0.4f));
    img.FillRoundRectGradient(x + 2, y + 2, w - 4, h - 4, 8, Shade(base, 0.7f), Shade(base, 1.15f));
    img.StrokeRoundRect(x + 5.5f, y + 5.5f, w - 11, h - 11, 6, 1, WithAlpha(ctx.palette.Named("gold"), 110));
  }
  if (title.size() == 4) {
    TextStyle s = ctx.Style(22);
    s.color = ctx.Color(nullptr, "textColor", ctx.palette.Named("text"));
    DrawTextBox(img, ctx.Text(nullptr, "title"), title[0].asFloat(), title[1].asFloat(), title[2].asFloat(),
                title[3].asFloat(), s);
  }
}

}  // namespace

void RegisterPanelArt(ArtRegistry& registry) {
  registry.Add("plate", PaintPlate);
  registry.Add("groove", PaintGroove);
  registry.Add("badge", PaintBadge);
  registry.Add("seal", PaintSeal);
  registry.Add("reward", PaintReward);
  registry.Add("cell", PaintCell);
  registry.Add("board", PaintBoard);
  registry.Add("ribbon", PaintRibbon);
  registry.Add("corner", PaintCorner);
  registry.Add("rays", PaintRays);
  registry.Add("page", PaintPage);
}

}  // namespace content
