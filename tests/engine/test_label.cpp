// Labels on the Recording renderer: widths that follow size / 32, Korean and ASCII layout,
// multi-line blocks, anchors and line alignment, colour in the quads, and glyphs rasterised once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "engine/GlyphCache.h"
#include "engine/Label.h"
#include "engine/RecordingRenderer.h"

namespace engine {
namespace {

struct Box {
  float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
};

std::vector<Quad> Quads(const RecordingRenderer& r) {
  std::vector<Quad> quads;
  for (const DrawRecord& rec : r.GetLog())
    if (rec.kind == DrawKind::kQuad) quads.push_back(rec.quad);
  return quads;
}

Box Bounds(const std::vector<Quad>& quads) {
  Box b;
  for (const Quad& q : quads) {
    for (const QuadVertex& v : q.corner) {
      b.left = std::min(b.left, v.x), b.right = std::max(b.right, v.x);
      b.top = std::min(b.top, v.y), b.bottom = std::max(b.bottom, v.y);
    }
  }
  return b;
}

// Draws one label in a frame of its own and returns the frame's quads.
std::vector<Quad> DrawOnce(RecordingRenderer& r, const Label& label) {
  r.BeginFrame();
  label.Render(r);
  r.EndFrame();
  return Quads(r);
}

Label BitmapLabel(const std::string& text, float size) {
  Label label(Label::Kind::BitmapFont);
  label.SetText(text);
  label.SetScale(size / 32.f, size / 32.f);
  return label;
}

class LabelTest : public ::testing::Test {
 protected:
  void SetUp() override { GlyphCache::ReleaseAll(); }
  void TearDown() override { GlyphCache::Release(m_renderer); }
  RecordingRenderer m_renderer;
};

TEST_F(LabelTest, BitmapWidthFollowsSizeOver32AndGlyphsAreRasterisedAtTheirSize) {
  const std::string text = "Hello 로그인 실패";
  const float widthAt32 = BitmapLabel(text, 32).GetContentWidth();
  ASSERT_GT(widthAt32, 100.f);
  for (float size : {11.f, 12.f, 16.f, 18.f, 26.f, 30.f, 48.f}) {
    SCOPED_TRACE(size);
    Label label = BitmapLabel(text, size);
    EXPECT_FLOAT_EQ(label.GetContentWidth(), widthAt32);
    EXPECT_FLOAT_EQ(label.GetRenderedWidth(), widthAt32 * size / 32.f);
    const std::vector<Quad> quads = DrawOnce(m_renderer, label);
    ASSERT_EQ(quads.size(), 10u);  // spaces draw nothing
    // The ink spans the rendered width but for the side bearings of the end glyphs.
    const Box ink = Bounds(quads);
    EXPECT_NEAR(ink.right - ink.left, label.GetRenderedWidth(), 6.f * size / 32.f + 1.f);
    // One texel per screen pixel: text at size 16 is drawn from 16-pixel glyphs.
    for (const Quad& q : quads) {
      const float screenH = q.corner[3].y - q.corner[0].y;
      const float texelH = q.corner[3].v - q.corner[0].v;
      EXPECT_NEAR(screenH, texelH, 0.02f * texelH + 0.01f);
    }
  }
}

TEST_F(LabelTest, KoreanAndAsciiBothLayOutInBothKinds) {
  for (Label::Kind kind : {Label::Kind::BitmapFont, Label::Kind::SystemFont}) {
    for (const char* text : {"touch the screen", "서버에서 데이터를 받아 오고", "가", "W"}) {
      SCOPED_TRACE(text);
      Label label(kind);
      label.SetText(text);
      EXPECT_GT(label.GetContentWidth(), 0.f);
      EXPECT_GT(label.GetContentHeight(), 0.f);
      EXPECT_FALSE(DrawOnce(m_renderer, label).empty());
    }
  }
  // A Hangul syllable is one glyph, not three bytes' worth.
  Label one, three;
  one.SetText("한");
  three.SetText("한한한");
  EXPECT_FLOAT_EQ(three.GetContentWidth(), 3.f * one.GetContentWidth());
  EXPECT_EQ(DrawOnce(m_renderer, three).size(), 3u);
}

TEST_F(LabelTest, SystemFontMeasuresAtItsSizeAndMapsFaceNames) {
  Label system(Label::Kind::SystemFont);
  system.SetSystemFont("NanumGothic", 16);
  system.SetText("Korean 한국어");
  Label bitmap = BitmapLabel("Korean 한국어", 16);
  // Hinted advances at 16 px differ a little from half of those at 32 px.
  EXPECT_NEAR(system.GetRenderedWidth(), bitmap.GetRenderedWidth(), 0.1f * bitmap.GetRenderedWidth());

  const int gothic = FontFaces::FindFace("NanumGothic");
  ASSERT_GE(gothic, 0);
  EXPECT_EQ(FontFaces::FindSystemFace("Arial"), gothic);
  EXPECT_EQ(FontFaces::FindSystemFace("../../etc/passwd"), gothic);
  const int brush = FontFaces::FindSystemFace("궁서체");
  EXPECT_EQ(FontFaces::GetFaceName(brush),
            FontFaces::HasFace("NanumMyeongjo") ? "NanumMyeongjo" : "NanumGothic");
}

struct LinesCase {
  const char* text;
  int lines;
  const char* sameWidthAs;  // a one-line text of the same width
};

TEST_F(LabelTest, LinesBreakAtNewlineAndCrLfButNotAtLoneCr) {
  Label one;
  one.SetText("a");
  const float lineHeight = one.GetContentHeight();
  ASSERT_GT(lineHeight, 0.f);
  const LinesCase cases[] = {
      {"", 0, ""},          {"ab", 1, "ab"},     {"ab\nc", 2, "ab"},      {"c\r\nab", 2, "ab"},
      {"a\rb", 1, "ab"},    {"ab\r\n", 2, "ab"}, {"ab\r\n\r\n", 3, "ab"}, {"\r\n", 2, ""},
      {"a\r\r\nb", 2, "b"}, {"a\n\nb", 3, "b"},
  };
  for (const LinesCase& c : cases) {
    SCOPED_TRACE(c.text);
    Label label, reference;
    label.SetText(c.text);
    reference.SetText(c.sameWidthAs);
    EXPECT_FLOAT_EQ(label.GetContentHeight(), c.lines * lineHeight);
    EXPECT_FLOAT_EQ(label.GetContentWidth(), reference.GetContentWidth());
  }
}

TEST_F(LabelTest, BottomAnchoredTrailingCrLfLiftsTheText) {
  Label plain = BitmapLabel("로그인 실패", 16), trailing = BitmapLabel("로그인 실패\r\n", 16);
  for (Label* l : {&plain, &trailing}) l->SetPosition(400, 100);
  const Box a = Bounds(DrawOnce(m_renderer, plain));
  const Box b = Bounds(DrawOnce(m_renderer, trailing));
  const float lineHeight = plain.GetRenderedHeight();
  EXPECT_NEAR(a.top - b.top, lineHeight, 0.01f);
  // Engine y 100 is game y 380: the block stands on it.
  EXPECT_LE(a.bottom, 380.f + 0.01f);
  EXPECT_GE(a.top, 380.f - lineHeight - 0.01f);
}

TEST_F(LabelTest, AnchorMovesTheWholeBlock) {
  Label label = BitmapLabel("first line\r\nsecond, longer line", 18);
  label.SetPosition(300, 200);
  const Box base = Bounds(DrawOnce(m_renderer, label));
  const float w = label.GetRenderedWidth(), h = label.GetRenderedHeight();
  const float anchors[][2] = {{0.5f, 0}, {1, 0}, {0, 1}, {0.5f, 0.5f}, {1, 1}};
  for (const auto& a : anchors) {
    SCOPED_TRACE(testing::Message() << a[0] << "," << a[1]);
    label.SetAnchor(a[0], a[1]);
    const Box moved = Bounds(DrawOnce(m_renderer, label));
    EXPECT_NEAR(moved.left - base.left, -a[0] * w, 0.01f);
    EXPECT_NEAR(moved.top - base.top, a[1] * h, 0.01f);  // game y grows downwards
  }
}

TEST_F(LabelTest, LinesAlignAmongThemselves) {
  Label label = BitmapLabel("ab\nabcdef", 32);
  Label shortLine = BitmapLabel("ab", 32);
  const float gap = label.GetContentWidth() - shortLine.GetContentWidth();
  ASSERT_GT(gap, 10.f);
  label.SetPosition(100, 300);
  const std::vector<Quad> left = DrawOnce(m_renderer, label);
  for (int align : {1, 2}) {
    SCOPED_TRACE(align);
    label.SetLineAlign(align);
    const std::vector<Quad> moved = DrawOnce(m_renderer, label);
    ASSERT_EQ(moved.size(), left.size());
    // The two glyphs of the short first line move by half the gap (centre) or all of it (right);
    // the longest line stays where it was.
    for (size_t i = 0; i < moved.size(); ++i) {
      const float expected = i < 2 ? gap * align * 0.5f : 0.f;
      EXPECT_NEAR(moved[i].corner[0].x - left[i].corner[0].x, expected, 0.01f);
    }
  }
}

TEST_F(LabelTest, ColourAndOpacityGoIntoTheQuads) {
  Label label = BitmapLabel("Ab가", 16);
  label.SetColor(255, 51, 0);
  label.SetOpacity(102);
  const std::vector<Quad> quads = DrawOnce(m_renderer, label);
  ASSERT_EQ(quads.size(), 3u);
  for (const Quad& q : quads) {
    EXPECT_FLOAT_EQ(q.color.r, 1.f);
    EXPECT_FLOAT_EQ(q.color.g, 0.2f);
    EXPECT_FLOAT_EQ(q.color.b, 0.f);
    EXPECT_FLOAT_EQ(q.color.a, 0.4f);
    EXPECT_FALSE(q.tinted);
    int w = 0, h = 0;
    EXPECT_TRUE(m_renderer.GetTextureSize(q.texture, &w, &h));
  }
  label.SetOpacity(0);
  EXPECT_TRUE(DrawOnce(m_renderer, label).empty());
}

TEST_F(LabelTest, SameTextDrawnAgainRasterisesNothing) {
  Label label = BitmapLabel("죄송합니다. 가방구매 최대치 입니다.", 16);
  DrawOnce(m_renderer, label);
  GlyphCache& cache = GlyphCache::Get(m_renderer);
  const int afterFirst = cache.GetRasterCount();
  EXPECT_GT(afterFirst, 0);
  DrawOnce(m_renderer, label);
  Label other = BitmapLabel("가방 최대치", 16);  // glyphs already cached at 16 px
  DrawOnce(m_renderer, other);
  EXPECT_EQ(cache.GetRasterCount(), afterFirst);
  // Another size is another set of glyphs.
  label.SetScale(0.75f, 0.75f);
  DrawOnce(m_renderer, label);
  EXPECT_GT(cache.GetRasterCount(), afterFirst);
  // Closing the open fonts keeps faces and glyphs: the same quads, and new glyphs still come.
  const std::vector<Quad> before = DrawOnce(m_renderer, label);
  FontFaces::Reset();
  const std::vector<Quad> after = DrawOnce(m_renderer, label);
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after.back().texture, before.back().texture);
  EXPECT_FLOAT_EQ(after.back().corner[0].x, before.back().corner[0].x);
  other.SetText("새 글자");
  EXPECT_EQ(DrawOnce(m_renderer, other).size(), 3u);
}

TEST_F(LabelTest, CachesAreKeptPerRendererAndSurviveReplacement) {
  Label label = BitmapLabel("replace me", 20);
  const std::vector<Quad> first = DrawOnce(m_renderer, label);
  ASSERT_FALSE(first.empty());

  {
    RecordingRenderer other;
    EXPECT_NE(&GlyphCache::Get(other), &GlyphCache::Get(m_renderer));
    EXPECT_FALSE(DrawOnce(other, label).empty());
    GlyphCache::Release(other);
    EXPECT_EQ(other.GetTextureCount(), 0);  // its atlases went with it
  }

  // A new renderer in the very storage of the old one: its cache must not hand out old ids.
  m_renderer.~RecordingRenderer();
  new (&m_renderer) RecordingRenderer();
  m_renderer.CreateTexture(64, 64, nullptr);  // takes the id the old atlas had
  const std::vector<Quad> again = DrawOnce(m_renderer, label);
  ASSERT_EQ(again.size(), first.size());
  for (const Quad& q : again) {
    int w = 0, h = 0;
    ASSERT_TRUE(m_renderer.GetTextureSize(q.texture, &w, &h));
    EXPECT_EQ(w, GlyphCache::kAtlasSize);
  }
}

TEST_F(LabelTest, FullAtlasesStartOverAndKeepDrawing) {
  // 256-pixel Hangul fill a page with a dozen glyphs, so a few hundred fill every page.
  Label label(Label::Kind::SystemFont);
  label.SetSystemFont("NanumGothic", 256);
  constexpr uint32_t kGlyphs = 400;
  std::string text;
  for (uint32_t cp = 0xAC00; cp < 0xAC00 + kGlyphs; ++cp) {
    text.clear();
    text += static_cast<char>(0xE0 | (cp >> 12));
    text += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (cp & 0x3F));
    label.SetText(text);
    DrawOnce(m_renderer, label);
  }
  GlyphCache& cache = GlyphCache::Get(m_renderer);
  EXPECT_EQ(cache.GetPageCount(), GlyphCache::kMaxPages);
  EXPECT_LT(cache.GetGlyphCount(), kGlyphs);  // the earliest were forgotten
  label.SetText("가");
  const std::vector<Quad> quads = DrawOnce(m_renderer, label);
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_TRUE(m_renderer.GetTextureSize(quads[0].texture, nullptr, nullptr));
}

TEST(Utf8, MalformedSequencesGiveOneReplacementPerByte) {
  const struct {
    std::string text;
    std::vector<uint32_t> points;
  } cases[] = {
      {"a가", {'a', 0xAC00}},
      {"\xF0\x9F\x98\x80", {0x1F600}},
      {"\xEA\xB0", {kReplacementChar, kReplacementChar}},                        // cut short
      {"\xC0\xAF", {kReplacementChar, kReplacementChar}},                        // overlong
      {"\xED\xA0\x80", {kReplacementChar, kReplacementChar, kReplacementChar}},  // surrogate
      {"\x80z", {kReplacementChar, 'z'}},
  };
  for (const auto& c : cases) {
    std::vector<uint32_t> got;
    for (size_t pos = 0; pos < c.text.size();) got.push_back(NextCodePoint(c.text, &pos));
    EXPECT_EQ(got, c.points) << c.text;
  }
}

}  // namespace
}  // namespace engine
