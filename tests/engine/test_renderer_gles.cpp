// The GLES2 back end on a headless GL ES 2 context: placement of transformed quads, the tint
// program against its formulas, blending, batching, the stretched scissor, texture updates and
// restoration after a lost context, all read back as pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/GlWindow.h"
#include "engine/GlesRenderer.h"
#include "engine/Sprite.h"

namespace engine {
namespace {

struct Px {
  int r, g, b;
};

class GlesRendererTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!Open(kDesignWidth, kDesignHeight)) {
      GTEST_SKIP() << "no GL ES 2 context can be created here: " << m_window.GetFailure();
    }
  }
  void TearDown() override { Close(); }

  bool Open(int width, int height) {
    Close();
    if (!m_window.Create(true, width, height, "test")) return false;
    m_window.GetDrawableSize(&m_width, &m_height);
    return m_renderer.Init(m_width, m_height);
  }
  void Close() {
    if (m_window.IsCreated()) m_renderer.Shutdown();
    m_window.Destroy();
  }

  TextureId Solid(int w, int h, const uint8_t rgba[4]) {
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) std::copy(rgba, rgba + 4, pixels.begin() + i);
    return m_renderer.CreateTexture(w, h, pixels.data());
  }

  // Runs one frame and reads it back.
  void Frame(const std::function<void()>& draw) {
    m_renderer.BeginFrame();
    draw();
    m_renderer.EndFrame();
    int w = 0, h = 0;
    ASSERT_TRUE(m_renderer.ReadPixels(&m_pixels, &w, &h));
    ASSERT_EQ(w, m_width);
    ASSERT_EQ(h, m_height);
  }
  Px At(int x, int y) const {
    const uint8_t* p = &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4];
    return Px{p[0], p[1], p[2]};
  }

  GlWindow m_window;
  GlesRenderer m_renderer;
  int m_width = 0, m_height = 0;
  std::vector<uint8_t> m_pixels;
};

// An axis-aligned quad over (x, y, w, h) in game coordinates showing texels (u0, v0)-(u1, v1).
Quad Rect(TextureId texture, float x, float y, float w, float h, float u0, float v0, float u1, float v1) {
  Quad quad;
  quad.texture = texture;
  quad.corner[0] = {x, y, u0, v0};
  quad.corner[1] = {x + w, y, u1, v0};
  quad.corner[2] = {x + w, y + h, u1, v1};
  quad.corner[3] = {x, y + h, u0, v1};
  return quad;
}

#define EXPECT_PX(px, er, eg, eb, tol) \
  do {                                 \
    const Px p_ = (px);                \
    EXPECT_NEAR(p_.r, (er), (tol));    \
    EXPECT_NEAR(p_.g, (eg), (tol));    \
    EXPECT_NEAR(p_.b, (eb), (tol));    \
  } while (0)

TEST_F(GlesRendererTest, RotatedScaledFlippedFadedSpriteLandsOnTheExpectedPixels) {
  // 4x2 texels, each its own colour.
  auto texel = [](int i, int j) { return Px{60 * i + 30, 100 * j + 50, 200 - 40 * i}; };
  std::vector<uint8_t> pixels;
  for (int j = 0; j < 2; ++j) {
    for (int i = 0; i < 4; ++i) {
      const Px c = texel(i, j);
      pixels.insert(pixels.end(), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), 255});
    }
  }
  const TextureId texture = m_renderer.CreateTexture(4, 2, pixels.data());
  Sprite sprite(texture, 0, 0, 4, 2);
  sprite.SetPosition(400, 240);  // centre of the screen in engine space
  sprite.SetScale(10, 10);       // 40x20 design pixels
  sprite.SetRotation(90);        // 20 wide, 40 high on the screen
  sprite.SetFlip(true, false);
  sprite.SetOpacity(128);
  Frame([&] { sprite.Render(m_renderer); });

  // Unrotated, texel (i, j) shows in column 3 - i (mirrored), row j, each 10x10, about the
  // centre (400, 240); turning clockwise by 90 sends an offset (dx, dy) to (-dy, dx).
  for (int j = 0; j < 2; ++j) {
    for (int i = 0; i < 4; ++i) {
      const int column = 3 - i;
      const int dx = -15 + 10 * column, dy = -5 + 10 * j;
      const Px c = texel(i, j);
      SCOPED_TRACE(testing::Message() << "texel " << i << "," << j);
      EXPECT_PX(At(400 - dy, 240 + dx), c.r * 128 / 255.0, c.g * 128 / 255.0, c.b * 128 / 255.0, 2);
    }
  }
  // The turned quad covers x 390..410 and y 220..260 exactly.
  EXPECT_GT(At(390, 220).g, 0);
  EXPECT_GT(At(409, 259).g, 0);
  EXPECT_PX(At(389, 240), 0, 0, 0, 0);
  EXPECT_PX(At(410, 240), 0, 0, 0, 0);
  EXPECT_PX(At(400, 219), 0, 0, 0, 0);
  EXPECT_PX(At(400, 260), 0, 0, 0, 0);
  EXPECT_EQ(m_renderer.GetDrawCallCount(), 1);
}

// The tint formulas as written, on the texel's straight colour (r, g, b) with
// (R, G, B, u) = uniColor; the result is a colour premultiplied by the texel's coverage, of
// opacity texel opacity * u, composited with "over" on the background.
Px ExpectedTint(const uint8_t texel[4], const TintState& s, const uint8_t background[3]) {
  const double r = texel[0] / 255.0, g = texel[1] / 255.0, b = texel[2] / 255.0, a = texel[3] / 255.0;
  const double R = s.uniColor[0], G = s.uniColor[1], B = s.uniColor[2], u = s.uniColor[3];
  double x[3];
  double opacity = a * u;
  if (r == 0 && g == 0 && b == 0) {
    x[0] = x[1] = x[2] = 0, opacity = a;  // black texels pass through
  } else if (s.colorType == 1) {
    const double m = (r + g + b) / 3 * u;
    x[0] = x[1] = x[2] = m;
  } else if (s.colorType == 2) {
    x[0] = u - r, x[1] = u - g * u, x[2] = u - b * u;
  } else if (s.colorType == 3 && s.colorClear == 1) {
    x[0] = R * u, x[1] = G * u, x[2] = B * u;
  } else if (s.colorType == 3) {
    x[0] = r * u + R * u, x[1] = g * u + G * u, x[2] = b * u + B * u;
  } else if (s.colorType == 4) {
    x[0] = x[1] = x[2] = 0;
  } else {
    x[0] = r, x[1] = g, x[2] = b, opacity = a;  // the texel
  }
  opacity = std::clamp(opacity, 0.0, 1.0);
  double out[3];
  for (int c = 0; c < 3; ++c) {
    out[c] = std::clamp(x[c], 0.0, 1.0) * a * 255 + background[c] * (1 - opacity);
  }
  return Px{static_cast<int>(std::lround(out[0])), static_cast<int>(std::lround(out[1])),
            static_cast<int>(std::lround(out[2]))};
}

struct TintCase {
  const char* name;
  uint8_t texel[4];
  int colorType, colorClear;
  float uniColor[4];
  uint8_t background[3];
};

const TintCase kTintCases[] = {
    {"grey", {200, 100, 50, 255}, 1, 0, {0, 0, 0, 1}, {0, 0, 0}},
    {"grey with u below 1", {200, 100, 50, 255}, 1, 0, {0, 0, 0, 0.5f}, {60, 60, 60}},
    {"inverted", {200, 100, 50, 255}, 2, 0, {0, 0, 0, 1}, {0, 0, 0}},
    {"inverted with u below 1 keeps its uneven formula",
     {100, 100, 100, 255},
     2,
     0,
     {0, 0, 0, 0.5f},
     {40, 80, 120}},
    {"additive tint brightens", {200, 100, 50, 255}, 3, 0, {1, 0, 0, 1}, {0, 0, 0}},
    {"additive tint at half strength", {200, 100, 50, 255}, 3, 0, {0, 0.4f, 0, 0.5f}, {100, 100, 100}},
    {"additive white tint goes white", {200, 100, 50, 255}, 3, 0, {1, 1, 1, 1}, {0, 0, 0}},
    {"flat fill", {200, 100, 50, 255}, 3, 1, {0.2f, 0.4f, 0.6f, 1}, {0, 0, 0}},
    {"flat fill at half strength", {10, 20, 30, 255}, 3, 1, {1, 1, 1, 0.5f}, {0, 100, 200}},
    {"black tint fades", {200, 100, 50, 255}, 3, 0, {0, 0, 0, 0.6f}, {0, 0, 0}},
    {"black flat fill is a silhouette", {200, 100, 50, 255}, 3, 1, {0, 0, 0, 1}, {90, 90, 90}},
    {"type 4 is black at opacity u", {200, 100, 50, 255}, 4, 0, {0, 0, 0, 0.5f}, {100, 100, 100}},
    {"type 0 passes the texel", {200, 100, 50, 255}, 0, 0, {1, 1, 1, 0.3f}, {0, 0, 0}},
    {"tint beyond 1 clamps", {100, 100, 100, 255}, 3, 0, {2, -1, 0.5f, 1}, {0, 0, 0}},
    {"half-covered texel keeps its tinted colour", {200, 100, 50, 128}, 3, 0, {1, 0, 0, 1}, {0, 0, 0}},
    {"half-covered texel in grey over a background", {200, 100, 50, 128}, 1, 0, {0, 0, 0, 1}, {0, 0, 200}},
    {"black texel untouched by a white fill", {0, 0, 0, 255}, 3, 1, {1, 1, 1, 1}, {90, 90, 90}},
    {"black texel untouched by inversion", {0, 0, 0, 255}, 2, 0, {0, 0, 0, 1}, {90, 90, 90}},
    {"half-covered black texel keeps its own opacity",
     {0, 0, 0, 128},
     3,
     1,
     {1, 1, 1, 0.2f},
     {200, 200, 200}},
};

TEST_F(GlesRendererTest, TintModesMatchTheirFormulas) {
  for (const TintCase& c : kTintCases) {
    SCOPED_TRACE(c.name);
    const TextureId texture = Solid(4, 4, c.texel);
    Quad quad = Rect(texture, 100, 100, 40, 40, 0, 0, 4, 4);
    quad.tinted = true;
    quad.opacity = 0.1f;                // not applied under the tint program
    quad.color = {0.f, 0.f, 0.f, 1.f};  // nor the colour multiplier
    quad.tint.colorType = c.colorType;
    quad.tint.colorClear = c.colorClear;
    std::copy(c.uniColor, c.uniColor + 4, quad.tint.uniColor);
    const Rgba bg = {c.background[0] / 255.f, c.background[1] / 255.f, c.background[2] / 255.f, 1};
    Frame([&] {
      m_renderer.FillRect(0, 0, 800, 480, bg);
      m_renderer.DrawQuad(quad);
    });
    const Px want = ExpectedTint(c.texel, quad.tint, c.background);
    const int tolerance = c.texel[3] == 255 ? 2 : 3;
    EXPECT_PX(At(120, 120), want.r, want.g, want.b, tolerance);
    EXPECT_PX(At(90, 120), c.background[0], c.background[1], c.background[2], 1);
    m_renderer.DestroyTexture(texture);
  }
}

TEST_F(GlesRendererTest, PlainDrawingBlendsPremultipliedWithOpacityAndColour) {
  const uint8_t white[4] = {255, 255, 255, 255};
  const uint8_t halfRed[4] = {255, 0, 0, 128};
  const TextureId whiteTexture = Solid(2, 2, white);
  const TextureId redTexture = Solid(2, 2, halfRed);
  Frame([&] {
    m_renderer.FillRect(0, 0, 800, 480, {0, 0, 1, 1});
    // Straight half-transparent red over blue.
    m_renderer.DrawQuad(Rect(redTexture, 0, 0, 50, 50, 0, 0, 2, 2));
    // White glyph coverage coloured orange through the colour multiplier, at 50% opacity.
    Quad label = Rect(whiteTexture, 100, 0, 50, 50, 0, 0, 2, 2);
    label.color = {1, 0.5f, 0, 1};
    label.opacity = 0.5f;
    m_renderer.DrawQuad(label);
    // A 25% black veil.
    m_renderer.FillRect(200, 0, 50, 50, {0, 0, 0, 0.25f});
  });
  EXPECT_PX(At(25, 25), 128, 0, 127, 2);
  EXPECT_PX(At(125, 25), 128, 64, 127, 2);
  EXPECT_PX(At(225, 25), 0, 0, 191, 2);
}

TEST_F(GlesRendererTest, WideLinesAndRectanglesCoverTheirArea) {
  Frame([&] {
    m_renderer.DrawLine(100, 100, 200, 100, 24, {1, 1, 0, 1});  // 24 wide: y 88..112
    m_renderer.DrawLine(300, 300, 300, 300, 24, {1, 1, 1, 1});  // no length: nothing
    m_renderer.FillRect(400, 10, 30, 20, {0, 1, 0, 1});
  });
  EXPECT_PX(At(150, 88), 255, 255, 0, 0);
  EXPECT_PX(At(150, 111), 255, 255, 0, 0);
  EXPECT_PX(At(100, 100), 255, 255, 0, 0);
  EXPECT_PX(At(150, 87), 0, 0, 0, 0);
  EXPECT_PX(At(150, 112), 0, 0, 0, 0);
  EXPECT_PX(At(99, 100), 0, 0, 0, 0);
  EXPECT_PX(At(200, 100), 0, 0, 0, 0);
  EXPECT_PX(At(300, 300), 0, 0, 0, 0);
  EXPECT_PX(At(400, 10), 0, 255, 0, 0);
  EXPECT_PX(At(429, 29), 0, 255, 0, 0);
  EXPECT_PX(At(430, 29), 0, 0, 0, 0);
  EXPECT_PX(At(429, 30), 0, 0, 0, 0);
  // The read-back runs top row first.
  Frame([&] { m_renderer.FillRect(0, 0, 800, 1, {1, 0, 0, 1}); });
  EXPECT_PX(At(0, 0), 255, 0, 0, 0);
  EXPECT_PX(At(0, 479), 0, 0, 0, 0);
}

TEST_F(GlesRendererTest, BatchesConsecutiveQuadsOfOneStateWithTheSamePicture) {
  const uint8_t colours[2][4] = {{255, 128, 0, 200}, {0, 128, 255, 100}};
  const TextureId a = Solid(8, 8, colours[0]);
  const TextureId b = Solid(8, 8, colours[1]);
  // Past the atlas's largest class, each texture stays its own.
  const TextureId bigA = Solid(200, 200, colours[0]);
  const TextureId bigB = Solid(200, 200, colours[1]);
  auto quadAt = [&](TextureId t, int i) {
    Quad q = Rect(t, static_cast<float>(10 + 7 * (i % 40)), static_cast<float>(10 + 9 * (i / 40)), 30, 30, 0,
                  0, 8, 8);
    q.opacity = 0.2f + 0.01f * (i % 50);
    return q;
  };
  const struct {
    const char* name;
    std::function<void()> draw;
    int calls;
  } cases[] = {
      {"300 quads of one texture",
       [&] {
         for (int i = 0; i < 300; ++i) m_renderer.DrawQuad(quadAt(a, i));
       },
       1},
      {"alternating small textures of one atlas page",
       [&] {
         for (int i = 0; i < 10; ++i) m_renderer.DrawQuad(quadAt(i % 2 ? b : a, i));
       },
       1},
      {"alternating large textures",
       [&] {
         for (int i = 0; i < 10; ++i) m_renderer.DrawQuad(quadAt(i % 2 ? bigB : bigA, i));
       },
       10},
      {"rectangles and lines together",
       [&] {
         for (int i = 0; i < 20; ++i) m_renderer.FillRect(static_cast<float>(i), 0, 5, 5, {1, 0, 0, 0.5f});
         m_renderer.DrawLine(0, 0, 100, 100, 3, {0, 1, 0, 1});
       },
       1},
      {"quad, rectangle, quad",
       [&] {
         m_renderer.DrawQuad(quadAt(a, 0));
         m_renderer.FillRect(0, 0, 5, 5, {1, 0, 0, 1});
         m_renderer.DrawQuad(quadAt(a, 1));
       },
       3},
      {"tinted quads of one state",
       [&] {
         for (int i = 0; i < 5; ++i) {
           Quad q = quadAt(a, i);
           q.tinted = true;
           q.tint.colorType = 1;
           m_renderer.DrawQuad(q);
         }
       },
       1},
      {"tinted quads of changing colour",
       [&] {
         for (int i = 0; i < 5; ++i) {
           Quad q = quadAt(a, i);
           q.tinted = true;
           q.tint.colorType = 3;
           q.tint.uniColor[0] = 0.1f * i;
           m_renderer.DrawQuad(q);
         }
       },
       5},
  };
  for (const auto& c : cases) {
    Frame(c.draw);
    EXPECT_EQ(m_renderer.GetDrawCallCount(), c.calls) << c.name;
  }

  // Overlapping translucent quads, more than one draw call holds on any back end: batched
  // against one call per quad.
  constexpr int kOverlapping = 5000;
  auto overlapping = [&](bool oneByOne) {
    for (int i = 0; i < kOverlapping; ++i) {
      m_renderer.DrawQuad(quadAt((i / 1200) % 2 ? b : a, i % 2000));
      if (oneByOne) m_renderer.ClearScissor();  // ends the pending batch
    }
  };
  m_renderer.SetSoftwareHandOver(true);
  Frame([&] { overlapping(false); });
  Frame([&] { overlapping(false); });  // a frame after a busy one may be handed over in parts
  const std::vector<uint8_t> batched = m_pixels;
  const int batchedCalls = m_renderer.GetDrawCallCount();
  Frame([&] { overlapping(true); });
  EXPECT_EQ(m_renderer.GetDrawCallCount(), kOverlapping);
  EXPECT_LT(batchedCalls, kOverlapping);
  EXPECT_TRUE(batched == m_pixels) << "batched drawing changed the picture";
}

TEST_F(GlesRendererTest, SmallTexturesInTheAtlasDrawTheSamePictureAsOnTheirOwn) {
  // Sheets of every size class and one past them, with distinct texels up to their edges.
  const int sides[][2] = {{5, 9}, {32, 32}, {40, 17}, {64, 64}, {100, 128}, {128, 128}, {129, 60}};
  auto sheetPixels = [](int w, int h, int salt) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
        p[0] = static_cast<uint8_t>(x * 37 + salt * 11);
        p[1] = static_cast<uint8_t>(y * 23 + salt * 29);
        p[2] = static_cast<uint8_t>((x ^ y) * 13);
        p[3] = static_cast<uint8_t>((x + y) % 3 == 0 ? 128 : 255);
      }
    }
    return rgba;
  };
  // turned: sheets turned and scaled by arbitrary amounts; otherwise axis-aligned at whole scales.
  auto draw = [&](bool atlas, bool turned) {
    m_renderer.SetAtlasSmallTextures(atlas);
    std::vector<TextureId> ids;
    for (size_t s = 0; s < std::size(sides); ++s) {
      const std::vector<uint8_t> pixels = sheetPixels(sides[s][0], sides[s][1], static_cast<int>(s));
      ids.push_back(m_renderer.CreateTexture(sides[s][0], sides[s][1], pixels.data()));
    }
    m_renderer.SetAtlasSmallTextures(true);
    Frame([&] {
      for (size_t s = 0; s < ids.size(); ++s) {
        const float w = static_cast<float>(sides[s][0]), h = static_cast<float>(sides[s][1]);
        // Whole sheets, flipped, so that samples fall on and next to their edges.
        for (int k = 0; k < 6; ++k) {
          Sprite sprite(ids[s], 0, 0, w, h);
          sprite.SetPosition(60.f + 110.f * static_cast<float>(s), 80.f + 70.f * static_cast<float>(k));
          if (turned) {
            sprite.SetRotation(static_cast<float>(k * 37 % 360) + 0.3f * static_cast<float>(k));
            sprite.SetScale(0.7f + 0.35f * static_cast<float>(k % 3),
                            1.3f - 0.2f * static_cast<float>(k % 2));
          } else {
            sprite.SetRotation(static_cast<float>(k % 4 * 90));
            sprite.SetScale(static_cast<float>(1 + k % 2), static_cast<float>(1 + k / 3));
          }
          sprite.SetFlip(k % 2 == 1, k % 3 == 2);
          sprite.Render(m_renderer);
        }
        // A rectangle inside the sheet, and one reaching past its edges (clamped, drawn from the
        // texture itself).
        m_renderer.DrawQuad(
            Rect(ids[s], 20.f + 110.f * static_cast<float>(s), 10, 30, 20, 1, 1, w - 1, h - 2));
        m_renderer.DrawQuad(
            Rect(ids[s], 60.f + 110.f * static_cast<float>(s), 10, 40, 40, -3, -2, w + 4, h + 5));
      }
    });
    for (TextureId id : ids) m_renderer.DestroyTexture(id);
    return m_pixels;
  };
  auto differingPixels = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    size_t n = 0;
    for (size_t i = 0; i < a.size(); i += 4) n += !std::equal(&a[i], &a[i] + 4, &b[i]);
    return n;
  };
  // A sample that falls on a texel boundary (an odd-sized sheet centred on a whole pixel, an
  // arbitrary turn or scale) may pick the neighbouring texel through the page's coordinates,
  // which round differently from the texture's own: a few pixels in ten thousand at most, and
  // only there. Everything else, and every edge, is the same.
  const size_t limit = kDesignWidth * kDesignHeight / 2000;
  const std::vector<uint8_t> straightOwn = draw(false, false);
  const std::vector<uint8_t> straightAtlas = draw(true, false);
  EXPECT_LT(differingPixels(straightOwn, straightAtlas), limit);
  const std::vector<uint8_t> turnedOwn = draw(false, true);
  const std::vector<uint8_t> turnedAtlas = draw(true, true);
  EXPECT_LT(differingPixels(turnedOwn, turnedAtlas), limit);
  // The atlas's cells are taken again once their textures are gone: a second round is the same.
  EXPECT_TRUE(draw(true, true) == turnedAtlas);
}

TEST_F(GlesRendererTest, ScissorFollowsTheStretchOfAnyOutputSize) {
  const struct {
    int width, height;
    int left, top, right, bottom;  // the design rectangle (100, 40, 200, 120) in output pixels
  } cases[] = {
      {800, 480, 100, 40, 300, 160},
      {1600, 480, 200, 40, 600, 160},
      {1000, 600, 125, 50, 375, 200},
      {400, 240, 50, 20, 150, 80},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    ASSERT_TRUE(Open(c.width, c.height)) << m_window.GetFailure();
    ASSERT_EQ(m_width, c.width);
    Frame([&] {
      m_renderer.SetScissor(100, 40, 200, 120);
      m_renderer.FillRect(0, 0, 800, 480, {1, 1, 1, 1});
    });
    const std::vector<uint8_t> clipped = m_pixels;
    EXPECT_PX(At(c.left, c.top), 255, 255, 255, 0);
    EXPECT_PX(At(c.right - 1, c.bottom - 1), 255, 255, 255, 0);
    EXPECT_PX(At(c.left - 1, c.top), 0, 0, 0, 0);
    EXPECT_PX(At(c.left, c.top - 1), 0, 0, 0, 0);
    EXPECT_PX(At(c.right, c.bottom - 1), 0, 0, 0, 0);
    EXPECT_PX(At(c.right - 1, c.bottom), 0, 0, 0, 0);
    // The same rectangle drawn covers exactly the clipped pixels.
    Frame([&] { m_renderer.FillRect(100, 40, 200, 120, {1, 1, 1, 1}); });
    EXPECT_TRUE(clipped == m_pixels);
    // A frame starts without a scissor; ClearScissor and an empty scissor behave.
    Frame([&] { m_renderer.FillRect(0, 0, 800, 480, {1, 1, 1, 1}); });
    EXPECT_PX(At(0, 0), 255, 255, 255, 0);
    Frame([&] {
      m_renderer.SetScissor(10, 10, -5, 20);
      m_renderer.FillRect(0, 0, 800, 480, {1, 1, 1, 1});
      m_renderer.ClearScissor();
      m_renderer.FillRect(0, 0, 4, 4, {0, 1, 0, 1});
    });
    EXPECT_PX(At(c.width / 2, c.height / 2), 0, 0, 0, 0);
    EXPECT_PX(At(0, 0), 0, 255, 0, 0);
  }
}

TEST_F(GlesRendererTest, TextureUpdatesKeepTheCallOrder) {
  const uint8_t red[4] = {255, 0, 0, 255};
  const TextureId texture = Solid(4, 4, red);
  std::vector<uint8_t> greenPixels(4 * 4 * 4, 0);
  for (size_t i = 0; i < greenPixels.size(); i += 4) greenPixels[i + 1] = greenPixels[i + 3] = 255;
  Frame([&] {
    m_renderer.DrawQuad(Rect(texture, 0, 0, 20, 20, 0, 0, 4, 4));
    m_renderer.UpdateTexture(texture, 0, 0, 4, 4, greenPixels.data());
    m_renderer.DrawQuad(Rect(texture, 40, 0, 20, 20, 0, 0, 4, 4));
    m_renderer.UpdateTexture(texture, 2, 2, 4, 4, greenPixels.data());  // outside: refused
  });
  EXPECT_PX(At(10, 10), 255, 0, 0, 0);
  EXPECT_PX(At(50, 10), 0, 255, 0, 0);

  // A part of the texture, and a destroyed texture draws nothing.
  const uint8_t blue[4] = {0, 0, 255, 255};
  std::vector<uint8_t> one(blue, blue + 4);
  m_renderer.UpdateTexture(texture, 3, 0, 1, 1, one.data());
  Frame([&] {
    m_renderer.DrawQuad(Rect(texture, 0, 0, 40, 40, 0, 0, 4, 4));  // 10 pixels per texel
  });
  EXPECT_PX(At(35, 5), 0, 0, 255, 0);
  EXPECT_PX(At(25, 5), 0, 255, 0, 0);
  m_renderer.DestroyTexture(texture);
  int w = 0, h = 0;
  EXPECT_FALSE(m_renderer.GetTextureSize(texture, &w, &h));
  Frame([&] { m_renderer.DrawQuad(Rect(texture, 0, 0, 40, 40, 0, 0, 4, 4)); });
  EXPECT_PX(At(5, 5), 0, 0, 0, 0);
  EXPECT_EQ(m_renderer.CreateTexture(0, 4, nullptr), kNoTexture);
  EXPECT_EQ(m_renderer.CreateTexture(1 << 20, 4, nullptr), kNoTexture);
}

TEST_F(GlesRendererTest, ReadPixelsRefusesAnUnfinishedFrame) {
  m_renderer.BeginFrame();
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  EXPECT_FALSE(m_renderer.ReadPixels(&rgba, &w, &h));
  m_renderer.EndFrame();
  EXPECT_TRUE(m_renderer.ReadPixels(&rgba, &w, &h));
}

TEST_F(GlesRendererTest, RestoresProgramsAndTexturesAfterTheContextIsLost) {
  const uint8_t colour[4] = {30, 160, 90, 255};
  m_renderer.SetKeepPixels(true);
  const TextureId kept = Solid(8, 8, colour);
  m_renderer.SetKeepPixels(false);
  const TextureId notKept = Solid(8, 8, colour);
  auto draw = [&] {
    Quad quad = Rect(kept, 10, 10, 50, 50, 0, 0, 8, 8);
    quad.tinted = true;
    quad.tint.colorType = 2;
    m_renderer.DrawQuad(quad);
    m_renderer.DrawQuad(Rect(notKept, 100, 10, 50, 50, 0, 0, 8, 8));
  };
  Frame(draw);
  const Px before = At(30, 30);
  EXPECT_PX(At(120, 30), 30, 160, 90, 0);

  ASSERT_TRUE(m_window.RecreateContext());
  EXPECT_EQ(m_renderer.RestoreAfterContextLoss(true), 1);
  Frame(draw);
  EXPECT_PX(At(30, 30), before.r, before.g, before.b, 0);
  EXPECT_PX(At(120, 30), 0, 0, 0, 0);  // came back empty, as reported
  int w = 0, h = 0;
  ASSERT_TRUE(m_renderer.GetTextureSize(notKept, &w, &h));
  EXPECT_EQ(w, 8);

  // Reloading on a living context replaces its objects the same way.
  EXPECT_EQ(m_renderer.RestoreAfterContextLoss(false), 1);
  Frame(draw);
  EXPECT_PX(At(30, 30), before.r, before.g, before.b, 0);
}

}  // namespace
}  // namespace engine
