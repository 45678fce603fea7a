// The arena match's globals: who the opponent is and who moves first, the shared rune sequence,
// what the opponent's last rune log, kind list and board snapshot brought, the opponent's name and
// standing, and the score tables. The network code fills them; the battle reads them.
#pragma once

#include <cstdint>

#include "proto/ArenaMessages.h"

inline constexpr int kArenaIdSize = 8;
inline constexpr int kArenaNameSize = 100;
inline constexpr int kDebugBufferSize = 1024;

extern uint8_t g_OppsiteID[kArenaIdSize];  // the opponent's account number
extern uint8_t g_RoomCreator;              // 1 when the player is the first of the pair
extern uint8_t g_StartID[kArenaIdSize];    // the account number of the first mover
extern uint8_t g_RuneListBuffer[proto::kRuneListSize];
extern int g_RuneListPt;  // read position in g_RuneListBuffer
// The entries of the last rune log received (5 bytes each) and the kinds it credited.
extern uint8_t g_RecvRuneBuffer[proto::kRuneBufferSize];
extern int g_RecVRuneList[proto::kRuneKindListMax];
extern int g_RecvRuneCnt;
// The board snapshot of the last sync action (after its cursor) and its length.
extern uint8_t g_debugBuffer[kDebugBufferSize];
extern int g_debugCnt;
extern char g_strOppName[kArenaNameSize];
extern int g_OppContinueWin;  // the opponent's win streak
extern int g_OppGrade;        // the opponent's arena grade
// The score of a win and of a loss at each grade (the result sheet shows them).
extern int gradeWinScore[proto::kArenaGrades];
extern int gradeLoseScore[proto::kArenaGrades];

// The account numbers as one value.
uint64_t ArenaOpponentAccount();
uint64_t ArenaStartAccount();

// Back to the start values (tests and the end of a match); the score tables stay.
void ResetArenaGlobals();
