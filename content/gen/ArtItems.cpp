// Item art: equipment, consumable and material icons drawn from a few shapes per category, and
// the grade backgrounds behind them.
#include <algorithm>
#include <cmath>

#include "content/gen/Art.h"

namespace content {

namespace {

// Paints item pictures in two layers: the icon itself, and a framed plate tinted by grade. The
// icon painter takes a category and a colour from the context, then picks one branch of a long
// chain. Each branch builds its picture back to front, so later shapes cover the edges of earlier
// ones and the order of calls matters. The painters share no state and meet only in the
// registration function, which files each under its own name.
void PaintItemIcon(Image& img, const PaintContext& ctx) {
  // Every offset below is a fraction of the shorter side, measured from the centre, so icons keep
  // their proportions on oblong images: 64 x 48 gives s = 48.
  float w = img.GetWidth(), h = img.GetHeight(), cx = w * 0.5f, cy = h * 0.5f, s = std::min(w, h);
  std::string category = ctx.String("categories", "category", "sword");
  Rgba c = ctx.Color("colors", "color", ctx.palette.Named("steel"));
  Rgba dark = Shade(c, 0.4f);
  if (category == "armor") {
    img.FillPolygon({{cx - s * 0.34f, cy - s * 0.3f},
                     {cx - s * 0.12f, cy - s * 0.38f},
                     {cx, cy - s * 0.28f},
                     {cx + s * 0.12f, cy - s * 0.38f},
                     {cx + s * 0.34f, cy - s * 0.3f},
                     {cx + s * 0.28f, cy + s * 0.36f},
                     {cx - s * 0.28f, cy + s * 0.36f}},
                    dark);
    // The same outline drawn smaller over the dark one, which stays visible as a rim; at s = 100
    // the shoulders sit at 28 instead of 34.
    img.FillPolygon({{cx - s * 0.28f, cy - s * 0.25f},
                     {cx - s * 0.1f, cy - s * 0.32f},
                     {cx, cy - s * 0.22f},
                     {cx + s * 0.1f, cy - s * 0.32f},
                     {cx + s * 0.28f, cy - s * 0.25f},
                     {cx + s * 0.23f, cy + s * 0.31f},
                     {cx - s * 0.23f, cy + s * 0.31f}},
                    c);
  } else if (category == "helmet") {
    // A circle cut flat near its base: max() of two signed distances keeps only points inside
    // both. With s = 100 the cut lies at cy + 8, and the box ends at cy + 10 to leave room for
    // that edge.
    auto dome = [&](float radius, Rgba col) {
      img.FillShape(
          cx - radius, cy - radius, cx + radius, cy + s * 0.1f,
          [=](float px, float py) {
            return std::max(SdCircle(px, py, cx, cy + s * 0.06f, radius), py - (cy + s * 0.08f));
          },
          [=](float, float) { return col; });
    };
    dome(s * 0.36f, dark);
    dome(s * 0.32f, c);
    // The brim spans the larger dome's full width and hides the flat cut.
    img.FillRect(cx - s * 0.36f, cy + s * 0.04f, s * 0.72f, s * 0.1f, Shade(c, 0.7f));
    img.FillRect(cx - s * 0.04f, cy - s * 0.26f, s * 0.08f, s * 0.3f, Shade(c, 1.3f));
  } else if (category == "boots") {
    img.FillRoundRect(cx - s * 0.2f, cy - s * 0.34f, s * 0.22f, s * 0.5f, s * 0.05f, c);
    // Shaft and foot overlap by 0.08 s, so they join without a gap.
    img.FillRoundRect(cx - s * 0.2f, cy + s * 0.08f, s * 0.46f, s * 0.2f, s * 0.08f, c);
    img.FillRect(cx - s * 0.2f, cy + s * 0.24f, s * 0.46f, s * 0.06f, dark);
  } else if (category == "ring") {
    img.StrokeCircle(cx, cy + s * 0.06f, s * 0.24f, s * 0.08f, c);
    // The gem has its own colour key and goes on after the band, whose top lies at 0.06 - 0.24 =
    // -0.18 s, right behind the gem's centre.
    DrawIcon(img, "diamond", cx, cy - s * 0.2f, s * 0.3f,
             ctx.Color(nullptr, "gem", ctx.palette.Named("blue")));
  } else if (category == "necklace") {
    img.StrokeCircle(cx, cy - s * 0.08f, s * 0.26f, s * 0.04f, c);
    DrawIcon(img, "diamond", cx, cy + s * 0.2f, s * 0.32f,
             ctx.Color(nullptr, "gem", ctx.palette.Named("red")));
  } else if (category == "potion") {
    img.FillCircle(cx, cy + s * 0.1f, s * 0.26f, dark);
    img.FillCircle(cx, cy + s * 0.1f, s * 0.22f, c);
    // The neck reaches 0.06 s into the flask; glass and stopper keep fixed colours, so only the
    // flask follows the item's colour.
    img.FillRect(cx - s * 0.08f, cy - s * 0.3f, s * 0.16f, s * 0.2f, {200, 220, 230, 255});
    img.FillRect(cx - s * 0.1f, cy - s * 0.36f, s * 0.2f, s * 0.08f, {150, 100, 60, 255});
    img.FillCircle(cx - s * 0.08f, cy + s * 0.04f, s * 0.05f, {255, 255, 255, 200});
  } else if (category == "gem") {
    DrawIcon(img, "diamond", cx, cy, s * 0.8f, c);
  } else if (category == "ore") {
    img.FillPolygon({{cx - s * 0.34f, cy + s * 0.2f},
                     {cx - s * 0.2f, cy - s * 0.24f},
                     {cx + s * 0.12f, cy - s * 0.32f},
                     {cx + s * 0.34f, cy - s * 0.02f},
                     {cx + s * 0.22f, cy + s * 0.3f}},
                    c);
    img.FillPolygon(
        {{cx - s * 0.14f, cy - s * 0.1f}, {cx + s * 0.08f, cy - s * 0.2f}, {cx + s * 0.02f, cy + s * 0.04f}},
        Shade(c, 1.5f));
  } else if (category == "scroll") {
    img.FillRoundRect(cx - s * 0.3f, cy - s * 0.26f, s * 0.6f, s * 0.52f, s * 0.04f, {236, 220, 180, 255});
    // The rollers come after the paper because they cover its top and bottom edges.
    img.FillRoundRect(cx - s * 0.36f, cy - s * 0.32f, s * 0.72f, s * 0.1f, s * 0.05f, {160, 110, 60, 255});
    img.FillRoundRect(cx - s * 0.36f, cy + s * 0.22f, s * 0.72f, s * 0.1f, s * 0.05f, {160, 110, 60, 255});
    for (int i = 0; i < 3; ++i)
      img.FillRect(cx - s * 0.2f, cy - s * 0.12f + i * s * 0.1f, s * 0.4f, s * 0.03f, dark);
  } else if (category == "bow") {
    float bx = cx + s * 0.22f, radius = s * 0.36f, thick = s * 0.07f;
    img.FillShape(
        cx - s * 0.5f, cy - s * 0.5f, bx, cy + s * 0.5f,
        [=](float px, float py) {
          // fabs() minus half the thickness turns the disc into a ring, and the second term keeps
          // only what lies left of the string.
          return std::max(std::fabs(SdCircle(px, py, bx, cy, radius)) - thick * 0.5f, px - bx + s * 0.02f);
        },
        [](float, float) {
          return Rgba{150, 96, 50, 255};
        });
    // The string runs along the cut, joining the two ends of the arc.
    img.Line(bx - s * 0.02f, cy - radius, bx - s * 0.02f, cy + radius, s * 0.02f, {230, 230, 230, 255});
    img.Line(cx - s * 0.3f, cy, cx + s * 0.3f, cy, s * 0.04f, c);
  } else if (category == "staff") {
    img.Line(cx - s * 0.26f, cy + s * 0.36f, cx + s * 0.16f, cy - s * 0.2f, s * 0.08f, {130, 86, 50, 255});
    // Glow first, then the orb, which also hides the shaft's tip: that is about 0.06 s from the
    // orb's centre, within its 0.1 s radius.
    img.Glow(cx + s * 0.2f, cy - s * 0.24f, s * 0.24f, WithAlpha(c, 200));
    img.FillCircle(cx + s * 0.2f, cy - s * 0.24f, s * 0.1f, Shade(c, 1.4f));
  } else if (category == "gold") {
    DrawIcon(img, "coin", cx - s * 0.1f, cy + s * 0.06f, s * 0.56f, ctx.palette.Named("gold"));
    DrawIcon(img, "coin", cx + s * 0.12f, cy - s * 0.08f, s * 0.56f, ctx.palette.Named("gold"));
  } else if (category == "gun") {
    img.FillRoundRect(cx - s * 0.36f, cy - s * 0.2f, s * 0.72f, s * 0.16f, s * 0.04f, dark);
    img.FillRoundRect(cx - s * 0.34f, cy - s * 0.18f, s * 0.68f, s * 0.12f, s * 0.03f, c);
    // The grip starts 0.02 s above the barrel's lower edge, so the two stay joined.
    img.FillPolygon({{cx + s * 0.06f, cy - s * 0.06f},
                     {cx + s * 0.3f, cy - s * 0.06f},
                     {cx + s * 0.26f, cy + s * 0.34f},
                     {cx + s * 0.08f, cy + s * 0.34f}},
                    {120, 80, 50, 255});
    img.StrokeCircle(cx - s * 0.02f, cy + s * 0.06f, s * 0.08f, s * 0.03f, dark);
  } else if (category == "shield") {
    DrawIcon(img, "shield", cx, cy, s * 0.86f, c);
  } else if (category == "gloves") {
    img.FillRoundRect(cx - s * 0.22f, cy - s * 0.3f, s * 0.4f, s * 0.46f, s * 0.14f, dark);
    img.FillRoundRect(cx - s * 0.19f, cy - s * 0.27f, s * 0.34f, s * 0.4f, s * 0.12f, c);
    // The thumb must follow the palm, as it paints over the dark rim where they meet.
    img.FillCircle(cx + s * 0.2f, cy - s * 0.02f, s * 0.1f, c);
    img.FillRoundRect(cx - s * 0.24f, cy + s * 0.14f, s * 0.44f, s * 0.16f, s * 0.04f, Shade(c, 0.7f));
  } else if (category == "charm") {
    img.FillPolygon({{cx, cy - s * 0.38f},
                     {cx + s * 0.28f, cy - s * 0.14f},
                     {cx + s * 0.2f, cy + s * 0.34f},
                     {cx - s * 0.2f, cy + s * 0.34f},
                     {cx - s * 0.28f, cy - s * 0.14f}},
                    dark);
    img.FillPolygon({{cx, cy - s * 0.32f},
                     {cx + s * 0.23f, cy - s * 0.12f},
                     {cx + s * 0.16f, cy + s * 0.29f},
                     {cx - s * 0.16f, cy + s * 0.29f},
                     {cx - s * 0.23f, cy - s * 0.12f}},
                    c);
    DrawIcon(img, "star", cx, cy, s * 0.3f, {255, 240, 190, 255});
  } else {
    // Catches "sword" and every unmatched name, so a new category needs its branch above this one.
    DrawIcon(img, "sword", cx, cy, s * 0.9f, c);
  }
}

void PaintGradeBack(Image& img, const PaintContext& ctx) {
  float w = img.GetWidth(), h = img.GetHeight();
  Rgba c = ctx.Color("colors", "color", ctx.palette.Named("slate"));
  // Insets here are in pixels, not fractions, so the frame keeps its thickness at any size. At a
  // width of 64 the gradient covers 2 to 62, leaving a dark 2-pixel edge.
  img.FillRoundRect(0, 0, w, h, 8, Shade(c, 0.3f));
  img.FillRoundRectGradient(2, 2, w - 4, h - 4, 7, Shade(c, 1.1f), Shade(c, 0.55f));
  img.StrokeRoundRect(3.5f, 3.5f, w - 7, h - 7, 6, 1.5f, Shade(c, 1.5f));
}

}  // namespace

// The painters are local to this source, so they can be reached from elsewhere only through these
// registered names.
void RegisterItemArt(ArtRegistry& registry) {
  registry.Add("item", PaintItemIcon);
  registry.Add("gradeback", PaintGradeBack);
}

}  // namespace content
