// The mail box and the SP box with the real client and the real server on loopback: the gifts
// the store holds reach the device with the client's reward codes and ages, a gift is taken once
// however often the request is sent, and a mission reward the game adds lands in the mail box.
#include <cstring>
#include <string>

#include "LoopbackFixture.h"
#include "proto/AccountMessages.h"
#include "proto/GiftMessages.h"

namespace servertest {
namespace {

using Gifts = LoopbackTest;

proto::GiftValues MailAt(int index) {
  proto::GiftValues v;
  proto::ReadGiftRecord(g_MailData[index], proto::kMailTextSize, &v);
  return v;
}

TEST_P(Gifts, BoxesComeFromTheStoreWithTheClientsCodesAndAges) {
  ctrl->RegistPacket(3000, -1, -1, -1);
  ASSERT_TRUE(Settle());
  const uint64_t id = Account();
  ASSERT_NE(id, 0u);
  server::IGameStore& store = server.Store();
  ASSERT_TRUE(store.AddGift(id, server::GiftBox::kMail, 5001, 3, "Mission Gift", nullptr));
  ASSERT_TRUE(store.AddGift(id, server::GiftBox::kMail, 5000, 250, "attend gift", nullptr));
  ASSERT_TRUE(store.AddGift(id, server::GiftBox::kMail, 42, 1, std::string(450, 'x'), nullptr));
  ASSERT_TRUE(store.AddGift(id, server::GiftBox::kSp, 7, 5, "SP for you", nullptr));
  // Stale records of an earlier list are cleared by the new one.
  std::memset(g_MailData[3], 0x41, kMailRecordSize);

  ctrl->RegistPacket(proto::kKeyCheckGift, -1, -1, -1);
  ctrl->RegistPacket(proto::kCodeCheckSPBox, -1, -1, -1);
  ASSERT_TRUE(Settle());

  EXPECT_EQ(g_NormalMailCnt, 3);
  EXPECT_EQ(g_SPMailCnt, 1);
  EXPECT_EQ(g_MailNew, 1);
  struct Want {
    int index, code, amount;
    std::string text;
  };
  // No language file is loaded, so the server's gift names become the empty language text.
  const Want want[] = {{0, proto::kRewardDiamond, 3, ""},
                       {1, proto::kRewardGold, 250, ""},
                       {2, 42, 1, std::string(proto::kMailTextSize - 1, 'x')},
                       {kSpMailFirst, 7, 5, "SP for you"}};
  for (const Want& w : want) {
    const proto::GiftValues v = MailAt(w.index);
    EXPECT_GT(v.id, 0) << w.index;
    EXPECT_EQ(v.code, w.code) << w.index;
    EXPECT_EQ(v.amount, w.amount) << w.index;
    // Just made: no whole minute (mail) or second (SP box) old, unless the store's clock passed
    // one boundary between the gift and the read.
    const int tick = w.index >= kSpMailFirst ? 1000 : 60000;
    EXPECT_TRUE(v.age == 0 || v.age == tick) << w.index << ": age " << v.age;
    EXPECT_EQ(std::string(v.text), w.text) << w.index;
  }
  EXPECT_EQ(g_MailData[3][0], 0);
  EXPECT_EQ(g_MailData[2][kMailRecordSize - 1], 0);  // the long text keeps its terminator
}

TEST_P(Gifts, AGiftIsTakenOnceEvenWhenTheRequestComesTwice) {
  ctrl->RegistPacket(3000, -1, -1, -1);
  ASSERT_TRUE(Settle());
  const uint64_t id = Account();
  server::IGameStore& store = server.Store();
  int32_t mail = 0, sp = 0, other = 0;
  ASSERT_TRUE(store.AddGift(id, server::GiftBox::kMail, 5001, 10, "gift", &mail));
  ASSERT_TRUE(store.AddGift(id, server::GiftBox::kMail, 5000, 20, "keep", &other));
  ASSERT_TRUE(store.AddGift(id, server::GiftBox::kSp, 1, 1, "sp", &sp));

  // As a lost answer makes the game do: the same take sent twice, and an SP id asked of the mail box.
  ctrl->RegistPacket(proto::kCodeRecvGift, mail, -1, -1);
  ctrl->RegistPacket(proto::kCodeRecvGift, mail, -1, -1);
  ctrl->RegistPacket(proto::kCodeRecvSP, sp, -1, -1);
  ctrl->RegistPacket(proto::kCodeRecvSP, sp, -1, -1);
  ctrl->RegistPacket(proto::kCodeRecvGift, sp, -1, -1);
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(WaitLogged("RecvGift: gift " + std::to_string(mail)));
  EXPECT_TRUE(WaitLogged("RecvSP: gift " + std::to_string(sp)));

  EXPECT_EQ(store.TakeGift(id, server::GiftBox::kMail, mail), server::TakeGiftResult::kAlreadyTaken);
  EXPECT_EQ(store.TakeGift(id, server::GiftBox::kMail, 999999), server::TakeGiftResult::kUnknown);
  // Another account cannot take this account's gift.
  EXPECT_EQ(store.TakeGift(id + 1, server::GiftBox::kMail, other), server::TakeGiftResult::kUnknown);

  ctrl->RegistPacket(proto::kKeyCheckGift, -1, -1, -1);
  ctrl->RegistPacket(proto::kCodeCheckSPBox, -1, -1, -1);
  ASSERT_TRUE(Settle());
  ASSERT_EQ(g_NormalMailCnt, 1);
  EXPECT_EQ(MailAt(0).id, other);
  EXPECT_EQ(g_SPMailCnt, 0);
}

TEST_P(Gifts, AMissionRewardTheGameAddsLandsInTheMailBox) {
  ctrl->RegistPacket(3000, -1, -1, -1);
  ASSERT_TRUE(Settle());
  ctrl->InsertMessText("Mission Gift");
  const int slot = (g_MesSlotCnt + kMesSlotCount - 1) % kMesSlotCount;
  ctrl->RegistPacket(proto::kCodeAddGift, 5000, 300, slot);
  ctrl->RegistPacket(proto::kCodeAddGift, 5001, -5, slot);          // refused: not a reward
  ctrl->RegistPacket(proto::kCodeAddGift, 5001, 7, kMesSlotCount);  // no such ticker slot: not sent
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(WaitLogged("AddGift: amount -5"));

  std::vector<server::StoredGift> gifts;
  ASSERT_TRUE(server.Store().LoadGifts(Account(), server::GiftBox::kMail, 100, &gifts));
  ASSERT_EQ(gifts.size(), 1u);
  EXPECT_EQ(gifts[0].code, 5000);
  EXPECT_EQ(gifts[0].amount, 300);
  EXPECT_EQ(gifts[0].text, "Mission Gift");

  ctrl->RegistPacket(proto::kKeyCheckGift, -1, -1, -1);
  ASSERT_TRUE(Settle());
  ASSERT_EQ(g_NormalMailCnt, 1);
  EXPECT_EQ(MailAt(0).code, proto::kRewardGold);
  EXPECT_EQ(MailAt(0).amount, 300);
}

INSTANTIATE_TEST_SUITE_P(Backends, Gifts, kBackends, BackendName);

}  // namespace
}  // namespace servertest
