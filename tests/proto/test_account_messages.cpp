// The account and progress bodies: fields at the offsets the other side reads, every record
// read back as written, and readers that stay inside short or hostile bodies.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "proto/AccountMessages.h"

namespace {

using Body = std::vector<uint8_t>;

// A received packet around a body.
struct Received {
  std::vector<uint8_t> bytes;
  // The header length is taken from the body, so a shortened body still makes a consistent packet,
  // and a reader that refuses it does so for its size alone.
  explicit Received(const Body& body, int32_t code = 4000) : bytes(proto::kHeaderSize + body.size()) {
    proto::Header h;
    h.length = static_cast<int32_t>(body.size());
    h.code = code;
    proto::WriteHeader(bytes.data(), h);
    std::memcpy(bytes.data() + proto::kHeaderSize, body.data(), body.size());
  }
  // The view is built on a pointer into bytes. A temporary Received lives until the end of the
  // full expression, which covers a reader called with Received(body).View().
  proto::PacketView View() const { return proto::PacketView(bytes.data(), bytes.size()); }
};

// Reads up to the first zero byte, so a terminator must follow `at` inside the body. The bodies
// the tests hand to a writer start zero-filled.
std::string Text(const Body& b, size_t at) {
  return std::string(reinterpret_cast<const char*>(b.data() + at));
}

// The numeric fields set here all differ, so two fields swapped by a writer or reader show up as a
// wrong value at an offset.
proto::UserValues SampleUser() {
  proto::UserValues v;
  v.account = 0x1122334455667788ull;
  v.level = 17;
  v.gold = 123456;
  v.jewel = 321;
  v.costume[0] = 2;
  v.costume[3] = 1;
  v.enterPoint = 5;
  v.sp = 12;
  v.maxSp = 13;
  v.grade = 3;
  v.score = 1500;
  v.winStreak = 4;
  v.arenaCount = 40;
  v.attendDay = 6;
  v.invenSlots = 24;
  v.buddyPoint = 70;
  v.exp = 9000;
  v.mp = 30;
  std::strcpy(v.nickName, "영웅 Hero");
  return v;
}

TEST(AccountMessages, UserInfoFieldsSitAtTheirOffsets) {
  const proto::UserValues v = SampleUser();
  Body answer(proto::kUserInfoAnswerSize);
  proto::WriteUserInfoAnswer(answer.data(), v);
  EXPECT_EQ(proto::GetU64(answer.data(), 0), v.account);
  // A list travels as text behind its own length: "2;0;0;1;" is 8 characters, hence the leading 8.
  // The costume values are 2, 0, 0 and 1.
  EXPECT_EQ(Text(answer, 20), "8;2;0;0;1;");
  for (auto [at, want] : std::vector<std::pair<size_t, int32_t>>{{8, 17},
                                                                 {12, 123456},
                                                                 {16, 321},
                                                                 {148, 5},
                                                                 {152, 12},
                                                                 {156, 3},
                                                                 {160, 1500},
                                                                 {164, 4},
                                                                 {168, 40},
                                                                 {172, 6},
                                                                 {176, 24},
                                                                 {180, 70},
                                                                 {184, 9000},
                                                                 {224, 30}})
    EXPECT_EQ(proto::GetI32(answer.data(), at), want) << "offset " << at;
  EXPECT_EQ(Text(answer, 192), "영웅 Hero");

  Body update(proto::kUserInfoUpdateSize);
  proto::WriteUserInfoUpdate(update.data(), v);
  // The update carries many of the same values in another order: the grade moves from 156 to 148,
  // and 184 holds the MP here but the experience in the answer. Offsets from one body must not be
  // reused for the other.
  for (auto [at, want] : std::vector<std::pair<size_t, int32_t>>{{8, 17},
                                                                 {12, 123456},
                                                                 {16, 321},
                                                                 {148, 3},
                                                                 {152, 0},
                                                                 {156, 4},
                                                                 {160, 40},
                                                                 {164, 9000},
                                                                 {168, 13},
                                                                 {172, 24},
                                                                 {176, 12},
                                                                 {180, 5},
                                                                 {184, 30},
                                                                 {188, 70}})
    EXPECT_EQ(proto::GetI32(update.data(), at), want) << "offset " << at;

  proto::UserValues back;
  ASSERT_TRUE(proto::ReadUserInfoAnswer(Received(answer).View(), &back));
  EXPECT_EQ(std::memcmp(&back.costume, &v.costume, sizeof v.costume), 0);
  EXPECT_STREQ(back.nickName, v.nickName);
  EXPECT_EQ(back.mp, 30);
  proto::UserValues fromUpdate;
  ASSERT_TRUE(proto::ReadUserInfoUpdate(Received(update).View(), &fromUpdate));
  EXPECT_EQ(fromUpdate.maxSp, 13);
  EXPECT_EQ(fromUpdate.buddyPoint, 70);
  // One byte too few is enough for the whole answer to be refused.
  EXPECT_FALSE(proto::ReadUserInfoAnswer(Received(Body(proto::kUserInfoAnswerSize - 1)).View(), &back));
}

TEST(AccountMessages, AnUnterminatedNicknameStopsAtItsField) {
  Body answer(proto::kUserInfoAnswerSize, 0);
  // The name field is the 32 bytes from 192 to 223 and the MP starts at 224, so 36 letters fill
  // both. The reader has to stop by the field's size, and nickName needs room for 32 characters
  // and a terminator.
  std::memset(answer.data() + 192, 'A', 36);  // runs on over the MP field
  proto::UserValues v;
  ASSERT_TRUE(proto::ReadUserInfoAnswer(Received(answer).View(), &v));
  EXPECT_EQ(std::string(v.nickName), std::string(32, 'A'));
}

TEST(AccountMessages, PlayInfoTravelsAsOneTextOfSixLists) {
  proto::PlayValues v;
  v.account = 42;
  v.storyOpen[0] = v.storyOpen[1] = 1;
  v.storyUse[1] = 1;
  // Values cycle through 0 to 3, so a list shifted by one entry does not read back equal.
  for (int i = 0; i < proto::kStageClears; ++i) v.stageClear[i] = static_cast<uint8_t>(i % 4);
  v.dungeonClear[74] = 2;
  v.raidTimes[0] = 126;
  v.eventTimes[95] = 59;
  Body body(proto::kPlayInfoSize);
  ASSERT_TRUE(proto::WritePlayInfo(body.data(), v));
  // The text starts after the 8-byte account. The first two lists are "8;1;1;0;0;" and "8;0;1;0;"
  // with its own values, each prefixed by its length, with nothing else between them.
  EXPECT_EQ(Text(body, 8).substr(0, 18), "8;1;1;0;0;8;0;1;0;");

  proto::PlayValues back;
  ASSERT_TRUE(proto::ReadPlayInfo(Received(body).View(), &back));
  // Compares the whole struct, so a field added to PlayValues must also travel in the text for
  // this to hold once a test sets it.
  EXPECT_EQ(std::memcmp(&back, &v, sizeof v), 0);

  // A text cut short keeps the lists it has; the rest stay as they were.
  Body cut(body.begin(), body.begin() + 8 + 30);
  // The 30 characters kept hold the first two lists, 18 characters together, and a piece of the
  // third. The 7 is set beforehand to show that a list never reached is not cleared, although the
  // reader still returns true.
  proto::PlayValues partial;
  partial.eventTimes[95] = 7;
  ASSERT_TRUE(proto::ReadPlayInfo(Received(cut).View(), &partial));
  EXPECT_EQ(partial.storyOpen[1], 1);
  EXPECT_EQ(partial.eventTimes[95], 7);
}

TEST(AccountMessages, HeroAndItemRecordsReadBackAsWritten) {
  proto::UnitValues u;
  u.hero = 6;
  // One slot number among entries of -1 checks that negative values survive and that the position
  // is kept.
  for (int i = 0; i < proto::kUnitEquipValues; ++i) u.equip[i] = i == 3 ? 399 : -1;
  u.level = 30;
  u.hp = 800;
  u.awaken = 2;
  u.exp = 123456;
  u.posBuff[2] = 9;
  Body record(proto::kUnitRecordSize);
  // The account, 77, is passed separately and fills the first 8 bytes; the values compared after
  // reading do not include it.
  proto::WriteUnitRecord(record.data(), 77, u);
  EXPECT_EQ(proto::GetU64(record.data(), 0), 77u);
  EXPECT_EQ(proto::GetI32(record.data(), 8), 6);
  EXPECT_EQ(proto::GetI32(record.data(), 292), 9);
  proto::UnitValues ub;
  proto::ReadUnitRecord(record.data(), &ub);
  EXPECT_EQ(std::memcmp(&ub, &u, sizeof u), 0);

  proto::ItemValues it;
  it.slot = 399;
  it.kind = 12;
  it.upgrade = 3;
  it.enforceExp = 50;
  it.grade = 4;
  it.isNew = 1;
  // Needs more than 32 bits, so a time cut to its lower half would fail the comparison.
  it.time = 0x0000000123456789ll;
  it.count = 99;
  it.jewel[7] = -5;
  it.optType[0] = 9;
  it.optValue[0] = 1200;
  Body item(proto::kItemRecordSize);
  proto::WriteItemRecord(item.data(), it);
  // Option types that were not set travel as 255. The prefix is 2 characters for "9;" plus seven
  // times 4 for "255;", which makes 30.
  EXPECT_EQ(Text(item, 100), "30;9;255;255;255;255;255;255;255;");
  proto::ItemValues ib;
  proto::ReadItemRecord(item.data(), &ib);
  EXPECT_EQ(std::memcmp(&ib, &it, sizeof it), 0);
}

TEST(AccountMessages, RecordCountsAreBoundedByCapacityAndBody) {
  struct Case {
    int32_t claimed;
    size_t records;  // whole records present
    int capacity;
    int want;
  } cases[] = {{3, 3, 20, 3}, {1000, 2, 20, 2}, {30, 30, 20, 20}, {-1, 2, 20, 0}, {2, 1, 20, 1}};
  for (const Case& c : cases) {
    // The 17 extra bytes are part of a record and must not be counted as one: with 2 claimed and 1
    // present the answer stays 1.
    Body body(4 + c.records * proto::kUnitRecordSize + 17);
    proto::PutI32(body.data(), 0, c.claimed);
    EXPECT_EQ(proto::BoundedRecordCount(Received(body).View(), proto::kUnitRecordSize, c.capacity), c.want)
        << c.claimed << " claimed, " << c.records << " present";
  }
}

TEST(AccountMessages, MissionsThatDoNotFitTheirRegionAreLeftOutNotSpilled) {
  proto::MissionValues v;
  for (int r = 0; r < proto::kMissionRegions; ++r)
    for (int m = 0; m < proto::kMissionRegionCount[r]; ++m) {
      v.state[r][m] = 2;
      // Three-digit progress makes the entries of region 3 long enough to overflow it; the other
      // regions fit completely.
      v.progress[r][m] = r == 3 ? 200 : static_cast<uint8_t>(m);
    }
  Body body(proto::kMissionInfoSize);
  const int written = proto::WriteMissionInfo(body.data(), 5, v);
  // "2;2;4;200;" is 10 characters: 12 achievements fit 127 characters, 3 do not.
  EXPECT_EQ(written, 8 + 10 + 1 + 12);
  // An entry is four numbers, each followed by a semicolon, and the last is the progress: 0 for
  // the first mission, 1 for the second.
  EXPECT_EQ(Text(body, 8).substr(0, 16), "2;2;2;0;2;2;2;1;");
  // A text that filled its region without a terminator would run on into what follows and measure
  // 128 or more.
  for (int r = 0; r < proto::kMissionRegions; ++r)
    EXPECT_LT(Text(body, static_cast<size_t>(proto::kMissionRegionAt[r])).size(), 128u);

  proto::MissionValues back;
  proto::ReadMissionInfo(Received(body).View(), &back);
  EXPECT_TRUE(back.present[0][7]);
  EXPECT_EQ(back.progress[1][9], 9);
  EXPECT_TRUE(back.present[3][11]);
  EXPECT_EQ(back.progress[3][11], 200);
  // The twelfth achievement is the last one written; the thirteenth would need 130 characters, so
  // it reads back as absent.
  EXPECT_FALSE(back.present[3][12]);

  // A region with no terminator is read to its end and no further.
  Body hostile(proto::kMissionInfoSize, '9');
  // The body is digits only, without a separator, so no entry is ever completed and nothing is
  // marked present.
  proto::MissionValues h;
  proto::ReadMissionInfo(Received(hostile).View(), &h);
  EXPECT_FALSE(h.present[0][0]);
}

}  // namespace
