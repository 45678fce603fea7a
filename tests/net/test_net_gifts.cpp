// What the mail-box and SP-box answers do to the mail table when the server sends more than the
// boxes hold or texts without terminators: counts bounded by the box and the body, texts cut at
// their fields, long ages kept at the field's largest value.
#include <climits>
#include <cstring>
#include <string>

#include "AccountFixture.h"
#include "net/NetGlobals.h"
#include "proto/GiftMessages.h"

namespace nettest {
namespace {

using GiftAnswers = AccountTest;

Bytes GiftAnswer(int32_t claimed, int records, int recordSize, int32_t age) {
  Bytes body(4 + static_cast<size_t>(records) * static_cast<size_t>(recordSize), 'z');  // no terminators
  proto::PutI32(body.data(), 0, claimed);
  for (int i = 0; i < records; ++i) {
    uint8_t* r = body.data() + 4 + static_cast<size_t>(i) * static_cast<size_t>(recordSize);
    proto::PutI32(r, 0, i + 1);
    proto::PutI32(r, 4, 5001);
    proto::PutI32(r, 8, age);
    proto::PutI32(r, 12, 2);
  }
  return body;
}

TEST_F(GiftAnswers, CountsAreBoundedByTheBoxAndTheBody) {
  struct Case {
    int32_t claimed;
    int records;
    int wantMail, wantSp;
  } cases[] = {{3, 3, 3, 3}, {100000, 2, 2, 2}, {-7, 2, 0, 0}, {150, 150, 100, 100}};
  for (const Case& c : cases) {
    ctrl->RecvCheckGift(Answer(4059, GiftAnswer(c.claimed, c.records, proto::kMailRecordWireSize, 1)).View());
    ctrl->RecvCheckSPBox(Answer(4030, GiftAnswer(c.claimed, c.records, proto::kSpRecordWireSize, 1)).View());
    EXPECT_EQ(g_NormalMailCnt, c.wantMail) << c.claimed;
    EXPECT_EQ(g_SPMailCnt, c.wantSp) << c.claimed;
  }
  // The last case: the mail box's records stop at 100 and the SP box starts after them.
  proto::GiftValues v;
  proto::ReadGiftRecord(g_MailData[kSpMailFirst], proto::kMailTextSize, &v);
  EXPECT_EQ(v.id, 1);
  EXPECT_EQ(v.code, proto::kRewardDiamond);
  EXPECT_EQ(v.age, 1000);
  EXPECT_EQ(std::strlen(v.text), static_cast<size_t>(proto::kSpTextSize));
  proto::ReadGiftRecord(g_MailData[99], proto::kMailTextSize, &v);
  EXPECT_EQ(v.id, 100);
  EXPECT_EQ(v.age, 60000);
  EXPECT_EQ(std::strlen(v.text), static_cast<size_t>(proto::kMailTextSize - 1));
}

TEST_F(GiftAnswers, AgesTooLongForTheFieldStayAtItsLargest) {
  ctrl->RecvCheckGift(Answer(4059, GiftAnswer(1, 1, proto::kMailRecordWireSize, INT32_MAX)).View());
  proto::GiftValues v;
  proto::ReadGiftRecord(g_MailData[0], proto::kMailTextSize, &v);
  EXPECT_EQ(v.age, INT32_MAX);
  ctrl->RecvCheckGift(Answer(4059, GiftAnswer(1, 1, proto::kMailRecordWireSize, -5)).View());
  proto::ReadGiftRecord(g_MailData[0], proto::kMailTextSize, &v);
  EXPECT_EQ(v.age, 0);
}

}  // namespace
}  // namespace nettest
