// The rune board's touches: the zoom buttons, the cell under a finger, starting a chain,
// dragging it over the cells and releasing it.
#include <cstdlib>

#include "battle/CGameBattle.h"
#include "battle/CGameBattleGlobals.h"
#include "battle/CGameBattleLinks.h"
#include "data/CUnitSlotGlobals.h"
#include "data/CUtil.h"
#include "engine/Log.h"

namespace {

// The board's touch areas: plain cells of 61 pixels from (92, 288), zoomed ones of 81 from
// (3, 240). The ranges are checked before dividing, so a touch left of or above the board never
// truncates into column or row 0.
struct BoardArea {
  int left, top, right, bottom, pitch;
};
constexpr BoardArea kPlainArea = {92, 288, 706, 476, 61};
constexpr BoardArea kZoomArea = {3, 240, 797, 478, 81};
// A drag counts only inside a cell's inner part, so that grazing a corner does not take the
// neighbour; the arena's plain cells have a narrower part.
struct InnerPart {
  int low, high;
};
constexpr InnerPart kPlainInner = {10, 51};
constexpr InnerPart kArenaPlainInner = {13, 48};
constexpr InnerPart kZoomInner = {13, 68};

// Zoom buttons and the quick-item column the zoomed board covers.
struct Rect {
  int left, top, right, bottom;  // exclusive bounds
  bool Contains(int x, int y) const { return x > left && x < right && y > top && y < bottom; }
};
constexpr Rect kZoomInButton = {748, 287, 788, 340};
constexpr Rect kZoomOutButton = {748, 172, 788, 213};
constexpr Rect kZoomedQuickItems = {9, 290, 80, 343};

// The credited list holds 1000 kinds; in the arena the opponent receives at most 200 of them.
constexpr int kArenaConsumedMax = 200;

struct Cell {
  int col, row;
  int offX, offY;  // where the finger is inside the cell
};

bool CellAt(bool zoom, int x, int y, Cell* c) {
  const BoardArea& a = zoom ? kZoomArea : kPlainArea;
  if (x < a.left || x > a.right || y < a.top || y > a.bottom) return false;
  c->col = (x - a.left) / a.pitch;
  c->row = (y - a.top) / a.pitch;
  c->offX = (x - a.left) % a.pitch;
  c->offY = (y - a.top) % a.pitch;
  // The last pixels of the area fall into an eleventh column or a fourth row: not a cell.
  return c->col < kBoardCols && c->row < kBoardRows;
}

bool InInnerPart(const Cell& c, const InnerPart& part) {
  return c.offX >= part.low && c.offX <= part.high && c.offY >= part.low && c.offY <= part.high;
}

bool ClickScriptRunning() {
  return LinkScriptRunning() && LinkScriptAsk(kScriptAskClickMode) != 0;
}

}  // namespace

bool CGameBattle::ZoomTouchIn(int x, int y) {
  if (!CheckZoom()) {
    if (!kZoomInButton.Contains(x, y) || LinkScriptAsk(kScriptAskHoldsFight) != 0) return false;
    g_Zoom = 1;
    engine::Log("ZOOM1");
    return true;
  }
  if (kZoomOutButton.Contains(x, y)) {
    g_Zoom = 0;
    return true;
  }
  // The zoomed board lies over the quick items; their place takes nothing.
  return kZoomedQuickItems.Contains(x, y);
}

bool CGameBattle::RuneTouchIn(int x, int y) {
  if (phase != kPhaseInput || boardInput == 0) return false;
  if (g_Dungeon == kBattleArena && playerTurn == 0) return false;
  Cell c;
  if (!CellAt(CheckZoom(), x, y, &c)) return false;
  _RUNE& r = board[c.col + kBoardCols * c.row];
  if (r.kind == kRuneBlocked || r.curse == kCurseBound) return false;
  if (r.curse == kCurseHidden) r.curse = kCurseNone;
  headIndex = -1;
  if (g_Dungeon == kBattleArena) {
    // The chain is recorded from its first touch, with the frames it takes.
    logActive = 1;
    logFrame = 0;
    logSentAt = CUtil::_TimeGetTime();
    InQueueRune(kRuneLogStart, kRuneLogStart);
  }
  InsertRuneCtrl(c.col, c.row);
  phase = kPhaseChain;
  if (LinkScriptRunning()) LinkScriptNotify(kScriptEventRuneClick, c.col, c.row);
  return true;
}

void CGameBattle::RuneTouchMove(int x, int y) {
  if (phase != kPhaseChain || boardInput == 0) return;
  if (LinkScriptRunning() && !ClickScriptRunning()) {
    LinkScriptTouchMove(x, y);
    return;
  }
  const bool arena = g_Dungeon == kBattleArena;
  const bool zoom = CheckZoom();
  Cell c;
  if (!CellAt(zoom, x, y, &c)) {
    // Leaving the board ends an arena chain; elsewhere the chain waits for the finger.
    if (arena) EndChain(true);
    return;
  }
  if (!InInnerPart(c, zoom ? kZoomInner : (arena ? kArenaPlainInner : kPlainInner))) return;
  const int i = c.col + kBoardCols * c.row;
  const bool hasHead = headIndex >= 0 && headIndex < kBoardCells;
  const int hc = hasHead ? headIndex % kBoardCols : c.col, hr = hasHead ? headIndex / kBoardCols : c.row;
  const int dc = std::abs(c.col - hc), dr = std::abs(c.row - hr);
  if (arena && (dc > 1 || dr > 1)) {
    EndChain(true);
    return;
  }
  if (ClickScriptRunning()) {
    // A straight jump passes the cells between the head and the finger.
    if (dr > 1 && dc <= 1)
      for (int k = hr + (c.row > hr ? 1 : -1); k != c.row; k += c.row > hr ? 1 : -1)
        LinkScriptNotify(kScriptEventRuneCell, c.col, k);
    else if (dc > 1 && dr <= 1)
      for (int k = hc + (c.col > hc ? 1 : -1); k != c.col; k += c.col > hc ? 1 : -1)
        LinkScriptNotify(kScriptEventRuneCell, k, c.row);
    LinkScriptNotify(kScriptEventRuneCell, c.col, c.row);
  }
  if (board[i].kind == kRuneBlocked) {
    if (i != headIndex) EndChain(false);
    return;
  }
  if (InsertRuneCtrl(c.col, c.row) == 0) {
    if (phase != kPhaseChain) return;  // the step itself ended the chain
    SendRuneInputEnd();
    holdFrames = 0;
    const bool head = headIndex >= 0 && headIndex < kBoardCells;
    if (consumedCount == 0 && !(head && board[headIndex].kind == kRuneBlocked)) {
      // Nothing was credited: no attack phase, the turn is simply over.
      if (head) SetState(headIndex, kRuneSelReleased);
      InitNextTurn();
    } else {
      SetAttack();
    }
    return;
  }
  if (phase == kPhaseChain && consumedCount >= (arena ? kArenaConsumedMax : kConsumedMax)) EndChain(true);
}

void CGameBattle::RuneTouchOut(int x, int y) {
  if (phase != kPhaseChain || boardInput == 0) return;
  if (LinkScriptRunning()) LinkScriptTouchOut(x, y);
  SendRuneInputEnd();
  if (g_Dungeon == kBattleArena) InitRuneBuffer();
  if (headIndex >= 0 && headIndex < kBoardCells && board[headIndex].kind != kRuneBlocked)
    SetState(headIndex, kRuneSelConsumed);
  SetAttack();
}
