// The clock side of the utilities: the wrapping millisecond count, the local date, date seconds,
// regenerated points across month ends and New Year, time strings and the frame oscillation.
#include <gtest/gtest.h>

#include <climits>
#include <ctime>
#include <string>
#include <vector>

#include "data/CUtil.h"
#include "data/DataGlobals.h"
#include "engine/Clock.h"

namespace {

time_t Utc(int year, int month, int day, int hour, int minute, int second) {
  tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return timegm(&t);
}

class UtilTimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDataGlobals();
    engine::SetClock(&clock);
  }
  void TearDown() override { engine::SetClock(nullptr); }
  engine::FakeClock clock;
  CUtil util;
};

TEST_F(UtilTimeTest, TheMillisecondCountWrapsAndItsDifferencesDoNot) {
  // 412 x 2^32 - 5 milliseconds after the epoch: five before the count wraps.
  clock = engine::FakeClock(1769526525, 947000);
  const uint32_t before = CUtil::_TimeGetTime();
  EXPECT_EQ(before, 4294967291u);
  clock.AdvanceMillis(10);
  EXPECT_EQ(CUtil::_TimeGetTime(), 5u);
  EXPECT_EQ(CUtil::TimeElapsed(before), 10u);
  clock.AdvanceMillis(1);  // sub-millisecond parts are dropped
  EXPECT_EQ(CUtil::TimeElapsed(before), 11u);
}

TEST_F(UtilTimeTest, GetDateFillsTheFieldsAndTheSixBytes) {
  clock.SetTime(Utc(2026, 3, 15, 13, 45, 30));
  _TIMERDATA out{};
  util.GetDate(&out);
  EXPECT_EQ(util.dateYear, 126);
  EXPECT_EQ(util.dateMonth, 2);
  EXPECT_EQ(util.dateDay, 15);
  EXPECT_EQ(util.dateHour, 13);
  EXPECT_EQ(util.dateMinute, 45);
  EXPECT_EQ(util.dateSecond, 30);
  EXPECT_EQ(util.dateWeekday, 0);  // a Sunday
  EXPECT_EQ(util.dateYearDay, 73);
  EXPECT_EQ(sizeof(_TIMERDATA), 6u);
  const int8_t expected[6] = {126, 2, 15, 13, 45, 30};
  EXPECT_EQ(std::vector<int8_t>(&out.year, &out.year + 6), std::vector<int8_t>(expected, expected + 6));
}

TEST_F(UtilTimeTest, DateSecondsCountThirtyDayMonthsFromDayOne) {
  clock.SetTime(Utc(2026, 1, 1, 0, 0, 0));
  EXPECT_EQ(util.MakeCurDatelong(), 86400);
  clock.SetTime(Utc(2026, 12, 31, 23, 59, 59));
  const long long newYearsEve = util.MakeCurDatelong();
  EXPECT_EQ(newYearsEve, 11 * 2592000LL + 31 * 86400 + 23 * 3600 + 59 * 60 + 59);
  clock.SetTime(Utc(2027, 1, 1, 0, 0, 0));
  EXPECT_LT(util.MakeCurDatelong(), newYearsEve);  // the value falls at New Year
  // The 31st of a month overlaps the 1st of the next, so midnight after it falls too.
  clock.SetTime(Utc(2026, 1, 31, 23, 59, 59));
  const long long jan31 = util.MakeCurDatelong();
  clock.SetTime(Utc(2026, 2, 1, 0, 0, 0));
  EXPECT_EQ(jan31 - util.MakeCurDatelong(), 86399);
}

struct TicketCase {
  long long dueFromNow;  // date seconds; positive: in the future
  long long period;
  int points;
  long long remainMs;
};

TEST_F(UtilTimeTest, AccountTicketCountsPointsAndTheTimeToTheNext) {
  clock.SetTime(Utc(2026, 6, 10, 12, 0, 0));
  const long long now = util.MakeCurDatelong();
  const TicketCase cases[] = {
      {10, 600, 0, 10000},
      {0, 600, 1, 600000},
      {-1300, 600, 3, 500000},
      {-600, 600, 2, 600000},
      {-599, 600, 1, 1000},
      {600, 600, 0, 600000},
      {-90000, 86400, 2, 82800000},
      {900, 600, 0, 600000},  // the clock went back by more than a period: wait one period only
      {-50, 0, 0, 0},         // no period: nothing regenerates, nothing to wait for
  };
  for (const TicketCase& c : cases) {
    long long remain = -1;
    EXPECT_EQ(util.AccountTicket(&remain, now + c.dueFromNow, c.period), c.points)
        << "due " << c.dueFromNow << " period " << c.period;
    EXPECT_EQ(remain, c.remainMs) << "due " << c.dueFromNow << " period " << c.period;
  }
}

TEST_F(UtilTimeTest, RegenerationAcrossNewYearAndAMonthEndWaitsAtMostOnePeriod) {
  // An SP point due five minutes after the save, made just before midnight.
  clock.SetTime(Utc(2026, 12, 31, 23, 58, 0));
  const long long due = util.MakeCurDatelong() + 300;
  clock.SetTime(Utc(2027, 1, 1, 0, 10, 0));
  long long remain = 0;
  EXPECT_EQ(util.AccountTicket(&remain, due, 600), 0);
  EXPECT_EQ(remain, 600000);

  clock.SetTime(Utc(2026, 3, 31, 23, 59, 0));
  const long long due2 = util.MakeCurDatelong() + 30;
  clock.SetTime(Utc(2026, 4, 1, 0, 0, 30));
  EXPECT_EQ(util.AccountTicket(&remain, due2, 900), 0);
  EXPECT_EQ(remain, 900000);
}

TEST_F(UtilTimeTest, AccountTicketSurvivesAbsurdDeadlinesFromASave) {
  long long remain = 0;
  EXPECT_EQ(util.AccountTicket(&remain, LLONG_MIN, 600), INT_MAX);
  EXPECT_GT(remain, 0);
  EXPECT_LE(remain, 600000);
  EXPECT_EQ(util.AccountTicket(&remain, LLONG_MAX, 600), 0);
  EXPECT_EQ(remain, 600000);
}

TEST_F(UtilTimeTest, TimeStringsAndFormat) {
  EXPECT_STREQ(util.MakeTimeString(5, 0), "05:00");
  EXPECT_STREQ(util.MakeTimeString(10, 59), "10:59");
  EXPECT_STREQ(util.MakeTimeString(1, 2, 30), "01:02:30");
  EXPECT_STREQ(util.MakeTimeString(123, 9, 10), "123:09:10");
  const std::string wide = util.MakeTimeString(INT_MIN, INT_MIN, INT_MIN);
  EXPECT_EQ(wide, "0-2147483648:0-2147483648:0-2147483648");

  int h = -1;
  int m = -1;
  int s = -1;
  CUtil::MakeTimeFormat(3723999, &h, &m, &s);
  EXPECT_EQ(h, 1);
  EXPECT_EQ(m, 2);
  EXPECT_EQ(s, 3);
  CUtil::MakeTimeFormat(59000, nullptr, &m, nullptr);
  EXPECT_EQ(m, 0);
}

struct DelayCase {
  int n;
  int hold;
  bool pingPong;
  std::vector<int> expected;  // frames 0, 1, 2, ...
};

TEST_F(UtilTimeTest, GetDelayFollowsTheFrameCounter) {
  const DelayCase cases[] = {
      {3, 1, true, {0, 1, 2, 3, 2, 1, 0, 1}},
      {3, 2, false, {0, 0, 1, 1, 2, 2, 0, 0}},
      {2, 2, true, {0, 0, 1, 1, 2, 2, 1, 1, 0}},
      {0, 5, true, {0, 0, 0}},  // nothing to oscillate over: no division by zero
      {4, 0, false, {0, 0, 0}},
  };
  for (const DelayCase& c : cases) {
    std::vector<int> got;
    for (int t = 0; t < static_cast<int>(c.expected.size()); ++t) {
      g_ProcTimer = t;
      got.push_back(CUtil::GetDelay(c.n, c.hold, c.pingPong));
    }
    EXPECT_EQ(got, c.expected) << "n " << c.n << " hold " << c.hold << " ping-pong " << c.pingPong;
  }
  g_ProcTimer = 65535;
  EXPECT_EQ(CUtil::GetDelay(10, 1, false), 5);
}

}  // namespace
