// The friend messages' bodies, written and read the same way by the client and the game server:
// the 64-byte friend record of the friend and request lists, and the request layouts.
#pragma once

#include <cstddef>
#include <cstdint>

namespace proto {

// Request codes of this family (answers are 1000 higher).
enum BuddyCode : int32_t {
  kCodeAddBuddy = 3033,
  kCodeDelBuddy = 3034,
  kCodeGetBuddyList = 3035,
  kCodeBuddyPoint = 3045,
  kCodeAddBuddyNick = 3047,
  kCodeReqAddBuddy = 3050,
  kCodeReqAddBuddyNick = 3051,
  kCodeReqBuddyList = 3052,
  kCodeBuddySupport = 3053,
};

// How many friends, and how many waiting requests, a list holds.
inline constexpr int kBuddyMax = 100;
inline constexpr int kBuddyRecordSize = 64;
inline constexpr int kBuddyNickBytes = 32;

// Using a friend's support puts that friend on cool-down for this long.
inline constexpr int kBuddySupportCoolSeconds = 1800;

// DelBuddy, BuddySupport: account, the friend's account.
inline constexpr int kBuddyPairSize = 16;
// ReqAddBuddy: account, a value, 0 (16 bytes: the value and the zero are ints).
inline constexpr int kReqAddBuddySize = 16;
// AddBuddy: account, the requester's account, the answer value.
inline constexpr int kAddBuddySize = 20;
// BuddyPoint: account, the friend's account, 0.
inline constexpr int kBuddyPointSize = 20;
// ReqAddBuddyNick, AddBuddyNick: account, the nickname field.
inline constexpr int kBuddyNickRequestSize = 40;

// AddBuddy's answer values: 1 accepts the request, 0 declines it, 2 is the client's repeat after
// a busy answer. Its results: 1 done, 0 refused, 2 or more "busy, ask again".
inline constexpr int32_t kAddBuddyDecline = 0;
inline constexpr int32_t kAddBuddyAccept = 1;
inline constexpr int32_t kAddBuddyRepeat = 2;
inline constexpr int32_t kAddBuddyRetryFrom = 2;

// Results of the friend requests that only confirm.
inline constexpr int32_t kBuddyDone = 1;
inline constexpr int32_t kBuddyRefused = 0;

}  // namespace proto

// One friend, or one friend request, as the lists carry it (little-endian on the wire; this is
// the decoded record the client keeps, in the wire's order and size).
struct _BUDDYDATA {
  uint64_t account;                   // the friend's account number
  int32_t score;                      // arena score: the arena screen orders friends by it
  int32_t level;                      // account level (the client does not read it)
  int32_t leader;                     // leader hero id: the co-op hero and its face
  int32_t grade;                      // arena grade
  int32_t buddyPoint;                 // the friend's friendship points (the client does not read it)
  int32_t supportSeconds;             // seconds since the player last used this friend's support; 0 never
  char nick[proto::kBuddyNickBytes];  // always terminated
};
static_assert(sizeof(_BUDDYDATA) == proto::kBuddyRecordSize);
static_assert(offsetof(_BUDDYDATA, supportSeconds) == 28 && offsetof(_BUDDYDATA, nick) == 32);

namespace proto {

void WriteBuddyRecord(uint8_t* record, const _BUDDYDATA& v);
// The nickname is cut to keep its terminator.
void ReadBuddyRecord(const uint8_t* record, _BUDDYDATA* v);

}  // namespace proto
