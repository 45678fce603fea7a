// The arena side of a battle (two players kept in step over the game server). Only the places
// where the turn flow hands over are here so far: an arena battle loads no opponent and sends
// nothing.
#include "battle/CGameBattle.h"
#include "battle/CUnitCtrl.h"
#include "engine/Log.h"

void CGameBattle::ArenaInit() {
  engine::Log("arena battle: the match traffic is not available; nothing is sent");
}

void CGameBattle::LoadArenaUnits() {
  engine::Log("arena battle: no opponent records; the opponent's places stay empty");
}

void CGameBattle::ArenaStartTurn() {}

void CGameBattle::ArenaInitNextTurn() {
  headIndex = -1;
  consumedCount = 0;
  changeCount = 0;
  chainLength = 0;
  multiplier = 1.0f;
  runeLogCount = 0;
  phase = kPhaseInput;
}

void CGameBattle::ArenaProcess() {}

void CGameBattle::ArenaDraw() {}

int CGameBattle::ArenaSendMess(int, int, int, int) {
  return 0;
}

void CGameBattle::CheckTurnResult() {}

void CGameBattle::CheckAddFriend() {}

void CGameBattle::InQueueRune(int, int) {}

void CGameBattle::SendPacket() {}

void CGameBattle::InitRuneBuffer() {
  runeLogCount = 0;
  logFrame = 0;
  logActive = 0;
}

void CGameBattle::NetDataProcess() {}

void CGameBattle::DeQueueRune() {}
