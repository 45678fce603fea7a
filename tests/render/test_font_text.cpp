// Text: the language file read byte for byte (and refused where it cannot be followed),
// DrawText's screen limits and alignment, and the text field's tags, characters, wrapping and
// streaming, all checked in the draw log with the real glyph metrics.
#include <string>
#include <vector>

#include "test_graphics_util.h"

namespace {

using engine::DrawRecord;
using rendertest::PutLE32;
using rendertest::RenderTest;

class FontTest : public RenderTest {
 protected:
  // The width a text field gives one character of the current font at `size`.
  static int CharWidth(const char* c, int size) {
    engine::Label label(engine::Label::Kind::BitmapFont);
    label.SetFontFile("fonts/naumgotic.fnt");
    label.SetText(c);
    return static_cast<int>(label.GetContentWidth() * size / kBitmapDesignSize);
  }
  static int CharHeight(const char* c, int size) {
    engine::Label label(engine::Label::Kind::BitmapFont);
    label.SetFontFile("fonts/naumgotic.fnt");
    label.SetText(c);
    return static_cast<int>(label.GetContentHeight() * size / kBitmapDesignSize);
  }
  // The glyph DrawText draws for one character: where it samples its atlas.
  std::pair<float, float> GlyphUV(const char* c) {
    renderer.BeginFrame();
    g_Font->DrawText(c, 0, 100, 0, 255, 255, 255, 255);
    const std::vector<DrawRecord> quads = Quads();
    renderer.BeginFrame();
    EXPECT_EQ(quads.size(), 1u) << c;
    return quads.empty() ? std::make_pair(-1.f, -1.f)
                         : std::make_pair(quads[0].quad.corner[0].u, quads[0].quad.corner[0].v);
  }
  std::vector<DrawRecord> DrawField(int x = 100, int y = 200) {
    renderer.BeginFrame();
    g_Font->DrawTextFiled(x, y, 6);
    return Quads();
  }
};

TEST_F(FontTest, TextsAreFoundByTheirPositionInTheFile) {
  package.Write("text/kor.lan", rendertest::LanBytes({"하나", "two", "", "넷 four"}));
  g_Font->LoadTextFiled("text/kor.lan");
  EXPECT_EQ(g_Font->GetStringCount(), 4);
  EXPECT_STREQ(g_Font->GetString(1), "하나");
  EXPECT_STREQ(g_Font->GetString(2), "two");
  EXPECT_STREQ(g_Font->GetString(3), "");
  EXPECT_STREQ(g_Font->GetString(4), "넷 four");
  for (int id : {0, -5, 5, 1 << 30}) EXPECT_STREQ(g_Font->GetString(id), "") << id;

  g_Font->LoadTextFiled("text/eng.lan");  // missing: an empty table
  EXPECT_EQ(g_Font->GetStringCount(), 0);
  EXPECT_STREQ(g_Font->GetString(1), "");
}

TEST_F(FontTest, LanguageFilesThatCannotBeFollowedStopSafely) {
  auto entry = [](std::vector<uint8_t>* out, int id, int length, const std::string& bytes) {
    PutLE32(out, id);
    PutLE32(out, length);
    out->insert(out->end(), bytes.begin(), bytes.end());
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::vector<std::string> texts;
  };
  std::vector<Case> cases;
  {
    Case c{"negative count", {}, {}};
    PutLE32(&c.bytes, -1);
    entry(&c.bytes, 1, 1, "a");
    cases.push_back(c);
  }
  {
    Case c{"count beyond the entries", {}, {"a", "bc"}};
    PutLE32(&c.bytes, 0x7FFFFFFF);
    entry(&c.bytes, 1, 1, "a");
    entry(&c.bytes, 2, 2, "bc");
    cases.push_back(c);
  }
  {
    Case c{"a text too long keeps its number", {}, {"", "after"}};
    PutLE32(&c.bytes, 2);
    entry(&c.bytes, 1, 2000, std::string(2000, 'x'));
    entry(&c.bytes, 2, 5, "after");
    cases.push_back(c);
  }
  {
    Case c{"a negative length ends the table", {}, {"a"}};
    PutLE32(&c.bytes, 3);
    entry(&c.bytes, 1, 1, "a");
    entry(&c.bytes, 2, -4, "bbbb");
    entry(&c.bytes, 3, 1, "c");
    cases.push_back(c);
  }
  {
    Case c{"a text cut by the end of the file", {}, {"a"}};
    PutLE32(&c.bytes, 2);
    entry(&c.bytes, 1, 1, "a");
    entry(&c.bytes, 2, 10, "short");
    cases.push_back(c);
  }
  {
    Case c{"an entry head cut short", {}, {"a"}};
    PutLE32(&c.bytes, 2);
    entry(&c.bytes, 1, 1, "a");
    PutLE32(&c.bytes, 2);
    cases.push_back(c);
  }
  cases.push_back(Case{"three bytes", {1, 0, 0}, {}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    package.Write("text/kor.lan", c.bytes);
    g_Font->LoadTextFiled("text/kor.lan");
    ASSERT_EQ(g_Font->GetStringCount(), static_cast<int>(c.texts.size()));
    for (size_t i = 0; i < c.texts.size(); ++i)
      EXPECT_STREQ(g_Font->GetString(static_cast<int>(i) + 1), c.texts[i].c_str());
  }
}

TEST_F(FontTest, DrawTextSkipsTextsOffTheScreen) {
  struct Case {
    float y;
    bool drawn;
  };
  const Case cases[] = {{540, false}, {532.5f, false}, {532, true}, {530, true},
                        {-48, true},  {-49, false},    {240, true}};
  for (const Case& c : cases) {
    renderer.BeginFrame();
    g_Font->DrawText("글자 ok", 100, c.y, 0, 255, 255, 255, 255);
    EXPECT_EQ(!Quads().empty(), c.drawn) << c.y;
  }
  renderer.BeginFrame();
  g_Font->DrawText(nullptr, 100, 100, 0, 255, 255, 255, 255);
  g_Font->DrawText(0, 100, 100, 0, 255, 255, 255, 255);  // text 0 is the empty text
  EXPECT_TRUE(Quads().empty());
}

TEST_F(FontTest, DrawTextAlignsAndColoursTheWholeText) {
  auto draw = [&](int align) {
    renderer.BeginFrame();
    g_Font->DrawText("Ember 불꽃", 400, 300, align, 255, 128, 0, 51);
    return Quads();
  };
  const std::vector<DrawRecord> left = draw(0), centre = draw(1), right = draw(2);
  ASSERT_FALSE(left.empty());
  ASSERT_EQ(centre.size(), left.size());
  ASSERT_EQ(right.size(), left.size());
  // Each alignment moves every glyph by the same amount: the whole width, or half of it.
  const float width = left[0].quad.corner[0].x - right[0].quad.corner[0].x;
  EXPECT_GT(width, 60.f);
  for (size_t i = 0; i < left.size(); ++i) {
    EXPECT_NEAR(left[i].quad.corner[0].x - right[i].quad.corner[0].x, width, 1e-3);
    EXPECT_NEAR(left[i].quad.corner[0].x - centre[i].quad.corner[0].x, width / 2, 1e-3);
    EXPECT_FLOAT_EQ(left[i].quad.corner[0].y, right[i].quad.corner[0].y);
    // The text sits on a line whose bottom is 2 pixels above y.
    EXPECT_LE(left[i].quad.corner[2].y, 298.f + 1e-3);
    EXPECT_NEAR(left[i].quad.color.g, 128 / 255.f, 1e-4);
    EXPECT_NEAR(left[i].quad.color.a, 0.2f, 1e-4);
  }
  EXPECT_GE(left[0].quad.corner[0].x, 400.f);

  // The size scales the bitmap font.
  g_Font->SetSize(32);
  const std::vector<DrawRecord> big = draw(2);
  EXPECT_NEAR(big[0].quad.corner[0].x - 400.f, 2 * (right[0].quad.corner[0].x - 400.f), 2.f);
}

TEST_F(FontTest, FieldTagsBreakLinesAndUnknownTagsLeaveTheirBracket) {
  g_Font->SetSize(16);
  const int lineHeight = CharHeight("a", 16);
  ASSERT_GT(lineHeight, 0);

  EXPECT_EQ(g_Font->CreateTextFiled("aa<R>aa", 300, 255, 255, 255, 255), 1);
  EXPECT_EQ(g_Font->GetTextFiledCount(), 4);
  std::vector<DrawRecord> quads = DrawField();
  ASSERT_EQ(quads.size(), 4u);
  EXPECT_FLOAT_EQ(quads[2].quad.corner[0].x, quads[0].quad.corner[0].x);
  EXPECT_FLOAT_EQ(quads[2].quad.corner[0].y - quads[0].quad.corner[0].y, lineHeight + 2);
  EXPECT_FLOAT_EQ(quads[3].quad.corner[0].y, quads[2].quad.corner[0].y);

  const auto bracket = GlyphUV(">");
  struct Case {
    const char* text;
    int count;
    int bracketAt;  // index of the ">" laid out, -1 none
  };
  const Case cases[] = {
      {"ab<X>cd", 5, 2},
      {"a<ABCDEFGHIJKLMNOPQRSTU>b", 3, 1},  // longer than a tag can be
      {"a<S12345678901234567890>b", 3, 1},
      {"a<C7>b", 2, -1},  // a colour outside the table is ignored
      {"a<F9>b", 2, -1},  // so is a font never registered
      {"a<Cx>b", 3, 1},   // a letter without its number is no tag
      {"ab<cd", 2, -1},   // no closing bracket: the rest is swallowed
      {"ab<>", 2, -1},    // nothing inside
      {"ab<>c>", 3, 2},   // the tag ">c" is unknown
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(g_Font->CreateTextFiled(c.text, 300, 255, 255, 255, 255), 0);
    EXPECT_EQ(g_Font->GetTextFiledCount(), c.count);
    quads = DrawField();
    ASSERT_EQ(static_cast<int>(quads.size()), c.count);
    for (int i = 0; i < c.count; ++i) {
      const bool isBracket =
          quads[i].quad.corner[0].u == bracket.first && quads[i].quad.corner[0].v == bracket.second;
      EXPECT_EQ(isBracket, i == c.bracketAt) << i;
    }
    // All on one line, in order.
    for (int i = 1; i < c.count; ++i) EXPECT_GT(quads[i].quad.corner[0].x, quads[i - 1].quad.corner[0].x);
  }
}

TEST_F(FontTest, FieldColourAndSizeTagsApplyToWhatFollows) {
  g_Font->SetSize(16);
  g_Font->RegistColor(1, 255, 0, 0);
  g_Font->CreateTextFiled("a<C1>a<C0>a<S32>aa", 800, 0, 0, 255, 255);
  const std::vector<DrawRecord> quads = DrawField();
  ASSERT_EQ(quads.size(), 5u);
  EXPECT_FLOAT_EQ(quads[0].quad.color.b, 1);  // the starting colour
  EXPECT_FLOAT_EQ(quads[1].quad.color.r, 1);
  EXPECT_FLOAT_EQ(quads[1].quad.color.b, 0);
  EXPECT_FLOAT_EQ(quads[2].quad.color.g, 1);  // entry 0 is white until registered
  // Each character moves the pen by its own width at its own size, truncated.
  EXPECT_FLOAT_EQ(quads[1].quad.corner[0].x - quads[0].quad.corner[0].x, CharWidth("a", 16));
  EXPECT_FLOAT_EQ(quads[4].quad.corner[0].x - quads[3].quad.corner[0].x, CharWidth("a", 32));
}

TEST_F(FontTest, FieldWrapsAfterTheCharacterThatPassesTheWidth) {
  g_Font->SetSize(16);
  const int w = CharWidth("a", 16);
  ASSERT_GT(w, 0);
  struct Case {
    int width;
    int firstOnSecondLine;  // 10: none
  };
  // 9 characters make a pen of 9w: past 9w - 1 the tenth goes down; at exactly 9w it does not.
  const Case cases[] = {{9 * w - 1, 9}, {9 * w, 10}, {w - 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    const int lines = g_Font->CreateTextFiled("aaaaaaaaaa", c.width, 255, 255, 255, 255);
    const std::vector<DrawRecord> quads = DrawField();
    ASSERT_EQ(quads.size(), 10u);
    const int second = c.firstOnSecondLine;
    for (int i = 0; i < 10; ++i) {
      const float top = quads[i].quad.corner[0].y, firstTop = quads[0].quad.corner[0].y;
      EXPECT_EQ(top > firstTop, i >= second) << i;
    }
    if (second < 10) {
      EXPECT_FLOAT_EQ(quads[second].quad.corner[0].x, quads[0].quad.corner[0].x);
    }
    EXPECT_EQ(lines, c.width == w - 1 ? 10 : 1);
  }
}

TEST_F(FontTest, FieldTakesEveryUtf8SequenceAsOneCharacter) {
  struct Case {
    const char* text;
    int count;
  };
  const Case cases[] = {
      {"한글", 2},
      {"é°", 2},         // two-byte sequences
      {"😀a", 2},         // a four-byte one
      {"\xFF\xFE", 2},   // bytes that start nothing
      {"\xE0\x80", 2},   // a sequence cut short by the end
      {"\xED\x95z", 3},  // or by a byte that does not continue it
      {"\xC0\x80", 2},   // an overlong form is two bytes
      {"a\xF0\x9F\x98", 4},
  };
  for (const Case& c : cases) {
    g_Font->CreateTextFiled(c.text, 800, 255, 255, 255, 255);
    EXPECT_EQ(g_Font->GetTextFiledCount(), c.count) << c.text;
  }
  // The field holds 1024 characters; the rest of a longer text is not laid out.
  const std::string longText(1100, 'a');
  g_Font->CreateTextFiled(longText.c_str(), 100000, 255, 255, 255, 255);
  EXPECT_EQ(g_Font->GetTextFiledCount(), kTextFieldMax);
}

TEST_F(FontTest, StreamingShowsOneMoreCharacterEveryDelayPlusOneDraws) {
  g_Font->CreateTextFiled("abcdefghij", 800, 255, 255, 255, 255);
  EXPECT_EQ(DrawField().size(), 10u);  // without streaming everything shows at once

  g_Font->SetStreamText(1);
  for (int draw = 1; draw <= 19; ++draw) {
    EXPECT_EQ(static_cast<int>(DrawField().size()), draw / 2) << draw;
    EXPECT_TRUE(g_Font->IsStreamText());
  }
  EXPECT_EQ(DrawField().size(), 10u);
  EXPECT_FALSE(g_Font->IsStreamText());
  EXPECT_EQ(DrawField().size(), 10u);

  // A new text ends the streaming of the old one.
  g_Font->SetStreamText(3);
  g_Font->CreateTextFiled("xyz", 800, 255, 255, 255, 255);
  EXPECT_EQ(DrawField().size(), 3u);
}

}  // namespace
