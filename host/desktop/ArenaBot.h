// The arena bot of a headless run (--autoplay arena): it plays its side of an arena match only by
// touches, as a player would, choosing its chains with its own seeded generator (never the
// match's shared random table), and taps the exit once the result is shown.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "host/desktop/Replay.h"

class CGameBattle;

namespace desktop {

class ArenaBot {
 public:
  // EV_ARENA_CORRUPT_TURN=N moves this device's random cursor by one while it replays the
  // opponent's first turn from turn change N on: the check at the end of that turn must find it
  // and the sync repair it.
  explicit ArenaBot(uint32_t seed);

  // Looks at the frame's scene and queues the touches due in `frame`.
  void Step(long frame);
  // The match is over and its result has been on screen a while.
  bool Finished() const { return m_finishedAt >= 0 && m_lastFrame >= m_finishedAt; }

  // The touches of one chain the bot would make on `b`'s board from `frame` on (tests).
  void PlanChain(const CGameBattle& b, long frame);
  const std::vector<ReplayEvent>& Planned() const { return m_planned; }

 private:
  bool MyInputTurn(const CGameBattle& b) const;

  std::mt19937 m_rng;
  std::vector<ReplayEvent> m_planned;
  size_t m_next = 0;
  long m_lastFrame = -1;
  long m_resultSeenAt = -1;
  long m_finishedAt = -1;
  bool m_exitTapped = false;
  int m_corruptTurn = -1;
};

}  // namespace desktop
