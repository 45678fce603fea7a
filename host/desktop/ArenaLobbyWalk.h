// The arena bot's way through the lobby (--autoplay arena-lobby): from the title into the lobby,
// the arena button, the arena party and its start, by touches read off the screen as it stands;
// after the match, the OK of the offer to befriend the opponent when the lobby comes back.
#pragma once

namespace desktop {

class ArenaLobbyWalk {
 public:
  // Looks at the frame's scene and queues the touches due in `frame`. `matchOver` tells that the
  // arena bot has left the result.
  void Step(long frame, bool matchOver);
  // The lobby is back after the match, with the offer answered when there was one.
  bool Finished() const { return m_doneAt >= 0 && m_lastFrame >= m_doneAt; }

 private:
  void Tap(long frame, int x, int y);

  long m_lastFrame = -1;
  long m_nextTapAt = 0;  // touches are spaced so that each one's screen has come up
  long m_lobbyBackAt = -1;
  long m_doneAt = -1;
  bool m_started = false;  // the start went into matching
  bool m_battleSeen = false;
  bool m_befriended = false;  // the offer's OK was touched; done once the popup is gone
};

}  // namespace desktop
