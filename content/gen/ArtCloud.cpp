// The cloud transfer's emblems ("cloud"): a soft cloud with a mark that tells the step at a
// glance — an arrow up (upload), down (download), a check (done) or a cross (failed).
#include <algorithm>
#include <cmath>

#include "content/gen/Art.h"

namespace content {

namespace {

// The cloud's outline: three puffs over a flat-bottomed base, as circles and a rounded bar in
// fractions of the frame's smaller side.
void CloudShape(Image& img, float cx, float cy, float s, float grow, Rgba c) {
  img.FillCircle(cx - s * 0.20f, cy + s * 0.02f, s * 0.18f + grow, c);
  img.FillCircle(cx + s * 0.02f, cy - s * 0.10f, s * 0.25f + grow, c);
  img.FillCircle(cx + s * 0.24f, cy + s * 0.04f, s * 0.16f + grow, c);
  img.FillRoundRect(cx - s * 0.38f - grow, cy + s * 0.02f - grow, s * 0.76f + 2 * grow, s * 0.20f + 2 * grow,
                    s * 0.10f + grow, c);
}

void Arrow(Image& img, float cx, float cy, float s, bool up, Rgba c) {
  const float dir = up ? -1.f : 1.f;
  const float tip = cy + dir * s * 0.20f, base = cy - dir * s * 0.16f;
  img.Line(cx, base, cx, tip - dir * s * 0.06f, s * 0.11f, c);
  img.FillPolygon(
      {{cx, tip}, {cx - s * 0.15f, tip - dir * s * 0.16f}, {cx + s * 0.15f, tip - dir * s * 0.16f}}, c);
}

void Cross(Image& img, float cx, float cy, float s, Rgba c) {
  const float d = s * 0.12f;
  img.Line(cx - d, cy - d, cx + d, cy + d, s * 0.09f, c);
  img.Line(cx - d, cy + d, cx + d, cy - d, s * 0.09f, c);
}

void Check(Image& img, float cx, float cy, float s, Rgba c) {
  img.Line(cx - s * 0.15f, cy, cx - s * 0.04f, cy + s * 0.11f, s * 0.08f, c);
  img.Line(cx - s * 0.04f, cy + s * 0.11f, cx + s * 0.16f, cy - s * 0.12f, s * 0.08f, c);
}

void PaintCloud(Image& img, const PaintContext& ctx) {
  const Rgba c = ctx.Color("colors", "color", ctx.palette.Named("cyan"));
  const Rgba markColor = ctx.Color("markColors", "markColor", ctx.palette.Named("white"));
  const std::string mark = ctx.String("marks", "mark", "up");
  const float s = static_cast<float>(std::min(ctx.width, ctx.height));
  const float cx = ctx.width * 0.5f, cy = ctx.height * 0.5f + s * 0.04f;
  img.Glow(cx, cy, s * 0.5f, WithAlpha(c, 90));
  CloudShape(img, cx, cy, s, s * 0.035f, Shade(c, 0.35f));
  CloudShape(img, cx, cy, s, 0, c);
  // A light top half, as if lit from above.
  img.FillCircle(cx + s * 0.0f, cy - s * 0.14f, s * 0.15f, Shade(c, 1.25f));
  img.FillCircle(cx - s * 0.20f, cy - s * 0.02f, s * 0.08f, Shade(c, 1.2f));
  const float my = cy + s * 0.02f;
  const Rgba edge = Shade(c, 0.3f);
  if (mark == "check") {
    Check(img, cx, my, s * 1.12f, edge);
    Check(img, cx, my, s, markColor);
  } else if (mark == "cross") {
    Cross(img, cx, my, s * 1.12f, edge);
    Cross(img, cx, my, s, markColor);
  } else {
    Arrow(img, cx, my, s * 1.1f, mark != "down", edge);
    Arrow(img, cx, my, s, mark != "down", markColor);
  }
}

}  // namespace

void RegisterCloudArt(ArtRegistry& registry) {
  registry.Add("cloud", PaintCloud);
}

}  // namespace content
