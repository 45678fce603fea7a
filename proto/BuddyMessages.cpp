// The friend record's byte layout, its nickname always terminated.
#include "proto/BuddyMessages.h"

#include <cstring>

#include "proto/AccountMessages.h"

namespace proto {

// Converts a friend between _BUDDYDATA and its 64-byte wire record. Both functions use the same
// offsets, the numbers at 0 to 31 and the nickname at 32, so a layout change must be made in both.
void WriteBuddyRecord(uint8_t* record, const _BUDDYDATA& v) {
  std::memset(record, 0, kBuddyRecordSize);
  PutU64(record, 0, v.account);
  PutI32(record, 8, v.score);
  PutI32(record, 12, v.level);
  PutI32(record, 16, v.leader);
  PutI32(record, 20, v.grade);
  PutI32(record, 24, v.buddyPoint);
  PutI32(record, 28, v.supportSeconds);
  const size_t n = FieldTextLength(reinterpret_cast<const uint8_t*>(v.nick), kBuddyNickBytes - 1);
  std::memcpy(record + 32, v.nick, n);
}

void ReadBuddyRecord(const uint8_t* record, _BUDDYDATA* v) {
  v->account = GetU64(record, 0);
  v->score = GetI32(record, 8);
  v->level = GetI32(record, 12);
  v->leader = GetI32(record, 16);
  v->grade = GetI32(record, 20);
  v->buddyPoint = GetI32(record, 24);
  v->supportSeconds = GetI32(record, 28);
  // Clearing the whole field first and copying at most 31 bytes leaves a terminator even when the
  // record's field has none.
  std::memset(v->nick, 0, sizeof v->nick);
  std::memcpy(v->nick, record + 32, FieldTextLength(record + 32, kBuddyNickBytes - 1));
}

}  // namespace proto
