// The lobby's hall picture ("lobbyhall"): a camp at dusk below the castle, with a lit stone dais
// on the left where the party stands and a calmer sky on the right behind the game menu.
#include <algorithm>
#include <cmath>

#include "content/gen/Art.h"

namespace content {

namespace {

// The dais the party stands on (its top ellipse), in picture pixels of the 800 x 480 design.
constexpr float kDaisX = 228.f, kDaisY = 332.f, kDaisRx = 205.f, kDaisRy = 34.f, kDaisDepth = 22.f;
constexpr float kHorizon = 262.f;

void SkyGradient(Image& img) {
  const Rgba top{14, 18, 44, 255}, mid{58, 42, 86, 255}, low{214, 120, 70, 255};
  for (int y = 0; y < img.GetHeight(); ++y) {
    const float t = std::min(1.f, static_cast<float>(y) / kHorizon);
    const Rgba c = t < 0.6f ? Mix(top, mid, t / 0.6f) : Mix(mid, low, (t - 0.6f) / 0.4f);
    for (int x = 0; x < img.GetWidth(); ++x) img.Set(x, y, c);
  }
}

float LobbyRidge(float x, float base, float amp, float seed) {
  return base - amp * (0.6f * std::sin(x * 0.009f + seed) + 0.28f * std::sin(x * 0.031f + seed * 1.9f) +
                       0.12f * std::sin(x * 0.071f + seed * 3.3f));
}

void Range(Image& img, float base, float amp, float seed, Rgba c) {
  for (int x = 0; x < img.GetWidth(); ++x) {
    const float ridge = LobbyRidge(static_cast<float>(x), base, amp, seed);
    for (int y = std::max(0, static_cast<int>(ridge)); y <= static_cast<int>(kHorizon) + 2; ++y)
      img.Blend(x, y, c, std::clamp(y + 1.f - ridge, 0.f, 1.f));
  }
}

// The castle on the hill to the right: walls, towers with pointed roofs and a few lit windows.
void Castle(Image& img) {
  const Rgba stone{34, 26, 46, 255}, window{255, 196, 110, 255};
  img.FillRect(470, 176, 300, 90, stone);
  const float towers[][3] = {{478, 130, 34}, {560, 104, 40}, {652, 118, 36}, {740, 140, 30}};
  for (const auto& t : towers) {
    img.FillRect(t[0], t[1], t[2], 266 - t[1], stone);
    img.FillPolygon({{t[0] - 5, t[1]}, {t[0] + t[2] + 5, t[1]}, {t[0] + t[2] / 2, t[1] - 34}}, stone);
    img.FillRoundRect(t[0] + t[2] / 2 - 4, t[1] + 22, 8, 13, 3, window);
    img.Glow(t[0] + t[2] / 2, t[1] + 28, 16, WithAlpha(window, 70));
  }
  for (float x = 470; x < 770; x += 18) img.FillRect(x, 168, 10, 9, stone);
}

// The plaza: warm stone under the horizon, darker towards the bottom, with joints in perspective.
void Plaza(Image& img) {
  const Rgba near{46, 34, 34, 255}, far{112, 78, 62, 255};
  const int w = img.GetWidth(), h = img.GetHeight();
  for (int y = static_cast<int>(kHorizon); y < h; ++y) {
    const float t = (y - kHorizon) / (h - kHorizon);
    const Rgba c = Mix(far, near, t);
    for (int x = 0; x < w; ++x) img.Set(x, y, c);
  }
  const Rgba joint{30, 22, 24, 120};
  for (float y = kHorizon + 10, step = 8; y < h; y += step, step *= 1.25f) img.Line(0, y, w, y, 1.f, joint);
  for (int i = -12; i <= 12; ++i) {
    const float x0 = 400 + i * 40.f, x1 = 400 + i * 150.f;
    img.Line(x0, kHorizon, x1, static_cast<float>(h), 1.f, joint);
  }
}

void Torch(Image& img, float x, float y) {
  img.FillRect(x - 3, y, 6, 60, {50, 34, 24, 255});
  img.Glow(x, y - 6, 60, {255, 150, 60, 90});
  img.FillPolygon({{x - 8, y}, {x + 8, y}, {x, y - 24}}, {255, 170, 60, 255});
  img.FillPolygon({{x - 4, y}, {x + 4, y}, {x, y - 14}}, {255, 238, 160, 255});
}

// The party's place: a round stone dais with a gold rim and a soft light on its top.
void Dais(Image& img, const PaintContext& ctx) {
  const Rgba side{62, 50, 58, 255}, topStone{132, 112, 112, 255}, gold = ctx.palette.Named("gold");
  auto ellipse = [](float cx, float cy, float rx, float ry) {
    return [=](float px, float py) {
      const float dx = (px - cx) / rx, dy = (py - cy) / ry;
      return (std::sqrt(dx * dx + dy * dy) - 1.f) * std::min(rx, ry);
    };
  };
  img.FillShape(
      kDaisX - kDaisRx - 2, kDaisY - kDaisRy, kDaisX + kDaisRx + 2, kDaisY + kDaisRy + kDaisDepth + 2,
      [&](float px, float py) {
        // The drum between the top and the bottom ellipse.
        const float body =
            std::max(std::fabs(px - kDaisX) - kDaisRx, std::max(kDaisY - py, py - (kDaisY + kDaisDepth)));
        return std::min(body, ellipse(kDaisX, kDaisY + kDaisDepth, kDaisRx, kDaisRy)(px, py));
      },
      [&](float, float) { return side; });
  img.FillShape(kDaisX - kDaisRx - 2, kDaisY - kDaisRy - 2, kDaisX + kDaisRx + 2, kDaisY + kDaisRy + 2,
                ellipse(kDaisX, kDaisY, kDaisRx, kDaisRy), [&](float px, float py) {
                  const float dx = (px - kDaisX) / kDaisRx, dy = (py - kDaisY) / kDaisRy;
                  return Mix(Shade(topStone, 1.25f), topStone, std::min(1.f, std::sqrt(dx * dx + dy * dy)));
                });
  // The rim: a gold ring just inside the top's edge.
  img.FillShape(
      kDaisX - kDaisRx, kDaisY - kDaisRy, kDaisX + kDaisRx, kDaisY + kDaisRy,
      [&](float px, float py) {
        const float d = ellipse(kDaisX, kDaisY, kDaisRx - 4, kDaisRy - 3)(px, py);
        return std::fabs(d) - 1.2f;
      },
      [&](float, float) { return WithAlpha(gold, 210); });
  img.Glow(kDaisX, kDaisY, 150, {255, 214, 150, 50});
}

void PaintLobbyHall(Image& img, const PaintContext& ctx) {
  SkyGradient(img);
  Rng rng(2718);
  for (int i = 0; i < 90; ++i) {
    const float x = rng.Range(0, static_cast<float>(img.GetWidth())), y = rng.Range(0, 150);
    img.FillCircle(x, y, rng.Range(0.5f, 1.3f), {255, 248, 230, static_cast<uint8_t>(rng.Range(80, 220))});
  }
  img.Glow(130, 70, 40, {255, 250, 220, 90});
  img.FillCircle(130, 70, 16, {250, 240, 214, 255});
  Range(img, 214, 34, 1.3f, {70, 50, 86, 255});
  Castle(img);
  Range(img, 246, 16, 4.1f, {52, 38, 62, 255});
  Plaza(img);
  Torch(img, 22, 270);
  Torch(img, 436, 270);
  Dais(img, ctx);
  // A darker band at the bottom under the level bar and the screen buttons.
  for (int y = 392; y < img.GetHeight(); ++y)
    for (int x = 0; x < img.GetWidth(); ++x)
      img.Blend(x, y, {10, 8, 14, 255}, std::min(0.55f, (y - 392) / 60.f));
}

}  // namespace

void RegisterLobbyArt(ArtRegistry& registry) {
  RegisterSelectArt(registry);
  registry.Add("lobbyhall", PaintLobbyHall);
}

}  // namespace content
