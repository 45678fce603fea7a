// The millisecond clock, the local date and date seconds, regenerated points, time strings and
// the frame oscillation. Time is read only through the engine's clock so tests can drive it.
#include <sys/time.h>

#include <climits>
#include <cstdio>
#include <ctime>

#include "data/CUtil.h"
#include "data/DataGlobals.h"
#include "engine/Clock.h"

uint32_t CUtil::_TimeGetTime() {
  timeval tv{};
  engine::GetClock().GetTimeOfDay(&tv);
  // Computed unsigned so the count wraps at 2^32 instead of overflowing.
  const uint64_t ms = static_cast<uint64_t>(tv.tv_sec) * 1000u + static_cast<uint64_t>(tv.tv_usec) / 1000u;
  return static_cast<uint32_t>(ms);
}

void CUtil::GetDate() {
  const engine::Clock& clock = engine::GetClock();
  tm local{};
  clock.LocalTime(clock.Time(), &local);
  dateYear = local.tm_year;
  dateMonth = local.tm_mon;
  dateDay = local.tm_mday;
  dateHour = local.tm_hour;
  dateMinute = local.tm_min;
  dateSecond = local.tm_sec;
  dateWeekday = local.tm_wday;
  dateYearDay = local.tm_yday;
}

void CUtil::GetDate(_TIMERDATA* out) {
  GetDate();
  if (out == nullptr) return;
  out->year = static_cast<int8_t>(dateYear);
  out->month = static_cast<int8_t>(dateMonth);
  out->day = static_cast<int8_t>(dateDay);
  out->hour = static_cast<int8_t>(dateHour);
  out->minute = static_cast<int8_t>(dateMinute);
  out->second = static_cast<int8_t>(dateSecond);
}

long long CUtil::MakeCurDatelong() {
  GetDate();
  return static_cast<long long>(dateMinute) * 60 + dateSecond + static_cast<long long>(dateHour) * 3600 +
         dateDay * kSecondsPerDay + dateMonth * kSecondsPerDateMonth;
}

int CUtil::AccountTicket(long long* remainMs, long long due, long long period) {
  long long remain = 0;
  long long points = 0;
  long long elapsed = 0;
  // `due` comes from a save file; an absurd one must not overflow the subtraction.
  if (__builtin_sub_overflow(MakeCurDatelong(), due, &elapsed)) elapsed = due < 0 ? LLONG_MAX : LLONG_MIN;
  if (period <= 0) {
    // No regeneration without a period.
  } else if (elapsed < 0) {
    // Date seconds fall at New Year and after a 31st: waiting the whole fall would stall the
    // timer for up to a year, so the wait is at most one period.
    remain = elapsed < -period ? period : -elapsed;
  } else {
    points = elapsed / period + 1;
    remain = period - elapsed % period;
  }
  if (remainMs != nullptr) *remainMs = remain * 1000;
  return points > INT_MAX ? INT_MAX : static_cast<int>(points);
}

void CUtil::MakeTimeFormat(unsigned long long ms, int* hours, int* minutes, int* seconds) {
  const int s = static_cast<int>(ms / 1000);
  if (hours != nullptr) *hours = s / 3600;
  if (minutes != nullptr) *minutes = s % 3600 / 60;
  if (seconds != nullptr) *seconds = s % 60;
}

namespace {

// A time field: two digits for 0..9 ("05"), the plain number otherwise.
const char* TimeFieldFormat(int v) {
  return v > 9 ? "%d" : "0%d";
}

}  // namespace

const char* CUtil::MakeTimeString(int a, int b) {
  char fa[16];
  char fb[16];
  std::snprintf(fa, sizeof fa, TimeFieldFormat(a), a);
  std::snprintf(fb, sizeof fb, TimeFieldFormat(b), b);
  std::snprintf(m_TimeString, sizeof m_TimeString, "%s:%s", fa, fb);
  return m_TimeString;
}

const char* CUtil::MakeTimeString(int a, int b, int c) {
  char fa[16];
  char fb[16];
  char fc[16];
  std::snprintf(fa, sizeof fa, TimeFieldFormat(a), a);
  std::snprintf(fb, sizeof fb, TimeFieldFormat(b), b);
  std::snprintf(fc, sizeof fc, TimeFieldFormat(c), c);
  std::snprintf(m_TimeString, sizeof m_TimeString, "%s:%s:%s", fa, fb, fc);
  return m_TimeString;
}

int CUtil::GetDelay(int n, int hold, bool pingPong) {
  const long long cycle = static_cast<long long>(n) * hold;
  if (cycle == 0) return 0;  // nothing to oscillate over
  const long long t = g_ProcTimer;
  if (!pingPong) return static_cast<int>(t % cycle / hold);
  const long long d = t % (2 * cycle) / hold;
  if (d > t % cycle / hold) return static_cast<int>(2LL * n - d);
  return static_cast<int>(d);
}
