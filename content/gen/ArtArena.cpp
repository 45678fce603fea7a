// The arena screen's pictures: the pieces of a ranking row ("arenaRow"), the medals of the first
// three places ("arenaMedal"), the grade crests ("arenaBadge"), the ticket ("arenaTicket") and the
// illustrated cards of the rules page ("arenaRule").
#include <algorithm>
#include <cmath>

#include "content/gen/Art.h"

namespace content {

namespace {

// A row is a dark band with gold lines along its top and bottom; the middle piece changes only
// from top to bottom, so it can be stretched sideways without showing it.
void PaintArenaRow(Image& img, const PaintContext& ctx) {
  const std::string part = ctx.String("parts", "part", "middle");
  const Rgba base = ctx.Color("colors", "color", ctx.palette.Named("panel"));
  const Rgba gold = ctx.palette.Named("gold");
  const float w = static_cast<float>(ctx.width), h = static_cast<float>(ctx.height);
  const float r = 10.f;
  // The caps are drawn as the ends of one rounded band twice their width.
  float x = 0, bw = w;
  if (part == "left") bw = w * 2 + r;
  if (part == "right") {
    x = -w - r;
    bw = w * 2 + r;
  }
  if (part == "middle") {
    x = -r;
    bw = w + 2 * r;
  }
  img.FillRoundRect(x, 0, bw, h, r, Shade(base, 0.3f));
  img.FillRoundRectGradient(x + 2, 2, bw - 4, h - 4, r - 2, Shade(base, 1.05f), Shade(base, 0.6f));
  img.FillRoundRect(x + 2, 3, bw - 4, 2, 1, WithAlpha(gold, 190));
  img.FillRoundRect(x + 2, h - 5, bw - 4, 2, 1, WithAlpha(Shade(gold, 0.7f), 170));
}

// A medal on a two-tailed ribbon with its place written on the disc.
void PaintArenaMedal(Image& img, const PaintContext& ctx) {
  const Rgba metal = ctx.Color("colors", "color", ctx.palette.Named("gold"));
  const float w = static_cast<float>(ctx.width), h = static_cast<float>(ctx.height);
  const Rgba ribbon = ctx.Color("ribbons", "ribbon", ctx.palette.Named("red"));
  img.FillPolygon({{w * 0.22f, 0}, {w * 0.44f, 0}, {w * 0.58f, h * 0.45f}, {w * 0.38f, h * 0.5f}}, ribbon);
  img.FillPolygon({{w * 0.56f, 0}, {w * 0.78f, 0}, {w * 0.62f, h * 0.5f}, {w * 0.42f, h * 0.45f}},
                  Shade(ribbon, 0.75f));
  const float cx = w * 0.5f, cy = h * 0.62f, rad = std::min(w, h) * 0.36f;
  img.FillCircle(cx, cy, rad + 1.5f, ctx.palette.Named("outline"));
  img.FillCircleGradient(cx, cy, rad, Shade(metal, 1.35f), Shade(metal, 0.7f));
  img.StrokeCircle(cx, cy, rad * 0.78f, 1.5f, WithAlpha(Shade(metal, 0.55f), 220));
  const std::string text = ctx.Text("texts", "text");
  if (!text.empty()) {
    TextStyle s = ctx.Style(static_cast<int>(rad * 1.3f));
    s.color = ctx.palette.Named("text");
    s.outline = 2;
    s.outlineColor = Shade(metal, 0.35f);
    DrawTextBox(img, text, cx - rad, cy - rad, rad * 2, rad * 2, s);
  }
}

// A grade crest: a shield in the grade's colour with wings for the top grades and as many stars
// as the grade's height, so the six grades tell apart without words.
void PaintArenaBadge(Image& img, const PaintContext& ctx) {
  const Rgba c = ctx.Color("colors", "color", ctx.palette.Named("gold"));
  const int stars = ctx.Int("stars", "star", 1);
  const float w = static_cast<float>(ctx.width), h = static_cast<float>(ctx.height);
  const Rgba outline = ctx.palette.Named("outline");
  if (stars >= 5) {
    // Wings behind the shield.
    for (float side : {-1.f, 1.f}) {
      const float bx = w * 0.5f + side * w * 0.18f;
      for (int f = 0; f < 3; ++f) {
        const float tip = w * 0.5f + side * (w * 0.48f - f * w * 0.06f);
        const float ty = h * (0.18f + f * 0.16f);
        img.FillPolygon({{bx, h * 0.3f + f * h * 0.12f}, {tip, ty}, {bx, h * 0.44f + f * h * 0.12f}},
                        WithAlpha(Shade(c, 1.2f - f * 0.15f), 230));
      }
    }
  }
  const float sx = w * 0.22f, sw = w * 0.56f, top = h * 0.08f, bottom = h * 0.94f;
  auto shield = [&](float inset) {
    return std::vector<Vec2>{{sx + inset, top + inset},
                             {sx + sw - inset, top + inset},
                             {sx + sw - inset, h * 0.55f},
                             {w * 0.5f, bottom - inset * 1.4f},
                             {sx + inset, h * 0.55f}};
  };
  img.FillPolygon(shield(0), outline);
  img.FillPolygon(shield(2.f), Shade(c, 0.75f));
  img.FillPolygon(shield(5.f), Shade(c, 1.15f));
  img.FillRect(sx + 5, h * 0.3f, sw - 10, 2, WithAlpha(Shade(c, 0.5f), 200));
  // The stars stand in rows of at most three.
  const int rows = stars > 3 ? 2 : 1;
  for (int i = 0; i < stars; ++i) {
    const int row = rows == 2 && i >= 3 ? 1 : 0;
    const int inRow = row == 0 ? std::min(stars, 3) : stars - 3;
    const int k = row == 0 ? i : i - 3;
    const float size = w * 0.16f;
    const float x = w * 0.5f + (k - (inRow - 1) * 0.5f) * size * 0.95f;
    const float y = h * (rows == 2 ? 0.44f + row * 0.17f : 0.5f);
    DrawIcon(img, "star", x, y, size, ctx.palette.Named("text"));
  }
}

// An arena ticket: a stub with notched sides, a dashed tear line and a crossed pair of swords.
void PaintArenaTicket(Image& img, const PaintContext& ctx) {
  const Rgba c = ctx.Color("colors", "color", ctx.palette.Named("ember"));
  const float w = static_cast<float>(ctx.width), h = static_cast<float>(ctx.height);
  const float top = h * 0.18f, th = h * 0.64f;
  img.FillRoundRect(1, top, w - 2, th, 3, ctx.palette.Named("outline"));
  img.FillRoundRectGradient(2, top + 1, w - 4, th - 2, 2, Shade(c, 1.25f), Shade(c, 0.8f));
  for (float y = top + 3; y < top + th - 3; y += 4) img.FillRect(w * 0.68f, y, 1.5f, 2, Shade(c, 0.5f));
  DrawIcon(img, "sword", w * 0.36f, h * 0.5f, th * 0.8f, ctx.palette.Named("text"));
}

// One card of the rules page: a framed panel whose left part is a small scene for the rule
// (the ticket, the match, the battle or the score); the words are laid over its right part.
void PaintArenaRule(Image& img, const PaintContext& ctx) {
  const std::string art = ctx.String("arts", "art", "ticket");
  const Rgba base = ctx.Color("colors", "color", ctx.palette.Named("panel"));
  const Rgba gold = ctx.palette.Named("gold");
  const float w = static_cast<float>(ctx.width), h = static_cast<float>(ctx.height);
  img.FillRoundRect(0, 0, w, h, 12, Shade(base, 0.3f));
  img.FillRoundRectGradient(2, 2, w - 4, h - 4, 10, Shade(base, 1.1f), Shade(base, 0.7f));
  img.StrokeRoundRect(5.5f, 5.5f, w - 11, h - 11, 8, 1.5f, WithAlpha(gold, 170));
  // The scene's well.
  const float s = h - 24, sx = 12, sy = 12;
  img.FillRoundRect(sx, sy, s, s, 10, Shade(base, 0.35f));
  const float cx = sx + s * 0.5f, cy = sy + s * 0.5f;
  const Rgba text = ctx.palette.Named("text");
  if (art == "ticket") {
    img.FillRoundRect(cx - s * 0.32f, cy - s * 0.16f, s * 0.64f, s * 0.32f, 4, ctx.palette.Named("ember"));
    DrawIcon(img, "sword", cx - s * 0.08f, cy, s * 0.26f, text);
    DrawIcon(img, "diamond", cx + s * 0.26f, cy - s * 0.26f, s * 0.26f, ctx.palette.Named("cyan"));
  } else if (art == "match") {
    DrawIcon(img, "person", cx - s * 0.22f, cy, s * 0.36f, ctx.palette.Named("blue"));
    DrawIcon(img, "person", cx + s * 0.22f, cy, s * 0.36f, ctx.palette.Named("red"));
    DrawIcon(img, "hourglass", cx, cy - s * 0.3f, s * 0.22f, gold);
  } else if (art == "battle") {
    DrawIcon(img, "sword", cx - s * 0.1f, cy, s * 0.5f, ctx.palette.Named("steel"));
    DrawIcon(img, "shield", cx + s * 0.16f, cy + s * 0.08f, s * 0.34f, ctx.palette.Named("blue"));
    DrawIcon(img, "spark", cx + s * 0.2f, cy - s * 0.24f, s * 0.22f, gold);
  } else {
    DrawIcon(img, "trophy", cx, cy - s * 0.04f, s * 0.46f, gold);
    DrawIcon(img, "up", cx + s * 0.3f, cy - s * 0.26f, s * 0.2f, ctx.palette.Named("green"));
    DrawIcon(img, "down", cx - s * 0.3f, cy + s * 0.26f, s * 0.2f, ctx.palette.Named("red"));
  }
}

}  // namespace

void RegisterArenaArt(ArtRegistry& registry) {
  registry.Add("arenaRow", PaintArenaRow);
  registry.Add("arenaMedal", PaintArenaMedal);
  registry.Add("arenaBadge", PaintArenaBadge);
  registry.Add("arenaTicket", PaintArenaTicket);
  registry.Add("arenaRule", PaintArenaRule);
}

}  // namespace content
