// The clock of a headless run: it starts at a given instant and advances by exactly 1/60 s per
// frame, so a replay sees the same times however fast it runs. From a fixed start it breaks the
// time down in UTC, so the result of a run does not depend on the day or the time zone.
#pragma once

#include <sys/time.h>

#include <cstdint>
#include <ctime>

#include "engine/Clock.h"

namespace desktop {

class FrameClock : public engine::Clock {
 public:
  // `utc`: local time is UTC; otherwise the machine's time zone.
  FrameClock(int64_t startMicros, bool utc) : m_startMicros(startMicros), m_utc(utc) {}
  void SetFrame(uint64_t frame) { m_frame = frame; }
  void GetTimeOfDay(timeval* tv) const override {
    int64_t now = Micros();
    tv->tv_sec = static_cast<time_t>(now / 1000000);
    tv->tv_usec = static_cast<suseconds_t>(now % 1000000);
  }
  time_t Time() const override { return static_cast<time_t>(Micros() / 1000000); }
  void LocalTime(time_t t, tm* out) const override {
    if (m_utc)
      gmtime_r(&t, out);
    else
      localtime_r(&t, out);
  }

 private:
  int64_t Micros() const { return m_startMicros + static_cast<int64_t>(m_frame) * 1000000 / 60; }
  int64_t m_startMicros = 0;
  bool m_utc = true;
  uint64_t m_frame = 0;
};

}  // namespace desktop
