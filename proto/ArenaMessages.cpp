// Writing and reading the arena match bodies, and the score table of a match.
#include "proto/ArenaMessages.h"

#include <algorithm>
#include <cstring>

#include "proto/AccountMessages.h"

namespace proto {

// Scores arena matches from two tables indexed by grade and converts match bodies between bytes
// and structs. The match start has a fixed layout, so one size check covers it. The game data
// varies in length, so its reader checks each count before using it and returns a fault code that
// can be turned into log text.
const int kGradeWinScore[kArenaGrades] = {15, 15, 12, 10, 8, 8, 6, 6, 6, 6};
const int kGradeLoseScore[kArenaGrades] = {-5, -5, -6, -7, -8, -9, -10, -10, -10, -10};

namespace {

int ClampGrade(int grade) {
  // Both tables are indexed through this, so a grade of 12 uses the last entry, 9, and a negative
  // one uses entry 0.
  return std::clamp(grade, 0, kArenaGrades - 1);
}

}  // namespace

int ArenaWinGain(int streak, int grade) {
  // A negative streak earns no bonus and a long one stops growing at the cap. With streak 0 and
  // grade 2 the gain is 12.
  return std::clamp(streak, 0, kWinStreakBonusMax) * kWinStreakBonusStep + kGradeWinScore[ClampGrade(grade)];
}

int ArenaLossChange(int loserGrade) {
  // The result is already negative, -7 for grade 3, so it is meant to be added to a score.
  return kGradeLoseScore[ClampGrade(loserGrade)];
}

void WriteMatchStart(uint8_t* body, const MatchStart& m) {
  PutU64(body, 0, m.firstMover);
  std::memcpy(body + kStartRuneListAt, m.runes, kRuneListSize);
  for (int i = 0; i < kArenaRandValues; ++i) {
    // Values travel low byte first; -2 becomes 0xFFFE and is stored as FE, FF.
    const auto v = static_cast<uint16_t>(m.rand[i]);
    body[kStartRandAt + 2 * i] = static_cast<uint8_t>(v);
    body[kStartRandAt + 2 * i + 1] = static_cast<uint8_t>(v >> 8);
  }
}

bool ReadMatchStart(const PacketView& packet, MatchStart* m) {
  if (!packet.Has(0, kStartGameSize)) return false;
  const uint8_t* body = packet.Body();
  m->firstMover = GetU64(body, 0);
  std::memcpy(m->runes, body + kStartRuneListAt, kRuneListSize);
  for (int i = 0; i < kArenaRandValues; ++i) {
    const auto v = static_cast<uint16_t>(body[kStartRandAt + 2 * i] | body[kStartRandAt + 2 * i + 1] << 8);
    m->rand[i] = static_cast<int16_t>(v);
  }
  return true;
}

GameDataFault ReadGameData(const PacketView& packet, RuneLogPacket* p) {
  if (!packet.Has(kGameDataAt, kGameDataHeadSize)) return GameDataFault::kTooShort;
  const uint8_t* body = packet.Body();
  p->count = GetI32(body, kGameDataAt);
  p->listFlag = GetI32(body, kGameDataAt + 4);
  // Must come before the size calculation: a negative count would turn into a huge size_t, and one
  // above the limit would overrun p->entries.
  if (p->count < 0 || p->count > kRuneEntriesMax) return GameDataFault::kBadCount;
  const size_t entriesAt = kGameDataAt + kGameDataHeadSize;
  const size_t entriesSize = static_cast<size_t>(p->count) * kRuneEntrySize;
  if (!packet.Has(entriesAt, entriesSize)) return GameDataFault::kTooShort;
  std::memcpy(p->entries, body + entriesAt, entriesSize);
  // Set before the flag is tested, so a packet without a kind list, or with a faulty one, reports
  // zero kinds.
  p->listCount = 0;
  if (p->listFlag != 1) return GameDataFault::kNone;
  const size_t listAt = entriesAt + entriesSize;
  if (!packet.Has(listAt, 4)) return GameDataFault::kTooShort;
  const int32_t m = GetI32(body, listAt);
  if (m < 0 || m > kRuneKindListMax) return GameDataFault::kBadListSize;
  if (!packet.Has(listAt + 4, static_cast<size_t>(m) * 4)) return GameDataFault::kTooShort;
  for (int i = 0; i < m; ++i) {
    const int32_t kind = GetI32(body, listAt + 4 + 4 * static_cast<size_t>(i));
    if (kind < 0 || kind > kCreditedKindMax) return GameDataFault::kBadKind;
    p->list[i] = kind;
  }
  // Stored only once every kind has passed its range check.
  p->listCount = m;
  return GameDataFault::kNone;
}

const char* GameDataFaultText(GameDataFault f) {
  switch (f) {
    case GameDataFault::kNone:
      return "none";
    case GameDataFault::kTooShort:
      return "body too short";
    case GameDataFault::kBadCount:
      return "rune count outside 0..50";
    case GameDataFault::kBadListSize:
      return "kind list count outside 0..200";
    case GameDataFault::kBadKind:
      return "credited kind outside 0..4";
  }
  return "?";
}

}  // namespace proto
