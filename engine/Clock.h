// The one seam for wall-clock time: the game reads the time of day, the calendar time and the
// local date only through here, so tests can drive timers and day changes without waiting.
#pragma once

#include <sys/time.h>

#include <cstdint>
#include <ctime>

namespace engine {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual void GetTimeOfDay(timeval* tv) const = 0;
  virtual time_t Time() const = 0;
  // Broken-down local time of `t`.
  virtual void LocalTime(time_t t, tm* out) const = 0;
};

// The process clock (the system's by default). Setting nullptr restores the system clock.
Clock& GetClock();
void SetClock(Clock* clock);

// A clock that only moves when told to; local time is UTC so tests are independent of the zone.
class FakeClock : public Clock {
 public:
  explicit FakeClock(time_t start = 1767225600 /* 2026-01-01 00:00:00 */, int64_t micros = 0);
  void GetTimeOfDay(timeval* tv) const override;
  time_t Time() const override;
  void LocalTime(time_t t, tm* out) const override;
  void AdvanceMillis(int64_t ms) { m_micros += ms * 1000; }
  void SetTime(time_t t) { m_micros = static_cast<int64_t>(t) * 1000000; }

 private:
  int64_t m_micros;
};

}  // namespace engine
