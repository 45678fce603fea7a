// The pace of a windowed game: frame n is due at origin + n / 60 s, computed from the frame count
// in whole counter ticks, so sixty frames take exactly one second and no rounding adds up.
#pragma once

#include <cstdint>

namespace desktop {

class FramePacer {
 public:
  // `ticksPerSecond`: the rate of the counter the times come from; `fps` frames each second.
  FramePacer(uint64_t ticksPerSecond, uint32_t fps) : m_ticksPerSecond(ticksPerSecond), m_fps(fps) {}

  // The first frame starts at `now`.
  void Start(uint64_t now) {
    m_origin = now;
    m_frame = 0;
  }
  // One frame is done at `now`: the ticks to wait until the next one is due (0 when it already
  // is). Far behind (a stall of more than a tenth of a second), the pace starts again from `now`
  // rather than racing to catch up.
  uint64_t FrameDone(uint64_t now) {
    ++m_frame;
    const uint64_t due = DueTime(m_frame);
    if (due >= now) return due - now;
    if (now - due > m_ticksPerSecond / 10) Start(now);
    return 0;
  }
  // When frame `frame` (counted from the start) is due.
  uint64_t DueTime(uint64_t frame) const {
    const unsigned __int128 offset = static_cast<unsigned __int128>(frame) * m_ticksPerSecond / m_fps;
    return m_origin + static_cast<uint64_t>(offset);
  }

 private:
  uint64_t m_ticksPerSecond;
  uint32_t m_fps;
  uint64_t m_origin = 0;
  uint64_t m_frame = 0;
};

}  // namespace desktop
