// The ticker: ten notices at most, each gone 100 frames after it came, the later ones moving up
// a line; the texts cut to their buffers on a character boundary.
#include <cstring>
#include <string>

#include "test_uictrl_util.h"

namespace {

using engine::DrawKind;
using engine::DrawRecord;
using uitest::UITest;

using TickerTest = UITest;

// The strips drawn by the ticker, by their y.
std::vector<float> StripRows(const engine::RecordingRenderer& r) {
  std::vector<float> ys;
  for (const DrawRecord& d : r.GetLog())
    if (d.kind == DrawKind::kFillRect) ys.push_back(d.y);
  return ys;
}

TEST_F(TickerTest, TenNoticesShowTheEleventhIsDroppedAndExpiryMovesTheRestUp) {
  CMessage message;
  for (int i = 0; i < 11; ++i) message.InsertMessage(("notice " + std::to_string(i)).c_str());
  for (int i = 0; i < kTickerSlots; ++i)
    EXPECT_EQ(std::string(message.GetTickerText(i)), "notice " + std::to_string(i));
  message.Draw();
  const std::vector<float> rows = StripRows(renderer);
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows.front(), 108.f);
  EXPECT_EQ(rows.back(), 108.f + 16 * 9);
  EXPECT_EQ(g_Font->GetSize(), 16);

  // All ten were shown in the same frame: they go together after 100 frames.
  for (int f = 0; f < 99; ++f) message.Process();
  EXPECT_EQ(std::string(message.GetTickerText(9)), "notice 9");
  message.Process();
  for (int i = 0; i < kTickerSlots; ++i) EXPECT_STREQ(message.GetTickerText(i), "");
  renderer.BeginFrame();
  message.Draw();
  EXPECT_TRUE(StripRows(renderer).empty());
}

TEST_F(TickerTest, ANoticeLastsOneHundredFramesAndTheNextMovesIntoItsLine) {
  CMessage message;
  message.InsertMessage("first");  // frame 0
  for (int f = 0; f < 30; ++f) message.Process();
  message.InsertMessage("second");  // frame 30
  message.InsertMessage("third");
  for (int f = 30; f < 99; ++f) message.Process();
  EXPECT_STREQ(message.GetTickerText(0), "first");
  message.Process();  // frame 100: the first is gone, the others move up
  EXPECT_STREQ(message.GetTickerText(0), "second");
  EXPECT_STREQ(message.GetTickerText(1), "third");
  EXPECT_STREQ(message.GetTickerText(2), "");
  message.InsertMessage("fourth");
  EXPECT_STREQ(message.GetTickerText(2), "fourth");
  // The moved notices keep their age: gone at frame 130.
  for (int f = 100; f < 129; ++f) message.Process();
  EXPECT_STREQ(message.GetTickerText(0), "second");
  message.Process();
  EXPECT_STREQ(message.GetTickerText(0), "fourth");
  EXPECT_STREQ(message.GetTickerText(1), "");
}

TEST_F(TickerTest, TextsAreCutOnACharacterBoundary) {
  struct Case {
    std::string text;
    size_t max;
    std::string expected;
  };
  const std::string han = "\xED\x95\x9C";  // one three-byte character
  const Case cases[] = {
      {"abcdef", 6, "abcdef"},       {"abcdefg", 6, "abcdef"},        {"abcd" + han, 6, "abcd"},
      {"abc" + han, 6, "abc" + han}, {han + han + han, 7, han + han}, {"", 6, ""},
  };
  for (const Case& c : cases) {
    char out[16];
    std::memset(out, 'x', sizeof out);
    CopyTextCut(out, c.max, c.text.c_str());
    EXPECT_EQ(std::string(out), c.expected) << c.text;
  }
  char out[8] = "junk";
  CopyTextCut(out, 6, nullptr);
  EXPECT_STREQ(out, "");

  // The ticker keeps at most 199 bytes of a notice.
  CMessage message;
  std::string longText(198, 'a');
  message.InsertMessage((longText + han).c_str());
  EXPECT_EQ(std::string(message.GetTickerText(0)), longText);
  message.InsertMessage(nullptr);
  EXPECT_STREQ(message.GetTickerText(1), "");
}

}  // namespace
