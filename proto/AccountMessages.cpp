// The byte layouts of the account and progress bodies, with every read bounded by the body and
// every text field terminated at its end.
#include "proto/AccountMessages.h"

#include <cstring>

#include "proto/ListText.h"

namespace proto {

namespace {

// The user-info answer.
constexpr size_t kUaLevel = 8, kUaGold = 12, kUaJewel = 16, kUaCostume = 20, kUaEnter = 148, kUaSp = 152,
                 kUaGrade = 156, kUaScore = 160, kUaStreak = 164, kUaArena = 168, kUaAttend = 172,
                 kUaInven = 176, kUaBuddy = 180, kUaExp = 184, kUaNick = 192, kUaMp = 224;
// The user-info update.
constexpr size_t kUuGrade = 148, kUuStreak = 156, kUuArena = 160, kUuExp = 164, kUuMaxSp = 168,
                 kUuInven = 172, kUuSp = 176, kUuEnter = 180, kUuMp = 184, kUuBuddy = 188;
// The hero record.
constexpr size_t kUrHero = 8, kUrEquip = 12, kUrLevel = 268, kUrHp = 272, kUrAwaken = 276, kUrExp = 280,
                 kUrBuff = 284;
// The item record.
constexpr size_t kIrSlot = 0, kIrKind = 4, kIrUpgrade = 8, kIrEnforce = 12, kIrGrade = 16, kIrNew = 20,
                 kIrTime = 24, kIrCount = 32, kIrJewel = 36, kIrOptType = 100, kIrOptValue = 164;

// A fixed-size field read out of a packet body, zero-padded where the body ends early.
template <size_t N>
struct Field {
  // Zeroed up front, so whatever the body does not cover reads as the end of the text.
  uint8_t bytes[N] = {};
  Field(const PacketView& packet, size_t at) {
    // Testing the offset first keeps the unsigned subtraction from wrapping. With a 400-byte body,
    // a 128-byte field at 392 gets 8 bytes copied and 120 left zero.
    if (at < packet.BodySize()) {
      const size_t n = packet.BodySize() - at < N ? packet.BodySize() - at : N;
      std::memcpy(bytes, packet.Body() + at, n);
    }
  }
};

int32_t I32Or(const PacketView& packet, size_t at, int32_t fallback) {
  int32_t v = fallback;
  packet.I32(at, &v);
  return v;
}

}  // namespace

// The low half goes first: 0x0000000100000002 is stored as 2 at the offset and 1 four bytes later.
// Nothing is bounds-checked, so the caller must provide eight bytes.
void PutU64(uint8_t* body, size_t at, uint64_t v) {
  WriteU32(body + at, static_cast<uint32_t>(v));
  WriteU32(body + at + 4, static_cast<uint32_t>(v >> 32));
}

uint64_t GetU64(const uint8_t* body, size_t at) {
  // The high half is widened before the shift, because shifting a 32-bit value by 32 is undefined.
  return static_cast<uint64_t>(ReadU32(body + at)) | static_cast<uint64_t>(ReadU32(body + at + 4)) << 32;
}

uint64_t BodyAccount(const PacketView& packet) {
  if (!packet.Has(0, kAccountIdSize)) return 0;
  return GetU64(packet.Body(), 0);
}

size_t FieldTextLength(const uint8_t* field, size_t fieldSize) {
  // The search stops at the field's end, so a completely filled field with no terminator yields
  // fieldSize rather than running into the next field.
  const void* end = std::memchr(field, '\0', fieldSize);
  return end != nullptr ? static_cast<size_t>(static_cast<const uint8_t*>(end) - field) : fieldSize;
}

bool WriteListField(uint8_t* field, size_t fieldSize, const void* values, int count, int width) {
  // MergeListText appends to the text already present, so the field must be an empty string before
  // the first list goes in.
  std::memset(field, 0, fieldSize);
  return MergeListText(reinterpret_cast<char*>(field), fieldSize, values, count, width) >= 0;
}

int ReadListField(const uint8_t* field, size_t fieldSize, void* out, int count, int width) {
  // Parsing goes into this scratch buffer first, so a malformed list leaves the caller's values
  // untouched. A request larger than the buffer is refused with -1 before parsing.
  uint8_t values[kListWorkSize] = {};
  const size_t cap = static_cast<size_t>(count) * static_cast<size_t>(width);
  if (cap > sizeof values) return -1;
  const ListParse r = ParseListText(values, cap, reinterpret_cast<const char*>(field),
                                    FieldTextLength(field, fieldSize), width);
  if (r.malformed) return -1;
  // Copies only the values actually read: 3 of 10 four-byte values means 12 bytes, and the other
  // seven keep what the caller had.
  std::memcpy(out, values, static_cast<size_t>(r.written) * static_cast<size_t>(width));
  return r.written;
}

// --- User info ---

void WriteUserInfoAnswer(uint8_t* body, const UserValues& v) {
  // Clearing also zeroes the unused bytes between fields, such as 188 to 191, and the rest of a
  // short nickname's field.
  std::memset(body, 0, kUserInfoAnswerSize);
  PutU64(body, 0, v.account);
  PutI32(body, kUaLevel, v.level);
  PutI32(body, kUaGold, v.gold);
  PutI32(body, kUaJewel, v.jewel);
  WriteListField(body + kUaCostume, kCostumeFieldSize, v.costume, kCostumeValues, 4);
  PutI32(body, kUaEnter, v.enterPoint);
  PutI32(body, kUaSp, v.sp);
  PutI32(body, kUaGrade, v.grade);
  PutI32(body, kUaScore, v.score);
  PutI32(body, kUaStreak, v.winStreak);
  PutI32(body, kUaArena, v.arenaCount);
  PutI32(body, kUaAttend, v.attendDay);
  PutI32(body, kUaInven, v.invenSlots);
  PutI32(body, kUaBuddy, v.buddyPoint);
  PutI32(body, kUaExp, v.exp);
  // A 32-character name fills the field without a terminator; the reader copes because its own
  // buffer is one byte longer.
  std::memcpy(body + kUaNick, v.nickName,
              FieldTextLength(reinterpret_cast<const uint8_t*>(v.nickName), kNickFieldSize));
  PutI32(body, kUaMp, v.mp);
}

bool ReadUserInfoAnswer(const PacketView& packet, UserValues* v) {
  // One check covers all the fixed offsets below, since the last field, mp at 224, ends exactly at
  // 228. A short body leaves v unchanged.
  if (!packet.Has(0, kUserInfoAnswerSize)) return false;
  const uint8_t* b = packet.Body();
  v->account = GetU64(b, 0);
  v->level = GetI32(b, kUaLevel);
  v->gold = GetI32(b, kUaGold);
  v->jewel = GetI32(b, kUaJewel);
  ReadListField(b + kUaCostume, kCostumeFieldSize, v->costume, kCostumeValues, 4);
  v->enterPoint = GetI32(b, kUaEnter);
  v->sp = GetI32(b, kUaSp);
  v->grade = GetI32(b, kUaGrade);
  v->score = GetI32(b, kUaScore);
  v->winStreak = GetI32(b, kUaStreak);
  v->arenaCount = GetI32(b, kUaArena);
  v->attendDay = GetI32(b, kUaAttend);
  v->invenSlots = GetI32(b, kUaInven);
  v->buddyPoint = GetI32(b, kUaBuddy);
  v->exp = GetI32(b, kUaExp);
  // Clearing all 33 bytes and then copying at most 32 keeps the name terminated and removes the
  // tail of a longer earlier name.
  std::memset(v->nickName, 0, sizeof v->nickName);
  std::memcpy(v->nickName, b + kUaNick, FieldTextLength(b + kUaNick, kNickFieldSize));
  v->mp = GetI32(b, kUaMp);
  return true;
}

void WriteUserInfoUpdate(uint8_t* body, const UserValues& v) {
  std::memset(body, 0, kUserInfoUpdateSize);
  PutU64(body, 0, v.account);
  // Level to costume share the answer's offsets. From 148 on the layouts differ: the answer has
  // enterPoint there and the update has grade, so the kUa and kUu offsets must not be mixed.
  PutI32(body, kUaLevel, v.level);
  PutI32(body, kUaGold, v.gold);
  PutI32(body, kUaJewel, v.jewel);
  WriteListField(body + kUaCostume, kCostumeFieldSize, v.costume, kCostumeValues, 4);
  PutI32(body, kUuGrade, v.grade);
  PutI32(body, kUuStreak, v.winStreak);
  PutI32(body, kUuArena, v.arenaCount);
  PutI32(body, kUuExp, v.exp);
  PutI32(body, kUuMaxSp, v.maxSp);
  PutI32(body, kUuInven, v.invenSlots);
  PutI32(body, kUuSp, v.sp);
  PutI32(body, kUuEnter, v.enterPoint);
  PutI32(body, kUuMp, v.mp);
  PutI32(body, kUuBuddy, v.buddyPoint);
}

bool ReadUserInfoUpdate(const PacketView& packet, UserValues* v) {
  // Score, attendDay and nickName are not part of this body, so a caller that needs them must have
  // filled v beforehand.
  if (!packet.Has(0, kUserInfoUpdateSize)) return false;
  const uint8_t* b = packet.Body();
  v->account = GetU64(b, 0);
  v->level = GetI32(b, kUaLevel);
  v->gold = GetI32(b, kUaGold);
  v->jewel = GetI32(b, kUaJewel);
  ReadListField(b + kUaCostume, kCostumeFieldSize, v->costume, kCostumeValues, 4);
  v->grade = GetI32(b, kUuGrade);
  v->winStreak = GetI32(b, kUuStreak);
  v->arenaCount = GetI32(b, kUuArena);
  v->exp = GetI32(b, kUuExp);
  v->maxSp = GetI32(b, kUuMaxSp);
  v->invenSlots = GetI32(b, kUuInven);
  v->sp = GetI32(b, kUuSp);
  v->enterPoint = GetI32(b, kUuEnter);
  v->mp = GetI32(b, kUuMp);
  v->buddyPoint = GetI32(b, kUuBuddy);
  return true;
}

// --- Play info ---

bool WritePlayInfo(uint8_t* body, const PlayValues& v) {
  std::memset(body, 0, kPlayInfoSize);
  PutU64(body, 0, v.account);
  char* text = reinterpret_cast<char*>(body + kAccountIdSize);
  // The six lists are appended to one text without names, so their order and counts must match the
  // table in ReadPlayInfo; swapping two entries here would shift the meaning of everything after
  // them.
  const struct {
    const uint8_t* values;
    int count;
  } lists[] = {{v.storyOpen, kStoryChapters}, {v.storyUse, kStoryChapters},
               {v.stageClear, kStageClears},  {v.dungeonClear, kDungeonClears},
               {v.raidTimes, kRaidTimeBytes}, {v.eventTimes, kEventTimeBytes}};
  // A list that does not fit stops the writing and leaves the earlier ones in the body, so a false
  // result means the body is incomplete.
  for (const auto& list : lists)
    if (MergeListText(text, kPlayTextSize, list.values, list.count, 1) < 0) return false;
  return true;
}

bool ReadPlayInfo(const PacketView& packet, PlayValues* v) {
  // Only the account number is required; a text cut short by the body's end is zero-padded and
  // read as far as it goes.
  if (!packet.Has(0, kAccountIdSize)) return false;
  v->account = GetU64(packet.Body(), 0);
  const Field<kPlayTextSize> text(packet, kAccountIdSize);
  const size_t len = FieldTextLength(text.bytes, kPlayTextSize);
  const struct {
    uint8_t* values;
    int count;
  } lists[] = {{v->storyOpen, kStoryChapters}, {v->storyUse, kStoryChapters},
               {v->stageClear, kStageClears},  {v->dungeonClear, kDungeonClears},
               {v->raidTimes, kRaidTimeBytes}, {v->eventTimes, kEventTimeBytes}};
  size_t at = 0;
  for (const auto& list : lists) {
    // Sized for the longest list, the stage clears; a longer list added to the table would need a
    // larger buffer here.
    uint8_t values[kStageClears] = {};
    const ListParse r = ParseListText(values, static_cast<size_t>(list.count),
                                      reinterpret_cast<const char*>(text.bytes) + at, len - at, 1);
    // Without a valid parse the start of the next list is unknown, so reading ends here. Lists
    // already copied stay applied and the result is still true.
    if (r.malformed) break;
    std::memcpy(list.values, values, static_cast<size_t>(r.written));
    // Moves past the text this list used, so the next parse starts at the following list.
    at += static_cast<size_t>(r.consumed);
  }
  return true;
}

// --- Heroes ---

void WriteUnitRecord(uint8_t* record, uint64_t account, const UnitValues& v) {
  std::memset(record, 0, kUnitRecordSize);
  PutU64(record, 0, account);
  PutI32(record, kUrHero, v.hero);
  WriteListField(record + kUrEquip, kUnitEquipFieldSize, v.equip, kUnitEquipValues, 4);
  PutI32(record, kUrLevel, v.level);
  PutI32(record, kUrHp, v.hp);
  PutI32(record, kUrAwaken, v.awaken);
  PutI32(record, kUrExp, v.exp);
  // Four buffs at 284, 288, 292 and 296 end at byte 300, exactly the record size, so another buff
  // would need a larger record.
  for (int i = 0; i < kPositionBuffs; ++i) PutI32(record, kUrBuff + 4 * static_cast<size_t>(i), v.posBuff[i]);
}

// Takes no length, so the caller must ensure a whole record is present, as BoundedRecordCount
// does. The account at offset 0 is not read, and a malformed equipment list leaves v->equip as
// passed in.
void ReadUnitRecord(const uint8_t* record, UnitValues* v) {
  v->hero = GetI32(record, kUrHero);
  ReadListField(record + kUrEquip, kUnitEquipFieldSize, v->equip, kUnitEquipValues, 4);
  v->level = GetI32(record, kUrLevel);
  v->hp = GetI32(record, kUrHp);
  v->awaken = GetI32(record, kUrAwaken);
  v->exp = GetI32(record, kUrExp);
  for (int i = 0; i < kPositionBuffs; ++i)
    v->posBuff[i] = GetI32(record, kUrBuff + 4 * static_cast<size_t>(i));
}

// --- Items ---

void WriteItemRecord(uint8_t* record, const ItemValues& v) {
  std::memset(record, 0, kItemRecordSize);
  PutI32(record, kIrSlot, v.slot);
  PutI32(record, kIrKind, v.kind);
  PutI32(record, kIrUpgrade, v.upgrade);
  PutI32(record, kIrEnforce, v.enforceExp);
  PutI32(record, kIrGrade, v.grade);
  PutI32(record, kIrNew, v.isNew);
  // The time is 64 bits wide and fills bytes 24 to 31, so count follows at 32. The unsigned cast
  // keeps the bits of a negative time, and ReadItemRecord casts them back.
  PutU64(record, kIrTime, static_cast<uint64_t>(v.time));
  PutI32(record, kIrCount, v.count);
  WriteListField(record + kIrJewel, kItemListFieldSize, v.jewel, kItemListValues, 4);
  // Option types are single bytes while jewels and option values are four bytes wide; each width
  // must match the array's element size here and in ReadItemRecord.
  WriteListField(record + kIrOptType, kItemListFieldSize, v.optType, kItemListValues, 1);
  WriteListField(record + kIrOptValue, kItemListFieldSize, v.optValue, kItemListValues, 4);
}

void ReadItemRecord(const uint8_t* record, ItemValues* v) {
  v->slot = GetI32(record, kIrSlot);
  v->kind = GetI32(record, kIrKind);
  v->upgrade = GetI32(record, kIrUpgrade);
  v->enforceExp = GetI32(record, kIrEnforce);
  v->grade = GetI32(record, kIrGrade);
  v->isNew = GetI32(record, kIrNew);
  v->time = static_cast<int64_t>(GetU64(record, kIrTime));
  v->count = GetI32(record, kIrCount);
  ReadListField(record + kIrJewel, kItemListFieldSize, v->jewel, kItemListValues, 4);
  ReadListField(record + kIrOptType, kItemListFieldSize, v->optType, kItemListValues, 1);
  ReadListField(record + kIrOptValue, kItemListFieldSize, v->optValue, kItemListValues, 4);
}

int BoundedRecordCount(const PacketView& packet, int recordSize, int capacity) {
  const int32_t n = I32Or(packet, 0, 0);
  // The size test keeps the subtraction below from wrapping on a body too short to hold the count.
  if (n <= 0 || packet.BodySize() < 4) return 0;
  // Only whole records count. A body of 654 bytes with 300-byte records fits (654 - 4) / 300 = 2,
  // so a stated count of 5 becomes 2 and the trailing 50 bytes are ignored.
  const size_t fit = (packet.BodySize() - 4) / static_cast<size_t>(recordSize);
  int count = n < capacity ? n : capacity;
  if (static_cast<size_t>(count) > fit) count = static_cast<int>(fit);
  return count;
}

// --- Missions ---

int WriteMissionInfo(uint8_t* body, uint64_t account, const MissionValues& v) {
  // Leaves each region an empty string, which the strlen below relies on for the first mission.
  std::memset(body, 0, kMissionInfoSize);
  PutU64(body, 0, account);
  int written = 0;
  for (int r = 0; r < kMissionRegions; ++r) {
    char* region = reinterpret_cast<char*>(body + kMissionRegionAt[r]);
    for (int m = 0; m < kMissionRegionCount[r]; ++m) {
      // Both lists of a mission go in, or neither.
      char pair[kMissionRegionSize] = {};
      if (MergeListText(pair, sizeof pair, &v.state[r][m], 1, 1) < 0 ||
          MergeListText(pair, sizeof pair, &v.progress[r][m], 1, 1) < 0)
        break;
      const size_t used = std::strlen(region);
      const size_t add = std::strlen(pair);
      // The extra 1 is the terminator: with 120 bytes used, a pair of 7 fits the 128-byte region
      // and one of 8 does not. The break ends only this region, because the reader identifies
      // missions by position and a skipped one would shift the rest.
      if (used + add + 1 > static_cast<size_t>(kMissionRegionSize)) break;
      std::memcpy(region + used, pair, add + 1);
      ++written;
    }
  }
  return written;
}

// Has no failure result: a region the body does not reach reads as empty text, and its missions
// come out as not present.
void ReadMissionInfo(const PacketView& packet, MissionValues* v) {
  for (int r = 0; r < kMissionRegions; ++r) {
    const Field<kMissionRegionSize> region(packet, static_cast<size_t>(kMissionRegionAt[r]));
    const char* text = reinterpret_cast<const char*>(region.bytes);
    const size_t len = FieldTextLength(region.bytes, kMissionRegionSize);
    size_t at = 0;
    for (bool& present : v->present[r]) present = false;
    for (int m = 0; m < kMissionRegionCount[r]; ++m) {
      uint8_t state = 0, progress = 0;
      const ListParse a = ParseListText(&state, 1, text + at, len - at, 1);
      // Running out of text shows up as no value written, which ends the region just as a
      // malformed list does.
      if (a.malformed || a.written != 1) break;
      const ListParse b = ParseListText(&progress, 1, text + at + a.consumed, len - at - a.consumed, 1);
      if (b.malformed || b.written != 1) break;
      // Advances only after both lists of the mission were read, so a state without its progress
      // is never stored.
      at += static_cast<size_t>(a.consumed + b.consumed);
      v->state[r][m] = state;
      v->progress[r][m] = progress;
      v->present[r][m] = true;
    }
    // Unlike the list readers above, which leave old values alone, missions not carried are reset
    // to 0, so v holds nothing from an earlier read.
    for (int m = 0; m < kMissionRegionCount[r]; ++m)
      if (!v->present[r][m]) v->state[r][m] = v->progress[r][m] = 0;
  }
}

}  // namespace proto
