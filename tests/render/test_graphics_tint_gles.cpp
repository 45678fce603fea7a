// The tint modes of frame drawing as real pixels: a sheet loaded through g_Grp into the GLES2
// renderer on a headless context, drawn with each effect and read back. Black outlines must
// stay black in every mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "data/DataTestUtil.h"
#include "engine/Audio.h"
#include "engine/GlWindow.h"
#include "engine/GlesRenderer.h"
#include "engine/GlyphCache.h"
#include "engine/Image.h"
#include "engine/NullAudio.h"
#include "render/Graphics.h"
#include "test_graphics_util.h"

namespace {

// SetUp writes a two-frame picture and its frame table into a temporary package, then loads them
// once the window and renderer exist. The test walks a table of cases: Draw renders both frames
// and fills m_pixels, and At picks single pixels out of that buffer, so a Draw must come before
// any At. TearDown lets go of everything that uses the renderer before shutting the renderer down.
constexpr int kSheet = 40;
constexpr int kFrameSide = 32;
constexpr int kBorder = 2;

struct Px {
  int r, g, b;
};

class GraphicsTintGlesTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!m_window.Create(true, engine::kDesignWidth, engine::kDesignHeight, "tint")) {
      GTEST_SKIP() << "no GL ES 2 context can be created here: " << m_window.GetFailure();
    }
    m_window.GetDrawableSize(&m_width, &m_height);
    ASSERT_TRUE(m_gles.Init(m_width, m_height));
    engine::SetAudio(&m_audio);
    ResetRenderGlobals(&m_gles);

    // Two frames side by side: grey (128) and orange (200, 100, 0), each with a black border.
    const int w = 2 * kFrameSide, h = kFrameSide;
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Taken modulo the frame width so each half gets its own border: x = 32 gives fx = 0, the
        // first border column of the orange frame.
        const int fx = x % kFrameSide;
        const bool border = fx < kBorder || fx >= kFrameSide - kBorder || y < kBorder || y >= h - kBorder;
        uint8_t* p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
        const bool grey = x < kFrameSide;
        p[0] = border ? 0 : (grey ? 128 : 200);
        p[1] = border ? 0 : (grey ? 128 : 100);
        p[2] = border ? 0 : (grey ? 128 : 0);
        // The border is opaque too, so it is drawn as black pixels and goes through the tint like
        // the body does.
        p[3] = 255;
      }
    const std::filesystem::path png = std::filesystem::path(engine::Files::GetPackageRoot()) / "tint.png";
    ASSERT_TRUE(engine::WritePng(png.string().c_str(), pixels.data(), w, h));
    m_package.Write("tint.ani", rendertest::AniBytes(
                                    {rendertest::AniFrame{0, 0, kFrameSide, kFrameSide, 0, 0},
                                     rendertest::AniFrame{kFrameSide, 0, kFrameSide, kFrameSide, 0, 0}}));
    ASSERT_EQ(g_Grp->LoadSprite(kSheet, "tint"), 1);
  }
  void TearDown() override {
    // googletest runs TearDown even when SetUp skipped, and without a window nothing below was set
    // up.
    if (!m_window.IsCreated()) return;
    ResetRenderGlobals(nullptr);  // releases the sheet while the context is still there
    engine::GlyphCache::Release(m_gles);
    engine::SetAudio(nullptr);
    m_gles.Shutdown();
  }

  // Draws both frames with one effect on black and reads the body and border of each back.
  void Draw(int alpha, int effect, int colour) {
    m_gles.BeginFrame();
    g_Grp->SpriteBlt2(kSheet, 0, 100, 100, alpha, effect, colour, 0);
    g_Grp->SpriteBlt2(kSheet, 1, 200, 100, alpha, effect, colour, 0);
    m_gles.EndFrame();
    int w = 0, h = 0;
    ASSERT_TRUE(m_gles.ReadPixels(&m_pixels, &w, &h));
  }
  // Rows are tightly packed, four bytes a pixel. With a width of 800, (116, 116) starts at byte
  // (116 * 800 + 116) * 4 = 371664.
  Px At(int x, int y) const {
    const uint8_t* p = &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4];
    return Px{p[0], p[1], p[2]};
  }

  TempPackage m_package;
  engine::GlWindow m_window;
  engine::GlesRenderer m_gles;
  engine::NullAudio m_audio;
  int m_width = 0, m_height = 0;
  std::vector<uint8_t> m_pixels;
};

TEST_F(GraphicsTintGlesTest, EachEffectGivesItsColourAndLeavesBlackAlone) {
  struct Case {
    const char* what;
    int alpha, effect, colour;
    Px grey, orange;
  };
  // Added colour saturates per channel: 64 on orange gives 200 + 64 -> 255, 100 + 64 = 164 and 0 +
  // 64 = 64. Grey is the plain mean, (200 + 100 + 0) / 3 = 100, and inversion is 255 minus each
  // channel. The odd alpha and colour values in the last three rows must leave no trace in the
  // result.
  const Case cases[] = {
      {"plain", 255, 0, 0, {128, 128, 128}, {200, 100, 0}},
      {"plain at half opacity", 128, 0, 0, {64, 64, 64}, {100, 50, 0}},
      {"brightened to white", 255, 0x111, 255, {255, 255, 255}, {255, 255, 255}},
      {"brightened by a quarter", 255, 0x111, 64, {192, 192, 192}, {255, 164, 64}},
      {"red added", 255, kEffectRed, 64, {192, 128, 128}, {255, 100, 0}},
      {"white silhouette", 255, 0x111 | kEffectFlat, 255, {255, 255, 255}, {255, 255, 255}},
      {"half-faded red silhouette", 128, kEffectRed | kEffectFlat, 255, {128, 0, 0}, {128, 0, 0}},
      {"grey", 40, kEffectGrey, 9, {128, 128, 128}, {100, 100, 100}},
      {"inverted", 40, kEffectInvert, 9, {127, 127, 127}, {55, 155, 255}},
      {"black tint changes nothing", 10, 0x111, 0, {128, 128, 128}, {200, 100, 0}},
  };
  // Leaves room for rounding in the blend: 200 at alpha 128 is 100.4, not a whole number.
  constexpr int kTolerance = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Draw(c.alpha, c.effect, c.colour);
    const Px grey = At(116, 116), orange = At(216, 116);
    EXPECT_NEAR(grey.r, c.grey.r, kTolerance);
    EXPECT_NEAR(grey.g, c.grey.g, kTolerance);
    EXPECT_NEAR(grey.b, c.grey.b, kTolerance);
    EXPECT_NEAR(orange.r, c.orange.r, kTolerance);
    EXPECT_NEAR(orange.g, c.orange.g, kTolerance);
    EXPECT_NEAR(orange.b, c.orange.b, kTolerance);
    // One pixel from three border edges: the grey frame's first column, the orange frame's last
    // column (200 + 31) and the grey frame's last row (100 + 31). No tolerance here, since even a
    // faint tint on black is an error.
    for (const Px& black : {At(100, 116), At(231, 116), At(116, 131)}) {
      EXPECT_EQ(black.r + black.g + black.b, 0);
    }
  }
}

}  // namespace
