// The vector icon set: small symbols drawn from circles, polygons and strokes, used on buttons,
// badges, status marks and placeholders. Each icon fills a square of `size` around (cx, cy).
#include <cmath>
#include <map>

#include "content/gen/Art.h"

namespace content {

namespace {

using IconFn = void (*)(Image&, float, float, float, Rgba);

// Builds 2 * points corners, alternating between the outer and inner radius. With turn = 0 the
// quarter turn back puts the first tip straight up, as y grows downward. For 5 points the corners
// step by 36 degrees: a tip at -90, a notch at -54, the next tip at -18. The turn is in radians.
std::vector<Vec2> Star(float cx, float cy, float outer, float inner, int points, float turn) {
  std::vector<Vec2> v;
  for (int i = 0; i < points * 2; ++i) {
    float r = i % 2 ? inner : outer;
    float a = turn + kPi * i / points - kPi / 2;
    v.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return v;
}

// The face leans 0.7 toward a fixed red, so it stays reddish whatever colour is passed; c mainly
// shows in the rim. The white cross does not follow c at all, not even its alpha.
void IconClose(Image& img, float cx, float cy, float s, Rgba c) {
  img.FillCircle(cx, cy, s * 0.46f, Shade(c, 0.35f));
  img.FillCircle(cx, cy, s * 0.40f, Mix(c, {200, 60, 50, 255}, 0.7f));
  img.StrokeCircle(cx, cy, s * 0.43f, s * 0.06f, Shade(c, 1.3f));
  float d = s * 0.17f;
  img.Line(cx - d, cy - d, cx + d, cy + d, s * 0.12f, {255, 255, 255, 255});
  img.Line(cx - d, cy + d, cx + d, cy - d, s * 0.12f, {255, 255, 255, 255});
}

// Both strokes share the elbow at (-0.08, +0.24) of the size, so moving it means changing both
// lines or the tick breaks apart.
void IconCheck(Image& img, float cx, float cy, float s, Rgba c) {
  img.Line(cx - s * 0.30f, cy, cx - s * 0.08f, cy + s * 0.24f, s * 0.14f, c);
  img.Line(cx - s * 0.08f, cy + s * 0.24f, cx + s * 0.32f, cy - s * 0.26f, s * 0.14f, c);
}

// Three stars are stacked: a dark one for the outline, the body, and a small light one shifted up
// and left as a highlight. The inner radii stay near 0.4 of the outer ones, so the shapes match.
void IconStar(Image& img, float cx, float cy, float s, Rgba c) {
  img.FillPolygon(Star(cx, cy, s * 0.48f, s * 0.21f, 5, 0), Shade(c, 0.5f));
  img.FillPolygon(Star(cx, cy, s * 0.42f, s * 0.18f, 5, 0), c);
  img.FillPolygon(Star(cx - s * 0.04f, cy - s * 0.05f, s * 0.2f, s * 0.08f, 5, 0), Shade(c, 1.35f));
}

// An inner radius of 0.08 against an outer 0.46 makes four needle-thin rays. The white centre has
// its own full alpha, so it does not fade when the caller passes a fading colour, as the sparkle
// effect does.
void IconSpark(Image& img, float cx, float cy, float s, Rgba c) {
  img.Glow(cx, cy, s * 0.5f, WithAlpha(c, 200));
  img.FillPolygon(Star(cx, cy, s * 0.46f, s * 0.08f, 4, 0), c);
  img.FillCircle(cx, cy, s * 0.1f, {255, 255, 255, 255});
}

void IconHeart(Image& img, float cx, float cy, float s, Rgba c) {
  // Two round lobes and a triangle form one heart, all measured in r so that scale resizes them
  // together. At size 100 and scale 1, r is 22 and the lower tip lies 46.2 below the centre. The
  // larger dark copy must be drawn first to act as the outline.
  auto heart = [&](float scale, Rgba col) {
    float r = s * 0.22f * scale;
    img.FillCircle(cx - r * 0.95f, cy - r * 0.4f, r, col);
    img.FillCircle(cx + r * 0.95f, cy - r * 0.4f, r, col);
    img.FillPolygon({{cx - r * 1.9f, cy - r * 0.1f}, {cx + r * 1.9f, cy - r * 0.1f}, {cx, cy + r * 2.1f}},
                    col);
  };
  heart(1.12f, Shade(c, 0.45f));
  heart(1.f, c);
  img.FillCircle(cx - s * 0.2f, cy - s * 0.12f, s * 0.07f, Shade(c, 1.5f));
}

void IconCoin(Image& img, float cx, float cy, float s, Rgba c) {
  img.FillCircle(cx, cy, s * 0.46f, Shade(c, 0.5f));
  // The face sits 0.02 of the size above the rim's centre, so the dark rim is 0.02 thick at the
  // top and 0.06 at the bottom, which gives the coin some depth.
  img.FillCircleGradient(cx, cy - s * 0.02f, s * 0.42f, Shade(c, 1.3f), c);
  img.StrokeCircle(cx, cy, s * 0.31f, s * 0.05f, Shade(c, 0.7f));
  img.FillRect(cx - s * 0.05f, cy - s * 0.2f, s * 0.1f, s * 0.4f, Shade(c, 0.7f));
}

// The stone is built as a dark silhouette, a smaller body and two shaded facets. The facets reuse
// the body's corner values, so a change to the body has to be repeated in them.
void IconDiamond(Image& img, float cx, float cy, float s, Rgba c) {
  std::vector<Vec2> outer = {{cx - s * 0.44f, cy - s * 0.12f},
                             {cx - s * 0.22f, cy - s * 0.38f},
                             {cx + s * 0.22f, cy - s * 0.38f},
                             {cx + s * 0.44f, cy - s * 0.12f},
                             {cx, cy + s * 0.44f}};
  img.FillPolygon(outer, Shade(c, 0.5f));
  std::vector<Vec2> body = {{cx - s * 0.38f, cy - s * 0.12f},
                            {cx - s * 0.19f, cy - s * 0.33f},
                            {cx + s * 0.19f, cy - s * 0.33f},
                            {cx + s * 0.38f, cy - s * 0.12f},
                            {cx, cy + s * 0.36f}};
  img.FillPolygon(body, c);
  // Shades everything below the widest line; the three corners are the body's left, right and
  // bottom ones.
  img.FillPolygon({{cx - s * 0.38f, cy - s * 0.12f}, {cx + s * 0.38f, cy - s * 0.12f}, {cx, cy + s * 0.36f}},
                  Shade(c, 0.8f));
  img.FillPolygon({{cx - s * 0.19f, cy - s * 0.33f}, {cx, cy - s * 0.12f}, {cx - s * 0.3f, cy - s * 0.12f}},
                  Shade(c, 1.5f));
}

void IconBolt(Image& img, float cx, float cy, float s, Rgba c) {
  // The corners trace a concave zigzag in order around the outline. Swapping two of them would
  // make the edges cross.
  std::vector<Vec2> bolt = {{cx + s * 0.12f, cy - s * 0.46f}, {cx - s * 0.28f, cy + s * 0.06f},
                            {cx - s * 0.02f, cy + s * 0.06f}, {cx - s * 0.14f, cy + s * 0.46f},
                            {cx + s * 0.28f, cy - s * 0.08f}, {cx + s * 0.02f, cy - s * 0.08f}};
  img.FillPolygon(bolt, c);
}

// Lid and box are separate fills over one dark silhouette. The lid ends 0.02 of the size above the
// centre line and the box starts on it; the gold band, from -0.04 to +0.02, covers that gap. Band
// and clasp keep their gold whatever c is.
void IconChest(Image& img, float cx, float cy, float s, Rgba c) {
  img.FillRoundRect(cx - s * 0.44f, cy - s * 0.30f, s * 0.88f, s * 0.66f, s * 0.08f, Shade(c, 0.45f));
  img.FillRoundRectGradient(cx - s * 0.40f, cy - s * 0.26f, s * 0.80f, s * 0.24f, s * 0.06f, Shade(c, 1.3f),
                            c);
  img.FillRect(cx - s * 0.40f, cy, s * 0.80f, s * 0.32f, Shade(c, 0.85f));
  img.FillRect(cx - s * 0.44f, cy - s * 0.04f, s * 0.88f, s * 0.06f, {250, 210, 110, 255});
  img.FillRoundRect(cx - s * 0.08f, cy - s * 0.08f, s * 0.16f, s * 0.18f, s * 0.03f, {250, 210, 110, 255});
}

// A plain triangle with a dark border, made by painting a larger dark one first. It answers to
// "arrow_down", whereas "down" gives an arrow with a shaft.
void IconArrowDown(Image& img, float cx, float cy, float s, Rgba c) {
  img.FillPolygon({{cx - s * 0.4f, cy - s * 0.2f}, {cx + s * 0.4f, cy - s * 0.2f}, {cx, cy + s * 0.35f}},
                  Shade(c, 0.4f));
  img.FillPolygon({{cx - s * 0.32f, cy - s * 0.16f}, {cx + s * 0.32f, cy - s * 0.16f}, {cx, cy + s * 0.27f}},
                  c);
}

// The tip reaches 0.35 to the right but the back only 0.2 to the left. The three corners then
// average close to cx, so the triangle looks centred although its box is not.
void IconArrowRight(Image& img, float cx, float cy, float s, Rgba c) {
  img.FillPolygon({{cx - s * 0.2f, cy - s * 0.4f}, {cx + s * 0.35f, cy}, {cx - s * 0.2f, cy + s * 0.4f}},
                  Shade(c, 0.4f));
  img.FillPolygon({{cx - s * 0.16f, cy - s * 0.32f}, {cx + s * 0.27f, cy}, {cx - s * 0.16f, cy + s * 0.32f}},
                  c);
}

// Mirror image of IconArrowRight with the x offsets negated; change both together to keep the pair
// matched.
void IconArrowLeft(Image& img, float cx, float cy, float s, Rgba c) {
  img.FillPolygon({{cx + s * 0.2f, cy - s * 0.4f}, {cx - s * 0.35f, cy}, {cx + s * 0.2f, cy + s * 0.4f}},
                  Shade(c, 0.4f));
  img.FillPolygon({{cx + s * 0.16f, cy - s * 0.32f}, {cx - s * 0.27f, cy}, {cx + s * 0.16f, cy + s * 0.32f}},
                  c);
}

// A rolled quest scroll: the sheet with its written lines between two rolls.
void IconScroll(Image& img, float cx, float cy, float s, Rgba c) {
  // Paper is three quarters cream, so c only tints it, while the ink and the roll edges are dark
  // shades of c.
  const Rgba paper = Mix(c, {250, 240, 210, 255}, 0.75f), ink = Shade(c, 0.35f);
  img.FillRoundRect(cx - s * 0.3f, cy - s * 0.34f, s * 0.6f, s * 0.68f, s * 0.04f, Shade(paper, 0.6f));
  img.FillRect(cx - s * 0.27f, cy - s * 0.32f, s * 0.54f, s * 0.64f, paper);
  for (int i = 0; i < 4; ++i) {
    const float y = cy - s * 0.18f + i * s * 0.12f;
    // The four lines sit at -0.18, -0.06, +0.06 and +0.18 of the size; the last one stops short,
    // like the end of a paragraph.
    img.Line(cx - s * 0.18f, y, cx + (i == 3 ? s * 0.04f : s * 0.18f), y, s * 0.045f, ink);
  }
  // The rolls are drawn after the sheet because each has to cover one of its cut ends: the paper
  // stops at 0.32 and a roll spans 0.29 to 0.43.
  for (float y : {cy - s * 0.36f, cy + s * 0.36f}) {
    img.FillRoundRect(cx - s * 0.38f, y - s * 0.07f, s * 0.76f, s * 0.14f, s * 0.07f, Shade(c, 0.45f));
    img.FillRoundRect(cx - s * 0.36f, y - s * 0.05f, s * 0.72f, s * 0.1f, s * 0.05f, Shade(paper, 0.85f));
  }
}

// Both dark bars go down before either bright one. Finishing one bar at a time would draw the
// second bar's dark border across the first bar's bright fill.
void IconPlus(Image& img, float cx, float cy, float s, Rgba c) {
  img.FillRoundRect(cx - s * 0.42f, cy - s * 0.14f, s * 0.84f, s * 0.28f, s * 0.06f, Shade(c, 0.4f));
  img.FillRoundRect(cx - s * 0.14f, cy - s * 0.42f, s * 0.28f, s * 0.84f, s * 0.06f, Shade(c, 0.4f));
  img.FillRect(cx - s * 0.36f, cy - s * 0.08f, s * 0.72f, s * 0.16f, c);
  img.FillRect(cx - s * 0.08f, cy - s * 0.36f, s * 0.16f, s * 0.72f, c);
}

// Uses the same numbers as the horizontal bar of IconPlus, so the two icons line up when shown as
// a pair.
void IconMinus(Image& img, float cx, float cy, float s, Rgba c) {
  img.FillRoundRect(cx - s * 0.42f, cy - s * 0.14f, s * 0.84f, s * 0.28f, s * 0.06f, Shade(c, 0.4f));
  img.FillRect(cx - s * 0.36f, cy - s * 0.08f, s * 0.72f, s * 0.16f, c);
}

// An eight-pointed star supplies the teeth. The disc of 0.36 is a little larger than the star's
// inner radius of 0.34, so it rounds off the notches between them. The hub is a painted dark disc,
// not a hole, so the background does not show through.
void IconGear(Image& img, float cx, float cy, float s, Rgba c) {
  img.FillPolygon(Star(cx, cy, s * 0.46f, s * 0.34f, 8, 0), c);
  img.FillCircle(cx, cy, s * 0.36f, c);
  img.FillCircle(cx, cy, s * 0.14f, Shade(c, 0.35f));
}

// The dot ends 0.13 above the centre and the stem starts 0.07 above it, leaving a gap of 0.06 of
// the size that keeps the two apart.
void IconInfo(Image& img, float cx, float cy, float s, Rgba c) {
  img.FillCircle(cx, cy, s * 0.44f, c);
  img.FillCircle(cx, cy - s * 0.2f, s * 0.07f, {255, 255, 255, 255});
  img.FillRoundRect(cx - s * 0.06f, cy - s * 0.07f, s * 0.12f, s * 0.34f, s * 0.04f, {255, 255, 255, 255});
}

// The exclamation mark is a fixed near-black, so it needs a fairly light c to stand out.
void IconWarn(Image& img, float cx, float cy, float s, Rgba c) {
  img.FillPolygon({{cx, cy - s * 0.44f}, {cx + s * 0.46f, cy + s * 0.38f}, {cx - s * 0.46f, cy + s * 0.38f}},
                  c);
  img.FillRoundRect(cx - s * 0.05f, cy - s * 0.16f, s * 0.10f, s * 0.3f, s * 0.04f, {30, 20, 10, 255});
  img.FillCircle(cx, cy + s * 0.24f, s * 0.06f, {30, 20, 10, 255});
}

// The hook is a white ring with part of it painted over again, so the steps cannot be reordered.
void IconQuestion(Image& img, float cx, float cy, float s, Rgba c) {
  img.FillCircle(cx, cy, s * 0.44f, c);
  img.StrokeCircle(cx, cy - s * 0.1f, s * 0.15f, s * 0.09f, {255, 255, 255, 255});
  // Wipes out the ring's left side below its middle by painting the disc colour over it. This
  // works because the disc beneath is a flat c.
  img.FillRect(cx - s * 0.2f, cy - s * 0.1f, s * 0.18f, s * 0.14f, c);
  // Starts inside the bottom of the ring's stroke, so hook and stem join without a gap.
  img.FillRect(cx - s * 0.045f, cy + s * 0.03f, s * 0.09f, s * 0.12f, {255, 255, 255, 255});
  img.FillCircle(cx, cy + s * 0.26f, s * 0.055f, {255, 255, 255, 255});
}

// The blade is a wide dark stroke under a narrower bright one. The guard crosses it at a right
// angle, with its middle at (-0.2, +0.2) on the blade's own line, and the grip carries on from the
// blade's lower end. Guard and grip have fixed browns; only the blade takes c.
void IconSword(Image& img, float cx, float cy, float s, Rgba c) {
  img.Line(cx - s * 0.3f, cy + s * 0.3f, cx + s * 0.36f, cy - s * 0.36f, s * 0.16f, Shade(c, 0.45f));
  img.Line(cx - s * 0.26f, cy + s * 0.26f, cx + s * 0.34f, cy - s * 0.34f, s * 0.1f, c);
  img.Line(cx - s * 0.34f, cy + s * 0.06f, cx - s * 0.06f, cy + s * 0.34f, s * 0.1f, {190, 140, 60, 255});
  img.Line(cx - s * 0.42f, cy + s * 0.42f, cx - s * 0.26f, cy + s * 0.26f, s * 0.1f, {120, 80, 40, 255});
}

void IconShield(Image& img, float cx, float cy, float s, Rgba c) {
  // Scales all five corners about the centre, so outline, body and highlight share one form. At
  // 1.1 the lower tip reaches 0.484 of the size, still inside the icon's half width of 0.5.
  auto shape = [&](float k) {
    return std::vector<Vec2>{{cx - s * 0.38f * k, cy - s * 0.36f * k},
                             {cx + s * 0.38f * k, cy - s * 0.36f * k},
                             {cx + s * 0.34f * k, cy + s * 0.08f * k},
                             {cx, cy + s * 0.44f * k},
                             {cx - s * 0.34f * k, cy + s * 0.08f * k}};
  };
  img.FillPolygon(shape(1.1f), Shade(c, 0.45f));
  img.FillPolygon(shape(1.f), c);
  img.FillPolygon(shape(0.55f), Shade(c, 1.3f));
}

// Head and jaw overlap in the same colour, so they merge into one silhouette. The eyes are a fixed
// dark colour and need a lighter c to be seen.
void IconSkull(Image& img, float cx, float cy, float s, Rgba c) {
  img.FillCircle(cx, cy - s * 0.06f, s * 0.34f, c);
  img.FillRoundRect(cx - s * 0.2f, cy + s * 0.1f, s * 0.4f, s * 0.26f, s * 0.06f, c);
  img.FillCircle(cx - s * 0.13f, cy - s * 0.04f, s * 0.09f, {20, 20, 30, 255});
  img.FillCircle(cx + s * 0.13f, cy - s * 0.04f, s * 0.09f, {20, 20, 30, 255});
}

void IconFlame(Image& img, float cx, float cy, float s, Rgba c) {
  // The round base and the jagged top both scale with k about the icon's centre, so the 0.6 copy
  // sits inside the full one as a hot core. That core leans 0.7 toward pale yellow and keeps a
  // little of c.
  auto flame = [&](float k, Rgba col) {
    img.FillCircle(cx, cy + s * 0.14f * k, s * 0.28f * k, col);
    img.FillPolygon({{cx - s * 0.27f * k, cy + s * 0.08f * k},
                     {cx - s * 0.05f * k, cy - s * 0.46f * k},
                     {cx + s * 0.06f * k, cy - s * 0.2f * k},
                     {cx + s * 0.16f * k, cy - s * 0.32f * k},
                     {cx + s * 0.27f * k, cy + s * 0.08f * k}},
                    col);
  };
  flame(1.f, c);
  flame(0.6f, Mix(c, {255, 240, 160, 255}, 0.7f));
}

// The triangle's base corners, 0.28 to each side at y = +0.02, lie almost on the circle: there its
// half width is sqrt(0.3 * 0.3 - 0.1 * 0.1), about 0.283. That is why the outline runs on
// smoothly; changing one radius alone would leave a step.
void IconDrop(Image& img, float cx, float cy, float s, Rgba c) {
  img.FillCircle(cx, cy + s * 0.12f, s * 0.3f, c);
  img.FillPolygon({{cx - s * 0.28f, cy + s * 0.02f}, {cx, cy - s * 0.46f}, {cx + s * 0.28f, cy + s * 0.02f}},
                  c);
  img.FillCircle(cx - s * 0.1f, cy + s * 0.1f, s * 0.07f, Shade(c, 1.6f));
}

void IconLeaf(Image& img, float cx, float cy, float s, Rgba c) {
  img.FillShape(
      cx - s * 0.5f, cy - s * 0.5f, cx + s * 0.5f, cy + s * 0.5f,
      [=](float px, float py) {
        float a = SdCircle(px, py, cx - s * 0.18f, cy + s * 0.18f, s * 0.52f);
        float b = SdCircle(px, py, cx + s * 0.18f, cy - s * 0.18f, s * 0.52f);
        // The larger of two signed distances is negative only inside both circles, so the leaf is
        // their overlap. At the centre each circle gives about 0.255 - 0.52 = -0.265 of the size,
        // which is inside.
        return std::max(a, b);
      },
      [=](float, float) { return c; });
  img.Line(cx - s * 0.3f, cy + s * 0.3f, cx + s * 0.24f, cy - s * 0.24f, s * 0.05f, Shade(c, 0.55f));
}

// The light disc of 0.28 stays just within the star's inner radius of 0.3, leaving a thin band of
// c between the disc and the ten rays.
void IconSun(Image& img, float cx, float cy, float s, Rgba c) {
  img.FillPolygon(Star(cx, cy, s * 0.48f, s * 0.3f, 10, 0), c);
  img.FillCircle(cx, cy, s * 0.28f, Shade(c, 1.3f));
}

// The bars span 0.08 to 0.28 on either side of the centre, so the gap of 0.16 is a little narrower
// than a bar.
void IconPause(Image& img, float cx, float cy, float s, Rgba c) {
  img.FillRoundRect(cx - s * 0.28f, cy - s * 0.34f, s * 0.2f, s * 0.68f, s * 0.05f, c);
  img.FillRoundRect(cx + s * 0.08f, cy - s * 0.34f, s * 0.2f, s * 0.68f, s * 0.05f, c);
}

// The tip reaches further from the centre than the back edge, 0.36 against 0.26, to balance the
// heavy left side of the triangle.
void IconPlay(Image& img, float cx, float cy, float s, Rgba c) {
  img.FillPolygon({{cx - s * 0.26f, cy - s * 0.36f}, {cx + s * 0.36f, cy}, {cx - s * 0.26f, cy + s * 0.36f}},
                  c);
}

// The walls start 0.02 of the size above the roof's lower edge, so no seam shows between them.
// Door and walls both end at +0.38, which keeps the threshold level with the ground.
void IconHome(Image& img, float cx, float cy, float s, Rgba c) {
  img.FillPolygon({{cx - s * 0.44f, cy - s * 0.02f}, {cx, cy - s * 0.42f}, {cx + s * 0.44f, cy - s * 0.02f}},
                  c);
  img.FillRect(cx - s * 0.3f, cy - s * 0.04f, s * 0.6f, s * 0.42f, c);
  img.FillRect(cx - s * 0.08f, cy + s * 0.12f, s * 0.16f, s * 0.26f, Shade(c, 0.45f));
}

// The two flap lines share their end point just below the centre; move it in both or the fold
// comes apart.
void IconMail(Image& img, float cx, float cy, float s, Rgba c) {
  img.FillRoundRect(cx - s * 0.42f, cy - s * 0.28f, s * 0.84f, s * 0.56f, s * 0.05f, c);
  img.Line(cx - s * 0.4f, cy - s * 0.25f, cx, cy + s * 0.04f, s * 0.06f, Shade(c, 0.5f));
  img.Line(cx + s * 0.4f, cy - s * 0.25f, cx, cy + s * 0.04f, s * 0.06f, Shade(c, 0.5f));
}

// The handles are whole rings centred 0.24 from the middle, while the cup's side is only about
// 0.205 out at that height. The cup therefore overlaps the inner part of each ring and the rest
// shows as a handle.
void IconTrophy(Image& img, float cx, float cy, float s, Rgba c) {
  img.StrokeCircle(cx - s * 0.24f, cy - s * 0.14f, s * 0.12f, s * 0.06f, c);
  img.StrokeCircle(cx + s * 0.24f, cy - s * 0.14f, s * 0.12f, s * 0.06f, c);
  img.FillPolygon({{cx - s * 0.26f, cy - s * 0.36f},
                   {cx + s * 0.26f, cy - s * 0.36f},
                   {cx + s * 0.16f, cy + s * 0.04f},
                   {cx - s * 0.16f, cy + s * 0.04f}},
                  c);
  // The stem starts 0.02 inside the cup and ends where the foot begins, at +0.22, so the three
  // parts hold together.
  img.FillRect(cx - s * 0.05f, cy + s * 0.02f, s * 0.1f, s * 0.2f, c);
  img.FillRoundRect(cx - s * 0.22f, cy + s * 0.22f, s * 0.44f, s * 0.14f, s * 0.03f, Shade(c, 0.75f));
}

// The ribbons come first so that the disc can hide their lower ends. The blue one is drawn second
// and lies over the red where they cross. Both colours are fixed; c affects only the disc and its
// star.
void IconMedal(Image& img, float cx, float cy, float s, Rgba c) {
  img.FillPolygon({{cx - s * 0.26f, cy - s * 0.46f},
                   {cx - s * 0.06f, cy - s * 0.46f},
                   {cx + s * 0.08f, cy - s * 0.06f},
                   {cx - s * 0.1f, cy}},
                  {200, 60, 60, 255});
  img.FillPolygon({{cx + s * 0.26f, cy - s * 0.46f},
                   {cx + s * 0.06f, cy - s * 0.46f},
                   {cx - s * 0.08f, cy - s * 0.06f},
                   {cx + s * 0.1f, cy}},
                  {60, 90, 200, 255});
  img.FillCircle(cx, cy + s * 0.16f, s * 0.28f, Shade(c, 0.5f));
  img.FillCircle(cx, cy + s * 0.16f, s * 0.24f, c);
  img.FillPolygon(Star(cx, cy + s * 0.16f, s * 0.14f, s * 0.06f, 5, 0), Shade(c, 1.4f));
}

// The two triangles touch at the exact centre to form the neck, and their wide sides begin where
// the bars end, at 0.36 of the size.
void IconHourglass(Image& img, float cx, float cy, float s, Rgba c) {
  img.FillRect(cx - s * 0.3f, cy - s * 0.44f, s * 0.6f, s * 0.08f, c);
  img.FillRect(cx - s * 0.3f, cy + s * 0.36f, s * 0.6f, s * 0.08f, c);
  img.FillPolygon({{cx - s * 0.24f, cy - s * 0.36f}, {cx + s * 0.24f, cy - s * 0.36f}, {cx, cy}},
                  Shade(c, 0.8f));
  img.FillPolygon({{cx - s * 0.24f, cy + s * 0.36f}, {cx + s * 0.24f, cy + s * 0.36f}, {cx, cy}},
                  Shade(c, 0.8f));
}

// The shackle is a full ring whose lower part is hidden by the body, so the ring has to be drawn
// first. The keyhole is a dark shade of c painted on top.
void IconLock(Image& img, float cx, float cy, float s, Rgba c) {
  img.StrokeCircle(cx, cy - s * 0.1f, s * 0.18f, s * 0.08f, Shade(c, 0.8f));
  img.FillRoundRect(cx - s * 0.3f, cy - s * 0.06f, s * 0.6f, s * 0.46f, s * 0.06f, c);
  img.FillCircle(cx, cy + s * 0.14f, s * 0.07f, Shade(c, 0.35f));
}

// Head and shaft overlap by 0.05 of the size, so they read as one shape. PaintStatusIcon uses this
// as its corner marker, under the name "up".
void IconArrowUp(Image& img, float cx, float cy, float s, Rgba c) {
  img.FillPolygon({{cx - s * 0.4f, cy + s * 0.05f}, {cx, cy - s * 0.42f}, {cx + s * 0.4f, cy + s * 0.05f}},
                  c);
  img.FillRect(cx - s * 0.14f, cy, s * 0.28f, s * 0.4f, c);
}

// IconArrowUp turned upside down, with the same sizes; keep the two in step. It is registered as
// "down", not "arrow_down".
void IconArrowDownBar(Image& img, float cx, float cy, float s, Rgba c) {
  img.FillPolygon({{cx - s * 0.4f, cy - s * 0.05f}, {cx, cy + s * 0.42f}, {cx + s * 0.4f, cy - s * 0.05f}},
                  c);
  img.FillRect(cx - s * 0.14f, cy - s * 0.4f, s * 0.28f, s * 0.4f, c);
}

void IconSnow(Image& img, float cx, float cy, float s, Rgba c) {
  // Each line runs right through the centre, so three of them, 60 degrees apart, already make six
  // arms.
  for (int i = 0; i < 3; ++i) {
    float a = kPi * i / 3;
    float dx = std::cos(a) * s * 0.42f, dy = std::sin(a) * s * 0.42f;
    img.Line(cx - dx, cy - dy, cx + dx, cy + dy, s * 0.08f, c);
  }
  img.FillCircle(cx, cy, s * 0.1f, c);
}

void IconSwirl(Image& img, float cx, float cy, float s, Rgba c) {
  // The dots step 30 degrees at a time over two turns while the radius grows from 0.06 to about
  // 0.405 of the size. Dot 12, for example, has t = 0.5: one full turn, radius 0.24. Near the
  // middle the dots overlap into a line, and further out they separate.
  for (int i = 0; i < 24; ++i) {
    float t = i / 24.f;
    float a = t * 4 * kPi;
    float r = s * 0.06f + t * s * 0.36f;
    img.FillCircle(cx + r * std::cos(a), cy + r * std::sin(a), s * 0.05f, c);
  }
}

// The links overlap by 0.08 of the size, from -0.04 to +0.04, which equals the stroke width, so
// their end curves meet in the middle.
void IconChain(Image& img, float cx, float cy, float s, Rgba c) {
  img.StrokeRoundRect(cx - s * 0.42f, cy - s * 0.14f, s * 0.46f, s * 0.28f, s * 0.14f, s * 0.08f, c);
  img.StrokeRoundRect(cx - s * 0.04f, cy - s * 0.14f, s * 0.46f, s * 0.28f, s * 0.14f, s * 0.08f, c);
}

void IconTarget(Image& img, float cx, float cy, float s, Rgba c) {
  img.StrokeCircle(cx, cy, s * 0.38f, s * 0.07f, c);
  img.StrokeCircle(cx, cy, s * 0.2f, s * 0.06f, c);
  // The four ticks run from 0.48 in to 0.26, crossing the outer ring but stopping short of the
  // inner ring's edge at 0.23.
  img.Line(cx, cy - s * 0.48f, cx, cy - s * 0.26f, s * 0.06f, c);
  img.Line(cx, cy + s * 0.48f, cx, cy + s * 0.26f, s * 0.06f, c);
  img.Line(cx - s * 0.48f, cy, cx - s * 0.26f, cy, s * 0.06f, c);
  img.Line(cx + s * 0.48f, cy, cx + s * 0.26f, cy, s * 0.06f, c);
}

// The head ends at the centre line and the body starts 0.04 below it; the background showing in
// that gap is what separates the two, as both have the same colour.
void IconPerson(Image& img, float cx, float cy, float s, Rgba c) {
  img.FillCircle(cx, cy - s * 0.18f, s * 0.18f, c);
  img.FillRoundRect(cx - s * 0.32f, cy + s * 0.04f, s * 0.64f, s * 0.4f, s * 0.18f, c);
}

// The light face is inset by 0.04 of the size on all sides, which leaves the dark card beneath as
// an even border.
void IconCard(Image& img, float cx, float cy, float s, Rgba c) {
  img.FillRoundRect(cx - s * 0.3f, cy - s * 0.42f, s * 0.6f, s * 0.84f, s * 0.07f, Shade(c, 0.5f));
  img.FillRoundRect(cx - s * 0.26f, cy - s * 0.38f, s * 0.52f, s * 0.76f, s * 0.05f, c);
  img.FillPolygon(Star(cx, cy, s * 0.16f, s * 0.07f, 4, 0), Shade(c, 1.5f));
}

// The lit face is shifted up and left of the dark disc, so the shadow is thicker at the lower
// right. The fuse ends just short of the spark's centre. Fuse and spark have fixed colours, so
// they stay warm on a bomb of any colour.
void IconBomb(Image& img, float cx, float cy, float s, Rgba c) {
  img.FillCircle(cx - s * 0.04f, cy + s * 0.08f, s * 0.34f, Shade(c, 0.4f));
  img.FillCircleGradient(cx - s * 0.06f, cy + s * 0.06f, s * 0.3f, Shade(c, 1.4f), c);
  img.Line(cx + s * 0.14f, cy - s * 0.18f, cx + s * 0.3f, cy - s * 0.34f, s * 0.07f, {170, 130, 90, 255});
  img.Glow(cx + s * 0.32f, cy - s * 0.37f, s * 0.16f, {255, 200, 80, 255});
  img.FillCircle(cx + s * 0.32f, cy - s * 0.37f, s * 0.05f, {255, 250, 210, 255});
}

// A pointing hand whose fingertip is the top-left corner of the icon square.
void IconHand(Image& img, float cx, float cy, float s, Rgba c) {
  // Offsets below are taken from this corner, not from the centre. To point at a spot, a caller
  // passes a centre that lies half the size to the right of and below it.
  float x0 = cx - s * 0.5f, y0 = cy - s * 0.5f;
  Rgba edge = Shade(c, 0.45f);
  // Draws the finger, palm, two knuckles and wrist, all widened by grow. Line widths take it whole
  // and the circle's radius takes half, so each part gains the same on either side: a grow of 0.08
  // adds 0.04 of the size all round.
  auto hand = [&](float grow, Rgba col) {
    img.Line(x0 + s * 0.08f, y0 + s * 0.08f, x0 + s * 0.42f, y0 + s * 0.42f, s * 0.17f + grow, col);
    img.FillCircle(x0 + s * 0.58f, y0 + s * 0.6f, s * 0.27f + grow * 0.5f, col);
    img.Line(x0 + s * 0.5f, y0 + s * 0.36f, x0 + s * 0.66f, y0 + s * 0.3f, s * 0.15f + grow, col);
    img.Line(x0 + s * 0.66f, y0 + s * 0.42f, x0 + s * 0.8f, y0 + s * 0.38f, s * 0.15f + grow, col);
    img.Line(x0 + s * 0.58f, y0 + s * 0.86f, x0 + s * 0.8f, y0 + s * 0.96f, s * 0.2f + grow, col);
  };
  // The widened dark hand goes first, in full. Outlining part by part would leave dark seams where
  // the fingers meet the palm.
  hand(s * 0.08f, edge);
  hand(0, c);
  img.FillCircle(x0 + s * 0.1f, y0 + s * 0.1f, s * 0.05f, Shade(c, 1.3f));
}

// The table is built on the first call and lives until the program ends, so it can be used before
// other static objects are ready. A new icon needs its function above and an entry here. The keys
// must differ, since a map drops a repeated one without any error.
const std::map<std::string, IconFn>& Icons() {
  static const std::map<std::string, IconFn> icons = {
      {"close", IconClose},
      {"check", IconCheck},
      {"star", IconStar},
      {"spark", IconSpark},
      {"heart", IconHeart},
      {"coin", IconCoin},
      {"diamond", IconDiamond},
      {"bolt", IconBolt},
      {"chest", IconChest},
      {"arrow_down", IconArrowDown},
      {"arrow_right", IconArrowRight},
      {"arrow_left", IconArrowLeft},
      {"scroll", IconScroll},
      {"plus", IconPlus},
      {"minus", IconMinus},
      {"gear", IconGear},
      {"info", IconInfo},
      {"warn", IconWarn},
      {"question", IconQuestion},
      {"sword", IconSword},
      {"shield", IconShield},
      {"skull", IconSkull},
      {"flame", IconFlame},
      {"drop", IconDrop},
      {"leaf", IconLeaf},
      {"sun", IconSun},
      {"pause", IconPause},
      {"play", IconPlay},
      {"home", IconHome},
      {"mail", IconMail},
      {"trophy", IconTrophy},
      {"medal", IconMedal},
      {"hourglass", IconHourglass},
      {"lock", IconLock},
      {"up", IconArrowUp},
      {"down", IconArrowDownBar},
      {"snow", IconSnow},
      {"swirl", IconSwirl},
      {"chain", IconChain},
      {"target", IconTarget},
      {"person", IconPerson},
      {"card", IconCard},
      {"hand", IconHand},
      {"bomb", IconBomb},
  };
  return icons;
}

}  // namespace

// The match is exact, including case. Callers can test a name here first, because DrawIcon gives
// no sign that a name was not found.
bool IsKnownIcon(const std::string& icon) {
  return Icons().count(icon) != 0;
}

// An unknown name draws nothing and raises no error. The size is the side of the square around
// (cx, cy), not a radius. The colour is a base that icons shade for edges and highlights, and some
// add fixed colours that ignore it.
void DrawIcon(Image& img, const std::string& icon, float cx, float cy, float size, Rgba color) {
  auto it = Icons().find(icon);
  if (it != Icons().end()) it->second(img, cx, cy, size, color);
}

}  // namespace content
