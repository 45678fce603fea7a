// The friend record and the rank block byte for byte, and the arena grade of a rank.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "proto/AccountMessages.h"
#include "proto/BuddyMessages.h"
#include "proto/RankMessages.h"

namespace {

// Every byte of the account number differs, so the checks on the first and last byte of its eight
// catch a swapped order: the low byte 0x08 must come first and 0x01 last.
TEST(SocialRecords, FriendRecordIsLittleEndianWithItsNicknameAtThirtyTwo) {
  _BUDDYDATA v = {};
  v.account = 0x0102030405060708ull;
  v.score = 1500;
  v.leader = 7;
  v.grade = 3;
  v.supportSeconds = 600;
  std::strcpy(v.nick, "Hana");
  uint8_t rec[proto::kBuddyRecordSize];
  // Filling the record with 0xEE first makes a byte the writer skips show up as 0xEE instead of
  // passing as a zero.
  std::memset(rec, 0xEE, sizeof rec);
  proto::WriteBuddyRecord(rec, v);
  EXPECT_EQ(rec[0], 0x08);
  EXPECT_EQ(rec[7], 0x01);
  EXPECT_EQ(proto::GetI32(rec, 8), 1500);
  EXPECT_EQ(proto::GetI32(rec, 16), 7);
  EXPECT_EQ(proto::GetI32(rec, 20), 3);
  EXPECT_EQ(proto::GetI32(rec, 28), 600);
  EXPECT_STREQ(reinterpret_cast<const char*>(rec + 32), "Hana");
  EXPECT_EQ(rec[63], 0);  // the field's tail is cleared, not left as it was

  _BUDDYDATA back = {};
  proto::ReadBuddyRecord(rec, &back);
  EXPECT_EQ(back.account, v.account);
  EXPECT_EQ(back.supportSeconds, 600);
  EXPECT_STREQ(back.nick, "Hana");
}

TEST(SocialRecords, UnterminatedNicknamesAreCutInsideTheirField) {
  uint8_t rec[proto::kBuddyRecordSize];
  // No byte of the record is 0, so the terminator found in the nickname can only come from the
  // reader, which gives up the field's last byte for it.
  std::memset(rec, 'x', sizeof rec);
  _BUDDYDATA v;
  proto::ReadBuddyRecord(rec, &v);
  EXPECT_EQ(std::strlen(v.nick), proto::kBuddyNickBytes - 1u);

  std::vector<uint8_t> block(proto::kRankBlockSize, 'y');
  _RANKDATA r;
  proto::ReadRankBlock(block.data(), &r);
  for (const _RANKENTRY& e : r.entry) ASSERT_EQ(std::strlen(e.nick), proto::kRankNickBytes - 1u);
}

TEST(SocialRecords, RankBlockPutsEachEntryFortyFourBytesApart) {
  _RANKDATA v = {};
  v.rank = 3;
  v.ranked = 100;
  std::strcpy(v.entry[0].nick, "First");
  v.entry[0].score = 2100;
  std::strcpy(v.entry[99].nick, "Last");
  v.entry[99].grade = 1;
  v.entry[99].leader = 12;
  std::vector<uint8_t> body(proto::kRankBlockSize, 0xEE);
  proto::WriteRankBlock(body.data(), v);
  EXPECT_EQ(proto::GetI32(body.data(), 0), 3);
  EXPECT_EQ(proto::GetI32(body.data(), 8), 100);
  EXPECT_STREQ(reinterpret_cast<const char*>(&body[12]), "First");
  EXPECT_EQ(proto::GetI32(body.data(), 12 + 32), 2100);
  // The list starts after a 12-byte head, so entry 99 begins at 12 + 4356 = 4368, with its grade
  // at 4404 and its leader at 4408.
  const size_t last = 12 + 99 * 44;
  EXPECT_STREQ(reinterpret_cast<const char*>(&body[last]), "Last");
  EXPECT_EQ(proto::GetI32(body.data(), last + 36), 1);
  EXPECT_EQ(proto::GetI32(body.data(), last + 40), 12);
  EXPECT_EQ(body[12 + 44], 0);  // an empty entry starts with 0

  // Left unset on purpose of the comparison below: memcmp covers whole structures, so the reader
  // must fill the nickname tails with zeros too, as they are in the zeroed source.
  _RANKDATA back;
  proto::ReadRankBlock(body.data(), &back);
  EXPECT_EQ(std::memcmp(&back, &v, sizeof v), 0);
}

TEST(SocialRecords, GradeAndRateFollowTheRankTable) {
  // The rate is rank * 100 / ranked, and each grade includes its upper bound: 5, 15, 30 and 50
  // percent. With nobody ranked the rate is 0, and a rank of 0 or less gets grade 6. In the last
  // row the product is 200000000000, so the rate stops at the largest int32.
  const struct {
    int32_t rank, ranked, rate, grade;
  } cases[] = {
      {0, 100, 0, 6},
      {3, 100, 3, 5},
      {5, 100, 5, 5},
      {6, 100, 6, 4},
      {15, 100, 15, 4},
      {16, 100, 16, 3},
      {30, 100, 30, 3},
      {31, 100, 31, 2},
      {50, 100, 50, 2},
      {51, 100, 51, 1},
      {60, 100, 60, 1},
      {1, 1, 100, 1},
      {1, 0, 0, 5},
      {-4, 10, 0, 6},
      {2000000000, 1, 2147483647, 1},  // a hostile rank does not overflow the rate
  };
  for (const auto& c : cases) {
    EXPECT_EQ(proto::RankRate(c.rank, c.ranked), c.rate) << c.rank << " of " << c.ranked;
    // The grade can't be taken from the rate alone: 0 of 100 and 1 of 0 both have rate 0, yet
    // their grades are 6 and 5.
    EXPECT_EQ(proto::GradeFromRank(c.rank, c.ranked), c.grade) << c.rank << " of " << c.ranked;
  }
}

}  // namespace
