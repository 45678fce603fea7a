// The log sink and the clock seam: what tests and the game rely on when they capture lines or
// drive time by hand.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/Clock.h"
#include "engine/Log.h"

namespace engine {
namespace {

TEST(LogTest, SinkReceivesFormattedLinesAndIsRestored) {
  std::vector<std::string> lines;
  LogSink previous = SetLogSink([&lines](std::string_view line) { lines.emplace_back(line); });
  Log("HTTP Status Code: %d", 500);
  LogLine("SEND PACKET");
  const std::string longText(3000, 'x');  // longer than the formatting buffer
  Log("param %s", longText.c_str());
  LogSink mine = SetLogSink(std::move(previous));

  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "HTTP Status Code: 500");
  EXPECT_EQ(lines[1], "SEND PACKET");
  EXPECT_EQ(lines[2], "param " + longText);
  ASSERT_TRUE(mine);  // SetLogSink handed back the sink it replaced
  Log("after restore");
  EXPECT_EQ(lines.size(), 3u);
}

TEST(LogTest, LinesFromSeveralThreadsArriveWhole) {
  constexpr int kThreads = 4;
  constexpr int kLinesEach = 200;
  std::vector<std::string> lines;
  // The sink itself takes no lock: the log's own mutex must keep calls apart.
  LogSink previous = SetLogSink([&lines](std::string_view line) { lines.emplace_back(line); });
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < kLinesEach; ++i) Log("thread %d line %03d", t, i);
    });
  }
  for (auto& thread : threads) thread.join();
  SetLogSink(std::move(previous));

  ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kLinesEach));
  for (const std::string& line : lines)
    EXPECT_EQ(line.size(), std::string("thread 0 line 000").size()) << line;
}

TEST(ClockTest, FakeClockMovesOnlyWhenTold) {
  FakeClock clock(1767225600, 999000);  // 2026-01-01 00:00:00.999
  timeval tv;
  clock.GetTimeOfDay(&tv);
  EXPECT_EQ(tv.tv_sec, 1767225600);
  EXPECT_EQ(tv.tv_usec, 999000);

  clock.AdvanceMillis(2);  // carries into the next second
  clock.GetTimeOfDay(&tv);
  EXPECT_EQ(tv.tv_sec, 1767225601);
  EXPECT_EQ(tv.tv_usec, 1000);
  EXPECT_EQ(clock.Time(), 1767225601);

  clock.SetTime(1767225600 + 86400 - 1);
  clock.AdvanceMillis(1000);
  tm local{};
  clock.LocalTime(clock.Time(), &local);
  EXPECT_EQ(local.tm_year, 126);
  EXPECT_EQ(local.tm_mon, 0);
  EXPECT_EQ(local.tm_mday, 2);
  EXPECT_EQ(local.tm_hour, 0);
  EXPECT_EQ(local.tm_wday, 5);  // a Friday
}

TEST(ClockTest, FakeClockBeforeTheEpochKeepsMicrosInRange) {
  FakeClock clock(0, -1);
  timeval tv;
  clock.GetTimeOfDay(&tv);
  EXPECT_EQ(tv.tv_sec, -1);
  EXPECT_EQ(tv.tv_usec, 999999);
  EXPECT_EQ(clock.Time(), -1);
}

TEST(ClockTest, ProcessClockIsSwitchedAndRestored) {
  FakeClock fake(1000);
  SetClock(&fake);
  EXPECT_EQ(GetClock().Time(), 1000);
  fake.AdvanceMillis(5000);
  EXPECT_EQ(GetClock().Time(), 1005);
  SetClock(nullptr);
  EXPECT_GT(GetClock().Time(), 1767225600 - 86400 * 365 * 10);  // a real calendar time again
}

}  // namespace
}  // namespace engine
