// The clock of a headless run: it starts at the wall-clock time of the launch and advances by
// exactly 1/60 s per frame, so a replay sees the same time steps however fast it runs.
#pragma once

#include <sys/time.h>

#include <cstdint>
#include <ctime>

#include "engine/Clock.h"

namespace desktop {

class FrameClock : public engine::Clock {
 public:
  FrameClock() {
    timeval tv;
    gettimeofday(&tv, nullptr);
    m_startMicros = static_cast<int64_t>(tv.tv_sec) * 1000000 + tv.tv_usec;
  }
  void SetFrame(uint64_t frame) { m_frame = frame; }
  void GetTimeOfDay(timeval* tv) const override {
    int64_t now = Micros();
    tv->tv_sec = static_cast<time_t>(now / 1000000);
    tv->tv_usec = static_cast<suseconds_t>(now % 1000000);
  }
  time_t Time() const override { return static_cast<time_t>(Micros() / 1000000); }
  void LocalTime(time_t t, tm* out) const override { localtime_r(&t, out); }

 private:
  int64_t Micros() const { return m_startMicros + static_cast<int64_t>(m_frame) * 1000000 / 60; }
  int64_t m_startMicros = 0;
  uint64_t m_frame = 0;
};

}  // namespace desktop
