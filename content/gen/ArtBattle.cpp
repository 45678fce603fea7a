// Battle art: the runes of the board, hero portraits, status icons, and animated effect frames
// (rings, bursts, slashes, auras, sparkles) whose look follows their place in the animation.
#include <algorithm>
#include <cmath>

#include "content/gen/Art.h"

namespace content {

namespace {

// Layers go back to front: dark plate, gradient face, gem, icon, glint. The rune keeps to a
// centred square even in an oblong frame: 64 by 48 gives r = 23, a 46 pixel square.
void PaintRune(Image& img, const PaintContext& ctx) {
  float w = img.GetWidth(), h = img.GetHeight(), cx = w * 0.5f, cy = h * 0.5f, r = std::min(w, h) * 0.5f - 1;
  Rgba c = ctx.Color("colors", "color", ctx.palette.Named("red"));
  std::string icon = ctx.String("icons", "icon", "");
  std::string shape = ctx.String("shapes", "shape", "gem");
  img.FillRoundRect(cx - r, cy - r, 2 * r, 2 * r, r * 0.35f, Shade(c, 0.3f));
  // The 3 pixel inset leaves the dark plate showing as a rim. The inner size 2 * r - 6 is positive
  // only when the frame's smaller side is above 8.
  img.FillRoundRectGradient(cx - r + 3, cy - r + 3, 2 * r - 6, 2 * r - 6, r * 0.3f, Shade(c, 1.3f),
                            Shade(c, 0.75f));
  if (shape == "gem") {
    std::vector<Vec2> gem;
    // Corners lie 60 degrees apart starting at 30, so i = 1 lands at 90 degrees and the gem stands
    // on a point.
    for (int i = 0; i < 6; ++i) {
      float a = i * kPi / 3 + kPi / 6;
      gem.push_back({cx + std::cos(a) * r * 0.62f, cy + std::sin(a) * r * 0.62f});
    }
    img.FillPolygon(gem, Shade(c, 0.55f));
    // Reuses the same corners, pulled in to 80 percent, so the darker gem stays visible as an
    // edge. The dark fill must come first because this overwrites the points.
    for (Vec2& p : gem) p = {cx + (p.x - cx) * 0.8f, cy + (p.y - cy) * 0.8f};
    img.FillPolygon(gem, Shade(c, 1.15f));
  }
  if (!icon.empty())
    DrawIcon(img, icon, cx, cy, r * 1.05f, ctx.Color("iconColors", "iconColor", {255, 255, 255, 235}));
  // A glint in the upper left so every rune reads as a polished stone.
  img.FillCircle(cx - r * 0.45f, cy - r * 0.5f, r * 0.12f, {255, 255, 255, 170});
}

// Overlap does the drawing here, so the order of the fills matters: the hair disc goes behind the
// face, the fringe over it, and the gold border over everything.
void PaintPortrait(Image& img, const PaintContext& ctx) {
  float w = img.GetWidth(), h = img.GetHeight(), cx = w * 0.5f;
  Rgba back = ctx.Color("backs", "back", ctx.palette.Named("panel"));
  Rgba hair = ctx.Color("hairs", "hair", {60, 40, 30, 255});
  Rgba skin = ctx.Color("skins", "skin", {246, 208, 178, 255});
  float r = std::min(w, h) * 0.12f;
  img.FillRoundRect(0, 0, w, h, r, Shade(back, 0.35f));
  img.FillRoundRectGradient(2, 2, w - 4, h - 4, r - 1, Shade(back, 1.3f), Shade(back, 0.7f));
  float headR = std::min(w, h) * 0.26f, headY = h * 0.47f;
  // The shoulders run from 0.74 to 1.14 of the height, so their lower rounded corners fall below
  // the frame.
  img.FillRoundRect(cx - w * 0.34f, h * 0.74f, w * 0.68f, h * 0.4f, w * 0.2f, Shade(back, 0.55f));
  img.FillCircle(cx, headY - headR * 0.1f, headR * 1.18f, hair);
  img.FillCircle(cx, headY, headR, skin);
  // The fringe ends 0.35 headR above the head's centre, while the eyes reach up to only 0.02 headR
  // above it, so they stay uncovered.
  img.FillRoundRect(cx - headR * 1.05f, headY - headR * 1.1f, headR * 2.1f, headR * 0.75f, headR * 0.4f,
                    hair);
  float eyeY = headY + headR * 0.1f;
  img.FillCircle(cx - headR * 0.38f, eyeY, headR * 0.12f, {30, 26, 40, 255});
  img.FillCircle(cx + headR * 0.38f, eyeY, headR * 0.12f, {30, 26, 40, 255});
  img.Line(cx - headR * 0.2f, headY + headR * 0.5f, cx + headR * 0.2f, headY + headR * 0.5f, 1.5f,
           {160, 90, 80, 255});
  img.StrokeRoundRect(2, 2, w - 4, h - 4, r - 1, 1.5f, WithAlpha(ctx.palette.Named("gold"), 200));
}

void PaintStatusIcon(Image& img, const PaintContext& ctx) {
  float w = img.GetWidth(), h = img.GetHeight();
  Rgba c = ctx.Color("colors", "color", ctx.palette.Named("blue"));
  img.FillRoundRect(0, 0, w, h, 3, Shade(c, 0.3f));
  img.FillRoundRectGradient(1, 1, w - 2, h - 2, 2, Shade(c, 1.3f), c);
  DrawIcon(img, ctx.String("icons", "icon", "star"), w * 0.5f, h * 0.5f, w * 0.82f, {255, 255, 255, 255});
  // Only "up" and "down" add an arrow over the icon's lower right; other values, including the
  // empty default, add none.
  std::string arrow = ctx.String("arrows", "arrow", "");
  if (arrow == "up") DrawIcon(img, "up", w * 0.78f, h * 0.7f, w * 0.5f, {120, 255, 120, 255});
  if (arrow == "down") DrawIcon(img, "down", w * 0.78f, h * 0.7f, w * 0.5f, {255, 110, 110, 255});
}

// Animated effects: t runs from 0 to 1 over the group's frames.
void PaintEffect(Image& img, const PaintContext& ctx) {
  float w = img.GetWidth(), h = img.GetHeight(), cx = w * 0.5f, cy = h * 0.5f, r = std::min(w, h) * 0.5f;
  int count = ctx.group.isMember("count") ? ctx.group["count"].asInt() : 1;
  // With 5 frames, member 2 gives 2 / 4 = 0.5 and member 4 gives 1. A single frame takes the
  // middle of the animation, which also avoids dividing by zero.
  float t = count > 1 ? static_cast<float>(ctx.member) / (count - 1) : 0.5f;
  Rgba c = ctx.Color("colors", "color", ctx.palette.Named("gold"));
  std::string shape = ctx.String("shapes", "shape", "ring");
  // Opacity falls from 255 to about 76, so the last frame is still visible.
  int fade = static_cast<int>(255 * (1.f - 0.7f * t));
  if (shape == "ring") {
    img.StrokeCircle(cx, cy, r * (0.3f + 0.62f * t), 2 + 5 * (1 - t), WithAlpha(c, fade));
  } else if (shape == "burst") {
    img.Glow(cx, cy, r * (0.5f + 0.5f * t), WithAlpha(c, fade));
    for (int i = 0; i < 8; ++i) {
      // Eight rays stand 45 degrees apart, and adding t turns them all by one radian over the
      // animation.
      float a = i * kPi / 4 + t;
      float r0 = r * 0.2f * (1 + t), r1 = r * (0.5f + 0.45f * t);
      img.Line(cx + std::cos(a) * r0, cy + std::sin(a) * r0, cx + std::cos(a) * r1, cy + std::sin(a) * r1,
               3 * (1.2f - t), WithAlpha(Shade(c, 1.4f), fade));
    }
  } else if (shape == "slash") {
    // The slash grows from 0.6 r to r while thinning. The 1.1 in the widths keeps both strokes
    // above zero at t = 1, at about 0.8 and 0.3.
    float len = r * (0.6f + 0.4f * t);
    img.Line(cx - len, cy + len * 0.6f, cx + len, cy - len * 0.6f, 8 * (1.1f - t), WithAlpha(c, fade));
    img.Line(cx - len, cy + len * 0.6f, cx + len, cy - len * 0.6f, 3 * (1.1f - t),
             WithAlpha({255, 255, 255, 255}, fade));
  } else if (shape == "aura") {
    for (int i = 0; i < 5; ++i) {
      // The glows make one full turn on a flattened orbit, so t = 1 returns to the pose of t = 0.
      // Their alpha ignores fade, which keeps the brightness level when the animation repeats.
      float a = i * 2 * kPi / 5 + t * 2 * kPi;
      img.Glow(cx + std::cos(a) * r * 0.5f, cy + std::sin(a) * r * 0.3f + h * 0.15f, r * 0.35f,
               WithAlpha(c, 150));
    }
    img.StrokeCircle(cx, cy + h * 0.15f, r * 0.7f, 2, WithAlpha(c, 180));
  } else if (shape == "sparkle") {
    // Seeding from the frame number makes a frame come out the same on each build. The order of
    // the Range calls is part of the result: adding one moves the later sparks.
    Rng rng(static_cast<uint32_t>(ctx.frame) * 31u + 7u);
    for (int i = 0; i < 5; ++i) {
      float x = rng.Range(w * 0.15f, w * 0.85f), y = rng.Range(h * 0.15f, h * 0.85f);
      DrawIcon(img, "spark", x, y, r * rng.Range(0.35f, 0.6f), WithAlpha(c, fade));
    }
  } else if (shape == "orb") {
    img.Glow(cx, cy, r, WithAlpha(c, 200));
    img.FillCircleGradient(cx, cy, r * 0.45f, {255, 255, 255, 255}, c);
  } else if (shape == "icon") {
    img.Glow(cx, cy, r, WithAlpha(c, 120));
    DrawIcon(img, ctx.String("icons", "icon", "star"), cx, cy, r * 1.4f, WithAlpha(c, fade));
  } else if (shape == "ice") {
    std::vector<Vec2> crystal = {{cx - w * 0.4f, h * 0.98f},  {cx - w * 0.46f, h * 0.3f},
                                 {cx - w * 0.2f, h * 0.04f},  {cx + w * 0.22f, h * 0.1f},
                                 {cx + w * 0.46f, h * 0.36f}, {cx + w * 0.4f, h * 0.98f}};
    img.FillPolygon(crystal, WithAlpha(c, 150));
    img.Line(cx - w * 0.2f, h * 0.2f, cx - w * 0.05f, h * 0.8f, 3, {255, 255, 255, 120});
    img.Line(cx + w * 0.15f, h * 0.25f, cx + w * 0.25f, h * 0.6f, 2, {255, 255, 255, 100});
  } else if (shape == "shadow") {
    img.FillShape(
        0, 0, w, h,
        [=](float px, float py) {
          // Signed distance to an ellipse filling the frame: negative inside, zero on the rim,
          // scaled by half the smaller side to approximate pixels.
          float dx = (px - cx) / (w * 0.5f), dy = (py - cy) / (h * 0.5f);
          return (std::sqrt(dx * dx + dy * dy) - 1.f) * std::min(w, h) * 0.5f;
        },
        [=](float px, float py) {
          float dx = (px - cx) / (w * 0.5f), dy = (py - cy) / (h * 0.5f);
          // Alpha is 140 at the centre and 0 at the rim; halfway along an axis it is 140 * 0.75 =
          // 105. The max stops a negative value from reaching the unsigned cast.
          return Rgba{0, 0, 0, static_cast<uint8_t>(140 * std::max(0.f, 1.f - (dx * dx + dy * dy)))};
        });
  }
}

}  // namespace

// The painters are local to this file, so other code reaches them through the names registered
// here.
void RegisterBattleArt(ArtRegistry& registry) {
  registry.Add("rune", PaintRune);
  registry.Add("portrait", PaintPortrait);
  registry.Add("status", PaintStatusIcon);
  registry.Add("effect", PaintEffect);
}

}  // namespace content
