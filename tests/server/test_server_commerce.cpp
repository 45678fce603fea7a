// Gift codes, purchases, sales and upgrades with the real client and the real server on loopback:
// a code gives the store's reward into the mail box once per account and says so the second time,
// and each trade is recorded, a quick repeat of the same one logged.
#include <string>

#include "LoopbackFixture.h"
#include "proto/CommerceMessages.h"
#include "proto/GiftMessages.h"
#include "render/CMessage.h"

namespace servertest {
namespace {

class Commerce : public LoopbackTest {
 protected:
  void SetUp() override {
    LoopbackTest::SetUp();
    g_Message = new CMessage();
  }
  void TearDown() override {
    delete g_Message;
    g_Message = nullptr;
    LoopbackTest::TearDown();
  }
};

TEST_P(Commerce, AGiftCodeGivesItsRewardOnceAndSaysSoTheSecondTime) {
  ASSERT_TRUE(server.Store().AddCoupon("WELCOME2026", proto::kServerRewardDiamond, 50));
  ctrl->RegistPacket(3000, -1, -1, -1);
  ASSERT_TRUE(Settle());

  const char* const typed[] = {
      "WELCOME2026",
      "WELCOME2026",                // used before: nothing more
      "NOSUCHCODE",                 // unknown
      "WELCOME2026-AND-MORE-TEXT",  // cut to 15 characters: not the code
  };
  for (const char* t : typed) {
    std::strcpy(g_strInputEmail, t);
    g_InputGiftCode = 1;
    g_Message->InitPopUp();
    ctrl->RegistPacket(proto::kCodeCoupon, -1, -1, -1);
    ASSERT_TRUE(Settle()) << t;
    EXPECT_EQ(g_InputGiftCode, 0) << t;
    EXPECT_EQ(g_Message->GetPopID(), kPopupNotice) << t;
  }
  // The reward arrived in the mail box once, from the store, as diamonds.
  ASSERT_EQ(g_NormalMailCnt, 1);
  proto::GiftValues v;
  proto::ReadGiftRecord(g_MailData[0], proto::kMailTextSize, &v);
  EXPECT_EQ(v.code, proto::kRewardDiamond);
  EXPECT_EQ(v.amount, 50);
  EXPECT_EQ(std::string(v.text), proto::kCouponGiftText);
  EXPECT_EQ(server.Store().UseCoupon(Account(), "WELCOME2026", "x"), server::CouponResult::kUsedBefore);
  EXPECT_EQ(server.Store().UseCoupon(Account(), "NOSUCHCODE", "x"), server::CouponResult::kUnknown);

  // Another account may use the same code once too.
  std::memset(g_UserID, 0, sizeof g_UserID);
  ctrl->RegistPacket(3000, -1, -1, -1);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(server.Store().UseCoupon(Account(), "WELCOME2026", "x"), server::CouponResult::kGiven);
}

TEST_P(Commerce, TradesAreRecordedAndAQuickRepeatIsLogged) {
  ctrl->RegistPacket(3000, -1, -1, -1);
  ASSERT_TRUE(Settle());
  ctrl->RegistPacket(proto::kCodeBuyItem, 10001, -1, -1);
  ctrl->RegistPacket(proto::kCodeSellItem, 12, 3, -1);
  ctrl->RegistPacket(proto::kCodeUpGradeItem, 4, 5, 6);
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(Logged("repeated within"));
  ctrl->RegistPacket(proto::kCodeBuyItem, 10001, -1, -1);
  ctrl->RegistPacket(proto::kCodeBuyItem, 10025, -1, -1);  // another purchase: not a repeat
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(WaitLogged("BuyItem 10001 0 0 of account"));
  EXPECT_FALSE(Logged("BuyItem 10025"));
  bool repeated = false;
  ASSERT_TRUE(server.Store().RecordTrade(Account(), server::TradeKind::kUpgrade, 4, 5, 6, 10, &repeated));
  EXPECT_TRUE(repeated);
  ASSERT_TRUE(server.Store().RecordTrade(Account(), server::TradeKind::kSell, 12, 3, 1, 10, &repeated));
  EXPECT_FALSE(repeated);
}

TEST_P(Commerce, SpComesBackOnTheServersClockUpToTheMaximum) {
  ctrl->RegistPacket(3000, -1, -1, -1);
  ASSERT_TRUE(Settle());
  const uint64_t id = Account();
  server::IGameStore& store = server.Store();
  proto::UserValues v;
  ASSERT_TRUE(store.LoadUser(id, &v));
  v.sp = 3;
  v.maxSp = 6;
  ASSERT_TRUE(store.SaveUser(id, v));
  const int64_t t0 = 1'700'000'000;
  const struct {
    int64_t at;
    int32_t sp, next;
  } steps[] = {
      {t0, 3, 600},         // the clock starts
      {t0 + 599, 3, 1},     //
      {t0 + 1250, 5, 550},  // two points, the rest carried over
      {t0 + 1100, 5, 600},  // a clock gone backwards starts again
      {t0 + 9000, 6, 600},  // full: no more, the clock waits
  };
  for (const auto& s : steps) {
    int32_t sp = 0, next = 0;
    ASSERT_TRUE(store.GenerateSp(id, proto::kSpSecondsPerPoint, s.at, &sp, &next)) << s.at;
    EXPECT_EQ(sp, s.sp) << s.at - t0;
    EXPECT_EQ(next, s.next) << s.at - t0;
  }

  // The client takes what the server counted, lowered to its own maximum, and the timer.
  v.sp = 30;
  v.maxSp = 40;
  ASSERT_TRUE(store.SaveUser(id, v));
  g_UnitSlot->accountLevel = 10;  // a maximum of 12
  g_SP = 0;
  device.spChargeTimer = 0;
  ctrl->RegistPacket(proto::kCodeGenSP, -1, -1, -1);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(g_SP, 12);
  EXPECT_GT(device.spChargeTimer, 0);
  EXPECT_LE(device.spChargeTimer, 600000);
}

INSTANTIATE_TEST_SUITE_P(Backends, Commerce, kBackends, BackendName);

}  // namespace
}  // namespace servertest
