// The purchase, sale, upgrade, gift-code and SP-generation messages: their request bodies and
// their answers.
#pragma once

#include <cstdint>

namespace proto {

enum CommerceCode : int32_t {
  kCodeBuyItem = 3037,
  kCodeUpGradeItem = 3040,
  kCodeSellItem = 3041,
  kCodeCoupon = 3057,
  kCodeGenSP = 3036,
};

// GenSP answers: result, the SP now held, the seconds until the next point.
inline constexpr int kGenSpAnswerSize = 12;
// One SP point comes back this often.
inline constexpr int kSpSecondsPerPoint = 600;

// BuyItem: account, purchase code. SellItem: account, two values. UpGradeItem: account, three.
inline constexpr int kBuyItemSize = 12;
inline constexpr int kSellItemSize = 16;
inline constexpr int kUpGradeItemSize = 20;

// Coupon: account, the gift code (16 bytes, at most 15 characters and a terminator).
inline constexpr int kCouponSize = 24;
inline constexpr int kCouponCodeAt = 8;
inline constexpr int kCouponCodeBytes = 16;
inline constexpr int kCouponCodeMax = kCouponCodeBytes - 1;

// The Coupon answers: the reward is in the mail box, this account used the code before, or the
// code is unknown.
inline constexpr int32_t kCouponGiven = 1;
inline constexpr int32_t kCouponUnknown = 2;
inline constexpr int32_t kCouponUsedBefore = 3;

// The text of the mail a gift code's reward arrives in.
inline constexpr char kCouponGiftText[] = "Gift Code";

}  // namespace proto
