// The arena battle's own globals: the queue of the opponent's rune-log packets waiting to be
// replayed, and the arena SP counters of the two players. Reset by ResetArenaBattleGlobals.
#pragma once

#include <cstdint>

// One log entry: multiplier x 10, frame number, column, row and a byte sent but not read.
inline constexpr int kArenaLogEntryBytes = 5;
// The sender flushes its log at this many entries; a packet holds at most this many.
inline constexpr int kArenaPacketEntries = 50;
inline constexpr int kArenaPacketBytes = kArenaPacketEntries * kArenaLogEntryBytes;
// Packets that may wait for their replay; one more is dropped and the snapshot sync repairs.
inline constexpr int kArenaPacketQueue = 1024;
// Credited kinds the opponent may send with its last packet.
inline constexpr int kArenaCreditedMax = 200;

// Received log packets waiting to be replayed, with their entry counts.
extern uint8_t g_NextRuneBuffer[kArenaPacketQueue][kArenaPacketBytes];
extern int g_NextRuneBufferSize[kArenaPacketQueue];
// The next free packet and the next packet to replay (a ring: equal means empty).
extern int g_NextRunePt;
extern int g_CurRunePt;
// The packet being replayed is used up; more packets may come this turn.
extern int g_RemainWait;
extern int g_RemainNext;
// Shown only: counts like g_MP (1 or 2 at the start, +1 at every turn change).
extern int g_MP2;

void ResetArenaBattleGlobals();
