// The bodies of the mail-box and SP-box messages, written and read the same way by the client and
// the game server: the listed gifts, taking one, and a gift the client adds to its own mail box.
#pragma once

#include <cstddef>
#include <cstdint>

#include "proto/Packet.h"

namespace proto {

// Request codes of this family (answers are 1000 higher). The mail-box list goes out as 3059
// under the queue key 3028.
enum GiftCode : int32_t {
  kCodeRecvGift = 3029,
  kCodeCheckSPBox = 3030,
  kCodeRecvSP = 3031,
  kCodeAddGift = 3049,
  kCodeCheckGift = 3059,
};
inline constexpr int32_t kKeyCheckGift = 3028;

// How many gifts each box holds.
inline constexpr int kMailBoxMax = 100;
inline constexpr int kSpBoxMax = 100;

// A mail-box record: gift id, reward code, age in minutes, amount, text.
inline constexpr int kMailRecordWireSize = 416;
inline constexpr int kMailTextSize = 400;
// An SP-box record: gift id, reward code, age in seconds, amount, text.
inline constexpr int kSpRecordWireSize = 116;
inline constexpr int kSpTextSize = 100;
// Where the text starts in both records.
inline constexpr int kGiftTextAt = 16;

// RecvGift and RecvSP: account number, gift id.
inline constexpr int kTakeGiftSize = 12;
// AddGift: account number, reward code, amount, then the text.
inline constexpr int kAddGiftSize = 116;
inline constexpr int kAddGiftTextAt = 16;
inline constexpr int kAddGiftTextSize = kAddGiftSize - kAddGiftTextAt;

// The reward codes the server sends for diamonds and gold, and what the client keeps instead.
inline constexpr int32_t kServerRewardDiamond = 5001;
inline constexpr int32_t kServerRewardGold = 5000;
inline constexpr int32_t kRewardDiamond = 9999;
inline constexpr int32_t kRewardGold = 9997;

// The texts the server gives the gifts it makes itself; the client shows its own language's.
inline constexpr char kMissionGiftText[] = "Mission Gift";
inline constexpr char kAttendGiftText[] = "attend gift";

// RecvGift and RecvSP answer 1 when the gift was taken now, 0 when it is unknown or was taken.
inline constexpr int32_t kGiftTaken = 1;
inline constexpr int32_t kGiftNotTaken = 0;

struct GiftValues {
  int32_t id = 0;
  int32_t code = 0;
  int32_t age = 0;  // minutes in the mail box, seconds in the SP box
  int32_t amount = 0;
  char text[kMailTextSize + 1] = {};  // always terminated
};

// `textSize` is the record's text field: kMailTextSize or kSpTextSize. Longer texts are cut so
// that the field keeps a terminator.
void WriteGiftRecord(uint8_t* record, const GiftValues& v, size_t textSize);
void ReadGiftRecord(const uint8_t* record, size_t textSize, GiftValues* v);

// The client's reward code for a server's.
int32_t ClientRewardCode(int32_t serverCode);

}  // namespace proto
