// The table of served requests and the answer builder every handler uses.
#include "server/MessageTable.h"

#include <cstring>

#include "proto/AccountMessages.h"
#include "proto/ArenaMessages.h"
#include "proto/BuddyMessages.h"
#include "proto/CommerceMessages.h"
#include "proto/GiftMessages.h"
#include "proto/NickMessages.h"
#include "proto/RankMessages.h"

namespace server {

namespace {

// Ties request codes to their handlers and builds the answers those handlers send. FindMessage
// looks a code up in a constant table whose entries also hold an account rule and a body size. A
// handler then calls Request::Answer, which appends a header and a zeroed body to the output and
// hands back the body to fill, or Request::Result when the answer is a single number.
constexpr size_t kAcct = proto::kAccountIdSize;

// Handlers such as HandleRecvGift read at fixed offsets without checking the length themselves, so
// an entry's size has to cover what its handler reads: there, four bytes after the account number.
// The arena codes share HandleArena, which passes the whole packet on. Order is free, but each
// code should stand here once, since the search stops at the first match.
constexpr MessageEntry kMessages[] = {
    {3000, AccountRule::kCreate, proto::kRegistUserRequestSize, &HandleRegistUser},
    {3054, AccountRule::kNone, proto::kCheckAccountRequestSize, &HandleCheckAccount},
    {3016, AccountRule::kDeviceOrBound, kAcct, &HandleGetUserInfo},
    {3017, AccountRule::kBody, proto::kUserInfoUpdateSize, &HandleUpdateUserInfo},
    {3018, AccountRule::kBody, kAcct, &HandleGetPlayInfo},
    {3019, AccountRule::kBody, kAcct, &HandleUpdatePlayInfo},
    {3020, AccountRule::kBody, kAcct, &HandleGetUnitInfo},
    {3021, AccountRule::kBody, proto::kUnitRecordSize, &HandleUpdateUnitInfo},
    {3022, AccountRule::kBody, kAcct, &HandleGetItemInfo},
    {3023, AccountRule::kBody, proto::kItemUpdateSize, &HandleUpdateItemInfo},
    {3042, AccountRule::kBody, proto::kDeleteItemSize, &HandleDeleteItemInfo},
    {3024, AccountRule::kBody, kAcct, &HandleGetMissionInfo},
    {3025, AccountRule::kBody, kAcct, &HandleUpdateMissionInfo},
    {3044, AccountRule::kBody, kAcct, &HandleGetParty},
    {3043, AccountRule::kBody, proto::kPartyInfoSize, &HandleUpdateParty},
    {3027, AccountRule::kBody, kAcct, &HandleCheckNoti},
    {3048, AccountRule::kNone, proto::kCheckPacketSize, &HandleCheckPacket},
    {3055, AccountRule::kBody, kAcct, &HandlePlayAlive},
    {3056, AccountRule::kBody, kAcct, &HandleEndLog},
    {3059, AccountRule::kBody, kAcct, &HandleCheckGift},
    {3029, AccountRule::kBody, proto::kTakeGiftSize, &HandleRecvGift},
    {3030, AccountRule::kBody, kAcct, &HandleCheckSPBox},
    {3031, AccountRule::kBody, proto::kTakeGiftSize, &HandleRecvSP},
    {3049, AccountRule::kBody, proto::kAddGiftSize, &HandleAddGift},
    {3038, AccountRule::kNone, proto::kNickRequestSize, &HandleCheckNick},
    {3039, AccountRule::kBody, proto::kNickRequestSize, &HandleRegistNick},
    {3037, AccountRule::kBody, proto::kBuyItemSize, &HandleBuyItem},
    {3041, AccountRule::kBody, proto::kSellItemSize, &HandleSellItem},
    {3040, AccountRule::kBody, proto::kUpGradeItemSize, &HandleUpGradeItem},
    {3057, AccountRule::kBody, proto::kCouponSize, &HandleCoupon},
    {3036, AccountRule::kBody, kAcct, &HandleGenSP},
    {3035, AccountRule::kBody, kAcct, &HandleGetBuddyList},
    {3052, AccountRule::kBody, kAcct, &HandleReqBuddyList},
    {3050, AccountRule::kBody, proto::kReqAddBuddySize, &HandleReqAddBuddy},
    {3051, AccountRule::kBody, proto::kBuddyNickRequestSize, &HandleReqAddBuddyNick},
    {3033, AccountRule::kBody, proto::kAddBuddySize, &HandleAddBuddy},
    {3047, AccountRule::kBody, proto::kBuddyNickRequestSize, &HandleAddBuddyNick},
    {3034, AccountRule::kBody, proto::kBuddyPairSize, &HandleDelBuddy},
    {3053, AccountRule::kBody, proto::kBuddyPairSize, &HandleBuddySupport},
    {3045, AccountRule::kBody, proto::kBuddyPointSize, &HandleBuddyPoint},
    {3046, AccountRule::kBody, kAcct, &HandleCheckRank},
    {3001, AccountRule::kBody, kAcct, &HandleArena},
    {3002, AccountRule::kBody, kAcct, &HandleArena},
    {3003, AccountRule::kBody, kAcct, &HandleArena},
    {3004, AccountRule::kBody, kAcct, &HandleArena},
    {3007, AccountRule::kBody, kAcct, &HandleArena},
    {3008, AccountRule::kBody, proto::kReadyGameSize, &HandleArena},
    {3010, AccountRule::kBody, kAcct, &HandleArena},
    {3011, AccountRule::kBody, kAcct, &HandleArena},
    {3012, AccountRule::kBody, kAcct + proto::kGameDataHeadSize, &HandleArena},
    {3013, AccountRule::kBody, proto::kGameActionSize, &HandleArena},
    {3014, AccountRule::kBody, kAcct, &HandleArena},
    {3015, AccountRule::kBody, proto::kResultRequestSize, &HandleArena},
};

}  // namespace

const MessageEntry* FindMessage(int32_t request) {
  for (const MessageEntry& m : kMessages)
    if (m.request == request) return &m;
  // A code that is not in the table gives null, so the caller has to test the result before using
  // it. A non-null pointer stays valid for the whole run, as the table is static.
  return nullptr;
}

// Earlier answers in the output are kept and the new one goes behind them. With 100 bytes already
// there, the header starts at byte 100 and the returned body at 100 + kHeaderSize. Fill the body
// before calling Answer or Result again: growing the output may move it and leave the old pointer
// dangling.
uint8_t* Request::Answer(int32_t code, size_t length) {
  const size_t at = out->size();
  // The zero fill matters to handlers that write only part of the body: HandleCheckNoti copies its
  // notice without a terminator and relies on the zero behind it.
  out->resize(at + proto::kHeaderSize + length, 0);
  proto::Header h;
  // The length in the header counts the body alone, without the header.
  h.length = static_cast<int32_t>(length);
  h.code = code;
  proto::WriteHeader(out->data() + at, h);
  return out->data() + at + proto::kHeaderSize;
}

void Request::Result(int32_t code, int32_t result) {
  // Answer runs first and makes room for the number, so one call sends a complete answer.
  proto::PutI32(Answer(code, proto::kResultSize), 0, result);
}

}  // namespace server
