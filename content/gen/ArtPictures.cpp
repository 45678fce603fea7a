// Full pictures and the loading art: the title picture, the intro pictures, the matching-screen
// emblem, the loading screen's medallion and flame, the loading indicator's pieces and the text
// entry field. Each picture is a named "art" of the "picture" painter.
#include <algorithm>
#include <cmath>
#include <map>

#include "content/gen/Art.h"

namespace content {

namespace {

// A ridge line of summed sines: deterministic hills for the landscape pictures.
float HillRidge(float x, float base, float amp, float seed) {
  // The three weights add up to 1, so the ridge stays within amp of base. y grows downward, so a
  // positive sum lifts the hill. The seed shifts each wave by a different amount, which gives
  // every seed its own outline rather than the same one moved sideways.
  return base - amp * (0.55f * std::sin(x * 0.011f + seed) + 0.3f * std::sin(x * 0.027f + seed * 2.1f) +
                       0.15f * std::sin(x * 0.063f + seed * 3.7f));
}

// Works column by column: finds the ridge height, then fills from there to the bottom edge.
// Whatever was painted below the ridge is covered, so farther ranges have to be drawn before
// nearer ones.
void Mountains(Image& img, float base, float amp, float seed, Rgba top, Rgba bottom) {
  int w = img.GetWidth(), h = img.GetHeight();
  for (int x = 0; x < w; ++x) {
    float ridge = HillRidge(static_cast<float>(x), base, amp, seed);
    // A ridge above the top edge would give a negative row, so the fill starts at row 0 at the
    // earliest.
    for (int y = std::max(0, static_cast<int>(ridge)); y < h; ++y) {
      // Softens the ridge edge by partial coverage. With the ridge at 100.3, row 100 is covered by
      // 0.7 and row 101 onward in full.
      float cover = std::clamp(y + 1.f - ridge, 0.f, 1.f);
      // The gradient runs from the ridge to the bottom of the image, so it is steeper under low
      // hills. The lower limit of 1 avoids dividing by zero when the ridge lies on the bottom
      // edge.
      img.Blend(x, y, Mix(top, bottom, (y - ridge) / std::max(1.f, h - ridge)), cover);
    }
  }
}

// Paints a vertical gradient over the whole image, so it belongs before everything else in a
// picture. The stops must not be empty and must be in rising order, starting at 0 and measured as
// fractions of the height.
void Sky(Image& img, const std::vector<std::pair<float, Rgba>>& stops) {
  int w = img.GetWidth(), h = img.GetHeight();
  for (int y = 0; y < h; ++y) {
    float t = static_cast<float>(y) / h;
    // Rows beyond the last stop keep its colour, because the loop below then finds no match.
    Rgba c = stops.back().second;
    for (size_t i = 1; i < stops.size(); ++i) {
      // The first stop at or below the row ends the search. In the title picture t = 0.5 lies
      // between the stops 0.38 and 0.62, which gives an even mix of their two colours.
      if (t <= stops[i].first) {
        float span = stops[i].first - stops[i - 1].first;
        // Two stops at the same position would divide by zero, so a zero span takes the earlier
        // colour.
        c = Mix(stops[i - 1].second, stops[i].second, span > 0 ? (t - stops[i - 1].first) / span : 0.f);
        break;
      }
    }
    for (int x = 0; x < w; ++x) img.Set(x, y, c);
  }
}

// Position, size and opacity all come from one seeded sequence. Adding or reordering a draw
// changes every star after it, not just one property.
void Stars(Image& img, uint32_t seed, int count, float maxY) {
  Rng rng(seed);
  for (int i = 0; i < count; ++i) {
    float x = rng.Range(0, img.GetWidth()), y = rng.Range(0, maxY);
    float r = rng.Range(0.5f, 1.4f);
    img.FillCircle(x, y, r, {255, 250, 235, static_cast<uint8_t>(rng.Range(90, 230))});
  }
}

// Soft ribbons of light across the sky: the "veil".
void Veil(Image& img, float y0, float amp, Rgba c, float phase) {
  int w = img.GetWidth();
  for (int x = 0; x < w; ++x) {
    // The second wave is weaker and quicker, so the ribbon can stray up to 1.4 times amp from y0.
    float center = y0 + amp * std::sin(x * 0.008f + phase) + amp * 0.4f * std::sin(x * 0.021f + phase * 1.7f);
    // Half the ribbon's visible width wanders between 12 and 40 pixels, out of step with the
    // centre line.
    float thick = 26 + 14 * std::sin(x * 0.013f + phase * 0.6f);
    for (int y = static_cast<int>(center - thick * 2); y < static_cast<int>(center + thick * 2); ++y) {
      float d = std::fabs(y - center) / thick;
      // A bell-shaped falloff: the strength is 0.55 on the centre line, about 0.11 at d = 1 and
      // under 0.001 at d = 2, so cutting off there leaves no visible edge.
      if (d < 2) img.Blend(x, y, c, std::exp(-d * d * 1.6f) * 0.55f);
    }
  }
}

void Embers(Image& img, uint32_t seed, int count, float minY, float maxY) {
  Rng rng(seed);
  for (int i = 0; i < count; ++i) {
    float x = rng.Range(0, img.GetWidth()), y = rng.Range(minY, maxY);
    float r = rng.Range(1.f, 2.6f);
    Rgba c = Mix(Rgba{255, 120, 40, 255}, Rgba{255, 220, 120, 255}, rng.Unit());
    // The wide, faint glow goes down before the solid dot, which would otherwise be tinted by it.
    img.Glow(x, y, r * 4, WithAlpha(c, 120));
    img.FillCircle(x, y, r, c);
  }
}

// Halo and title share the centre line centerY, and the subtitle hangs below. With centerY 150 and
// scale 1 the halo strip covers rows 70 to 230, the title box 90 to 210 and the subtitle box 200
// to 244.
void DrawLogo(Image& img, const PaintContext& ctx, float centerY, float scale) {
  int w = img.GetWidth();
  TextStyle title;
  title.font = "NanumMyeongjoBold";
  title.size = static_cast<int>(88 * scale);
  title.color = ctx.palette.Named("gold");
  title.outline = 4;
  title.outlineColor = {40, 14, 6, 255};
  title.shadow = 4;
  title.shadowColor = {0, 0, 0, 150};
  // A warm halo first, then the words.
  Image halo(w, static_cast<int>(160 * scale));
  // Copying the title style keeps font and size equal, so the halo follows the letters. Only the
  // outline, shadow and colours differ.
  TextStyle glow = title;
  glow.outline = 10, glow.shadow = 0, glow.color = {255, 140, 50, 255},
  glow.outlineColor = {255, 120, 40, 255};
  DrawTextBox(halo, "EMBER VEIL", 0, 0, w, halo.GetHeight(), glow);
  Image soft = halo.BlurAlpha(6, 2);
  // Must come before the title text, or the haze would lie over the letters.
  img.DrawMask(soft, 0, static_cast<int>(centerY - halo.GetHeight() / 2.f), {255, 130, 50, 150});
  DrawTextBox(img, "EMBER VEIL", 0, centerY - 60 * scale, w, 120 * scale, title);
  TextStyle sub = title;
  sub.font = "NanumGothicBold";
  sub.size = static_cast<int>(30 * scale);
  sub.color = {255, 236, 200, 255};
  sub.outline = 3;
  DrawTextBox(img, "엠버 베일", 0, centerY + 50 * scale, w, 44 * scale, sub);
}

// Layers are painted from back to front: sky, stars, ribbons, sun, two ranges, embers, dark ground
// and logo. Positions are fixed pixels, so another image size needs them adjusted.
void ArtTitle(Image& img, const PaintContext& ctx) {
  Sky(img, {{0.f, {9, 18, 34, 255}},
            {0.38f, {38, 30, 72, 255}},
            {0.62f, {150, 62, 70, 255}},
            {0.72f, {232, 120, 58, 255}},
            {1.f, {30, 14, 20, 255}}});
  Stars(img, 7, 140, 220);
  Veil(img, 120, 34, {120, 220, 230, 255}, 0.4f);
  Veil(img, 175, 22, {200, 130, 240, 255}, 2.1f);
  img.Glow(560, 318, 170, {255, 170, 80, 170});
  img.FillCircle(560, 318, 74, {255, 205, 130, 235});
  // This ridge lies between rows 284 and 376 while the sun reaches down to 392, so the sun always
  // appears to set behind the hills.
  Mountains(img, 330, 46, 1.3f, {70, 36, 70, 255}, {40, 20, 44, 255});
  Mountains(img, 370, 36, 4.2f, {28, 18, 36, 255}, {14, 10, 20, 255});
  // Drawn before the ground is darkened, so low embers fade with it: at row 470 the dark colour is
  // blended in at about 0.64.
  Embers(img, 11, 70, 250, 470);
  // Darker ground for the loading line and status text.
  for (int y = 380; y < img.GetHeight(); ++y)
    for (int x = 0; x < img.GetWidth(); ++x) img.Blend(x, y, {6, 8, 14, 255}, (y - 380) / 140.f);
  DrawLogo(img, ctx, 150, 1.f);
}

// The context is left unnamed because it isn't used; the parameter is there to match ArtFn, which
// the table in PaintPicture requires.
void ArtIntroEmber(Image& img, const PaintContext&) {
  Sky(img, {{0.f, {8, 10, 18, 255}}, {0.7f, {60, 20, 18, 255}}, {1.f, {140, 50, 24, 255}}});
  img.Glow(400, 300, 230, {255, 120, 40, 160});
  img.FillCircle(400, 300, 22, {255, 210, 140, 255});
  Embers(img, 3, 120, 120, 480);
}

void ArtIntroVeil(Image& img, const PaintContext&) {
  Sky(img, {{0.f, {6, 14, 26, 255}}, {1.f, {20, 40, 60, 255}}});
  Stars(img, 5, 200, 480);
  // Different phases keep the two ribbons from running parallel.
  Veil(img, 200, 60, {110, 230, 220, 255}, 1.0f);
  Veil(img, 280, 40, {190, 120, 240, 255}, 3.0f);
}

// The matching screen: crossed swords above the spinner row, a banner below; the band where the
// spinner sits stays clear.
void ArtMatching(Image& img, const PaintContext& ctx) {
  float cx = img.GetWidth() * 0.5f;
  img.Glow(cx, 56, 54, {255, 120, 60, 120});
  // The two passes mirror one sword about cx. For side 1 the blade runs from 70 left of the centre
  // up to 60 right of it, and side -1 gives the opposite slant.
  for (int side = -1; side <= 1; side += 2) {
    float x0 = cx - side * 70, x1 = cx + side * 60;
    // The dark line is 5 wider than the blade drawn over it, which leaves an outline of 2.5 on
    // each side.
    img.Line(x0, 90, x1, 12, 12, {40, 30, 30, 255});
    img.Line(x0, 90, x1, 12, 7, {220, 226, 235, 255});
    img.Line(x0 - side * 14, 72, x0 + side * 8, 88, 8, {200, 150, 60, 255});
  }
  TextStyle vs;
  vs.font = "NanumSquareB";
  vs.size = 44;
  vs.color = ctx.palette.Named("gold");
  vs.outline = 3;
  vs.outlineColor = {60, 16, 8, 255};
  DrawTextBox(img, "VS", cx - 60, 18, 120, 60, vs);
  // The banner is 36 high, so this leaves a margin of 8 below it.
  float by = img.GetHeight() - 44;
  img.FillRoundRectGradient(cx - 150, by, 300, 36, 18, {90, 40, 30, 230}, {50, 20, 16, 230});
  img.StrokeRoundRect(cx - 150, by, 300, 36, 18, 1.5f, WithAlpha(ctx.palette.Named("gold"), 200));
  for (int i = 0; i < 3; ++i) img.FillCircle(cx - 24 + 24 * i, by + 18, 5, ctx.palette.Named("ember"));
}

void ArtField(Image& img, const PaintContext& ctx) {
  float w = img.GetWidth(), h = img.GetHeight();
  img.FillRoundRect(0, 0, w, h, 10, {10, 16, 24, 255});
  // The inset of 2 leaves the darker base showing as a rim.
  img.FillRoundRectGradient(2, 2, w - 4, h - 4, 8, {22, 38, 52, 245}, {16, 28, 40, 245});
  img.StrokeRoundRect(2.5f, 2.5f, w - 5, h - 5, 8, 1.5f, WithAlpha(ctx.palette.Named("teal"), 200));
}

void ArtFormPanel(Image& img, const PaintContext& ctx) {
  float w = img.GetWidth(), h = img.GetHeight();
  DrawBevelPanel(img, 0, 0, w, h, 16, ctx.palette.Named("panel"), false);
  for (int i = 0; i < 2; ++i) {
    // The fields start at 0.3 and 0.6 of the height and are 0.18 high, so a gap of 0.12 remains
    // between them.
    float y = h * 0.3f + i * h * 0.3f;
    img.FillRoundRect(w * 0.12f, y, w * 0.76f, h * 0.18f, 8, {12, 20, 30, 255});
    img.StrokeRoundRect(w * 0.12f, y, w * 0.76f, h * 0.18f, 8, 1.5f,
                        WithAlpha(ctx.palette.Named("teal"), 180));
    // The icon's inset is taken from the height, like its size, so it keeps its place at the
    // field's left end when the panel gets wider.
    DrawIcon(img, i == 0 ? "person" : "lock", w * 0.12f + h * 0.12f, y + h * 0.09f, h * 0.13f,
             ctx.palette.Named("teal"));
  }
}

// The conversation box: a name plate on the upper left and the text body below it.
void ArtDialogBox(Image& img, const PaintContext& ctx) {
  float w = img.GetWidth(), h = img.GetHeight();
  float bodyTop = h * 0.3f;
  Rgba gold = ctx.palette.Named("gold");
  img.FillRoundRect(0, bodyTop, w, h - bodyTop, 14, {8, 10, 16, 235});
  img.FillRoundRectGradient(3, bodyTop + 3, w - 6, h - bodyTop - 6, 12, {30, 42, 60, 235}, {16, 22, 34, 240});
  img.StrokeRoundRect(6, bodyTop + 6, w - 12, h - bodyTop - 12, 10, 1.5f, WithAlpha(gold, 190));
  // The plate ends at 0.4 of the height while the body starts at 0.3, so it overlaps the body and
  // has to be drawn after it. At a height of 200 it covers rows 8 to 80 and the body starts at 60.
  float plateW = ctx.Float(nullptr, "plateWidth", 250), plateTop = h * 0.04f, plateH = h * 0.36f;
  img.FillRoundRect(24, plateTop, plateW, plateH, 12, {40, 20, 12, 245});
  img.FillRoundRectGradient(26, plateTop + 2, plateW - 4, plateH - 4, 10, {124, 66, 36, 245},
                            {78, 40, 24, 245});
  img.StrokeRoundRect(27.5f, plateTop + 3.5f, plateW - 7, plateH - 7, 9, 1.5f, WithAlpha(gold, 220));
}

// Battle backgrounds: a scene in the upper part where the units stand and a darker ground in
// the lower part under the rune board. The theme picks the colours.
void ArtBattleBg(Image& img, const PaintContext& ctx) {
  struct Theme {
    Rgba skyTop, skyBottom, far, near, ground;
    // Shapes both ridges and also seeds the scattered stones.
    float seed;
  };
  static const std::map<std::string, Theme> themes = {
      {"forest",
       {{70, 120, 160, 255},
        {180, 210, 190, 255},
        {60, 110, 80, 255},
        {30, 70, 40, 255},
        {26, 40, 24, 255},
        1.f}},
      {"cave",
       {{16, 14, 24, 255}, {60, 46, 60, 255}, {50, 40, 52, 255}, {30, 24, 34, 255}, {18, 14, 20, 255}, 2.f}},
      {"snow",
       {{120, 160, 210, 255},
        {220, 235, 245, 255},
        {170, 190, 215, 255},
        {230, 240, 250, 255},
        {70, 84, 110, 255},
        3.f}},
      {"desert",
       {{220, 150, 90, 255},
        {250, 220, 150, 255},
        {200, 130, 80, 255},
        {170, 110, 60, 255},
        {70, 46, 30, 255},
        4.f}},
      {"volcano",
       {{40, 16, 20, 255}, {190, 70, 40, 255}, {80, 30, 30, 255}, {40, 16, 18, 255}, {26, 10, 10, 255}, 5.f}},
      {"arena",
       {{30, 30, 60, 255},
        {110, 70, 110, 255},
        {80, 60, 70, 255},
        {50, 40, 50, 255},
        {30, 24, 30, 255},
        6.f}},
  };
  auto it = themes.find(ctx.String(nullptr, "theme", "forest"));
  // An unknown theme falls back to the forest, so that entry must stay in the table: at() throws
  // if it is gone.
  const Theme& t = it == themes.end() ? themes.at("forest") : it->second;
  Sky(img, {{0.f, t.skyTop}, {0.55f, t.skyBottom}, {1.f, t.skyBottom}});
  Mountains(img, 190, 40, t.seed, t.far, Shade(t.far, 0.8f));
  // The near ridge spans rows 214 to 266, so the hills never dip below row 270, where the ground
  // begins to fade in.
  Mountains(img, 240, 26, t.seed + 2.5f, t.near, Shade(t.near, 0.8f));
  int w = img.GetWidth(), h = img.GetHeight();
  // The ground reaches half strength at row 285 and hides the hills completely from row 300.
  for (int y = 270; y < h; ++y)
    for (int x = 0; x < w; ++x) img.Blend(x, y, t.ground, std::min(1.f, (y - 270) / 30.f));
  // Seeding from the theme gives each one its own fixed scatter. The stones fall in rows 250 to
  // 300, which breaks up the fade between hills and ground.
  Rng rng(static_cast<uint32_t>(t.seed * 100));
  for (int i = 0; i < 40; ++i) {
    float x = rng.Range(0, w), y = rng.Range(250, 300);
    img.FillCircle(x, y, rng.Range(2, 6), WithAlpha(Shade(t.near, 1.3f), 160));
  }
}

using ArtFn = void (*)(Image&, const PaintContext&);

// Looks up the requested art by name and hands the image on. A new picture needs an entry here,
// and a name that isn't in the table leaves the image untouched.
void PaintPicture(Image& img, const PaintContext& ctx) {
  static const std::map<std::string, ArtFn> arts = {
      {"title", ArtTitle},          {"intro_ember", ArtIntroEmber},
      {"intro_veil", ArtIntroVeil}, {"matching", ArtMatching},
      {"field", ArtField},          {"form", ArtFormPanel},
      {"dialogbox", ArtDialogBox},  {"battlebg", ArtBattleBg},
  };
  auto it = arts.find(ctx.String("arts", "art", ""));
  if (it != arts.end()) it->second(img, ctx);
}

// The loading indicator: seven ember pieces in a row, their lit variants and their caps.
void PaintLoaderPiece(Image& img, const PaintContext& ctx) {
  std::string role = ctx.String(nullptr, "role", "piece");
  float cx = img.GetWidth() * 0.5f, cy = img.GetHeight() * 0.5f;
  float s = std::min(img.GetWidth(), img.GetHeight()) * 0.5f - 1;
  // Diamonds are stacked from large to small, each covering the middle of the last, so only rims
  // remain. On a 20 by 20 image s is 9, and the first two radii are 7.65 and 6.3.
  auto diamond = [&](float r, Rgba c) {
    img.FillPolygon({{cx, cy - r}, {cx + r, cy}, {cx, cy + r}, {cx - r, cy}}, c);
  };
  if (role == "cap") {
    img.FillRoundRect(1, 1, img.GetWidth() - 2, img.GetHeight() - 2, img.GetHeight() * 0.5f,
                      ctx.palette.Named("gold"));
    img.FillRect(3, 2, img.GetWidth() - 6, 1, {255, 250, 220, 255});
  } else if (role == "lit") {
    img.Glow(cx, cy, s * 1.1f, {255, 150, 60, 200});
    diamond(s * 0.85f, {80, 24, 10, 255});
    diamond(s * 0.7f, {255, 170, 70, 255});
    diamond(s * 0.35f, {255, 240, 190, 255});
  } else {
    // Any role other than "cap" or "lit" ends here. The two outer sizes equal those of the lit
    // piece, so the diamond keeps its shape when one replaces the other.
    diamond(s * 0.85f, {30, 14, 10, 255});
    diamond(s * 0.7f, {120, 52, 34, 255});
    diamond(s * 0.3f, {160, 80, 50, 255});
  }
}

// The loading screen's medallion in parts: plate, ring, rune marks and two wings.
void PaintMedallion(Image& img, const PaintContext& ctx) {
  std::string part = ctx.String("parts", "part", "plate");
  float w = img.GetWidth(), h = img.GetHeight(), cx = w * 0.5f, cy = h * 0.5f, r = std::min(w, h) * 0.5f - 2;
  Rgba gold = ctx.palette.Named("gold");
  if (part == "plate") {
    img.Glow(cx, cy, r, {255, 120, 40, 90});
    img.FillCircleGradient(cx, cy, r * 0.82f, {48, 40, 52, 255}, {18, 14, 22, 255});
  } else if (part == "ring") {
    // The wider, darker stroke shows as an edge of 1.25 on both sides of the gold one.
    img.StrokeCircle(cx, cy, r * 0.84f, 6, Shade(gold, 0.5f));
    img.StrokeCircle(cx, cy, r * 0.84f, 3.5f, gold);
    img.StrokeCircle(cx, cy, r * 0.7f, 1.5f, WithAlpha(gold, 180));
  } else if (part == "runes") {
    const char* colors[] = {"red", "blue", "green", "yellow", "pink", "purple"};
    for (int i = 0; i < 6; ++i) {
      // Steps of 60 degrees, starting at the top. As y grows downward they run clockwise, so mark
      // 1 sits at the upper right.
      float a = i * kPi / 3 - kPi / 2;
      // 0.77 is midway between the two rings at 0.7 and 0.84, which centres the marks in the band.
      float x = cx + std::cos(a) * r * 0.77f, y = cy + std::sin(a) * r * 0.77f;
      img.FillCircle(x, y, 9, Shade(ctx.palette.Named(colors[i]), 0.4f));
      img.FillCircle(x, y, 7, ctx.palette.Named(colors[i]));
      img.FillCircle(x - 2, y - 2, 2.5f, {255, 255, 255, 200});
    }
  } else {
    // Every part name not handled above draws a wing, and anything but "wing_left" gives the right
    // one.
    bool left = part == "wing_left";
    for (int i = 0; i < 4; ++i) {
      // The feathers shorten from 0.9 to 0.42 of the width on the way down and get thinner as
      // well.
      float len = w * (0.9f - i * 0.16f);
      float y = h * 0.3f + i * h * 0.14f;
      float x0 = left ? w - 4 : 4, x1 = left ? w - 4 - len : 4 + len;
      img.Line(x0, y, x1, y + h * 0.08f, 7 - i, Shade(gold, 0.45f));
      img.Line(x0, y, x1, y + h * 0.08f, 4.5f - i * 0.8f, gold);
    }
  }
}

// The flame in the medallion, in phases: odd members are flame bodies, even ones sparks, the
// last a bright flash.
void PaintFlame(Image& img, const PaintContext& ctx) {
  float w = img.GetWidth(), h = img.GetHeight(), cx = w * 0.5f, cy = h * 0.55f;
  // Without a phase parameter the member's own index serves as the phase, so the members still
  // differ.
  int phase = ctx.Int("phases", "phase", ctx.member);
  std::string role = ctx.String("roles", "role", "body");
  if (role == "flash") {
    img.Glow(cx, cy, w * 0.5f, {255, 230, 160, 230});
    img.FillCircle(cx, cy, w * 0.12f, {255, 255, 240, 255});
    return;
  }
  // Sway and height follow the phase at different rates, so they don't peak together. The sway
  // stays within 5 percent of the width and the height factor between 0.88 and 1.12.
  float sway = std::sin(phase * 1.3f) * w * 0.05f;
  float tall = 1.f + 0.12f * std::sin(phase * 2.1f);
  if (role == "sparks") {
    // Each phase has its own seed and so its own spark pattern.
    Rng rng(static_cast<uint32_t>(phase) + 17);
    for (int i = 0; i < 6; ++i) {
      float x = cx + rng.Range(-w * 0.3f, w * 0.3f), y = cy - rng.Range(h * 0.1f, h * 0.45f);
      img.Glow(x, y, 6, {255, 170, 70, 220});
      img.FillCircle(x, y, 1.5f, {255, 240, 200, 255});
    }
    return;
  }
  img.Glow(cx, cy, w * 0.45f, {255, 110, 30, 150});
  DrawIcon(img, "flame", cx + sway, cy - h * 0.08f * tall, w * 0.7f * tall, {255, 110, 40, 255});
  // The inner flame moves half as far as the outer one, so it stays inside it while the tip leans.
  DrawIcon(img, "flame", cx + sway * 0.5f, cy, w * 0.42f * tall, {255, 200, 90, 255});
}

}  // namespace

// The painters above are local to this file, so the registry is the only way to reach them. A
// content description has to use exactly these names.
void RegisterPictureArt(ArtRegistry& registry) {
  registry.Add("picture", PaintPicture);
  registry.Add("loader", PaintLoaderPiece);
  registry.Add("medallion", PaintMedallion);
  registry.Add("flame", PaintFlame);
}

}  // namespace content
