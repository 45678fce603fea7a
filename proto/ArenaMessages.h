// The bodies of the arena match messages, written and read the same way by the client and the
// game server: the party records of ReadyGame, the match start, the rune log packets, the game
// actions, the board snapshot, the nickname and the result. Every reader stays inside the body.
#pragma once

#include <cstddef>
#include <cstdint>

#include "proto/Packet.h"

namespace proto {

// Request codes of this family (the server's messages are 1000 higher). LoginUser, JoinChannel,
// QuickMatchGame, LeaveGame and ReadyGame are named in proto/Messages.h.
enum ArenaCode : int32_t {
  kCodeLeaveChannel = 3003,
  kCodeStandBy = 3010,
  kCodeStartGame = 3011,
  kCodeGameData = 3012,
  kCodeGameAction = 3013,
  kCodeTurnChange = 3014,
  kCodeResult = 3015,
};
enum ArenaAnswer : int32_t {
  kAnswerLoginUser = 4001,
  kAnswerJoinChannel = 4002,
  kAnswerLeaveChannel = 4003,
  kAnswerQuickMatch = 4004,
  kAnswerLeaveGame = 4007,
  kAnswerReadyGame = 4008,
  kAnswerStandBy = 4010,
  kAnswerStartGame = 4011,
  kAnswerGameData = 4012,
  kAnswerGameAction = 4013,
  kAnswerTurnChange = 4014,
  kAnswerResult = 4015,
};

inline constexpr int kArenaAccountSize = 8;

// 4001: the account number, then an int the client does not use.
inline constexpr int kLoginAnswerSize = 12;
// 4004: the first and the second account of the pair, then an int the client does not use.
inline constexpr int kQuickMatchAnswerSize = 20;

// ReadyGame (3008, relayed as 4008): the account number and one 68-byte hero summary per party
// place. A place without a hero carries hero -1 and is left empty by the receiver.
inline constexpr int kArenaPartyPlaces = 4;
inline constexpr int kArenaUnitRecordSize = 68;
inline constexpr int kReadyGameSize = kArenaAccountSize + kArenaPartyPlaces * kArenaUnitRecordSize;
inline constexpr int16_t kArenaEmptyHero = -1;
// 4008: the sender, then its whole ReadyGame body; the records start at offset 16.
inline constexpr int kPartyRelaySize = kArenaAccountSize + kReadyGameSize;
inline constexpr int kPartyRelayRecordsAt = 2 * kArenaAccountSize;

// 4011: the first mover, the shared rune sequence and the shared random table (1000 shorts, each
// 0..1999).
inline constexpr int kRuneListSize = 1000;
inline constexpr int kArenaRandValues = 1000;
inline constexpr int kArenaRandRange = 2000;
inline constexpr int kArenaRuneKinds = 6;
inline constexpr int kStartRuneListAt = kArenaAccountSize;
inline constexpr int kStartRandAt = kStartRuneListAt + kRuneListSize;
inline constexpr int kStartGameSize = kStartRandAt + kArenaRandValues * 2;

struct MatchStart {
  uint64_t firstMover = 0;
  uint8_t runes[kRuneListSize] = {};
  int16_t rand[kArenaRandValues] = {};
};
void WriteMatchStart(uint8_t* body, const MatchStart& m);
// False when the body is shorter than kStartGameSize.
bool ReadMatchStart(const PacketView& packet, MatchStart* m);

// GameData (3012 / 4012) after the account number: rune count n, list flag, n entries of 5 bytes,
// and with the flag 1 a list count m and m ints. The sender flushes its log before 50 entries;
// the list holds the credited kinds of one turn.
inline constexpr int kRuneEntrySize = 5;
inline constexpr int kRuneEntriesMax = 50;
inline constexpr int kRuneBufferSize = kRuneEntriesMax * kRuneEntrySize;
inline constexpr int kRuneKindListMax = 200;
inline constexpr int kGameDataAt = kArenaAccountSize;
inline constexpr int kGameDataHeadSize = 8;

struct RuneLogPacket {
  int32_t count = 0;
  int32_t listFlag = 0;
  uint8_t entries[kRuneBufferSize] = {};
  int32_t listCount = 0;
  int32_t list[kRuneKindListMax] = {};
};

enum class GameDataFault : uint8_t {
  kNone,
  kTooShort,     // the body ends before the counts or the entries they announce
  kBadCount,     // a rune count outside 0..50
  kBadListSize,  // a list count outside 0..200
  kBadKind,      // a credited kind outside 0..4
};
// Reads the GameData of a 4012 (or a 3012 on the server). Any fault leaves `p` partly filled and
// must make the caller drop the whole packet.
GameDataFault ReadGameData(const PacketView& packet, RuneLogPacket* p);
const char* GameDataFaultText(GameDataFault f);
// The highest credited kind a list may hold (the heal rune).
inline constexpr int kCreditedKindMax = 4;

// GameAction (3013 / 4013) after the account number: kind, value. Kind 5 carries a snapshot (its
// length at 12, then the bytes), kind 8 the nickname.
inline constexpr int kGameActionSize = 16;
inline constexpr int kActionKindAt = 8;
inline constexpr int kActionValueAt = 12;
inline constexpr int32_t kActionCursor = 4;
inline constexpr int32_t kActionSync = 5;
inline constexpr int32_t kActionNickName = 8;
// The snapshot: its length, then the Rand cursor (int) and the rest (at most 1024 bytes).
inline constexpr int kSyncLengthAt = 12;
inline constexpr int kSyncCursorAt = 16;
inline constexpr int kSyncDataAt = 20;
inline constexpr int kSyncMax = 1024 + 4;
inline constexpr int kSyncCursorMax = 999;
// The nickname: win streak, grade, length n and n bytes.
inline constexpr int kNickWinAt = 12;
inline constexpr int kNickGradeAt = 16;
inline constexpr int kNickLengthAt = 20;
inline constexpr int kNickTextAt = 24;
inline constexpr int kArenaNickMax = 99;

// Result (3015) after the account number: the opponent's account, the winner's gain and the
// opponent's change of score. The server's 4015 names the winner.
inline constexpr int kResultRequestSize = 24;
inline constexpr int kResultOpponentAt = 8;
inline constexpr int kResultGainAt = 16;
inline constexpr int kResultLossAt = 20;

// The arena grades and the score a win or a loss is worth at each.
inline constexpr int kArenaGrades = 10;
inline constexpr int kWinStreakBonusMax = 20;
inline constexpr int kWinStreakBonusStep = 2;
extern const int kGradeWinScore[kArenaGrades];
extern const int kGradeLoseScore[kArenaGrades];
// The gain of a win at `grade` after `streak` wins in a row (before this one), and the change of
// the loser at `loserGrade`; a grade outside 0..9 counts as the nearest end.
int ArenaWinGain(int streak, int grade);
int ArenaLossChange(int loserGrade);

}  // namespace proto
