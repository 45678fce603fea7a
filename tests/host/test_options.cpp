// The desktop program's command line and the replay format it reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/desktop/Options.h"
#include "host/desktop/Replay.h"

namespace {

TEST(Options, GoodLinesParse) {
  desktop::Options o;
  std::string error;
  // Each value is the argument after its option, so the -5 after --seed is read as a number
  // although it begins with a dash. The window size is one argument split at the x, here into 1600
  // and 960.
  ASSERT_TRUE(desktop::ParseOptions({"--headless", "--frames", "120", "--out", "shots", "--screenshot-every",
                                     "30", "--lang", "ko", "--window", "1600x960", "--seed", "-5"},
                                    &o, &error))
      << error;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 120);
  EXPECT_EQ(o.outDir, "shots");
  EXPECT_EQ(o.screenshotEvery, 30);
  EXPECT_EQ(o.lang, "ko");
  EXPECT_EQ(o.windowWidth, 1600);
  EXPECT_EQ(o.windowHeight, 960);
  // The flag tells a seed that was given from the default, which the number alone could not do.
  EXPECT_TRUE(o.seedSet);
  EXPECT_EQ(o.seed, -5);
}

TEST(Options, BadLinesGiveOneLineErrors) {
  // The window 10x10 has the same form as the accepted 1600x960, so it is refused for its size.
  // 12x is refused because the whole argument has to be a number.
  const std::vector<std::vector<std::string>> bad = {
      {"--frames"},           {"--frames", "-1"},    {"--frames", "12x"},         {"--lang", "fr"},
      {"--window", "800"},    {"--window", "10x10"}, {"--screenshot-every", "0"}, {"--ready", "3"},
      {"--video", "maybe"},   {"--whatever"},        {"--battle", "0:x"},         {"--battle", "3:0:0"},
      {"--battle", "0:0:-1"},
  };
  for (const auto& args : bad) {
    desktop::Options o;
    std::string error;
    EXPECT_FALSE(desktop::ParseOptions(args, &o, &error)) << args[0];
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

TEST(Replay, ReadsEventsInFrameOrderAndSkipsComments) {
  std::vector<desktop::ReplayEvent> events;
  std::string error;
  // The frames stand as 20, 10, 10, 15 and come out as 10, 10, 15, 20. The text also mixes a tab,
  // a carriage return, a blank line and a last line without a line feed, and all of these are
  // accepted.
  ASSERT_TRUE(
      desktop::ParseReplay("# header\n"
                           "20 up 0 5 6\n"
                           "10\tdown 0 5 6   # trailing comment\r\n"
                           "\n"
                           "10 move 1 -3 7\n"
                           "15 move 0 9 9",
                           &events, &error))
      << error;
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].frame, 10);
  EXPECT_EQ(events[0].kind, desktop::ReplayEvent::Kind::Down);
  EXPECT_EQ(events[1].kind, desktop::ReplayEvent::Kind::Move);  // same frame: file order kept
  EXPECT_EQ(events[1].x, -3);
  EXPECT_EQ(events[2].frame, 15);
  EXPECT_EQ(events[3].kind, desktop::ReplayEvent::Kind::Up);
}

TEST(Replay, TextLinesCarryTheirWordInFrameOrder) {
  std::vector<desktop::ReplayEvent> events;
  std::string error;
  ASSERT_TRUE(
      desktop::ParseReplay("30 text 0 \xEB\xB3\x84\xEB\xB9\x9Bstar  # a nickname\n"
                           "10 down 0 5 6\n",
                           &events, &error))
      << error;
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].frame, 30);
  EXPECT_EQ(events[1].kind, desktop::ReplayEvent::Kind::Text);
  EXPECT_EQ(events[1].text, "\xEB\xB3\x84\xEB\xB9\x9Bstar");
  // A text line needs a numeric id and exactly one word. The 300 letters are a single word, so
  // that line fails for its length.
  const std::vector<std::string> bad = {"1 text 0\n", "1 text 0 two words\n", "1 text x word\n",
                                        "1 text 0 " + std::string(300, 'a') + "\n"};
  for (const std::string& text : bad) {
    EXPECT_FALSE(desktop::ParseReplay(text, &events, &error)) << text;
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;
  }
}

TEST(Replay, BadLinesNameTheirLine) {
  // The third case starts with a good line, so the number must point at the line that failed. The
  // 20-digit frame does not fit in 64 bits and has to be an error, not a wrapped number.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"1 down 0 1\n", "line 1"},
      {"ok\n", "line 1"},
      {"1 down 0 1 2\n2 tap 0 1 2\n", "line 2"},
      {"1 down x 1 2\n", "line 1"},
      {"1 down 0 1 2 3\n", "line 1"},
      {"99999999999999999999 down 0 1 2\n", "line 1"},
  };
  for (const auto& [text, where] : cases) {
    std::vector<desktop::ReplayEvent> events;
    std::string error;
    EXPECT_FALSE(desktop::ParseReplay(text, &events, &error)) << text;
    EXPECT_NE(error.find(where), std::string::npos) << error;
  }
}

}  // namespace
