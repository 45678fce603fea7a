// Digit sets for image numbers: ten digits and a separator (or another mark) per set, in a bold
// rounded face with a colour gradient and a dark outline, so numbers stay clear over any scene.
#include <algorithm>
#include <cmath>

#include "content/gen/Art.h"

namespace content {

namespace {

const char* kDigitGlyphs[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

std::string SeparatorGlyph(const std::string& name) {
  if (name == "slash") return "/";
  if (name == "plus") return "+";
  if (name == "times") return "x";
  if (name == "colon") return ":";
  if (name == "dot") return ".";
  if (name == "minus") return "-";
  if (name == "percent") return "%";
  return ",";
}

// Draws one glyph centred in the frame with a vertical gradient from `top` to `bottom`.
void DrawGlyph(Image& img, const PaintContext& ctx, const std::string& glyph) {
  Rgba top = ctx.Color(nullptr, "top", Shade(ctx.Color(nullptr, "color", ctx.palette.Named("text")), 1.4f));
  Rgba bottom = ctx.Color(nullptr, "color", ctx.palette.Named("text"));
  Rgba outline = ctx.Color(nullptr, "outlineColor", ctx.palette.Named("outline"));
  int border = ctx.Int(nullptr, "outline", std::max(1, ctx.height / 12));
  std::string font = ctx.String(nullptr, "font", "NanumSquareRoundB");
  int target = ctx.height - 2 * border;
  Image mask;
  // Grow the size until the digit "0" (the tallest ink of the set) fills the height, so every
  // digit of a set shares one size.
  int size = std::max(6, target);
  for (int s = target + target / 2; s >= 6; --s) {
    Image probe = TextRaster::RenderLine(font, s, "0");
    int inkTop = probe.GetHeight(), inkBottom = 0;
    for (int y = 0; y < probe.GetHeight(); ++y)
      for (int x = 0; x < probe.GetWidth(); ++x)
        if (probe.Get(x, y).a > 60) inkTop = std::min(inkTop, y), inkBottom = std::max(inkBottom, y);
    if (inkBottom - inkTop + 1 <= target && probe.GetWidth() <= ctx.width * 1.2f) {
      size = s;
      break;
    }
  }
  mask = TextRaster::RenderLine(font, size, glyph);
  if (mask.IsEmpty()) return;
  // Crop the mask to its ink so that the glyph can be centred exactly.
  int x0 = mask.GetWidth(), x1 = -1, y0 = mask.GetHeight(), y1 = -1;
  for (int y = 0; y < mask.GetHeight(); ++y)
    for (int x = 0; x < mask.GetWidth(); ++x)
      if (mask.Get(x, y).a > 0)
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  if (x1 < 0) return;
  Image ink = mask.Crop(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
  // Digits sit on a common baseline: the set's "0" decides the ink box height.
  int dx = (ctx.width - ink.GetWidth()) / 2;
  int dy = (ctx.height - ink.GetHeight()) / 2;
  std::string align = ctx.String(nullptr, "valign", "center");
  if (glyph == "," || glyph == ".")
    dy = ctx.height - border - ink.GetHeight();
  else if (align == "bottom")
    dy = ctx.height - border - ink.GetHeight();
  Image padded(ink.GetWidth() + 2 * border, ink.GetHeight() + 2 * border);
  padded.Draw(ink, border, border);
  img.DrawMask(padded.Dilate(border), dx - border, dy - border + 1, WithAlpha(outline, 140));
  img.DrawMask(padded.Dilate(border), dx - border, dy - border, outline);
  for (int y = 0; y < ink.GetHeight(); ++y) {
    float t = ink.GetHeight() > 1 ? static_cast<float>(y) / (ink.GetHeight() - 1) : 0.f;
    Rgba c = Mix(top, bottom, t);
    for (int x = 0; x < ink.GetWidth(); ++x) {
      uint8_t a = ink.Get(x, y).a;
      if (a) img.Blend(dx + x, dy + y, c, a / 255.f);
    }
  }
}

void PaintDigits(Image& img, const PaintContext& ctx) {
  if (ctx.member < 10) {
    DrawGlyph(img, ctx, kDigitGlyphs[ctx.member]);
    return;
  }
  DrawGlyph(img, ctx, SeparatorGlyph(ctx.String(nullptr, "separator", "comma")));
}

void PaintGlyph(Image& img, const PaintContext& ctx) {
  std::string glyph = ctx.String("glyphs", "glyph", "");
  if (glyph.empty()) glyph = SeparatorGlyph(ctx.String("marks", "mark", "plus"));
  DrawGlyph(img, ctx, glyph);
}

}  // namespace

void RegisterDigitArt(ArtRegistry& registry) {
  registry.Add("digits", PaintDigits);
  registry.SetDefaultCount("digits", 11);
  registry.Add("glyph", PaintGlyph);
}

}  // namespace content
