// The dungeon selection's pictures: the board a list stands on ("selectBoard"), the plaques of
// its dungeons and stages ("selectPlate"), the ribbon over a limited stage whose timer runs
// ("selectRunning") and the SP the start costs floating over the hand-over fade ("spFloat").
#include <algorithm>
#include <cmath>

#include "content/gen/Art.h"

namespace content {

namespace {

// Dark planks with a gold-trimmed frame and a header band for the list's title; the title
// itself is drawn over it from the label sheet, so the board has no words.
void PaintSelectBoard(Image& img, const PaintContext& ctx) {
  const Rgba wood = ctx.Color(nullptr, "color", ctx.palette.Named("brown"));
  const Rgba gold = ctx.palette.Named("gold");
  const float w = static_cast<float>(ctx.width), h = static_cast<float>(ctx.height);
  const float band = ctx.Float(nullptr, "band", 44);
  img.FillRoundRect(0, 0, w, h, 12, Shade(wood, 0.25f));
  img.FillRoundRectGradient(3, 3, w - 6, h - 6, 10, Shade(wood, 0.55f), Shade(wood, 0.38f));
  // Plank seams and a little grain, the same in every run.
  for (float y = band + 22; y < h - 8; y += 38)
    img.FillRect(8, y, w - 16, 2, WithAlpha(Shade(wood, 0.2f), 160));
  for (int i = 0; i < 40; ++i) {
    const float gx = 10 + std::fmod(i * 61.7f, w - 20), gy = band + 6 + std::fmod(i * 97.3f, h - band - 14);
    img.FillRect(gx, gy, 14 + std::fmod(i * 7.f, 18.f), 1, WithAlpha(Shade(wood, 0.75f), 90));
  }
  img.FillRoundRectGradient(8, 8, w - 16, band - 8, 8, Shade(wood, 1.05f), Shade(wood, 0.7f));
  img.FillRect(8, band, w - 16, 2, WithAlpha(gold, 200));
  img.StrokeRoundRect(4.5f, 4.5f, w - 9, h - 9, 9, 2.f, gold);
  for (float cx : {14.f, w - 14.f})
    for (float cy : {14.f, h - 14.f}) {
      img.FillCircle(cx, cy, 4.5f, Shade(gold, 0.5f));
      img.FillCircle(cx - 0.8f, cy - 0.8f, 3.f, gold);
    }
}

// A plaque: "up" and "down" (pressed) for a dungeon or a stage that can start, "open" for the
// dungeon whose stages hang below it, "locked" for a stage not yet reached (greyed, with a lock).
void PaintSelectPlate(Image& img, const PaintContext& ctx) {
  const std::string state = ctx.String("states", "state", "up");
  const Rgba base = state == "locked" ? ctx.palette.Named("slate")
                                      : ctx.Color("colors", "color", ctx.palette.Named("brown"));
  const float w = static_cast<float>(ctx.width), h = static_cast<float>(ctx.height);
  DrawBevelPanel(img, 0, 0, w, h, std::min(h * 0.25f, 10.f), state == "open" ? Shade(base, 1.25f) : base,
                 state == "down");
  const Rgba trim = state == "locked" ? ctx.palette.Named("grey") : ctx.palette.Named("gold");
  img.StrokeRoundRect(3.5f, 3.5f, w - 7, h - 7, std::min(h * 0.25f, 10.f) - 3, 1.5f, WithAlpha(trim, 210));
  if (state == "open") {
    // A gold tab on the left edge marks the dungeon that is open.
    img.FillRoundRect(4, 6, 6, h - 12, 3, trim);
  }
  if (state == "locked") {
    img.FillRect(2, 2, w - 4, h - 4, WithAlpha(ctx.palette.Named("night"), 70));
    DrawIcon(img, "lock", w - 18, h * 0.5f, std::min(h * 0.5f, 22.f),
             WithAlpha(ctx.palette.Named("steel"), 120));
  }
}

// Laid over a stage or raid plaque while its timer runs: a dark veil, a red ribbon across the top
// right corner and a small hourglass after the time; the remaining time is written by the game over the
// plaque.
void PaintSelectRunning(Image& img, const PaintContext& ctx) {
  const float w = static_cast<float>(ctx.width), h = static_cast<float>(ctx.height);
  const Rgba red = ctx.palette.Named("red");
  img.FillRoundRect(2, 2, w - 4, h - 4, std::min(h * 0.25f, 10.f) - 1,
                    WithAlpha(ctx.palette.Named("night"), 120));
  img.FillPolygon({{w - 46, 0}, {w - 26, 0}, {w, 26}, {w, 46}}, WithAlpha(red, 235));
  img.Line(w - 40, 1, w - 1, 40, 1.5f, WithAlpha(Shade(red, 1.5f), 200));
  DrawIcon(img, "hourglass", w - 12, h - 12, 14, ctx.palette.Named("cream"));
}

// The SP a start costs, shown as "-" and the bolt of the SP bar; the number follows it on the right
// in the white number style.
void PaintSpFloat(Image& img, const PaintContext& ctx) {
  const float w = static_cast<float>(ctx.width), h = static_cast<float>(ctx.height);
  const Rgba teal = ctx.palette.Named("teal");
  img.FillCircle(w - h * 0.5f, h * 0.5f, h * 0.5f - 1, ctx.palette.Named("outline"));
  img.FillCircleGradient(w - h * 0.5f, h * 0.5f, h * 0.5f - 3, Shade(teal, 0.6f), Shade(teal, 0.3f));
  DrawIcon(img, "bolt", w - h * 0.5f, h * 0.5f, h * 0.62f, ctx.palette.Named("yellow"));
  img.FillRoundRect(2, h * 0.5f - 4, w - h - 8, 8, 3, ctx.palette.Named("outline"));
  img.FillRoundRect(4, h * 0.5f - 2, w - h - 12, 4, 2, ctx.palette.Named("white"));
}

}  // namespace

void RegisterSelectArt(ArtRegistry& registry) {
  registry.Add("selectBoard", PaintSelectBoard);
  registry.Add("selectPlate", PaintSelectPlate);
  registry.Add("selectRunning", PaintSelectRunning);
  registry.Add("spFloat", PaintSpFloat);
}

}  // namespace content
