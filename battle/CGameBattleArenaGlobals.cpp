// The arena battle's replay queue and SP counters.
#include "battle/CGameBattleArenaGlobals.h"

#include <cstring>

// Holds the opponent's packets between ReceiveRunePacket and DeQueueRune; a size of 50 entries
// means 250 bytes.
uint8_t g_NextRuneBuffer[kArenaPacketQueue][kArenaPacketBytes] = {};
int g_NextRuneBufferSize[kArenaPacketQueue] = {};
int g_NextRunePt = 0;
int g_CurRunePt = 0;
int g_RemainWait = 0;
int g_RemainNext = 0;
int g_MP2 = 0;

void ResetArenaBattleGlobals() {
  std::memset(g_NextRuneBuffer, 0, sizeof g_NextRuneBuffer);
  std::memset(g_NextRuneBufferSize, 0, sizeof g_NextRuneBufferSize);
  // Both indices go back together, since DeQueueRune takes unequal ones as a packet still waiting.
  g_NextRunePt = g_CurRunePt = 0;
  g_RemainWait = g_RemainNext = 0;
  g_MP2 = 0;
}
