// The active device's side of an arena chain: every step of the chain is logged with its frame
// and sent to the opponent every 300 ms, with the credited kinds once board input ends.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "battle/ArenaSend.h"
#include "battle/CGameBattle.h"
#include "battle/CGameBattleArenaGlobals.h"
#include "data/CUtil.h"
#include "engine/Log.h"

namespace {

constexpr uint32_t kSendIntervalMs = 300;
// A log entry's frame is one byte: a packet is sent before its frames run past it.
constexpr int kFrameByteLast = 254;
constexpr int kActionChangeCount = 6;

// The GameData body: count, final flag, the entries, then the credited kinds when final.
constexpr int kGameDataMax = 4 + 4 + kArenaPacketBytes + 4 + 4 * kArenaCreditedMax;
uint8_t g_GameDataOut[kGameDataMax];

void PutInt(uint8_t* at, int32_t v) {
  std::memcpy(at, &v, sizeof v);
}

// The multiplier as the log carries it: tenths, rounded, in a byte.
uint8_t MultiplierByte(float m) {
  return static_cast<uint8_t>(std::clamp<long>(std::lround(m * 10.0f), 0, 255));
}

}  // namespace

void CGameBattle::InitRuneBuffer() {
  runeLogCount = 0;
  logFrame = 0;
  logActive = 0;
  tickMark = 0;
  g_NextRunePt = g_CurRunePt = 0;
  g_RemainWait = 0;
  g_RemainNext = 0;
  replayAt = 0;
  replayCount = 0;
}

void CGameBattle::InQueueRune(int col, int row) {
  if (g_Dungeon != kBattleArena) return;
  // A log one entry short of a packet is sent first, so the packet's closing entry still fits.
  if (runeLogCount >= kArenaPacketEntries - 1) SendPacket();
  uint8_t* e = runeLog[runeLogCount];
  if (col == kRuneLogEnd) {
    // Both devices attack with the multiplier the log carries, to the tenth.
    multiplier = static_cast<float>(MultiplierByte(multiplier)) / 10.0f;
    boardInput = 0;
  }
  e[0] = MultiplierByte(multiplier);
  e[1] = static_cast<uint8_t>(std::clamp(logFrame, 0, 255));
  e[2] = col < 0 ? kRuneLogTickByte : static_cast<uint8_t>(col);
  e[3] = row < 0 ? kRuneLogTickByte : static_cast<uint8_t>(row);
  e[4] = col == kRuneLogEnd ? endKeepsHead : 0;
  ++runeLogCount;
  if (col == kRuneLogStart) logActive = 1;
}

void CGameBattle::SendPacket() {
  if (g_Dungeon != kBattleArena || logActive == 0) return;
  const bool final = boardInput == 0;
  if (!final) {
    // A packet sent while the chain goes on closes with a tick entry at the frame it is sent:
    // the opponent's replay then knows where the next packet's frames begin.
    uint8_t* e = runeLog[runeLogCount++];
    e[0] = MultiplierByte(multiplier);
    e[1] = static_cast<uint8_t>(std::clamp(logFrame, 0, 255));
    e[2] = e[3] = kRuneLogTickByte;
    e[4] = 0;
  }
  ArenaSendGameAction(kActionChangeCount, changeCount);
  const int n = std::min(runeLogCount, kArenaPacketEntries);
  PutInt(g_GameDataOut, n);
  PutInt(g_GameDataOut + 4, final ? 1 : 0);
  std::memcpy(g_GameDataOut + 8, runeLog, static_cast<size_t>(n) * kArenaLogEntryBytes);
  int len = 8 + n * kArenaLogEntryBytes;
  if (final) {
    const int m = std::clamp(consumedCount, 0, kArenaCreditedMax);
    PutInt(g_GameDataOut + len, m);
    len += 4;
    for (int i = 0; i < m; ++i, len += 4) PutInt(g_GameDataOut + len, consumed[i]);
  }
  engine::Log("Send:%d", n);
  ArenaSendGameData(g_GameDataOut, len);
  runeLogCount = 0;
  logFrame = 0;
  logSentAt = CUtil::_TimeGetTime();
  if (final) logActive = 0;
}

void CGameBattle::NetDataProcess() {
  if (logActive == 0) return;
  if (playerTurn == 0) {
    DeQueueRune();
    return;
  }
  if (phase != kPhaseChain) return;
  ++logFrame;
  if (CUtil::TimeElapsed(logSentAt) >= kSendIntervalMs || logFrame >= kFrameByteLast) SendPacket();
}
