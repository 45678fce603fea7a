// Purchases, sales and upgrades recorded against the account, and gift codes: each code gives its
// reward from the store once per account, into the mail box.
#include <string>

#include "proto/AccountMessages.h"
#include "proto/CommerceMessages.h"
#include "server/MessageTable.h"
#include "server/ServerLog.h"

namespace server {

namespace {

constexpr int32_t kAnswer = proto::kAnswerOffset;
// A trade with the same values inside this many seconds is most likely the client sending again
// after a lost answer; it is kept and logged, since the body cannot tell it from a real second one.
constexpr int kRepeatWindowSeconds = 10;

void Record(Request& r, TradeKind kind, int values, int32_t answer, const char* what) {
  int32_t v[3] = {0, 0, 0};
  for (int i = 0; i < values; ++i)
    v[i] = proto::GetI32(r.packet.Body(), proto::kAccountIdSize + 4 * static_cast<size_t>(i));
  bool repeated = false;
  const bool kept = r.store.RecordTrade(r.account, kind, v[0], v[1], v[2], kRepeatWindowSeconds, &repeated);
  if (repeated)
    Log("%s %d %d %d of account %016llx repeated within %d s", what, v[0], v[1], v[2],
        static_cast<unsigned long long>(r.account), kRepeatWindowSeconds);
  r.Result(answer, kept ? 1 : 0);
}

}  // namespace

void HandleBuyItem(Request& r) {
  Record(r, TradeKind::kBuy, 1, proto::kCodeBuyItem + kAnswer, "BuyItem");
}

void HandleSellItem(Request& r) {
  Record(r, TradeKind::kSell, 2, proto::kCodeSellItem + kAnswer, "SellItem");
}

void HandleUpGradeItem(Request& r) {
  Record(r, TradeKind::kUpgrade, 3, proto::kCodeUpGradeItem + kAnswer, "UpGradeItem");
}

void HandleCoupon(Request& r) {
  const uint8_t* field = r.packet.Body() + proto::kCouponCodeAt;
  const std::string code(reinterpret_cast<const char*>(field),
                         proto::FieldTextLength(field, proto::kCouponCodeMax));
  CouponResult result = CouponResult::kUnknown;
  if (!code.empty()) result = r.store.UseCoupon(r.account, code, proto::kCouponGiftText);
  int32_t answer = proto::kCouponUnknown;
  if (result == CouponResult::kGiven) answer = proto::kCouponGiven;
  if (result == CouponResult::kUsedBefore) answer = proto::kCouponUsedBefore;
  if (result == CouponResult::kFailed)
    Log("Coupon: account %016llx: not kept", static_cast<unsigned long long>(r.account));
  r.Result(proto::kCodeCoupon + kAnswer, answer);
}

}  // namespace server
