// The tile sheets' painters: seamless ground tiles, soft-edged ground pieces that merge where
// they meet (paths, water), trees, houses, rocks and fences drawn from their foot, exit arrows,
// shadows and light motes, all in the colours of the map's theme.
#include <algorithm>
#include <cmath>

#include "content/gen/Art.h"
#include "content/gen/GenMaps.h"

namespace content {

namespace {

// The index wraps round a list, so with three colours index 4 takes the second one. A single value
// serves every index. The empty test comes before the modulo, which would otherwise divide by
// zero.
Rgba ThemeColor(const PaintContext& ctx, const char* key, int index, Rgba fallback) {
  const Json::Value& v = ctx.group[key];
  if (v.isArray())
    return v.empty() ? fallback
                     : ctx.palette.Get(v[static_cast<Json::ArrayIndex>(index) % v.size()], fallback);
  return ctx.palette.Get(v, fallback);
}

// A theme without a name gives an empty string, which matches no special look, so the painters
// take their last branch.
std::string Look(const PaintContext& ctx) {
  return ctx.group["name"].asString();
}

// Smooth noise that repeats every `period` pixels on both axes, so tiles meet without a seam.
float PeriodicNoise(float x, float y, float period, int seed) {
  // Three waves of falling strength are added. The seed picks their phases and their frequencies:
  // seed 2 gives 3, 4 and 5 turns across `period` in x. The sum stays within about 0.92 either
  // side of zero after halving, so callers scale it and clamp.
  float v = 0;
  for (int k = 1; k <= 3; ++k) {
    const float f = 2.f * kPi * static_cast<float>(k + seed % 3) / period;
    v += std::sin(x * f + static_cast<float>(seed * 7 + k)) *
         std::cos(y * f * 1.3f + static_cast<float>(seed + k * 3)) / static_cast<float>(k);
  }
  return v * 0.5f;
}

// A soft blob: full inside the rounded square, fading over `fade` pixels at its rim.
template <class Paint>
void SoftBlob(Image& img, float inset, float radius, float fade, Paint paint) {
  // The distance `d` is negative inside the shape, so the fade lies outside its edge. With a fade
  // of 5, the cover is 1 up to d = 0, one half at 2.5 and 0 from 5 on. `paint` also gets the
  // distance, for colours that depend on the rim.
  const float w = static_cast<float>(img.GetWidth()), h = static_cast<float>(img.GetHeight());
  for (int y = 0; y < img.GetHeight(); ++y)
    for (int x = 0; x < img.GetWidth(); ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      const float d = SdRoundRect(px, py, inset, inset, w - 2 * inset, h - 2 * inset, radius);
      const float a = std::clamp(-d / fade + 1.f, 0.f, 1.f);
      if (a > 0) img.Blend(x, y, paint(px, py, d), a);
    }
}

void PaintGround(Image& img, const PaintContext& ctx) {
  const Rgba a = ThemeColor(ctx, "ground", 0, {100, 160, 80, 255});
  const Rgba b = ThemeColor(ctx, "ground", 1, {80, 140, 60, 255});
  const float size = static_cast<float>(img.GetWidth());
  for (int y = 0; y < img.GetHeight(); ++y)
    for (int x = 0; x < img.GetWidth(); ++x) {
      // The member number is the seed, so the four ground tiles of a theme differ. The clamp is
      // needed because 0.5 + n can leave the range 0 to 1.
      const float n = PeriodicNoise(static_cast<float>(x), static_cast<float>(y), size, ctx.member);
      img.Set(x, y, Mix(a, b, std::clamp(0.5f + n, 0.f, 1.f)));
    }
  const std::string look = Look(ctx);
  // The seed comes only from the member and the length of the look's name, so the same theme gets
  // the same details on each run. Member 1 of "meadow" has 131 + 7 + 6 = 144, and "forest", also
  // six letters, shares it.
  Rng rng(static_cast<uint32_t>(ctx.member * 131 + 7) + static_cast<uint32_t>(look.size()));
  // Details stay clear of the edges so that neighbouring tiles meet cleanly.
  for (int i = 0; i < 140; ++i) {
    // The upper margin is larger because grass blades rise up to 7 pixels from their root: the
    // highest tip is still at y = 1.
    const float x = rng.Range(6, size - 6), y = rng.Range(8, size - 6);
    if (look == "meadow" || look == "forest") {
      const Rgba blade = i % 3 == 0 ? Shade(a, 1.25f) : Shade(b, 0.8f);
      img.Line(x, y, x + rng.Range(-2, 2), y - rng.Range(3, 7), 1.2f, blade);
    } else if (look == "snow") {
      // One detail in four is a small bright glint; the others are wider, fainter patches close to
      // the ground colour.
      if (i % 4 == 0)
        img.FillCircle(x, y, 1.2f, WithAlpha({255, 255, 255, 255}, 220));
      else
        img.FillCircle(x, y, rng.Range(2, 5), WithAlpha(Shade(b, 0.96f), 120));
    } else {
      // Any other look gets dry ground: one detail in five is a dark crack and the rest are light
      // grains.
      if (i % 5 == 0)
        img.Line(x, y, x + rng.Range(-8, 8), y + rng.Range(-6, 6), 1.f, WithAlpha(Shade(b, 0.6f), 160));
      else
        img.FillCircle(x, y, rng.Range(1, 3), WithAlpha(Shade(a, 1.2f), 110));
    }
  }
}

void PaintDecal(Image& img, const PaintContext& ctx) {
  // The member's object name selects the picture. A name that none of the tests below matches is
  // painted as pebbles.
  const std::string what = ctx.String("objects", "object", "");
  const float w = static_cast<float>(img.GetWidth()), h = static_cast<float>(img.GetHeight());
  if (what == "path") {
    const Rgba p = ThemeColor(ctx, "path", 0, {200, 170, 110, 255});
    // The picture is 60 pixels wide for a block of 49. Its solid part runs from 2 to 58, so the
    // piece one block further right, solid from 51, overlaps it by 7 pixels and the path closes
    // without a gap.
    SoftBlob(img, 2, 12, 5, [&](float x, float y, float) {
      return Mix(p, Shade(p, 0.88f), std::clamp(0.5f + 0.6f * PeriodicNoise(x, y, 49, 2), 0.f, 1.f));
    });
    // The grains keep their centres between 12 and 48, the part of the picture that the pieces to
    // either side, one block away, do not cover.
    Rng rng(11);
    for (int i = 0; i < 6; ++i)
      img.FillCircle(rng.Range(12, w - 12), rng.Range(12, h - 12), rng.Range(1, 2.2f),
                     WithAlpha(Shade(p, 0.65f), 200));
  } else if (what == "water") {
    // Opaque over the whole block and a little beyond, so that neighbouring pieces overlap
    // without a seam; only the outer corners round off. The colour depends on the position in
    // the picture alone, which repeats every block, so a pond reads as one surface.
    const Rgba a = ThemeColor(ctx, "water", 0, {60, 130, 200, 255});
    const Rgba b = ThemeColor(ctx, "water", 1, {40, 90, 150, 255});
    // The narrower fade gives water a crisper bank than the path. The mix stays between about 0.13
    // and 0.77, so neither theme colour ever shows pure.
    SoftBlob(img, 2, 9, 2.5f, [&](float x, float y, float) {
      return Mix(a, b, std::clamp(0.45f + 0.35f * PeriodicNoise(x, y, 49, 5), 0.f, 1.f));
    });
    Rng rng(17);
    for (int i = 0; i < 4; ++i)
      img.FillCircle(rng.Range(14, w - 14), rng.Range(14, h - 14), 1.2f,
                     WithAlpha({255, 255, 255, 255}, 120));
  } else if (what == "flowers") {
    Rng rng(23);
    // The stem is drawn first so that the blossom covers its top. At the lowest y, 31 in a picture
    // 36 high, the stem ends at 35 and still fits.
    for (int i = 0; i < 7; ++i) {
      const float x = rng.Range(6, w - 6), y = rng.Range(8, h - 5);
      img.Line(x, y, x, y + 4, 1.f, {60, 120, 50, 255});
      // Petal colours go round the theme's list: with three colours, flowers 0, 3 and 6 look
      // alike.
      const Rgba petal = ThemeColor(ctx, "flower", i, {240, 200, 80, 255});
      // Five petals sit 72 degrees apart, 2.2 pixels from the middle; the yellow eye goes on last
      // to cover where they meet.
      for (int k = 0; k < 5; ++k) {
        const float ang = static_cast<float>(k) * 2.f * kPi / 5.f;
        img.FillCircle(x + 2.2f * std::cos(ang), y + 2.2f * std::sin(ang), 1.6f, petal);
      }
      img.FillCircle(x, y, 1.2f, {250, 230, 120, 255});
    }
  } else {
    const Rgba r = ThemeColor(ctx, "rock", 0, {130, 130, 120, 255});
    Rng rng(5);
    for (int i = 0; i < 3; ++i) {
      const float x = rng.Range(6, w - 6), y = rng.Range(6, h - 5), s = rng.Range(2.5f, 4.5f);
      // The shadow has the stone's size but lies one pixel lower and is painted first, so only a
      // thin dark rim shows beneath the stone.
      img.FillCircle(x, y + 1, s, WithAlpha({0, 0, 0, 255}, 60));
      img.FillCircle(x, y, s, Shade(r, rng.Range(0.9f, 1.2f)));
    }
  }
}

void PaintTree(Image& img, const PaintContext& ctx) {
  const Rgba leaf = ThemeColor(ctx, "leaf", 0, {60, 140, 60, 255});
  const Rgba leaf2 = ThemeColor(ctx, "leaf", 1, {40, 100, 40, 255});
  const Rgba trunk = ThemeColor(ctx, "trunk", 0, {100, 70, 40, 255});
  const std::string look = Look(ctx);
  // These match the tree's size of 96 by 128 and its origin of 48, 122 in ThemeSheets. The shapes
  // do not scale with the image, so a change of size or origin there needs new numbers here.
  const float cx = 48, foot = 122;
  // The dark shape reaches 2 pixels further left but 4 further right than the trunk over it, which
  // leaves the right side in shade.
  img.FillRoundRect(cx - 7, foot - 40, 14, 40, 4, Shade(trunk, 0.7f));
  img.FillRoundRect(cx - 5, foot - 40, 8, 38, 3, trunk);
  if (look == "snow" || look == "forest") {
    // A fir: three stacked tiers, dark below and lit on the left; snow lies on each tier.
    const Rgba body = look == "snow" ? leaf : leaf;
    for (int t = 0; t < 3; ++t) {
      // Each tier starts 26 pixels below the one before and is wider by 10 on each side: tops at
      // 6, 32 and 58, bases at 58, 84 and 110. Going from the top down lets each lower tier cover
      // the foot of the one above.
      const float top = 6 + t * 26.f, base = 58 + t * 26.f, half = 22 + t * 10.f;
      img.FillPolygon({{cx, top - 2}, {cx + half + 2, base + 2}, {cx - half - 2, base + 2}},
                      Shade(body, 0.45f));
      // Lower tiers are slightly lighter, with factors 0.9, 0.98 and 1.06, which keeps them apart
      // where they overlap.
      img.FillPolygon({{cx, top}, {cx + half, base}, {cx - half, base}}, Shade(body, 0.9f + 0.08f * t));
      img.FillPolygon({{cx, top + 4}, {cx - half * 0.2f, base - 4}, {cx - half + 4, base - 2}},
                      Shade(body, 1.25f));
      // In the snow look the theme's second leaf colour serves as the snow. The cap follows the
      // tier's sloping edges for 45 percent of its height and is notched in the middle: on the
      // first tier it reaches y = 29.4 at the sides and 24.2 at the centre.
      if (look == "snow")
        img.FillPolygon({{cx, top},
                         {cx + half * 0.45f, top + (base - top) * 0.45f},
                         {cx, top + (base - top) * 0.35f},
                         {cx - half * 0.45f, top + (base - top) * 0.45f}},
                        leaf2);
    }
    return;
  }
  // A broad-leaved tree: overlapping round crowns, shaded below, lit from the upper left.
  const float crowns[][3] = {{48, 46, 30}, {28, 60, 22}, {68, 60, 22},
                             {48, 70, 24}, {38, 32, 18}, {60, 34, 18}};
  // All dark discs go down before any crown. In a single loop, the dark rim of a later crown would
  // cut across the crowns already painted.
  for (const auto& c : crowns) img.FillCircle(c[0], c[1] + 2, c[2] + 2, Shade(leaf2, 0.6f));
  for (const auto& c : crowns) img.FillCircleGradient(c[0] - 3, c[1] - 4, c[2], Shade(leaf, 1.2f), leaf2);
  // Light flecks break up the smooth crowns. The fixed seed puts them in the same places in every
  // theme with this kind of tree.
  Rng rng(3);
  for (int i = 0; i < 18; ++i)
    img.FillCircle(rng.Range(24, 72), rng.Range(22, 78), rng.Range(1.5f, 3),
                   WithAlpha(Shade(leaf, 1.45f), 140));
}

// Painted from back to front in fixed coordinates for a picture of 156 by 150 with its foot at 78,
// 146, as ThemeSheets gives them.
void PaintHouse(Image& img, const PaintContext& ctx) {
  const Rgba roof = ThemeColor(ctx, "roof", 0, {180, 80, 60, 255});
  const Rgba wall = ThemeColor(ctx, "wall", 0, {230, 215, 175, 255});
  const Rgba dark = {40, 28, 20, 255};
  img.FillRect(12, 140, 132, 8, WithAlpha(dark, 70));
  // Outlines here are made by painting a darker, larger shape first: this one spans x 14 to 142
  // and the wall 17 to 139, leaving 3 pixels on either side.
  img.FillRect(14, 70, 128, 74, Shade(wall, 0.55f));
  img.FillRect(17, 72, 122, 70, wall);
  for (int i = 0; i < 5; ++i)
    img.Line(17, 84.f + 12 * i, 139, 84.f + 12 * i, 1, WithAlpha(Shade(wall, 0.7f), 120));
  img.FillRect(114, 14, 14, 34, Shade(wall, 0.6f));
  img.FillPolygon({{4, 80}, {26, 12}, {130, 12}, {152, 80}}, Shade(roof, 0.45f));
  img.FillPolygon({{9, 76}, {29, 16}, {127, 16}, {147, 76}}, roof);
  img.FillPolygon({{29, 16}, {127, 16}, {131, 28}, {25, 28}}, Shade(roof, 1.25f));
  // The rows of tiles follow the slope of the roof, 4 pixels inwards for every 12 upwards. Row 1
  // lies at y = 64 from x 13 to 143; row 4, at y = 28, runs along the lower edge of the light
  // ridge band.
  for (int i = 1; i < 5; ++i)
    img.Line(9.f + 4 * i, 76.f - 12 * i, 147.f - 4 * i, 76.f - 12 * i, 1.2f, Shade(roof, 0.7f));
  img.FillRoundRect(66, 100, 26, 44, 6, Shade(dark, 1.8f));
  img.FillRoundRect(69, 103, 20, 41, 5, {120, 80, 46, 255});
  img.FillCircle(84, 124, 2, {240, 210, 120, 255});
  // `x` is the left edge of the pane. The frame stands out 2 pixels on every side, and the bars
  // cross in the pane's middle, at x + 11 and y = 104.
  for (float x : {30.f, 108.f}) {
    img.FillRect(x - 2, 92, 26, 24, Shade(dark, 1.5f));
    img.FillRect(x, 94, 22, 20, {250, 214, 120, 255});
    img.Line(x + 11, 94, x + 11, 114, 2, Shade(dark, 1.5f));
    img.Line(x, 104, x + 22, 104, 2, Shade(dark, 1.5f));
  }
}

void PaintRock(Image& img, const PaintContext& ctx) {
  const Rgba rock = ThemeColor(ctx, "rock", 0, {130, 130, 120, 255});
  // The shadow is centred on the rock's origin, 28, 44, where it touches the ground, and comes
  // first so that the stone covers its upper part.
  img.FillCircle(28, 44, 20, WithAlpha({0, 0, 0, 255}, 60));
  img.FillPolygon({{6, 44}, {10, 22}, {22, 8}, {38, 10}, {50, 24}, {52, 44}}, Shade(rock, 0.5f));
  img.FillPolygon({{9, 42}, {12, 23}, {23, 11}, {37, 13}, {48, 25}, {49, 42}}, rock);
  // A light facet at the upper left and a dark crack give the flat shape some depth, with the
  // light from the same side as on the trees.
  img.FillPolygon({{14, 24}, {24, 14}, {34, 15}, {26, 26}}, Shade(rock, 1.35f));
  img.Line(30, 22, 40, 36, 1.5f, Shade(rock, 0.6f));
}

void PaintFence(Image& img, const PaintContext& ctx) {
  const Rgba wood = ThemeColor(ctx, "fence", 0, {150, 105, 70, 255});
  for (float x : {8.f, 44.f}) {
    img.FillRoundRect(x - 4, 6, 8, 36, 2, Shade(wood, 0.55f));
    img.FillRoundRect(x - 3, 7, 6, 34, 2, wood);
  }
  // The rails come after the posts, so they pass in front. They run over the full 52 pixels
  // without end pieces, so two fences one 49-pixel block apart overlap by 3 pixels and read as
  // one.
  for (float y : {14.f, 28.f}) {
    img.FillRect(0, y - 3, 52, 7, Shade(wood, 0.55f));
    img.FillRect(0, y - 2, 52, 5, Shade(wood, 1.1f));
  }
}

// Each painter below has its own fixed picture size, so an object's name and its size in
// ThemeSheets belong together. Any name other than the first three is drawn as a fence.
void PaintObject(Image& img, const PaintContext& ctx) {
  const std::string what = ctx.String("objects", "object", "");
  if (what == "tree")
    PaintTree(img, ctx);
  else if (what == "house")
    PaintHouse(img, ctx);
  else if (what == "rock")
    PaintRock(img, ctx);
  else
    PaintFence(img, ctx);
}

void PaintMark(Image& img, const PaintContext& ctx) {
  const std::string what = ctx.String("objects", "object", "");
  const float w = static_cast<float>(img.GetWidth()), h = static_cast<float>(img.GetHeight());
  // True only when the name begins with "arrow"; its last character must then be the exit's digit,
  // since the direction is computed from it.
  if (what.rfind("arrow", 0) == 0) {
    // An arrow on a dark disc, pointing out of the map: 0 right, 1 down, 2 left, 3 up.
    const int dir = what.back() - '0';
    // A quarter turn for each exit. As y grows downwards, a positive angle turns clockwise on
    // screen: for exit 1 the tip at 14, 0 lands 14 pixels below the centre.
    const float ang = static_cast<float>(dir) * kPi / 2.f;
    auto at = [&](float x, float y) {
      return Vec2{w / 2 + x * std::cos(ang) - y * std::sin(ang),
                  h / 2 + x * std::sin(ang) + y * std::cos(ang)};
    };
    img.FillCircle(w / 2, h / 2, 20, WithAlpha({20, 16, 12, 255}, 120));
    // The outline starts at the tip, goes round the head and the shaft and back, in the
    // coordinates of an arrow that points right.
    const std::vector<Vec2> arrow = {at(14, 0),  at(0, -12), at(0, -5), at(-12, -5),
                                     at(-12, 5), at(0, 5),   at(0, 12)};
    img.FillPolygon(arrow, {60, 30, 10, 255});
    std::vector<Vec2> inner;
    // The gold arrow is the same outline shrunk to 0.8 towards the picture's centre, so the tip
    // moves from 14 to 11.2 and a dark border remains around it.
    for (const Vec2& p : arrow) inner.push_back({w / 2 + (p.x - w / 2) * 0.8f, h / 2 + (p.y - h / 2) * 0.8f});
    img.FillPolygon(inner, ctx.palette.Named("gold"));
  } else if (what == "shadow") {
    // The shape is an ellipse that fills the picture. Its value is 0 on the rim and, at a height
    // of 28, -14 in the centre. It is scaled by half the height, so it is a true distance only
    // along the vertical axis.
    img.FillShape(
        0, 0, w, h,
        [&](float x, float y) {
          const float dx = (x - w / 2) / (w / 2), dy = (y - h / 2) / (h / 2);
          return (std::sqrt(dx * dx + dy * dy) - 1.f) * h / 2;
        },
        [](float, float) {
          return Rgba{0, 0, 0, 80};
        });
  } else if (what == "mote") {
    img.Glow(w / 2, h / 2, w / 2, {255, 250, 200, 150});
  } else {
    // Every remaining name gets this hollow frame, whose middle stays clear so that the map shows
    // through.
    img.StrokeRoundRect(2, 2, w - 4, h - 4, 3, 2, {255, 0, 255, 255});
  }
}

}  // namespace

// The names must equal the kinds that ThemeSheets puts in its groups. They are plain strings, so
// the compiler does not notice when one side is renamed.
void RegisterMapArt(ArtRegistry& registry) {
  registry.Add("mapGround", PaintGround);
  registry.Add("mapDecal", PaintDecal);
  registry.Add("mapObject", PaintObject);
  registry.Add("mapMark", PaintMark);
}

}  // namespace content
