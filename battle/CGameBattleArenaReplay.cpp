// The passive device's side of an arena chain: the opponent's log packets are replayed through
// the board frame by frame, as they were made; packets that arrive during a replay wait in a
// queue, and a replay that has used up its packet holds the battle until the next one is there.
#include <algorithm>
#include <cstring>

#include "battle/CGameBattle.h"
#include "battle/CGameBattleArenaGlobals.h"
#include "battle/CUnitCtrl.h"
#include "engine/Log.h"
#include "net/ArenaGlobals.h"

namespace {

constexpr int kMultiplierFloor = 10;  // bytes above this carry the chain's multiplier

bool IsBoardCell(int col, int row) {
  return col >= 0 && col < kBoardCols && row >= 0 && row < kBoardRows;
}

// An entry the replay can apply: a board cell or one of the three markers.
bool EntryKnown(const uint8_t* e) {
  const int col = e[2], row = e[3];
  if (col == row && (col == kRuneLogStart || col == kRuneLogEnd || col == kRuneLogTickByte)) return true;
  return IsBoardCell(col, row);
}

// The credited kinds the opponent sent with its last packet, if they are a list it can have
// made: at most 200 entries, every one a credited kind.
bool CreditedListValid() {
  if (g_RecvRuneCnt < 0 || g_RecvRuneCnt > kArenaCreditedMax) return false;
  for (int i = 0; i < g_RecvRuneCnt; ++i)
    if (g_RecVRuneList[i] < 0 || g_RecVRuneList[i] >= kRuneKindCredited) return false;
  return true;
}

}  // namespace

bool CGameBattle::ReplayStalled() const {
  return g_Dungeon == kBattleArena && playerTurn == 0 && logActive != 0 && g_RemainWait != 0 &&
         g_CurRunePt == g_NextRunePt;
}

void CGameBattle::ReceiveRunePacket(int n) {
  if (n < 0 || n > kArenaPacketEntries) {
    engine::Log("arena: a rune packet of %d entries is refused (0..%d)", n, kArenaPacketEntries);
    return;
  }
  engine::Log("Recv:%d", n);
  // A packet of the opponent's next turn can come before this device has applied the turn
  // change: it waits in the queue like one that comes during a replay.
  if (logActive != 0 || playerTurn != 0 || turnChangeReceived != 0) {
    if (g_NextRunePt >= kArenaPacketQueue) {
      // The snapshot sync after the turn repairs whatever this packet would have changed.
      engine::Log("arena: the replay queue is full; a packet of %d entries is dropped", n);
      return;
    }
    std::memcpy(g_NextRuneBuffer[g_NextRunePt], g_RecvRuneBuffer,
                static_cast<size_t>(n) * kArenaLogEntryBytes);
    g_NextRuneBufferSize[g_NextRunePt] = n;
    ++g_NextRunePt;
    engine::Log("InsertNext!!!! NextSize:%d", n);
    return;
  }
  std::memcpy(runeLog, g_RecvRuneBuffer, static_cast<size_t>(n) * kArenaLogEntryBytes);
  replayCount = n;
  replayAt = 0;
  runeLogCount = n;
  logActive = 1;
  logFrame = 0;
  g_RemainWait = n == 0 ? 1 : 0;
  g_RemainNext = 1;
  phase = kPhaseChain;
}

void CGameBattle::DeQueueRune() {
  for (;;) {
    if (g_RemainWait != 0) {
      // The packet is used up: the next one takes over at the frame the last one ended.
      if (g_RemainNext == 0 || g_CurRunePt == g_NextRunePt) {
        engine::Log("WAITING -> %d %d", g_CurRunePt, g_NextRunePt);
        return;
      }
      const int n = g_NextRuneBufferSize[g_CurRunePt];
      std::memcpy(runeLog, g_NextRuneBuffer[g_CurRunePt], static_cast<size_t>(n) * kArenaLogEntryBytes);
      replayCount = runeLogCount = n;
      replayAt = 0;
      logFrame = 0;
      ++g_CurRunePt;
      g_RemainWait = n == 0 ? 1 : 0;
      engine::Log("ChangeSet -> %d %d", g_CurRunePt, g_NextRunePt);
      if (n == 0) continue;
    }
    ++logFrame;
    while (replayAt < replayCount && runeLog[replayAt][1] + 1 <= logFrame) {
      const uint8_t* e = runeLog[replayAt++];
      engine::Log("<%d> [%d %d] %d %d", replayAt - 1, e[2], e[3], e[0], e[1]);
      if (!ApplyLogEntry(e)) return;  // the chain ended
    }
    if (replayAt < replayCount) return;
    g_RemainWait = 1;
  }
}

bool CGameBattle::ApplyLogEntry(const uint8_t* e) {
  if (!EntryKnown(e)) {
    engine::Log("arena: log entry (%d, %d) is neither a cell nor a marker; skipped", e[2], e[3]);
    return true;
  }
  const int col = e[2], row = e[3];
  const bool tick = col == kRuneLogTickByte;
  if (tick || e[0] > kMultiplierFloor) multiplier = static_cast<float>(e[0]) / 10.0f;
  if (tick) return true;
  if (col == kRuneLogStart) {
    headIndex = -1;
    if (oppTurnBanner == 2) oppTurnBanner = 3;
    return true;
  }
  if (col == kRuneLogEnd) {
    multiplier = static_cast<float>(e[0]) / 10.0f;
    if (CreditedListValid()) {
      consumedCount = g_RecvRuneCnt;
      std::copy(g_RecVRuneList, g_RecVRuneList + g_RecvRuneCnt, consumed);
    } else {
      engine::Log("arena: the credited list (%d kinds) is refused; the replayed one is kept", g_RecvRuneCnt);
    }
    g_RemainNext = 0;
    logActive = 0;
    replayAt = replayCount = 0;
    runeLogCount = 0;
    // The end marker's last byte says the chain stopped at a blocked cell, keeping its head.
    if (e[4] == 0 && headIndex >= 0 && headIndex < kBoardCells && board[headIndex].kind != kRuneBlocked)
      SetState(headIndex, kRuneSelConsumed);
    SetAttack();
    return false;
  }
  InsertRuneCtrl(col, row);
  return true;
}
