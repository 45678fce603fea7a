// The rune board of a battle. Only what the turn flow needs to run stands here so far: the cells
// know their places and nothing can be chained, so no rune is ever credited.
#include <cstdio>

#include "battle/CGameBattle.h"
#include "battle/CGameBattleGlobals.h"
#include "battle/CGameBattleLinks.h"

void CGameBattle::InitRune() {
  // Every cell settled and blocked: a blocked cell starts no chain, so the board stays inert.
  for (int i = 0; i < kBoardCells; ++i) {
    _RUNE& r = board[i];
    r = _RUNE{};
    r.kind = r.nextKind = kRuneBlocked;
    r.lifeState = kRuneLifeSettled;
    r.col = i % kBoardCols;
    r.row = i / kBoardCols;
  }
}

void CGameBattle::SetState(int, int) {}

void CGameBattle::ProcessRune(int) {}

void CGameBattle::DrawRune(int) {}

void CGameBattle::DrawRuneBoard() {}

int CGameBattle::InsertRuneCtrl(int, int) {
  return 0;
}

int CGameBattle::CheckUseSp(int, int) {
  return 0;
}

void CGameBattle::SetUnitMotion(int) {}

void CGameBattle::CheckRuneSkill() {}

void CGameBattle::SetRuneSkill() {}

bool CGameBattle::CheckZoom() const {
  return g_ZoomFix == 0 && !LinkScriptRunning() && phase != kPhaseAttack && g_Zoom != 0;
}

bool CGameBattle::ZoomTouchIn(int, int) {
  return false;
}

bool CGameBattle::RuneTouchIn(int, int) {
  return false;
}

void CGameBattle::RuneTouchMove(int, int) {}

void CGameBattle::RuneTouchOut(int, int) {}

void CGameBattle::ProcessChargeAttack() {}

Point2D CGameBattle::GetRunePos(int) const {
  return {0, 0};
}

void CGameBattle::SendRuneInputEnd() {}

void CGameBattle::EndChain(bool) {}
