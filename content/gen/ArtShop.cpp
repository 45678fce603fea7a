// The shop's pictures: card faces that show what they sell (a treasure chest, a stack of ten
// chests, heaps of gold, a hero in a costume), the big chest of the reveal, and the reveal's cards.
// Names and prices are written over the cards by the game in the player's language.
#include <algorithm>
#include <cmath>

#include "content/gen/Art.h"

namespace content {

// A treasure chest with its lid, iron bands and lock, `w` wide with its bottom centre at (cx, by).
void DrawChest(Image& img, float cx, float by, float w, Rgba wood, Rgba metal, bool open) {
  const float h = w * 0.62f, lidH = w * 0.3f;
  const float x = cx - w * 0.5f, top = by - h;
  const Rgba dark = Shade(wood, 0.45f);
  img.FillRoundRect(x - 2, top - 2, w + 4, h + 4, w * 0.06f, dark);
  img.FillRoundRectGradient(x, top + lidH * 0.5f, w, h - lidH * 0.5f, w * 0.05f, Shade(wood, 1.15f),
                            Shade(wood, 0.75f));
  if (open) {
    // The lid stands back and the treasure shines out of the box.
    img.FillRoundRectGradient(x + w * 0.04f, top - lidH * 0.9f, w * 0.92f, lidH, w * 0.08f, Shade(wood, 0.9f),
                              dark);
    img.Glow(cx, top + lidH * 0.4f, w * 0.55f, {255, 236, 150, 200});
    img.FillRect(x + w * 0.08f, top + lidH * 0.3f, w * 0.84f, lidH * 0.3f, {255, 226, 120, 255});
  } else {
    img.FillRoundRectGradient(x, top, w, lidH, w * 0.1f, Shade(wood, 1.35f), wood);
  }
  for (float f : {0.18f, 0.82f})
    img.FillRect(x + w * f - w * 0.04f, top + (open ? lidH * 0.5f : 0), w * 0.08f,
                 h - (open ? lidH * 0.5f : 0), metal);
  img.FillRect(x, top + lidH - 2, w, w * 0.05f, Shade(metal, 0.8f));
  img.FillRoundRect(cx - w * 0.08f, top + lidH - w * 0.06f, w * 0.16f, w * 0.18f, w * 0.03f,
                    Shade(metal, 1.2f));
  img.FillCircle(cx, top + lidH + w * 0.03f, w * 0.025f, dark);
}

// A heap of coins: `rows` rows, the widest at the bottom, with the bottom centre at (cx, by).
void DrawCoins(Image& img, float cx, float by, int rows, float r) {
  const Rgba gold{245, 193, 90, 255}, rim{150, 100, 30, 255};
  for (int row = 0; row < rows; ++row) {
    const int n = rows - row;
    const float y = by - r - row * r * 1.25f;
    for (int i = 0; i < n; ++i) {
      const float x = cx + (i - (n - 1) * 0.5f) * r * 1.7f;
      img.FillCircle(x, y, r, rim);
      img.FillCircleGradient(x, y - 1, r - 2, {255, 240, 170, 255}, gold);
      img.StrokeCircle(x, y - 1, r * 0.62f, 1.5f, WithAlpha(rim, 180));
    }
  }
}

namespace {

// A hero standing in a costume: a cloak, a tunic with trim, a head and a weapon at the side.
void DrawCostume(Image& img, float cx, float by, float h, Rgba body, Rgba trim) {
  const float w = h * 0.5f, head = h * 0.13f;
  const Rgba skin{246, 210, 178, 255}, outline = Shade(body, 0.35f);
  img.FillPolygon({{cx - w * 0.62f, by},
                   {cx + w * 0.62f, by},
                   {cx + w * 0.34f, by - h * 0.72f},
                   {cx - w * 0.34f, by - h * 0.72f}},
                  Shade(body, 0.6f));
  img.FillPolygon({{cx - w * 0.46f, by - h * 0.04f},
                   {cx + w * 0.46f, by - h * 0.04f},
                   {cx + w * 0.3f, by - h * 0.7f},
                   {cx - w * 0.3f, by - h * 0.7f}},
                  body);
  img.FillRect(cx - w * 0.44f, by - h * 0.34f, w * 0.88f, h * 0.06f, trim);
  img.Line(cx, by - h * 0.7f, cx, by - h * 0.06f, 3, trim);
  img.FillCircle(cx, by - h * 0.72f - head, head + 2, outline);
  img.FillCircle(cx, by - h * 0.72f - head, head, skin);
  img.FillPolygon({{cx - head * 1.2f, by - h * 0.74f - head},
                   {cx + head * 1.2f, by - h * 0.74f - head},
                   {cx, by - h * 0.74f - head * 3.2f}},
                  trim);
  img.Line(cx + w * 0.62f, by - h * 0.1f, cx + w * 0.62f, by - h * 0.8f, 4, {200, 206, 214, 255});
}

Rgba Hex(const PaintContext& ctx, const char* plural, const char* singular, Rgba fallback) {
  return ctx.Color(plural, singular, fallback);
}

// A card of the shop's row: a bevelled frame, a lit backdrop, the goods in the middle, and a band at
// the top for the name and one at the bottom for the price.
void PaintShopCard(Image& img, const PaintContext& ctx) {
  const float w = ctx.width, h = ctx.height;
  const Rgba tint = Hex(ctx, "colors", "color", ctx.palette.Named("purple"));
  DrawBevelPanel(img, 0, 0, w, h, 14, Shade(tint, 0.7f), false);
  img.FillRoundRectGradient(8, 46, w - 16, h - 100, 10, Shade(tint, 1.1f), Shade(tint, 0.45f));
  img.Glow(w * 0.5f, h * 0.5f, w * 0.46f, WithAlpha({255, 240, 200, 255}, 90));
  img.FillRoundRect(8, 8, w - 16, 34, 8, {20, 16, 30, 200});
  img.FillRoundRect(8, h - 50, w - 16, 40, 8, {20, 16, 30, 220});
  const std::string art = ctx.String("arts", "art", "chest");
  const float cx = w * 0.5f, by = h - 62;
  if (art == "chest") {
    DrawChest(img, cx, by, w * 0.62f, Hex(ctx, "woods", "wood", {150, 90, 50, 255}),
              Hex(ctx, "metals", "metal", ctx.palette.Named("gold")), ctx.Int("opens", "open", 0) != 0);
  } else if (art == "chests") {
    // Ten boxes at once: a pile of chests, the front one open.
    const Rgba wood = Hex(ctx, "woods", "wood", {150, 90, 50, 255});
    const Rgba metal = Hex(ctx, "metals", "metal", ctx.palette.Named("gold"));
    DrawChest(img, cx - w * 0.2f, by - h * 0.2f, w * 0.4f, Shade(wood, 0.8f), metal, false);
    DrawChest(img, cx + w * 0.2f, by - h * 0.2f, w * 0.4f, Shade(wood, 0.8f), metal, false);
    DrawChest(img, cx, by, w * 0.6f, wood, metal, true);
    TextStyle s = ctx.Style(30);
    s.color = {255, 236, 140, 255};
    DrawTextBox(img, "x10", w * 0.58f, 48, w * 0.4f - 8, 36, s);
  } else if (art == "coins") {
    // The heap sits higher than the other goods: the game writes the amount of gold below it.
    const int rows = ctx.Int("rowsList", "rows", 2);
    const float heapY = by - 26;
    DrawCoins(img, cx, heapY, rows, std::min(16.f, 52.f / rows + 6.f));
    if (rows >= 4)
      DrawChest(img, cx + w * 0.3f, heapY, w * 0.28f, {150, 90, 50, 255}, ctx.palette.Named("gold"), true);
  } else if (art == "costume") {
    DrawCostume(img, cx, by, h * 0.5f, Hex(ctx, "bodies", "body", tint),
                Hex(ctx, "trims", "trim", {255, 255, 255, 255}));
  }
  // Sparkles make the best cards shine.
  const int sparks = ctx.Int("sparksList", "sparks", 0);
  for (int i = 0; i < sparks; ++i)
    DrawIcon(img, "spark", 22 + (i * 47) % static_cast<int>(w - 40), 56 + (i * 31) % 60, 16,
             {255, 250, 210, 230});
}

// The chest of the reveal, closed, in the colours of its box.
void PaintShopBox(Image& img, const PaintContext& ctx) {
  const float w = ctx.width, h = ctx.height;
  img.Glow(w * 0.5f, h * 0.55f, w * 0.5f,
           WithAlpha(Hex(ctx, "glows", "glow", ctx.palette.Named("gold")), 140));
  DrawChest(img, w * 0.5f, h * 0.92f, w * 0.8f, Hex(ctx, "woods", "wood", {150, 90, 50, 255}),
            Hex(ctx, "metals", "metal", ctx.palette.Named("gold")), false);
}

// The reveal's cards: the back with its emblem, a small face and the big face of a single box.
void PaintRevealCard(Image& img, const PaintContext& ctx) {
  const float w = ctx.width, h = ctx.height;
  const std::string side = ctx.String("sides", "side", "back");
  if (side == "back") {
    DrawBevelPanel(img, 0, 0, w, h, 10, ctx.palette.Named("purple"), false);
    img.StrokeRoundRect(8, 8, w - 16, h - 16, 6, 2, WithAlpha(ctx.palette.Named("gold"), 220));
    DrawIcon(img, "star", w * 0.5f, h * 0.5f, std::min(w, h) * 0.45f, ctx.palette.Named("gold"));
    return;
  }
  img.FillRoundRect(0, 0, w, h, 12, {60, 40, 20, 255});
  img.FillRoundRectGradient(3, 3, w - 6, h - 6, 10, {70, 64, 96, 255}, {26, 22, 40, 255});
  img.StrokeRoundRect(7, 7, w - 14, h - 14, 8, 2, WithAlpha(ctx.palette.Named("gold"), 230));
  img.Glow(w * 0.5f, side == "big" ? 75.f : h * 0.38f, std::min(w, h) * 0.32f, {255, 230, 160, 90});
}

}  // namespace

void RegisterShopArt(ArtRegistry& registry) {
  registry.Add("shopcard", PaintShopCard);
  registry.Add("shopbox", PaintShopBox);
  registry.Add("revealcard", PaintRevealCard);
}

}  // namespace content
