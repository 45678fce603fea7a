// The bodies of the account and progress messages, written and read the same way by the client
// and the game server: account values, story and dungeon progress, heroes, items, missions, the
// party, the notice and the operator commands. Every reader stays inside the received body.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "proto/Packet.h"

namespace proto {

// Request codes of this family (answers are 1000 higher).
enum AccountCode : int32_t {
  kCodeGetUserInfo = 3016,
  kCodeUpdateUserInfo = 3017,
  kCodeGetPlayInfo = 3018,
  kCodeUpdatePlayInfo = 3019,
  kCodeGetUnitInfo = 3020,
  kCodeUpdateUnitInfo = 3021,
  kCodeGetItemInfo = 3022,
  kCodeUpdateItemInfo = 3023,
  kCodeGetMissionInfo = 3024,
  kCodeUpdateMissionInfo = 3025,
  kCodeCheckNoti = 3027,
  kCodeDeleteItemInfo = 3042,
  kCodeUpdateParty = 3043,
  kCodeGetParty = 3044,
  kCodeCheckPacket = 3048,
  kCodeCheckAccount = 3054,
};
inline constexpr int32_t kAnswerOffset = 1000;

inline constexpr int kAccountIdSize = 8;
// Every answer that only confirms carries one int.
inline constexpr int kResultSize = 4;

// --- Little-endian fields at a body offset ---
inline void PutI32(uint8_t* body, size_t at, int32_t v) {
  WriteU32(body + at, static_cast<uint32_t>(v));
}
inline int32_t GetI32(const uint8_t* body, size_t at) {
  return static_cast<int32_t>(ReadU32(body + at));
}
void PutU64(uint8_t* body, size_t at, uint64_t v);
uint64_t GetU64(const uint8_t* body, size_t at);
// The account number that opens most request bodies; 0 when the body is shorter.
uint64_t BodyAccount(const PacketView& packet);

// Writes `count` values of `width` bytes as one list text into the text field of `fieldSize`
// bytes at `field` (cleared first). False when the list does not fit the field.
bool WriteListField(uint8_t* field, size_t fieldSize, const void* values, int count, int width);
// Reads one list from a text field of at most `fieldSize` bytes (the field's end terminates it)
// into `out`, `count` values of `width` bytes; values it lacks are left as they were. The number
// of values read, or -1 when the field holds no list.
int ReadListField(const uint8_t* field, size_t fieldSize, void* out, int count, int width);

// --- RegistUser (3000 / 4000) and CheckAccount (3054 / 4054) ---
inline constexpr int kRegistUserRequestSize = 8;  // the device id
inline constexpr int kRegistUserAnswerSize = 12;  // result, account number
inline constexpr int kCheckAccountRequestSize = 64;
// The longest name that fits the CheckAccount field with its terminator.
inline constexpr int kCheckAccountNameMax = kCheckAccountRequestSize - 1;

// --- GetUserInfo (answer 228 bytes) and UpdateUserInfo (request 192 bytes) ---
inline constexpr int kCostumeValues = 4;
inline constexpr int kCostumeFieldSize = 128;
inline constexpr int kNickFieldSize = 32;
inline constexpr int kUserInfoAnswerSize = 228;
inline constexpr int kUserInfoUpdateSize = 192;

struct UserValues {
  uint64_t account = 0;
  int32_t level = 1;
  int32_t gold = 0;
  int32_t jewel = 0;
  int32_t costume[kCostumeValues] = {};
  int32_t enterPoint = 0;
  int32_t sp = 0;
  int32_t maxSp = 0;
  int32_t grade = 0;
  int32_t score = 0;
  int32_t winStreak = 0;
  int32_t arenaCount = 0;
  int32_t attendDay = 0;  // 1-based on the wire
  int32_t invenSlots = 0;
  int32_t buddyPoint = 0;
  int32_t exp = 0;
  int32_t mp = 0;
  char nickName[kNickFieldSize + 1] = {};  // always terminated
};

void WriteUserInfoAnswer(uint8_t* body, const UserValues& v);
bool ReadUserInfoAnswer(const PacketView& packet, UserValues* v);
void WriteUserInfoUpdate(uint8_t* body, const UserValues& v);
// Fills the fields the update carries; the others keep their values.
bool ReadUserInfoUpdate(const PacketView& packet, UserValues* v);

// --- GetPlayInfo (answer) and UpdatePlayInfo (request): account number, then one list text ---
inline constexpr int kPlayInfoSize = 2056;
inline constexpr int kPlayTextSize = kPlayInfoSize - kAccountIdSize;
inline constexpr int kStoryChapters = 4;
inline constexpr int kStageClears = 375;
inline constexpr int kDungeonClears = 75;
inline constexpr int kRaidTimeBytes = 24;
inline constexpr int kEventTimeBytes = 96;

struct PlayValues {
  uint64_t account = 0;
  uint8_t storyOpen[kStoryChapters] = {};
  uint8_t storyUse[kStoryChapters] = {};
  uint8_t stageClear[kStageClears] = {};
  uint8_t dungeonClear[kDungeonClears] = {};
  uint8_t raidTimes[kRaidTimeBytes] = {};
  uint8_t eventTimes[kEventTimeBytes] = {};
};

// False when the lists do not fit the text (values of three digits everywhere).
bool WritePlayInfo(uint8_t* body, const PlayValues& v);
// Lists the text lacks leave their values as they were. False when the body is shorter than the
// account number.
bool ReadPlayInfo(const PacketView& packet, PlayValues* v);

// --- GetUnitInfo (answer: count, then records) and UpdateUnitInfo (request: one record) ---
inline constexpr int kUnitRecordSize = 300;
inline constexpr int kUnitEquipValues = 10;
inline constexpr int kUnitEquipFieldSize = 256;
inline constexpr int kPositionBuffs = 4;

struct UnitValues {
  int32_t hero = -1;
  int32_t equip[kUnitEquipValues] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int32_t level = 1;
  int32_t hp = 0;
  int32_t awaken = 0;
  int32_t exp = 0;
  int32_t posBuff[kPositionBuffs] = {};
};

void WriteUnitRecord(uint8_t* record, uint64_t account, const UnitValues& v);
void ReadUnitRecord(const uint8_t* record, UnitValues* v);

// --- GetItemInfo (answer: count, then records) and UpdateItemInfo (account, one record) ---
inline constexpr int kItemRecordSize = 228;
inline constexpr int kItemUpdateSize = kAccountIdSize + kItemRecordSize;
inline constexpr int kItemListValues = 8;
inline constexpr int kItemListFieldSize = 64;
inline constexpr int kItemSlots = 400;
inline constexpr uint8_t kItemNoOption = 255;

struct ItemValues {
  int32_t slot = 0;
  int32_t kind = -1;  // negative: empty
  int32_t upgrade = 0;
  int32_t enforceExp = 0;
  int32_t grade = 0;
  int32_t isNew = 0;
  int64_t time = 0;
  int32_t count = 0;
  int32_t jewel[kItemListValues] = {};
  uint8_t optType[kItemListValues] = {kItemNoOption, kItemNoOption, kItemNoOption, kItemNoOption,
                                      kItemNoOption, kItemNoOption, kItemNoOption, kItemNoOption};
  int32_t optValue[kItemListValues] = {};
};

void WriteItemRecord(uint8_t* record, const ItemValues& v);
void ReadItemRecord(const uint8_t* record, ItemValues* v);

// DeleteItemInfo (request): account number, slot.
inline constexpr int kDeleteItemSize = 12;

// Records in a counted answer that the body really holds, capped at `capacity`.
int BoundedRecordCount(const PacketView& packet, int recordSize, int capacity);

// --- GetMissionInfo (answer) and UpdateMissionInfo (request): account, four text regions ---
inline constexpr int kMissionInfoSize = 520;
inline constexpr int kMissionRegions = 4;
inline constexpr int kMissionRegionSize = 128;
inline constexpr int kMissionRegionAt[kMissionRegions] = {8, 136, 264, 392};
inline constexpr int kMissionRegionCount[kMissionRegions] = {8, 10, 1, 15};
inline constexpr int kMissionsPerRegionMax = 15;

struct MissionValues {
  uint8_t state[kMissionRegions][kMissionsPerRegionMax] = {};
  uint8_t progress[kMissionRegions][kMissionsPerRegionMax] = {};
  // False for a mission its region did not carry (it did not fit, or the text ended).
  bool present[kMissionRegions][kMissionsPerRegionMax] = {};
};

// Missions whose lists no longer fit their region are left out (present false); the number
// written.
int WriteMissionInfo(uint8_t* body, uint64_t account, const MissionValues& v);
void ReadMissionInfo(const PacketView& packet, MissionValues* v);

// --- GetParty (answer) and UpdateParty (request): account, four hero ids ---
inline constexpr int kPartyInfoSize = 24;
inline constexpr int kPartySlots = 4;

// --- CheckNoti (answer 2068 bytes: status, then the notice text at 20) ---
inline constexpr int kNoticeAnswerSize = 2068;
inline constexpr int kNoticeTextAt = 20;
inline constexpr int kNoticeTextSize = kNoticeAnswerSize - kNoticeTextAt;
inline constexpr int32_t kNoticeVersionCurrent = 1;

// --- CheckPacket: request a, b, c; answer command, argument, a spare int ---
inline constexpr int kCheckPacketSize = 12;
inline constexpr int32_t kCommandDeleteItem = 100;
inline constexpr int32_t kCommandResendUnits = 101;

// The bytes of a text field up to its terminator or its end.
size_t FieldTextLength(const uint8_t* field, size_t fieldSize);

}  // namespace proto
