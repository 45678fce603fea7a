// Image numbers, nine-part boxes and primitives checked in the draw log: which digit frames are
// drawn where, zero filling and separators for one draw, alignment, the area a box covers, and
// the rectangles, lines and clip handed to the renderer.
#include <climits>
#include <cmath>
#include <vector>

#include "test_graphics_util.h"

namespace {

using engine::DrawKind;
using engine::DrawRecord;
using rendertest::AniFrame;
using rendertest::RenderTest;

constexpr int kDigits = 30;        // digits 12 x 16 with their origin at the top-left, separator 6 wide
constexpr int kOffsetDigits = 31;  // the same digits with their origin at (3, 5)
constexpr int kBoxSheet = 32;
constexpr int kDigitWidth = 12;
constexpr int kSeparatorIndex = 10;

class GraphicsNumberTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    std::vector<AniFrame> digits, offset;
    for (int i = 0; i < 10; ++i) {
      digits.push_back(AniFrame{i * kDigitWidth, 0, kDigitWidth, 16, 0, 0});
      offset.push_back(AniFrame{i * kDigitWidth, 0, kDigitWidth, 16, 3, 5});
    }
    digits.push_back(AniFrame{10 * kDigitWidth, 0, 6, 16, 0, 0});
    offset.push_back(AniFrame{10 * kDigitWidth, 0, 6, 16, 3, 5});
    WriteSheet("digits", digits);
    WriteSheet("offset", offset);
    ASSERT_EQ(g_Grp->LoadSprite(kDigits, "digits"), 1);
    ASSERT_EQ(g_Grp->LoadSprite(kOffsetDigits, "offset"), 1);

    // A box of 59-pixel tiles: right column with its origin at the right edge, bottom row at the
    // bottom edge.
    std::vector<AniFrame> box;
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col)
        box.push_back(AniFrame{col * 59, row * 59, 59, 59, col == 2 ? 59 : 0, row == 2 ? 59 : 0});
    WriteSheet("box9", box, 177, 177);
    ASSERT_EQ(g_Grp->LoadSprite(kBoxSheet, "box9"), 1);
  }

  // The digit index of each quad drawn (10 for the separator), from where it samples the sheet.
  std::vector<int> DrawnIndices() const {
    std::vector<int> indices;
    for (const DrawRecord& r : Quads()) indices.push_back(static_cast<int>(r.quad.corner[0].u) / kDigitWidth);
    return indices;
  }
};

TEST_F(GraphicsNumberTest, ZeroFillAndSeparatorsLastOneDraw) {
  g_Grp->CreateNumber(11, kDigits, 0, -1, 1);
  struct Case {
    int value, fill;
    bool comma;
    std::vector<int> drawn;
  };
  const int S = kSeparatorIndex;
  const Case cases[] = {
      {7, 3, false, {0, 0, 7}},
      {7, 0, false, {7}},  // the fill was used up
      {1000, 0, true, {1, S, 0, 0, 0}},
      {999, 0, true, {9, 9, 9}},
      {1234567, 0, true, {1, S, 2, 3, 4, S, 5, 6, 7}},
      {123456, 0, true, {1, 2, 3, S, 4, 5, 6}},
      {1234567, 0, false, {1, 2, 3, 4, 5, 6, 7}},
      {5, 4, true, {0, S, 0, 0, 5}},  // filled zeros are digits too
      {-45, 0, false, {4, 5}},        // the sign has no frame
      {INT_MIN, 0, false, {2, 1, 4, 7, 4, 8, 3, 6, 4, 8}},
      {0, 0, false, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    if (c.fill) g_Grp->SetFillZeroNumber(c.fill);
    if (c.comma) g_Grp->SetComma(0, 4);
    g_Grp->DrawImageNumber(11, c.value, 100, 50, 0);
    EXPECT_EQ(DrawnIndices(), c.drawn);
    renderer.BeginFrame();
  }
}

TEST_F(GraphicsNumberTest, SeparatorTakesItsWidthAndOffset) {
  g_Grp->CreateNumber(11, kDigits, 0, -1, 1);
  g_Grp->SetComma(2, 4);
  g_Grp->DrawImageNumber(11, 1000, 100, 50, 0);
  const std::vector<DrawRecord> quads = Quads();
  ASSERT_EQ(quads.size(), 5u);
  const float lefts[] = {100, 114, 118, 130, 142};  // the separator moved by 2, then 6 wide
  const float tops[] = {50, 54, 50, 50, 50};        // and 4 lower than the digits
  for (int i = 0; i < 5; ++i) {
    EXPECT_FLOAT_EQ(quads[i].quad.corner[0].x, lefts[i]) << i;
    EXPECT_FLOAT_EQ(quads[i].quad.corner[0].y, tops[i]) << i;
  }
  EXPECT_EQ(g_Grp->GetFrontNumberPos(), 100);
  EXPECT_EQ(g_Grp->GetBackNumberPos(), 154);

  // The offset went with the separator switch.
  renderer.BeginFrame();
  g_Grp->SetComma(0, 0);
  g_Grp->DrawImageNumber(11, 1000, 100, 50, 0);
  EXPECT_FLOAT_EQ(Quads()[1].quad.corner[0].y, 50);
}

TEST_F(GraphicsNumberTest, AlignmentPlacesEitherEnd) {
  g_Grp->CreateNumber(12, kDigits, 0, 20, 1);
  struct Case {
    int align;
    float first;
    int front, back;
  };
  const Case cases[] = {{2, 240, 240, 300}, {1, 270, 270, 330}, {0, 300, 300, 360}};
  for (const Case& c : cases) {
    g_Grp->DrawImageNumber(12, 123, 300, 50, c.align);
    const std::vector<DrawRecord> quads = Quads();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_FLOAT_EQ(quads[0].quad.corner[0].x, c.first) << c.align;
    EXPECT_FLOAT_EQ(quads[2].quad.corner[0].x, c.first + 40) << c.align;
    EXPECT_EQ(g_Grp->GetFrontNumberPos(), c.front);
    EXPECT_EQ(g_Grp->GetBackNumberPos(), c.back);
    renderer.BeginFrame();
  }
}

TEST_F(GraphicsNumberTest, VerticalModeSetsWhereADigitSits) {
  // Digits 12 x 16 with origin (3, 5), drawn at (100, 50).
  struct Case {
    int mode, advance;
    float left, top;
  };
  const Case cases[] = {
      {1, -1, 100, 50},  // top at y
      {2, -1, 100, 34},  // bottom at y
      {0, -1, 100, 42},  // centred on y
      {3, -1, 100, 45},  // origin at y; x from the left edge without an advance
      {3, 14, 97, 45},   // with an advance the origin itself sits at x
  };
  for (const Case& c : cases) {
    g_Grp->CreateNumber(13, kOffsetDigits, 0, c.advance, c.mode);
    g_Grp->DrawImageNumber(13, 8, 100, 50, 0);
    const std::vector<DrawRecord> quads = Quads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].quad.corner[0].x, c.left) << c.mode << " " << c.advance;
    EXPECT_FLOAT_EQ(quads[0].quad.corner[0].y, c.top) << c.mode << " " << c.advance;
    renderer.BeginFrame();
  }
}

TEST_F(GraphicsNumberTest, RecordsAndWidthsStayInBounds) {
  g_Grp->CreateNumber(26, kDigits, 0, -1, 1);
  g_Grp->SetFillZeroNumber(100000);
  g_Grp->SetComma(0, 0);
  g_Grp->DrawImageNumber(26, 7, 0, 50, 0);
  EXPECT_EQ(Quads().size(), 32u + 10u);  // 32 digits at most, with their separators
  renderer.BeginFrame();

  for (int id : {-1, kImageNumberCount}) g_Grp->CreateNumber(id, kDigits, 0, -1, 1);
  for (int id : {-1, kImageNumberCount, 5}) {  // out of the table, or never registered
    g_Grp->DrawImageNumber(id, 42, 0, 50, 0);
    g_Grp->DrawImageNumber(id, 42, 0, 50, 255, 0, 0, 1.f, 1.f, 0);
  }
  EXPECT_TRUE(Quads().empty());

  // Digit frames past the end of the sheet draw nothing and take no room.
  g_Grp->CreateNumber(14, kDigits, 5, -1, 1);
  g_Grp->DrawImageNumber(14, 90, 100, 50, 0);
  EXPECT_EQ(Quads().size(), 1u);
  EXPECT_EQ(g_Grp->GetBackNumberPos(), 100 + kDigitWidth);
}

TEST_F(GraphicsNumberTest, ScaledNumbersReturnTheirRightEnd) {
  g_Grp->CreateNumber(15, kDigits, 0, -1, 1);
  EXPECT_EQ(g_Grp->DrawImageNumber(15, 123, 100, 50, 255, 0, 0, 2.f, 2.f, 0), 172);
  EXPECT_EQ(g_Grp->GetFrontNumberPos(), 100);
  EXPECT_EQ(g_Grp->DrawImageNumber(15, 123, 100, 50, 255, 0, 0, 2.f, 2.f, 2), 100);
  EXPECT_EQ(g_Grp->GetFrontNumberPos(), 28);
  renderer.BeginFrame();

  // Every character is scaled and tinted; the separator is lifted by its offset times the scale.
  g_Grp->SetComma(0, 4);
  g_Grp->DrawImageNumber(15, 1000, 100, 50, 255, kEffectGrey, 0, 2.f, 2.f, 0);
  const std::vector<DrawRecord> quads = Quads();
  ASSERT_EQ(quads.size(), 5u);
  for (const DrawRecord& r : quads) EXPECT_TRUE(r.quad.tinted);
  const float digitTop = quads[0].quad.corner[0].y;
  EXPECT_FLOAT_EQ(quads[1].quad.corner[0].y, digitTop - 8);
  EXPECT_FLOAT_EQ(quads[0].quad.corner[2].x - quads[0].quad.corner[0].x, 24);
}

// Marks the whole-pixel cells covered by the quads of the log.
std::vector<std::vector<int>> Coverage(const std::vector<DrawRecord>& quads, int width, int height) {
  std::vector<std::vector<int>> cells(height, std::vector<int>(width, 0));
  for (const DrawRecord& r : quads) {
    const int x0 = static_cast<int>(std::lround(r.quad.corner[0].x));
    const int y0 = static_cast<int>(std::lround(r.quad.corner[0].y));
    const int x1 = static_cast<int>(std::lround(r.quad.corner[2].x));
    const int y1 = static_cast<int>(std::lround(r.quad.corner[2].y));
    for (int y = std::max(y0, 0); y < std::min(y1, height); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, width); ++x) ++cells[y][x];
  }
  return cells;
}

TEST_F(GraphicsNumberTest, BoxesCoverExactlyTheirRectangle) {
  struct Case {
    int w, h;
    size_t quads, slices;
  };
  const Case cases[] = {
      {177, 177, 9, 0},                      // three columns and rows of whole tiles
      {200, 177, 12, 3},                     // a 23-pixel slice in the last column of each row
      {177, 200, 12, 3},                     // a 23-pixel row of slices above the bottom row
      {200, 200, 16, 7}, {295, 236, 20, 0},  // five by four tiles
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    renderer.BeginFrame();
    g_Grp->DrawBox(kBoxSheet, 0, 10, 20, c.w, c.h, 59, 59);
    const std::vector<DrawRecord> quads = Quads();
    EXPECT_EQ(quads.size(), c.quads);
    size_t slices = 0;
    for (const DrawRecord& r : quads) {
      const float w = r.quad.corner[2].x - r.quad.corner[0].x, h = r.quad.corner[2].y - r.quad.corner[0].y;
      if (w != 59 || h != 59) ++slices;
      EXPECT_TRUE(w == 59 || w == 23) << w;
      EXPECT_TRUE(h == 59 || h == 23) << h;
    }
    EXPECT_EQ(slices, c.slices);
    const std::vector<std::vector<int>> cells = Coverage(quads, 400, 300);
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 400; ++x) {
        const bool inside = x >= 10 && x < 10 + c.w && y >= 20 && y < 20 + c.h;
        ASSERT_EQ(cells[y][x] > 0, inside) << x << "," << y;
      }
  }
  // Tile sizes that cannot divide draw nothing.
  renderer.BeginFrame();
  g_Grp->DrawBox(kBoxSheet, 0, 10, 20, 200, 200, 0, 59);
  g_Grp->DrawBox(kBoxSheet, 0, 10, 20, 200, 200, 59, -4);
  EXPECT_TRUE(renderer.GetLog().empty());
}

TEST_F(GraphicsNumberTest, PrimitivesReachTheRenderer) {
  g_Grp->FillRect(10, 20, 30, 40, 256 + 10, 20, 30, 128);
  g_Grp->FillRectAlpha(1, 2, 3, 4, 255, 255, 255, 175);
  g_Grp->DrawLine(0, 0, 100, 50, 1, 2, 3);
  g_Grp->SetClip(20, 134, 760, 322);
  g_Grp->EndClip();
  const std::vector<DrawRecord>& log = renderer.GetLog();
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log[0].kind, DrawKind::kFillRect);
  EXPECT_FLOAT_EQ(log[0].x, 10);
  EXPECT_FLOAT_EQ(log[0].height, 40);
  EXPECT_NEAR(log[0].color.r, 10 / 255.f, 1e-5);
  EXPECT_NEAR(log[0].color.a, 128 / 255.f, 1e-5);
  EXPECT_NEAR(log[1].color.a, 175 / 255.f, 1e-5);
  EXPECT_EQ(log[2].kind, DrawKind::kLine);
  EXPECT_FLOAT_EQ(log[2].lineWidth, 24);
  EXPECT_FLOAT_EQ(log[2].color.a, 1);
  EXPECT_EQ(log[3].kind, DrawKind::kSetScissor);
  EXPECT_FLOAT_EQ(log[3].y, 134);
  EXPECT_FLOAT_EQ(log[3].height, 322);
  EXPECT_EQ(log[4].kind, DrawKind::kClearScissor);
}

TEST_F(GraphicsNumberTest, OutlinesStayInsideTheirRectangle) {
  for (int lineWidth : {2, 5}) {
    renderer.BeginFrame();
    if (lineWidth == 2)
      g_Grp->DrawRect(10, 20, 30, 16, 255, 0, 0);
    else
      g_Grp->DrawRect(10, 20, 30, 16, 255, 0, 0, lineWidth);
    std::vector<std::vector<int>> cells(60, std::vector<int>(60, 0));
    for (const DrawRecord& r : renderer.GetLog()) {
      ASSERT_EQ(r.kind, DrawKind::kFillRect);
      EXPECT_FLOAT_EQ(r.color.a, 1);
      for (int y = static_cast<int>(r.y); y < r.y + r.height; ++y)
        for (int x = static_cast<int>(r.x); x < r.x + r.width; ++x) ++cells[y][x];
    }
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 60; ++x) {
        const bool inside = x >= 10 && x < 40 && y >= 20 && y < 36;
        const bool border = inside && (x < 10 + lineWidth || x >= 40 - lineWidth || y < 20 + lineWidth ||
                                       y >= 36 - lineWidth);
        ASSERT_EQ(cells[y][x], border ? 1 : 0) << lineWidth << ": " << x << "," << y;
      }
  }
}

}  // namespace
