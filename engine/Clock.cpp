// The system clock behind the clock seam, the fake clock for tests, and the process's choice
// between them.
#include "engine/Clock.h"

namespace engine {
namespace {

constexpr int64_t kMicrosPerSecond = 1000000;

class SystemClock : public Clock {
 public:
  void GetTimeOfDay(timeval* tv) const override { gettimeofday(tv, nullptr); }
  time_t Time() const override { return time(nullptr); }
  void LocalTime(time_t t, tm* out) const override { localtime_r(&t, out); }
};

SystemClock g_systemClock;
Clock* g_clock = nullptr;

// Seconds rounded towards minus infinity, so times before 1970 keep 0 <= micros < 1000000.
int64_t FloorSeconds(int64_t micros) {
  int64_t seconds = micros / kMicrosPerSecond;
  if (micros % kMicrosPerSecond < 0) --seconds;
  return seconds;
}

}  // namespace

Clock& GetClock() {
  return g_clock ? *g_clock : g_systemClock;
}

void SetClock(Clock* clock) {
  g_clock = clock;
}

FakeClock::FakeClock(time_t start, int64_t micros)
    : m_micros(static_cast<int64_t>(start) * kMicrosPerSecond + micros) {}

void FakeClock::GetTimeOfDay(timeval* tv) const {
  const int64_t seconds = FloorSeconds(m_micros);
  tv->tv_sec = static_cast<time_t>(seconds);
  tv->tv_usec = static_cast<suseconds_t>(m_micros - seconds * kMicrosPerSecond);
}

time_t FakeClock::Time() const {
  return static_cast<time_t>(FloorSeconds(m_micros));
}

void FakeClock::LocalTime(time_t t, tm* out) const {
  gmtime_r(&t, out);
}

}  // namespace engine
