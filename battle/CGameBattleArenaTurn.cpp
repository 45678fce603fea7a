// The arena's turn flow: the start after both players stood by, the cursor check that ends a
// turn, the server's turn change, the turn timer and the decision when a side falls or the turns
// run out.
#include <cinttypes>
#include <cstring>

#include "battle/ArenaSend.h"
#include "battle/BattleSheets.h"
#include "battle/CEffectCtrl.h"
#include "battle/CGameBattle.h"
#include "battle/CGameBattleArenaGlobals.h"
#include "battle/CGameBattleGlobals.h"
#include "battle/CUnitCtrl.h"
#include "data/CMissionCtrlGlobals.h"
#include "data/CUtil.h"
#include "engine/Log.h"
#include "net/AccountGlobals.h"
#include "net/ArenaGlobals.h"
#include "net/NetGlobals.h"
#include "render/Graphics.h"

namespace {

constexpr int kArenaTurns = 30;
constexpr int kTurnFrames = 1200;
constexpr int kTimerExpired = -1000;
constexpr int kCountdownFrom = 600;
constexpr int kFramesPerSecond = 60;
constexpr int kCountdownX = 400, kCountdownY = 240;
constexpr int kStarterMP = 1, kWaiterMP = 2;
// The banners: slide in from -300 by 20 a frame, shown, then slide out until below -299.
constexpr int kBannerTop = -300;
constexpr int kBannerStep = 20;
constexpr int kBannerIn = 1, kBannerShown = 2, kBannerOut = 3;

void StepBanner(int* state, int* y) {
  if (*state == kBannerIn) {
    *y += kBannerStep;
    if (*y >= 0) {
      *y = 0;
      *state = kBannerShown;
    }
  } else if (*state == kBannerOut) {
    *y -= kBannerStep;
    if (*y < kBannerTop + 1) *state = 0;
  }
}

}  // namespace

bool ArenaIsStarter() {
  return std::memcmp(g_StartID, g_UserID, sizeof g_StartID) == 0;
}

void CGameBattle::ArenaInit() {
  g_GameStartUP = 0;
  InitRuneBuffer();
  turnsLeft = kArenaTurns;
  turnTimer = kTurnFrames;
  lastTurnCheck = 1;
  turnChangeReceived = cursorCheckDue = turnChangeDue = 0;
  cursorReceived = 0;
  pendingCursor = 0;
  resultSent = 0;
  g_NextRunePt = g_CurRunePt = 0;
  PublishArenaSummary();
  uint64_t me = 0;
  std::memcpy(&me, g_UserID, sizeof me);
  engine::Log("arena match: account %016" PRIx64 " against %016" PRIx64 ", %s", me, ArenaOpponentAccount(),
              g_RoomCreator == 1 ? "room creator" : "joined");
  if (g_Grp != nullptr) g_Grp->LoadSprite(kArenaBattleSheet, "arenabattle");
  ArenaSendNickName();
  ArenaSendStandBy();
}

void CGameBattle::ArenaStartTurn() {
  const bool starts = ArenaIsStarter();
  playerTurn = starts ? 1 : 0;
  // Board input waits for the opponent's stand-by (message 13).
  boardInput = 0;
  g_MP = g_MP2 = starts ? kStarterMP : kWaiterMP;
  myTurnBanner = oppTurnBanner = 0;
  (starts ? myTurnBanner : oppTurnBanner) = kBannerIn;
  myTurnBannerY = oppTurnBannerY = kBannerTop;
}

void CGameBattle::ArenaInitNextTurn() {
  // The chain of the turn is over on this device; the turn itself changes on the server's word.
  headIndex = -1;
  consumedCount = 0;
  changeCount = 0;
  chainLength = 0;
  multiplier = 1.0f;
  runeLogCount = 0;
  std::fill(std::begin(kindCount), std::end(kindCount), 0);
  for (int row = 0; row < 2 * kHeroRowCount; ++row) hits[row] = attacks[row] = 0;
  phase = kPhaseInput;
  phaseTimer = 0;
  if (playerTurn == 0 && waveFirstTurn == 0) cursorCheckDue = 1;
  waveFirstTurn = 0;
}

void CGameBattle::ArenaStarted() {
  g_GameStartUP = 1;
  boardInput = playerTurn != 0 ? 1 : 0;
  turnTimer = kTurnFrames;
}

void CGameBattle::ArenaProcess() {
  StepBanner(&myTurnBanner, &myTurnBannerY);
  StepBanner(&oppTurnBanner, &oppTurnBannerY);
  if (g_GameStartUP == 0 || result != kResultNone) return;
  NetDataProcess();
  if (holdEndDue != 0) {
    holdEndDue = 0;
    if (phase == kPhaseChain) EndChain(true);
  }
  if (phase != kPhaseInput) return;
  // The cursors are compared with the board at rest: a cell still being refilled would draw
  // from the table after the comparison on one device and before it on the other.
  if (BoardAtRest()) CheckCursors();
  if (playerTurn != 0 && turnChangeDue != 0) {
    turnChangeDue = 0;
    ArenaSendTurnChange();
    if (myTurnBanner == kBannerShown) myTurnBanner = kBannerOut;
  }
  if (turnChangeReceived != 0) {
    ApplyTurnChange();
    if (result != kResultNone) return;
  }
  // A device that sees every opponent fallen claims the win, whoever's turn it is.
  if (resultSent == 0 && SideTotalHP(true) <= 0) {
    resultSent = 1;
    ArenaSendResult(true);
  }
  if (playerTurn != 0) StepTurnTimer();
}

void CGameBattle::CheckCursors() {
  const int cursor = g_Util != nullptr ? g_Util->randCursor : 0;
  // The passive device ends the opponent's turn with its cursor, once no rune is lit.
  if (playerTurn == 0 && cursorCheckDue != 0 && headIndex < 0) {
    cursorCheckDue = 0;
    ArenaSendGameAction(kArenaActionCursor, cursor);
  }
  if (playerTurn == 0 || cursorReceived == 0) return;
  cursorReceived = 0;
  if (pendingCursor == cursor) {
    turnChangeDue = 1;
    return;
  }
  engine::Log("arena: the opponent's cursor %d differs from %d; the board is sent", pendingCursor, cursor);
  SendSnapshot();
}

void CGameBattle::ApplyTurnChange() {
  turnChangeReceived = 0;
  cursorCheckDue = turnChangeDue = cursorReceived = 0;
  ++g_MP;
  ++g_MP2;
  --turnsLeft;
  ++turnCount;
  playerTurn = playerTurn != 0 ? 0 : 1;
  for (_RUNE& r : board)
    if (r.selState == kRuneSelHead) r.selState = kRuneSelReleased;
  headIndex = -1;
  if (playerTurn != 0) {
    myTurnBanner = kBannerIn;
    myTurnBannerY = kBannerTop;
    boardInput = 1;
  } else {
    oppTurnBanner = kBannerIn;
    oppTurnBannerY = kBannerTop;
    boardInput = 0;
  }
  turnTimer = kTurnFrames;
  // The replay of the turn now beginning starts with any packet that came ahead of this change.
  logActive = 0;
  if (g_CurRunePt == g_NextRunePt) g_CurRunePt = g_NextRunePt = 0;
  if (playerTurn == 0 && g_CurRunePt != g_NextRunePt) {
    logActive = 1;
    g_RemainWait = 1;
    g_RemainNext = 1;
    phase = kPhaseChain;
  }
  LogArenaTurn();
  if (SideTotalHP(true) <= 0 && !resultSent) {
    resultSent = 1;
    ArenaSendResult(true);
  }
  if (turnsLeft <= 0 && lastTurnCheck != 0) {
    lastTurnCheck = 0;
    if (playerTurn != 0) {
      CheckTurnResult();
    } else if (SideTotalHP(true) <= SideTotalHP(false) && !resultSent) {
      // The deciding device loses a tie and sends nothing for a loss: its opponent claims the win.
      resultSent = 1;
      ArenaSendResult(true);
    }
  }
}

void CGameBattle::StepTurnTimer() {
  if (boardInput == 0) {
    // After the attack the match ends as soon as one side has no HP left.
    if (lastTurnCheck != 0 && (SideTotalHP(true) <= 0 || SideTotalHP(false) <= 0)) {
      lastTurnCheck = 0;
      CheckTurnResult();
    }
    return;
  }
  if (turnTimer == kTimerExpired) return;
  --turnTimer;
  if (turnTimer >= kCountdownFrom) return;
  if (turnTimer >= 0 && turnTimer % kFramesPerSecond == 0 && g_EffectCtrl != nullptr)
    g_EffectCtrl->Create(kEffectArenaCount, kCountdownX, kCountdownY,
                         static_cast<float>(turnTimer / kFramesPerSecond));
  if (turnTimer < 0) {
    // The turn ends without an attack.
    turnTimer = kTimerExpired;
    boardInput = 0;
    ArenaSendTurnChange();
    if (myTurnBanner == kBannerShown) myTurnBanner = kBannerOut;
  }
}

bool CGameBattle::BoardAtRest() const {
  for (const _RUNE& r : board)
    if (r.lifeState != kRuneLifeSettled || r.selState == kRuneSelHead || r.selState == kRuneSelConsumed)
      return false;
  return true;
}

int CGameBattle::SideTotalHP(bool opponent) const {
  long long total = 0;
  for (int i = 0; i < kHeroRowCount; ++i) {
    const int row = opponent ? kEnemyFirstRow + i : i;
    const _UNITDATA* u = units ? units->GetUnit(row) : nullptr;
    if (u == nullptr || u->unitId < 0) continue;
    const int hp = GetRowHP(row);
    if (hp > 0) total += hp;
  }
  return total > INT32_MAX ? INT32_MAX : static_cast<int>(total);
}

void CGameBattle::CheckTurnResult() {
  if (SideTotalHP(true) < SideTotalHP(false)) {
    if (resultSent == 0) {
      resultSent = 1;
      ArenaSendResult(true);
    }
    return;
  }
  // A tie is a loss for the device that decides; the result message clears the win streak.
  ArenaSendMess(kArenaMessResult, 0, 0, 0);
}

void CGameBattle::ArenaFree() {
  KeepArenaSummary();
  g_MP = g_RememberSP;
}

void CGameBattle::ArenaResult(bool won) {
  if (result != kResultNone) return;
  if (won) {
    result = kResultOver;
  } else {
    g_ArenaContinueWin = 0;
    ArenaSendUpdateUserInfo();
    result = kResultDefeat;
  }
  boardInput = 0;
  resultAlpha = 0;
  SetResultButton(kButtonExit, true);
  engine::Log("arena: the match is %s after %d turns", won ? "won" : "lost", turnCount);
}
