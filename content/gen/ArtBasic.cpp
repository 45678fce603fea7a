// Interface painters: bevelled buttons (with a darker pressed variant), panels, nine-slice box
// cells that tile cleanly, labels, icons, gauges, tabs, stamps and the labelled placeholders of
// frames whose screens come later.
#include <algorithm>
#include <cmath>

#include "content/gen/Art.h"

namespace content {

// Layers are painted from the back: the dark outline, a body inset by 2 with its radius cut by 2
// so the corners stay parallel, then the edge strips. Pressed lowers both gradient factors, from
// 1.28 and 0.78 to 0.62 and 0.5.
void DrawBevelPanel(Image& img, float x, float y, float w, float h, float radius, Rgba base, bool pressed) {
  Rgba outline = Shade(base, 0.3f);
  Rgba top = pressed ? Shade(base, 0.62f) : Shade(base, 1.28f);
  Rgba bottom = pressed ? Shade(base, 0.5f) : Shade(base, 0.78f);
  img.FillRoundRect(x, y, w, h, radius, outline);
  img.FillRoundRectGradient(x + 2, y + 2, w - 4, h - 4, radius - 2, top, bottom);
  if (!pressed) {
    // A light rim on the upper half and a dark lip at the bottom make the bevel.
    img.FillRoundRect(x + 4, y + 3, w - 8, std::max(2.f, (h - 6) * 0.42f), radius - 3,
                      WithAlpha(Shade(base, 1.6f), 70));
    // Starting 0.6 of the radius in and losing 1.2 of it in width keeps the strip centred and off
    // the rounded corners: radius 10 leaves 6 pixels free at each end.
    img.FillRect(x + radius * 0.6f, y + h - 5, w - radius * 1.2f, 2, WithAlpha(Shade(base, 0.45f), 200));
  } else {
    img.FillRect(x + radius * 0.6f, y + 3, w - radius * 1.2f, 2, WithAlpha(Shade(base, 0.3f), 200));
  }
}

namespace {

// Draws nothing, yet it must be registered so that a "reserved" group still finds a painter.
void PaintReserved(Image&, const PaintContext&) {}

void PaintPlaceholder(Image& img, const PaintContext& ctx) {
  Rgba base = ctx.Color("colors", "color", ctx.palette.Named("slate"));
  float w = ctx.width, h = ctx.height;
  // A quarter of the shorter side, with the side capped at 24, so the radius is at most 6; a frame
  // 16 wide and 40 high gets 4.
  float r = std::min({w, h, 24.f}) * 0.25f;
  img.FillRoundRect(0, 0, w, h, r, WithAlpha(Shade(base, 0.35f), 230));
  img.FillRoundRect(2, 2, w - 4, h - 4, r - 1, WithAlpha(base, 220));
  img.StrokeRoundRect(4, 4, w - 8, h - 8, std::max(r - 3, 0.f), 1, WithAlpha(Shade(base, 1.5f), 160));
  std::string icon = ctx.String("icons", "icon", "");
  std::string label = ctx.Text("labels", "label");
  if (!icon.empty()) {
    // Without a label the icon is larger and centred; with one it shrinks and moves up to leave
    // the lower part free.
    float s = std::min(w, h) * (label.empty() ? 0.7f : 0.5f);
    DrawIcon(img, icon, w * 0.5f, label.empty() ? h * 0.5f : h * 0.4f, s, ctx.palette.Named("gold"));
  }
  // Frames under 24 wide or 14 high drop the label, though the icon keeps the size and place
  // chosen for a labelled frame.
  if (!label.empty() && w >= 24 && h >= 14) {
    TextStyle s = ctx.Style(14);
    s.font = "NanumGothicBold";
    // Below an icon the label starts at 68% of the height: in a frame 100 high it gets 28 pixels
    // from y 68. Alone, it fills the frame less a margin of 4.
    float top = icon.empty() ? 4 : h * 0.68f;
    DrawTextBox(img, label, 4, top, w - 8, h - top - 4, s);
  }
}

void PaintPanel(Image& img, const PaintContext& ctx) {
  Rgba base = ctx.Color("colors", "color", ctx.palette.Named("panel"));
  float r = ctx.Float(nullptr, "radius", 12);
  float w = ctx.width, h = ctx.height;
  img.FillRoundRect(0, 0, w, h, r, Shade(base, 0.35f));
  img.FillRoundRectGradient(2, 2, w - 4, h - 4, r - 2, Shade(base, 1.15f), Shade(base, 0.85f));
  img.StrokeRoundRect(6, 6, w - 12, h - 12, std::max(r - 5, 1.f), 1.5f,
                      WithAlpha(ctx.palette.Named("gold"), 150));
  std::string title = ctx.Text("titles", "title");
  if (!title.empty()) {
    // The band starts at y 10, so the default height ends it at 54. The title is centred on the
    // band by sharing its top and height.
    float bandH = ctx.Float(nullptr, "titleHeight", 44);
    img.FillRoundRectGradient(10, 10, w - 20, bandH, r - 6, Shade(base, 1.5f), Shade(base, 1.1f));
    DrawTextBox(img, title, 14, 10, w - 28, bandH, ctx.Style(26));
  }
}

// One cell of a nine-part box: the cell is cut from a box three cells wide and high whose middle
// column and row are uniform, so edges and middle repeat without seams.
void PaintNine(Image& img, const PaintContext& ctx) {
  // Members run row by row: 5 is column 2, row 1, the right edge. Both indices wrap, so member 9
  // is the top left cell again.
  int col = ctx.member % 3, row = (ctx.member / 3) % 3;
  int w = ctx.width, h = ctx.height;
  Rgba body = ctx.Color(nullptr, "color", ctx.palette.Named("panel"));
  Rgba border = ctx.Color(nullptr, "border", ctx.palette.Named("gold"));
  // Each call paints the whole box and keeps one cell, so all nine members must share the same
  // size and parameters for their edges to meet.
  Image box(3 * w, 3 * h);
  // The radius plus the inset must stay below the cell size, or the curve reaches the cells that
  // repeat. With cells of 32 the defaults give 22.4 + 1 = 23.4, which fits.
  float radius = std::min(w, h) * ctx.Float(nullptr, "roundness", 0.7f);
  float inset = ctx.Float(nullptr, "inset", 1);
  box.FillRoundRect(inset, inset, 3 * w - 2 * inset, 3 * h - 2 * inset, radius, Shade(body, 0.3f));
  box.FillRoundRect(inset + 2, inset + 2, 3 * w - 2 * inset - 4, 3 * h - 2 * inset - 4, radius - 2, body);
  box.StrokeRoundRect(inset + 3.5f, inset + 3.5f, 3 * w - 2 * inset - 7, 3 * h - 2 * inset - 7,
                      std::max(radius - 3.5f, 1.f), 1.5f, border);
  // Shine on the top row and shade on the bottom row stay inside their rows, which only repeat
  // sideways.
  for (int y = 0; y < h; ++y) {
    float t = 1.f - static_cast<float>(y) / h;
    for (int x = 0; x < 3 * w; ++x) {
      Rgba c = box.Get(x, y);
      // The alpha test leaves the area outside the rounded corners and its soft edge pixels
      // unpainted; otherwise the shine would show there as a square corner.
      if (c.a > 200) box.Blend(x, y, {255, 255, 255, 255}, 0.10f * t);
      Rgba d = box.Get(x, 3 * h - 1 - y);
      if (d.a > 200) box.Blend(x, 3 * h - 1 - y, {0, 0, 0, 255}, 0.14f * t);
    }
  }
  // Corner studs sit wholly inside the corner cells, which are drawn once at their natural size.
  if (ctx.group["studs"].asBool()) {
    // The stud is centred at 0.38 of the shorter side and reaches 0.22 of it plus one pixel: with
    // cells of 32 it spans about 4 to 20, clear of the cell's borders.
    float r = std::min(w, h) * 0.22f, d = std::min(w, h) * 0.38f;
    for (float cx : {d, 3.f * w - d})
      for (float cy : {d, 3.f * h - d}) {
        box.FillPolygon({{cx, cy - r - 1}, {cx + r + 1, cy}, {cx, cy + r + 1}, {cx - r - 1, cy}},
                        Shade(border, 0.4f));
        box.FillPolygon({{cx, cy - r}, {cx + r, cy}, {cx, cy + r}, {cx - r, cy}}, border);
      }
  }
  img.Draw(box.Crop(col * w, row * h, w, h), 0, 0);
}

void PaintButton(Image& img, const PaintContext& ctx) {
  Rgba base = ctx.Color("colors", "color", ctx.palette.Named("ember"));
  std::string state = ctx.String("states", "state", "up");
  bool pressed = state == "down";
  float w = ctx.width, h = ctx.height;
  // The default radius is 30% of the height up to 14: a height of 40 gives 12, a height of 60
  // gives 14.
  float r = ctx.Float(nullptr, "radius", std::min(h * 0.3f, 14.f));
  DrawBevelPanel(img, 0, 0, w, h, r, base, pressed);
  // Icon and words move down one pixel together when pressed, while the panel itself stays in
  // place.
  float shift = pressed ? 1.f : 0.f;
  std::string icon = ctx.String("icons", "icon", "");
  std::string text = ctx.Text("texts", "text");
  float textLeft = 6, textW = w - 12;
  // "stack" puts the icon above the words (square tile buttons); otherwise it sits on the left.
  bool stack = ctx.String(nullptr, "layout", "row") == "stack";
  Rgba iconColor = ctx.Color("iconColors", "iconColor", {255, 255, 255, 255});
  float textTop = 3, textH = h - 6;
  if (!icon.empty() && stack) {
    float s = std::min(h * 0.5f, w * 0.6f);
    DrawIcon(img, icon, w * 0.5f, (text.empty() ? h * 0.5f : h * 0.36f) + shift, s, iconColor);
    // At a height of 100 an icon of 50 is centred at 36 and ends at 61; the words take 62 to 94,
    // just under it.
    if (!text.empty()) textTop = h * 0.62f, textH = h * 0.32f;
  } else if (!icon.empty()) {
    float s = std::min(h * 0.62f, w * 0.5f);
    float cx = text.empty() ? w * 0.5f : 8 + s * 0.5f;
    DrawIcon(img, icon, cx, h * 0.5f + shift, s, iconColor);
    // textLeft must be set first, as the width is derived from it. On a 160 by 40 button the icon
    // is 24.8 wide and ends at 32.8, so the words start at 34.8 and get 119.2.
    if (!text.empty()) textLeft = 10 + s, textW = w - textLeft - 6;
  }
  if (!text.empty()) {
    // The second limit keeps words modest on a plain button: at height 40 it gives 18 where the
    // box alone would allow 27. In a stacked button the low text box is the tighter limit.
    TextStyle s = ctx.Style(static_cast<int>(std::min(textH * 0.8f, h * 0.46f)));
    if (pressed) s.color = Shade(s.color, 0.82f);
    DrawTextBox(img, text, textLeft, textTop + shift, textW, textH, s);
  }
}

void PaintLabel(Image& img, const PaintContext& ctx) {
  std::string text = ctx.Text("texts", "text");
  TextStyle s = ctx.Style(static_cast<int>(ctx.height * 0.7f));
  // Style has already applied "textColor", so this adds only the per-member "colors" array, which
  // wins over it.
  s.color = ctx.Color("colors", "textColor", s.color);
  s.align = ctx.Int(nullptr, "align", 1);
  if (ctx.group.isMember("plate")) {
    Rgba plate = ctx.palette.Get(ctx.group["plate"], {0, 0, 0, 0});
    img.FillRoundRect(0, 0, ctx.width, ctx.height, ctx.height * 0.3f, Shade(plate, 0.4f));
    img.FillRoundRectGradient(2, 2, ctx.width - 4, ctx.height - 4, ctx.height * 0.3f - 2, Shade(plate, 1.2f),
                              plate);
  }
  DrawTextBox(img, text, 2, 1, ctx.width - 4, ctx.height - 2, s);
}

void PaintIcon(Image& img, const PaintContext& ctx) {
  float s = std::min(ctx.width, ctx.height);
  std::string badge = ctx.String("badges", "badge", "");
  if (!badge.empty()) {
    // The name is wrapped in a Json::Value so that Get accepts both palette names and hex.
    Rgba b = ctx.palette.Get(Json::Value(badge), {0, 0, 0, 0});
    img.FillCircle(ctx.width * 0.5f, ctx.height * 0.5f, s * 0.5f - 0.5f, Shade(b, 0.35f));
    img.FillCircleGradient(ctx.width * 0.5f, ctx.height * 0.5f, s * 0.5f - 2.5f, Shade(b, 1.25f), b);
    // Shrinks the icon to fit inside the disc: 64 becomes about 46.
    s *= 0.72f;
  }
  DrawIcon(img, ctx.String("icons", "icon", "star"), ctx.width * 0.5f, ctx.height * 0.5f, s,
           ctx.Color("colors", "color", ctx.palette.Named("gold")));
}

void PaintBar(Image& img, const PaintContext& ctx) {
  std::string part = ctx.String("parts", "part", "fill");
  Rgba c = ctx.Color("colors", "color", ctx.palette.Named("red"));
  float w = ctx.width, h = ctx.height, r = h * 0.5f;
  if (part == "back") {
    img.FillRoundRect(0, 0, w, h, r, Shade(c, 0.25f));
    img.FillRoundRect(1, 1, w - 2, h - 2, r - 1, Shade(c, 0.45f));
  } else {
    // A fill that may be cut at any width: flat colour with a highlight stripe, no rounded end.
    img.FillRect(0, 0, w, h, Shade(c, 0.8f));
    // Painted over the darker body, then topped by a one-pixel line, so the order matters. Every
    // column is the same, which is what lets the fill be cut anywhere.
    img.FillRect(0, 0, w, std::max(1.f, h * 0.45f), c);
    img.FillRect(0, 0, w, 1, Shade(c, 1.5f));
  }
}

void PaintTab(Image& img, const PaintContext& ctx) {
  Rgba base = ctx.Color("colors", "color", ctx.palette.Named("panel"));
  bool active = ctx.String("states", "state", "up") == "active";
  float w = ctx.width, h = ctx.height;
  Rgba b = active ? Shade(base, 1.35f) : Shade(base, 0.8f);
  // The shape is 12 taller than the frame, which pushes its lower rounded corners past the bottom
  // edge and leaves the tab open there. At height 40 those curves begin at 42.
  img.FillRoundRect(0, 0, w, h + 12, 10, Shade(b, 0.35f));
  img.FillRoundRectGradient(2, 2, w - 4, h + 8, 8, Shade(b, 1.2f), b);
  TextStyle s = ctx.Style(static_cast<int>(h * 0.5f));
  if (!active) s.color = Shade(s.color, 0.75f);
  DrawTextBox(img, ctx.Text("texts", "text"), 4, 2, w - 8, h - 4, s);
}

void PaintStamp(Image& img, const PaintContext& ctx) {
  Rgba c = ctx.Color("colors", "color", ctx.palette.Named("red"));
  float cx = ctx.width * 0.5f, cy = ctx.height * 0.5f, r = std::min(ctx.width, ctx.height) * 0.5f - 2;
  img.StrokeCircle(cx, cy, r - 2, 4, WithAlpha(c, 230));
  img.StrokeCircle(cx, cy, r - 8, 1.5f, WithAlpha(c, 230));
  std::string text = ctx.Text("texts", "text");
  if (!text.empty()) {
    TextStyle s = ctx.Style(static_cast<int>(r * 0.55f));
    // Set after Style so that the stamp's words keep its ring colour and stay flat, whatever
    // "textColor", "outline" or "shadow" the group gives.
    s.color = c, s.outline = 0, s.shadow = 0;
    DrawTextBox(img, text, cx - r * 0.8f, cy - r * 0.5f, r * 1.6f, r, s);
  } else {
    DrawIcon(img, "check", cx, cy, r * 1.2f, WithAlpha(c, 230));
  }
}

}  // namespace

// The strings are the "kind" values descriptions use, so renaming one here breaks the sheets that
// name it.
void RegisterBasicArt(ArtRegistry& registry) {
  registry.Add("reserved", PaintReserved);
  registry.Add("placeholder", PaintPlaceholder);
  registry.Add("panel", PaintPanel);
  registry.Add("nine", PaintNine);
  // Without this a "nine" group that gives no count would cover one frame, just the top left cell.
  registry.SetDefaultCount("nine", 9);
  registry.Add("button", PaintButton);
  registry.Add("label", PaintLabel);
  registry.Add("icon", PaintIcon);
  registry.Add("bar", PaintBar);
  registry.Add("tab", PaintTab);
  registry.Add("stamp", PaintStamp);
}

}  // namespace content
