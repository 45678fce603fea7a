// The arena bot: a chain planned on the board as it stands, touched in over a few frames; a
// hold now and then to spend SP on the multiplier; the exit after the result.
#include "host/desktop/ArenaBot.h"

#include <algorithm>
#include <cstdlib>

#include "battle/CGameBattle.h"
#include "battle/CGameBattleGlobals.h"
#include "data/CMissionCtrlGlobals.h"
#include "data/CUtil.h"
#include "engine/Log.h"
#include "host/desktop/EventPump.h"

namespace desktop {

namespace {

constexpr int kCellPitch = 61;
constexpr int kFirstCellX = 124, kFirstCellY = 322;  // the centre of the top-left cell
constexpr int kExitX = 400, kExitY = 404;            // the result's exit button
constexpr long kThinkFrames = 20;                    // before the first touch of a turn
constexpr int kMinGap = 2, kMaxGap = 6;              // frames between two steps of a chain
constexpr int kMaxSteps = 9;
constexpr int kHoldFrames = 130;  // one tick of the hold timer, when SP is left
constexpr int kHoldOneIn = 5;
constexpr int kColourChangeOneIn = 3;
constexpr long kExitAfter = 90;    // frames of the result before the exit is tapped
constexpr long kFinishAfter = 60;  // frames after the exit before the run may end

ReplayEvent Touch(long frame, ReplayEvent::Kind kind, int cell) {
  ReplayEvent e{};
  e.frame = frame;
  e.kind = kind;
  e.id = 0;
  e.x = kFirstCellX + kCellPitch * (cell % kBoardCols);
  e.y = kFirstCellY + kCellPitch * (cell / kBoardCols);
  return e;
}

bool Usable(const _RUNE& r) {
  return r.kind != kRuneBlocked && r.curse != kCurseBound;
}

}  // namespace

ArenaBot::ArenaBot(uint32_t seed) : m_rng(seed) {
  m_planned.reserve(64);
  if (const char* turn = std::getenv("EV_ARENA_CORRUPT_TURN")) m_corruptTurn = std::atoi(turn);
}

bool ArenaBot::MyInputTurn(const CGameBattle& b) const {
  return g_Dungeon == kBattleArena && g_GameStartUP != 0 && b.result == kResultNone && b.playerTurn != 0 &&
         b.boardInput != 0 && b.phase == kPhaseInput && b.headIndex < 0 && b.waveBanner == 0;
}

void ArenaBot::PlanChain(const CGameBattle& b, long frame) {
  m_planned.clear();
  m_next = 0;
  int cells[kBoardCells];
  int n = 0;
  for (int i = 0; i < kBoardCells; ++i)
    if (Usable(b.board[i])) cells[n++] = i;
  if (n == 0) return;
  int head = cells[std::uniform_int_distribution<int>(0, n - 1)(m_rng)];
  bool used[kBoardCells] = {};
  used[head] = true;
  long at = frame + kThinkFrames;
  m_planned.push_back(Touch(at, ReplayEvent::Kind::Down, head));
  const int steps = std::uniform_int_distribution<int>(0, kMaxSteps)(m_rng);
  int sp = g_MP;
  for (int s = 0; s < steps; ++s) {
    // The neighbours (diagonals too) of the head not yet taken; the same colour unless SP is
    // spent on a change now and then.
    const int hc = head % kBoardCols, hr = head / kBoardCols;
    const bool change = sp > 0 && std::uniform_int_distribution<int>(1, kColourChangeOneIn)(m_rng) == 1;
    int next[8];
    int m = 0;
    for (int dr = -1; dr <= 1; ++dr)
      for (int dc = -1; dc <= 1; ++dc) {
        const int c = hc + dc, r = hr + dr;
        if ((dc == 0 && dr == 0) || c < 0 || c >= kBoardCols || r < 0 || r >= kBoardRows) continue;
        const int i = c + kBoardCols * r;
        if (used[i] || !Usable(b.board[i])) continue;
        const int k = b.board[i].kind, hk = b.board[head].kind;
        if (k == hk || k == kRuneWild || hk == kRuneWild || change) next[m++] = i;
      }
    if (m == 0) break;
    const int to = next[std::uniform_int_distribution<int>(0, m - 1)(m_rng)];
    if (b.board[to].kind != b.board[head].kind && b.board[to].kind != kRuneWild &&
        b.board[head].kind != kRuneWild)
      --sp;
    at += std::uniform_int_distribution<int>(kMinGap, kMaxGap)(m_rng);
    m_planned.push_back(Touch(at, ReplayEvent::Kind::Move, to));
    used[to] = true;
    head = to;
  }
  const bool hold = sp > 0 && std::uniform_int_distribution<int>(1, kHoldOneIn)(m_rng) == 1;
  at += hold ? kHoldFrames : std::uniform_int_distribution<int>(kMinGap, kMaxGap)(m_rng);
  m_planned.push_back(Touch(at, ReplayEvent::Kind::Up, head));
}

void ArenaBot::Step(long frame) {
  m_lastFrame = frame;
  const CGameBattle* b = CGameBattle::GetCurrent();
  if (b != nullptr && g_Dungeon == kBattleArena && b->result != kResultNone) {
    if (m_resultSeenAt < 0) m_resultSeenAt = frame;
    if (!m_exitTapped && frame >= m_resultSeenAt + kExitAfter) {
      m_exitTapped = true;
      ReplayEvent e{};
      e.frame = frame;
      e.x = kExitX;
      e.y = kExitY;
      e.kind = ReplayEvent::Kind::Down;
      QueueReplayEvent(e);
      e.kind = ReplayEvent::Kind::Up;
      QueueReplayEvent(e);
      m_finishedAt = frame + kFinishAfter;
    }
    return;
  }
  if (b == nullptr && m_exitTapped && m_finishedAt < 0) m_finishedAt = frame;
  if (b != nullptr && m_corruptTurn >= 0 && b->turnCount >= m_corruptTurn && b->playerTurn == 0 &&
      b->logActive != 0 && g_Util != nullptr) {
    m_corruptTurn = -1;
    ++g_Util->randCursor;
    engine::Log("arena bot: the random cursor is moved to %d on purpose", g_Util->randCursor);
  }
  if (m_next >= m_planned.size() && b != nullptr && MyInputTurn(*b)) PlanChain(*b, frame);
  while (m_next < m_planned.size() && m_planned[m_next].frame <= frame) QueueReplayEvent(m_planned[m_next++]);
}

}  // namespace desktop
