// The arena match's globals and their reset.
#include "net/ArenaGlobals.h"

#include <algorithm>
#include <cstring>
#include <iterator>

// Defines the state of one arena match: the opponent, the first mover, the rune data with its read
// position and counts, and the score tables. The two account getters read the raw id bytes as one
// number, and the reset clears the match but not the tables.
uint8_t g_OppsiteID[kArenaIdSize] = {};
uint8_t g_RoomCreator = 0;
uint8_t g_StartID[kArenaIdSize] = {};
uint8_t g_RuneListBuffer[proto::kRuneListSize] = {};
int g_RuneListPt = 0;
uint8_t g_RecvRuneBuffer[proto::kRuneBufferSize] = {};
int g_RecVRuneList[proto::kRuneKindListMax] = {};
int g_RecvRuneCnt = 0;
uint8_t g_debugBuffer[kDebugBufferSize] = {};
int g_debugCnt = 0;
char g_strOppName[kArenaNameSize] = {};
int g_OppContinueWin = 0;
int g_OppGrade = 0;
// Indexed by grade: grade 0 wins 15 and loses 5, grade 4 balances at 8, and grade 9 wins 6 and
// loses 10.
int gradeWinScore[proto::kArenaGrades] = {15, 15, 12, 10, 8, 8, 6, 6, 6, 6};
int gradeLoseScore[proto::kArenaGrades] = {-5, -5, -6, -7, -8, -9, -10, -10, -10, -10};

namespace {

uint64_t AsAccount(const uint8_t* id) {
  uint64_t v = 0;
  // Copying the bytes avoids an unaligned read; the value follows the machine's byte order.
  std::memcpy(&v, id, sizeof v);
  return v;
}

}  // namespace

uint64_t ArenaOpponentAccount() {
  return AsAccount(g_OppsiteID);
}

uint64_t ArenaStartAccount() {
  return AsAccount(g_StartID);
}

void ResetArenaGlobals() {
  std::memset(g_OppsiteID, 0, sizeof g_OppsiteID);
  g_RoomCreator = 0;
  std::memset(g_StartID, 0, sizeof g_StartID);
  std::memset(g_RuneListBuffer, 0, sizeof g_RuneListBuffer);
  // Positions and counts return to zero together with their buffers.
  g_RuneListPt = 0;
  std::memset(g_RecvRuneBuffer, 0, sizeof g_RecvRuneBuffer);
  std::fill(std::begin(g_RecVRuneList), std::end(g_RecVRuneList), 0);
  g_RecvRuneCnt = 0;
  std::memset(g_debugBuffer, 0, sizeof g_debugBuffer);
  g_debugCnt = 0;
  std::memset(g_strOppName, 0, sizeof g_strOppName);
  g_OppContinueWin = 0;
  g_OppGrade = 0;
}
