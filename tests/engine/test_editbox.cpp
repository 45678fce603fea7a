// The desktop edit box: character limits counted in code points, Backspace, the order of the
// delegate's calls, silent SetText, clicks, IME composition, and its drawing on the Recording
// renderer (nine-slice background, text, blinking caret).
#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/GlyphCache.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RecordingRenderer.h"
#include "engine/TextEntryBox.h"

namespace engine {
namespace {

// Writes down every call as "begin", "return", "changed:<text>" or "ended:<text>".
class RecordingDelegate : public EditBoxDelegate {
 public:
  void EditBoxEditingDidBegin() override { calls.push_back("begin"); }
  void EditBoxReturn() override { calls.push_back("return"); }
  // The view is copied into a string at once, since it need not stay valid after the call returns.
  void EditBoxTextChanged(std::string_view text) override { calls.push_back("changed:" + std::string(text)); }
  void EditBoxEditingDidEnd(std::string_view text) override {
    calls.push_back("ended:" + std::string(text));
    // The hook runs after the text was recorded, so a hook that changes the box cannot alter the
    // entry.
    if (onEnd) onEnd(text);
  }
  std::vector<std::string> calls;
  std::function<void(std::string_view)> onEnd;
};

// The box as the game prepares it: 286 by 43 at engine (400, 267), 15 characters.
class EditBoxTest : public ::testing::Test {
 protected:
  // The glyph cache is reached through static calls and outlives a test, so it is emptied first.
  // Otherwise atlases from an earlier test could change the texture counts.
  void SetUp() override {
    GlyphCache::ReleaseAll();
    m_box.SetSize(286, 43);
    m_box.SetPosition(400, 267);
    m_box.SetFontSize(12);
    m_box.SetMaxLength(15);
    m_box.SetDelegate(&m_delegate);
  }
  // Runs while m_renderer still exists, because the cached glyph textures belong to it.
  void TearDown() override { GlyphCache::Release(m_renderer); }
  // Opening reports "begin"; clearing the list afterwards lets a test compare just the calls its
  // own input causes.
  void OpenQuietly() {
    m_box.Open();
    m_delegate.calls.clear();
  }
  // Draws one complete frame and returns a copy of that frame's records alone. Each call also
  // moves the caret's blink on by one frame, so extra calls change what a blink test sees.
  std::vector<DrawRecord> DrawFrame() {
    m_renderer.BeginFrame();
    m_box.Draw(m_renderer);
    m_renderer.EndFrame();
    return m_renderer.GetLog();
  }

  TextEntryBox m_box;
  RecordingDelegate m_delegate;
  RecordingRenderer m_renderer;
};

using Calls = std::vector<std::string>;

// One row of the limit table. Each string in inputs is delivered as a separate text event; calls
// lists the exact notifications, so an event that adds nothing must leave no entry.
struct LimitCase {
  int limit;
  std::vector<const char*> inputs;
  const char* text;
  Calls calls;
};

TEST_F(EditBoxTest, LimitCountsCharactersNotBytes) {
  // With limit 3, "ab" leaves one place, so of "가나" only the first syllable enters. Once "abc"
  // fills the box, "d" and "라" change nothing and are not reported. The row for 15 offers 16
  // syllables and loses the last. A limit of 0 means no character limit, and the four-byte emoji
  // passes whole.
  const LimitCase cases[] = {
      {3, {"가나다라"}, "가나다", {"changed:가나다"}},
      {3, {"ab", "가나"}, "ab가", {"changed:ab", "changed:ab가"}},
      {3, {"abc", "d", "라"}, "abc", {"changed:abc"}},
      {15,
       {"닉네임은열다섯글자까지만되는데요"},
       "닉네임은열다섯글자까지만되는데",
       {"changed:닉네임은열다섯글자까지만되는데"}},
      // Malformed bytes and control characters never enter a one-line box.
      {5, {"a\xC0\xAF\xEA\xB0", "\tb\r\n", ""}, "ab", {"changed:a", "changed:ab"}},
      {0, {"\xF0\x9F\x98\x80x"}, "\xF0\x9F\x98\x80x", {"changed:\xF0\x9F\x98\x80x"}},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.text);
    // Text survives closing, so the previous row's result has to be cleared here.
    m_box.SetText("");
    m_box.SetMaxLength(c.limit);
    OpenQuietly();
    for (const char* input : c.inputs) m_box.HandleTextInput(input);
    EXPECT_EQ(m_box.GetText(), c.text);
    EXPECT_EQ(m_delegate.calls, c.calls);
    // Closing reports "ended", which the next row's OpenQuietly wipes from the list.
    m_box.Close();
  }
}

TEST_F(EditBoxTest, TextNeverOutgrowsItsByteBound) {
  // With the character limit off, the byte bound is the one limit left to stop the input.
  m_box.SetMaxLength(0);
  OpenQuietly();
  const std::string syllables = [] {
    std::string s;
    // Each syllable takes three bytes in UTF-8, 1200 in all. A cut inside a syllable would leave a
    // length with remainder 1 or 2 when divided by 3.
    for (int i = 0; i < 400; ++i) s += "한";
    return s;
  }();
  m_box.HandleTextInput(syllables.c_str());
  EXPECT_LE(m_box.GetText().size(), TextEntryBox::kMaxTextBytes);
  EXPECT_EQ(m_box.GetText().size() % 3, 0u);  // whole syllables only
  // SetText is a separate way in and has to respect the same bound as typed input.
  m_box.SetText(syllables);
  EXPECT_LE(m_box.GetText().size(), TextEntryBox::kMaxTextBytes);
  EXPECT_EQ(m_box.GetText().size() % 3, 0u);
}

TEST_F(EditBoxTest, BackspaceDeletesOneCodePoint) {
  OpenQuietly();
  // The three characters take 1, 3 and 4 bytes, so each Backspace must step back over a different
  // number of bytes.
  m_box.HandleTextInput("a가\xF0\x9F\x98\x80");
  m_box.HandleKey(Key::kBackspace);
  m_box.HandleKey(Key::kBackspace);
  m_box.HandleKey(Key::kBackspace);
  m_box.HandleKey(Key::kBackspace);  // empty: nothing to tell
  EXPECT_EQ(m_box.GetText(), "");
  EXPECT_EQ(m_delegate.calls, (Calls{"changed:a가\xF0\x9F\x98\x80", "changed:a가", "changed:a", "changed:"}));
}

TEST(EditKeys, SdlCodesMapToTheEngineNames) {
  // Both Enter keys map to one name, while forward Delete is not treated as Backspace.
  const struct {
    int sdl;
    Key key;
  } cases[] = {{SDLK_BACKSPACE, Key::kBackspace}, {SDLK_RETURN, Key::kEnter}, {SDLK_KP_ENTER, Key::kEnter},
               {SDLK_ESCAPE, Key::kEscape},       {SDLK_a, Key::kOther},      {SDLK_DELETE, Key::kOther}};
  for (const auto& c : cases) EXPECT_EQ(KeyFromSdl(c.sdl), c.key) << c.sdl;
}

TEST_F(EditBoxTest, ReturnTellsReturnThenEndAndEscapeOnlyEnds) {
  m_box.Open();
  m_box.HandleTextInput("닉");
  // Enter closes the box itself: the delegate hears "return" while handling the key, then "ended"
  // with the final text.
  m_box.HandleKey(Key::kEnter);
  EXPECT_FALSE(m_box.IsOpen());
  m_box.HandleKey(Key::kEnter);  // closed: nothing
  m_box.HandleTextInput("x");
  EXPECT_EQ(m_delegate.calls, (Calls{"begin", "changed:닉", "return", "ended:닉"}));

  m_delegate.calls.clear();
  // Reopening keeps the earlier text, so Escape reports "닉" although nothing was typed this time.
  // Escape does not undo an entry.
  m_box.Open();
  m_box.HandleKey(Key::kEscape);
  EXPECT_EQ(m_delegate.calls, (Calls{"begin", "ended:닉"}));
}

TEST_F(EditBoxTest, SetTextAndHidingAreSilent) {
  m_box.SetText("코드에서");
  EXPECT_EQ(m_box.GetText(), "코드에서");
  OpenQuietly();
  m_box.SetText("");
  // Hiding an open box closes it without "ended", unlike Close, Escape or a click outside, which
  // do report the end.
  m_box.SetVisible(false);
  EXPECT_FALSE(m_box.IsOpen());
  m_box.Open();  // a hidden box cannot be tapped
  EXPECT_FALSE(m_box.IsOpen());
  EXPECT_TRUE(m_delegate.calls.empty());
}

TEST_F(EditBoxTest, ClicksOpenInsideAndEndOutside) {
  // Game position of the centre: (400, 213); the box spans 257..543 by 191.5..234.5.
  const struct {
    float x, y;
    bool inside;
  } clicks[] = {{400, 213, true}, {258, 192, true}, {542, 234, true}, {256, 213, false}, {400, 236, false}};
  // The engine's y of 267 is 480 - 267 = 213 in game coordinates. Half the size is 143 by 21.5, so
  // x 256 falls one unit left of the box and y 236 falls 1.5 below it.
  for (const auto& c : clicks) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    m_delegate.calls.clear();
    EXPECT_EQ(m_box.HandleClick(c.x, c.y), c.inside);
    EXPECT_EQ(m_box.IsOpen(), c.inside);
    EXPECT_EQ(m_delegate.calls, c.inside ? Calls{"begin"} : Calls{});
    // Each click starts from a closed box. Left open, the box would answer an outside click with
    // "ended" instead of the expected silence.
    m_box.Close();
  }
  m_box.HandleClick(400, 213);
  m_delegate.calls.clear();
  // A click outside an open box ends editing but returns false, so the caller can still use the
  // click for something else.
  EXPECT_FALSE(m_box.HandleClick(10, 10));
  EXPECT_EQ(m_delegate.calls, (Calls{"ended:"}));
  m_box.SetVisible(false);
  EXPECT_FALSE(m_box.HandleClick(400, 213));
  EXPECT_FALSE(m_box.IsOpen());
}

TEST_F(EditBoxTest, CompositionIsShownButOnlyCommittedTextIsTold) {
  OpenQuietly();
  m_box.HandleTextInput("a");
  // The count with "a" alone is the baseline for the frame that also shows the composed syllable.
  const size_t quadsBefore = DrawFrame().size();
  m_box.HandleTextEditing("하");
  EXPECT_EQ(m_box.GetComposition(), "하");
  EXPECT_GT(DrawFrame().size(), quadsBefore);  // one glyph more on screen
  // While a composition is open the key must not touch the committed text. Otherwise "a" would be
  // deleted and "changed:" would appear in the list below.
  m_box.HandleKey(Key::kBackspace);            // the input method's own editing
  m_box.HandleTextEditing("한");
  // Committing replaces the composition with real text, and this is the first moment the delegate
  // hears of the syllable.
  m_box.HandleTextInput("한");
  EXPECT_EQ(m_box.GetComposition(), "");
  EXPECT_EQ(m_box.GetText(), "a한");
  EXPECT_EQ(m_delegate.calls, (Calls{"changed:a", "changed:a한"}));
  m_box.HandleTextEditing("글");
  m_box.Close();  // an unfinished syllable is dropped
  EXPECT_EQ(m_box.GetComposition(), "");
  EXPECT_EQ(m_delegate.calls.back(), "ended:a한");
}

TEST_F(EditBoxTest, DelegateMayChangeTheBoxWhileEnding) {
  std::string seen;
  m_delegate.onEnd = [&](std::string_view text) {
    m_box.SetText("");  // what hiding the box after a finished entry does
    m_box.SetVisible(false);
    // Read after the box was emptied on purpose: the view passed to the delegate must not point
    // into text that SetText has just changed.
    seen.assign(text);
  };
  OpenQuietly();
  m_box.HandleTextInput("선물코드");
  m_box.HandleKey(Key::kEnter);
  EXPECT_EQ(seen, "선물코드");
  EXPECT_FALSE(m_box.IsVisible());
  // Hiding the box from inside the end notification adds no second "ended".
  EXPECT_EQ(m_delegate.calls, (Calls{"changed:선물코드", "return", "ended:선물코드"}));
}

class EditBoxDrawTest : public EditBoxTest {
 protected:
  // Adds a temporary package root and a log capture to the prepared box. Both settings are
  // process-wide, so the old values are kept for TearDown. mkdtemp writes the final name over the
  // X characters, hence a modifiable array rather than a literal.
  void SetUp() override {
    EditBoxTest::SetUp();
    char pattern[] = "/tmp/ev_editbox_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_dir = pattern;
    m_oldRoot = Files::GetPackageRoot();
    Files::SetPackageRoot(m_dir);
    m_oldSink = SetLogSink([this](std::string_view line) { m_log.emplace_back(line); });
  }
  void TearDown() override {
    // The sink's lambda holds this fixture's pointer, so the old sink has to return before the
    // fixture is destroyed. The package root is likewise restored before its folder is deleted.
    SetLogSink(m_oldSink);
    Files::SetPackageRoot(m_oldRoot);
    std::filesystem::remove_all(m_dir);
    EditBoxTest::TearDown();
  }
  std::string m_dir, m_oldRoot;
  LogSink m_oldSink;
  std::vector<std::string> m_log;
};

TEST_F(EditBoxDrawTest, NineSliceBackgroundCoversTheBoxAndCaretBlinks) {
  // Four bytes for each of 12 by 9 pixels, 432 in total.
  const std::vector<uint8_t> pixels(12 * 9 * 4, 200);
  ASSERT_TRUE(WritePng((m_dir + "/born.png").c_str(), pixels.data(), 12, 9));
  m_box.SetBackgroundImage("born.png");
  m_box.SetText("abc");

  std::vector<DrawRecord> log = DrawFrame();
  ASSERT_GE(log.size(), 9u);
  // The background is drawn before the text, so the first record gives its texture. That id
  // separates the slices from the glyph quads below.
  const TextureId background = log[0].quad.texture;
  // The bounds start inside out so that the first corner replaces all four.
  float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
  int slices = 0;
  for (const DrawRecord& r : log) {
    if (r.kind != DrawKind::kQuad || r.quad.texture != background) continue;
    ++slices;
    for (const QuadVertex& v : r.quad.corner) {
      left = std::min(left, v.x), right = std::max(right, v.x);
      top = std::min(top, v.y), bottom = std::max(bottom, v.y);
      // Texture coordinates are in image pixels, 0 to 12 and 0 to 9, not fractions from 0 to 1.
      EXPECT_TRUE(v.u >= 0.f && v.u <= 12.f && v.v >= 0.f && v.v <= 9.f);
    }
  }
  EXPECT_EQ(slices, 9);
  EXPECT_FLOAT_EQ(left, 257.f);
  EXPECT_FLOAT_EQ(right, 543.f);
  EXPECT_FLOAT_EQ(top, 191.5f);
  EXPECT_FLOAT_EQ(bottom, 234.5f);

  // Draws a new frame and looks for a filled rectangle, which in this box is the caret; background
  // and text are quads.
  const auto caretShown = [this] {
    for (const DrawRecord& r : DrawFrame())
      if (r.kind == DrawKind::kFillRect) return true;
    return false;
  };
  EXPECT_FALSE(caretShown());  // closed: no caret
  // Opening starts the blink at its visible half, so the pattern begins with ones whatever was
  // drawn while the box was closed.
  m_box.Open();
  std::string pattern;
  for (int frame = 0; frame < 2 * TextEntryBox::kCaretBlinkFrames; ++frame)
    pattern += caretShown() ? '1' : '0';
  EXPECT_EQ(pattern, std::string(TextEntryBox::kCaretBlinkFrames, '1') +
                         std::string(TextEntryBox::kCaretBlinkFrames, '0'));
  EXPECT_EQ(m_renderer.GetTextureCount(), 2);  // the background and one glyph atlas, made once
}

TEST_F(EditBoxDrawTest, MissingBackgroundIsLoggedOnceAndTheTextStillDraws) {
  // No born.png was written into the fresh folder, so loading fails. One log line after three
  // frames means the failure is remembered rather than retried in each frame.
  m_box.SetBackgroundImage("born.png");
  m_box.SetPlaceholder("이름");
  for (int frame = 0; frame < 3; ++frame) {
    int quads = 0;
    // The comparison adds 1 for a quad and 0 for anything else.
    for (const DrawRecord& r : DrawFrame()) quads += r.kind == DrawKind::kQuad;
    EXPECT_EQ(quads, 2);  // the placeholder's two syllables
  }
  ASSERT_EQ(m_log.size(), 1u);
  EXPECT_NE(m_log[0].find("born.png"), std::string::npos);
  m_box.SetVisible(false);
  EXPECT_TRUE(DrawFrame().empty());
}

}  // namespace
}  // namespace engine
