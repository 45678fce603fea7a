// The promotional pictures the HTTP service hands out: one 480 by 240 banner per promoted game of
// the family, with its emblem, its name in both languages, a line on what it is and a play button.
#include <cmath>

#include "content/gen/Art.h"

namespace content {

namespace {

void PaintPromo(Image& img, const PaintContext& ctx) {
  const float w = static_cast<float>(img.GetWidth()), h = static_cast<float>(img.GetHeight());
  const Rgba top = ctx.Color(nullptr, "top", {30, 40, 80, 255});
  const Rgba bottom = ctx.Color(nullptr, "bottom", {10, 12, 24, 255});
  const Rgba accent = ctx.Color(nullptr, "accent", ctx.palette.Named("gold"));
  img.FillRoundRectGradient(0, 0, w, h, 18, top, bottom);
  // Soft rays behind the emblem.
  const float ex = h * 0.5f, ey = h * 0.5f;
  for (int i = 0; i < 12; ++i) {
    const float a = static_cast<float>(i) * 3.14159f / 6.f;
    const float c = std::cos(a), s = std::sin(a);
    img.FillPolygon(
        {{ex, ey}, {ex + c * w, ey + s * w}, {ex + std::cos(a + 0.12f) * w, ey + std::sin(a + 0.12f) * w}},
        WithAlpha(accent, 26));
  }
  img.Glow(ex, ey, h * 0.42f, WithAlpha(accent, 150));
  img.FillCircle(ex, ey, h * 0.3f, Shade(top, 0.7f));
  DrawIcon(img, ctx.String(nullptr, "icon", "star"), ex, ey, h * 0.42f, accent);

  TextStyle name;
  name.font = "NanumGothicBold";
  name.size = 40;
  name.color = {255, 246, 226, 255};
  name.outline = 3;
  name.outlineColor = Shade(bottom, 0.6f);
  name.shadow = 2;
  name.align = 0;
  const float textX = h + 4, textW = w - h - 20;
  DrawTextBox(img, ctx.String(nullptr, "nameEn", ""), textX, 26, textW, 52, name);
  TextStyle korean = name;
  korean.size = 26;
  korean.color = accent;
  DrawTextBox(img, ctx.String(nullptr, "nameKo", ""), textX, 78, textW, 34, korean);
  TextStyle line = name;
  line.font = "NanumGothic";
  line.size = 17;
  line.outline = 2;
  line.color = {220, 228, 240, 255};
  DrawTextBox(img, ctx.String(nullptr, "line", ""), textX, 114, textW, 54, line);
  // The play button: the whole picture opens the game's page, the button says so.
  DrawBevelPanel(img, textX, 172, 150, 44, 12, ctx.palette.Named("green"), false);
  TextStyle button = line;
  button.font = "NanumGothicBold";
  button.size = 22;
  button.align = 1;
  button.color = {255, 255, 255, 255};
  DrawTextBox(img, "PLAY  플레이", textX, 172, 150, 44, button);
  // A thin frame so the picture reads as one card on the dimmed title.
  for (int x = 0; x < img.GetWidth(); ++x) {
    img.Blend(x, 0, accent, 0.8f);
    img.Blend(x, img.GetHeight() - 1, accent, 0.8f);
  }
  for (int y = 0; y < img.GetHeight(); ++y) {
    img.Blend(0, y, accent, 0.8f);
    img.Blend(img.GetWidth() - 1, y, accent, 0.8f);
  }
}

}  // namespace

void RegisterPromoArt(ArtRegistry& registry) {
  registry.Add("promo", PaintPromo);
}

}  // namespace content
