// The friend and rank answers against what a hostile or careless server sends: counts bounded by
// the lists and the body, nicknames cut at their fields, cool-downs restored only inside their 30
// minutes, "ask again" answers that cannot keep the player waiting for ever, and the grade that
// follows the rank. The request bodies are checked byte for byte on a scripted peer.
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "AccountFixture.h"
#include "net/SocialGlobals.h"
#include "proto/BuddyMessages.h"
#include "proto/RankMessages.h"

namespace nettest {
namespace {

using BuddyAnswers = AccountTest;

// The claimed count and the number of records are separate, so a body can promise more than it
// holds. Record i has account 1000 + i and score 100 x i, which makes record 99 recognisable by
// 1099 and 9900; the bytes not written stay 'n', so no nickname ends by itself.
Bytes BuddyListBody(int32_t claimed, int records, int32_t supportSeconds = 0) {
  Bytes body(4 + static_cast<size_t>(records) * proto::kBuddyRecordSize, 'n');  // no terminators
  proto::PutI32(body.data(), 0, claimed);
  for (int i = 0; i < records; ++i) {
    uint8_t* r = body.data() + 4 + static_cast<size_t>(i) * proto::kBuddyRecordSize;
    proto::PutU64(r, 0, 1000u + static_cast<uint64_t>(i));
    proto::PutI32(r, 8, 100 * i);
    proto::PutI32(r, 28, supportSeconds);
  }
  return body;
}

// The count used is the smallest of the claimed one, the records present and the 100 places of the
// list: 100000 claimed with 3 records gives 3, and 150 with 150 gives 100. A negative count gives
// an empty list.
TEST_F(BuddyAnswers, ListsAreBoundedByTheirCapacityAndTheBody) {
  const struct {
    int32_t claimed;
    int records, want;
  } cases[] = {{2, 2, 2}, {100000, 3, 3}, {-1, 3, 0}, {1, 0, 0}, {150, 150, 100}};
  for (const auto& c : cases) {
    ctrl->RecvGetBuddyList(Answer(4035, BuddyListBody(c.claimed, c.records)).View());
    EXPECT_EQ(g_FriendCnt, c.want) << c.claimed;
    // Only what the second handler tells the scene is counted below.
    mess.clear();
    ctrl->RecvReqBuddyList(Answer(4052, BuddyListBody(c.claimed, c.records)).View());
    EXPECT_EQ(ctrl->m_ReqBuddyCnt, c.want) << c.claimed;
    ASSERT_EQ(mess.size(), 1u);
    EXPECT_EQ(mess[0].type, 30);
    EXPECT_EQ(mess[0].a, c.want);
  }
  // The 150-record case last: the list holds its first 100, each nickname cut inside its field.
  EXPECT_EQ(ctrl->m_BuddyList[99].account, 1099u);
  EXPECT_EQ(ctrl->m_BuddyList[99].score, 9900);
  EXPECT_EQ(std::strlen(ctrl->m_BuddyList[99].nick), proto::kBuddyNickBytes - 1u);

  // A shorter list clears what the longer one left behind.
  ctrl->RecvGetBuddyList(Answer(4035, BuddyListBody(1, 1)).View());
  EXPECT_EQ(g_FriendCnt, 1);
  EXPECT_EQ(ctrl->m_BuddyList[1].account, 0u);
  EXPECT_EQ(ctrl->m_BuddyList[1].nick[0], '\0');
}

// The time left is 30 minutes less the seconds since use, in milliseconds: 600 seconds leave
// 1800000 - 600000 = 1200000. At 1800 nothing is left, and zero, negative or huge values count as
// no support used.
TEST_F(BuddyAnswers, ACoolDownArrivesOnlyForASupportUsedWithinHalfAnHour) {
  const struct {
    int32_t seconds;
    int32_t select;
    int used;
    int64_t left;
  } cases[] = {
      {600, 2, 1, 1200000}, {1, 2, 1, 1799000}, {1799, 2, 1, 1000},   {1800, 0, 0, 0},
      {0, 0, 0, 0},         {-600, 0, 0, 0},    {INT32_MAX, 0, 0, 0},
  };
  for (const auto& c : cases) {
    // What the player had marked at that place before belongs to the old list.
    g_FriendSelect[0] = 1;
    g_FriendImgae[0] = 1;
    g_FriendTime[0] = 5;
    // Place 3 lies beyond the new list of one friend, and its mark must go too.
    g_FriendSelect[3] = 2;
    ctrl->RecvGetBuddyList(Answer(4035, BuddyListBody(1, 1, c.seconds)).View());
    EXPECT_EQ(g_FriendSelect[0], c.select) << c.seconds;
    EXPECT_EQ(g_FriendImgae[0], c.used) << c.seconds;
    EXPECT_EQ(g_FriendTime[0], c.left) << c.seconds;
    EXPECT_EQ(g_FriendSelect[3], 0) << c.seconds;
  }
}

// Result 2 asks for the request again. Six such answers may register only three repeats, each with
// the index kept in m_AddBuddyIdx; after that the client logs it and gives up.
TEST_F(BuddyAnswers, AServerThatKeepsAskingAgainIsAskedThreeMoreTimes) {
  ctrl->m_ReqBuddyCnt = 2;
  ctrl->m_AddBuddyIdx = 1;
  Bytes again(4);
  proto::PutI32(again.data(), 0, 2);
  for (int i = 0; i < 6; ++i) ctrl->RecvAddBuddy(Answer(4033, again).View());
  ASSERT_EQ(Queued(), (std::vector<int>{3033, 3033, 3033}));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ctrl->m_PacketParam1[i], 1);
    EXPECT_EQ(ctrl->m_PacketParam2[i], 2);
  }
  EXPECT_TRUE(Logged("AddBuddy: the server asked again 3 times"));
  // Results below 2 are final.
  Bytes done(4);
  proto::PutI32(done.data(), 0, 1);
  ctrl->RecvAddBuddy(Answer(4033, done).View());
  EXPECT_EQ(Queued().size(), 3u);
}

// An index equal to the count is already outside, such as 2 with two friends. A refused send must
// not store its index either, so both remembered indexes stay at -1.
TEST_F(BuddyAnswers, SendersRefuseIndexesOutsideTheirLists) {
  g_FriendCnt = 2;
  ctrl->m_ReqBuddyCnt = 1;
  EXPECT_EQ(ctrl->SendBuddyPair(proto::kCodeDelBuddy, 2, proto::kBuddyPairSize), CNetWorkCtrl::kSendSkipped);
  EXPECT_EQ(ctrl->SendBuddyPair(proto::kCodeBuddySupport, -1, proto::kBuddyPairSize),
            CNetWorkCtrl::kSendSkipped);
  EXPECT_EQ(ctrl->SendBuddyPoint(100), CNetWorkCtrl::kSendSkipped);
  EXPECT_EQ(ctrl->SendAddBuddy(1, 1), CNetWorkCtrl::kSendSkipped);
  EXPECT_EQ(ctrl->m_BuddyPointIdx, -1);
  EXPECT_EQ(ctrl->m_AddBuddyIdx, -1);
  // A friend count above the list's size does not reach past it.
  g_FriendCnt = 500;
  EXPECT_EQ(ctrl->SendBuddyPair(proto::kCodeDelBuddy, 100, proto::kBuddyPairSize),
            CNetWorkCtrl::kSendSkipped);
  EXPECT_TRUE(Logged("SEND:3034 friend 100 is not in the list"));
}

// Every request makes the full round through the queue: register, read at the peer, answer, and a
// frame to take the answer in. The list requests stand after the cases that need a friend or an
// asker, because their answers can replace those lists.
TEST_F(BuddyAnswers, RequestBodiesCarryTheAccountsAndTheTerminatedNickname) {
  const uint64_t me = 0x1122334455667788ull;
  std::memcpy(g_UserID, &me, sizeof me);
  g_FriendCnt = 1;
  ctrl->m_BuddyList[0].account = 0xA0A0A0A0B1B1B1B1ull;
  ctrl->m_ReqBuddyCnt = 1;
  // 3033 must take its account from this list, while 3034, 3053 and 3045 take theirs from the
  // friend list. For 3050 the first parameter is itself the account.
  ctrl->m_ReqBuddyList[0].account = 0x0000000500000006ull;
  std::memset(g_TmpNickName, 'k', 60);  // longer than the field
  struct Case {
    int key, p1, p2;
    int32_t length;
    uint64_t other;  // the second account number, 0: none
  } cases[] = {
      {3034, 0, -1, 16, 0xA0A0A0A0B1B1B1B1ull},
      {3053, 0, -1, 16, 0xA0A0A0A0B1B1B1B1ull},
      {3045, 0, -1, 20, 0xA0A0A0A0B1B1B1B1ull},
      {3033, 0, 1, 20, 0x0000000500000006ull},
      {3050, 77, -1, 16, 77},
      {3051, -1, -1, 40, 0},
      {3047, -1, -1, 40, 0},
      {3035, -1, -1, 8, 0},
      {3052, -1, -1, 8, 0},
      {3046, -1, -1, 8, 0},
  };
  for (const Case& c : cases) {
    ctrl->RegistPacket(c.key, c.p1, c.p2, -1);
    Bytes request;
    ASSERT_TRUE(NextRequest(&request)) << c.key;
    const proto::Header h = proto::ReadHeader(request.data());
    EXPECT_EQ(h.code, c.key);
    ASSERT_EQ(h.length, c.length) << c.key;
    const uint8_t* body = request.data() + proto::kHeaderSize;
    EXPECT_EQ(proto::GetU64(body, 0), me) << c.key;
    if (c.other != 0) {
      EXPECT_EQ(proto::GetU64(body, 8), c.other) << c.key;
    }
    if (c.key == 3033) {
      EXPECT_EQ(proto::GetI32(body, 16), 1);
    }
    if (c.key == 3045) {
      EXPECT_EQ(proto::GetI32(body, 16), 0);
    }
    if (c.length == 40) {
      // The field is 32 bytes from 8 to 39, so the 60 characters are cut to 31 and the last byte
      // stays zero.
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(body + 8)), std::string(31, 'k')) << c.key;
      EXPECT_EQ(body[39], 0);
    }
    // The answer's code is the request's plus 1000, such as 4034 for 3034.
    ASSERT_TRUE(peer->Write(MakePacket(c.key + 1000, 4, 0)));
    ASSERT_TRUE(WaitNews(1));
    Frame();
  }
  EXPECT_EQ(ctrl->m_BuddyPointIdx, 0);
  EXPECT_EQ(ctrl->m_AddBuddyIdx, 0);
}

// Entries from filled onwards keep an empty nickname, and the client is expected to count just the
// filled ones.
Bytes RankBody(int32_t rank, int32_t ranked, int filled) {
  _RANKDATA v = {};
  v.rank = rank;
  v.ranked = ranked;
  for (int i = 0; i < filled; ++i) std::snprintf(v.entry[i].nick, sizeof v.entry[i].nick, "p%d", i);
  Bytes body(proto::kRankBlockSize);
  proto::WriteRankBlock(body.data(), v);
  return body;
}

// A negative rank is taken as 0, and with nobody ranked the rate is 0, so no division by zero can
// happen. Rank 3 of 100 gives rate 3 and grade 5, rank 60 gives grade 1.
TEST_F(BuddyAnswers, TheRankSetsRateAndGradeAndAChangedGradeGoesToTheServer) {
  const struct {
    int32_t rank, ranked;
    int filled;
    int wantRank, wantRate, wantGrade;
  } cases[] = {
      {3, 100, 100, 3, 3, 5}, {60, 100, 100, 60, 60, 1}, {0, 100, 100, 0, 0, 6},
      {7, 0, 0, 7, 0, 5},     {-3, 9, 2, 0, 0, 6},
  };
  for (const auto& c : cases) {
    // None of the expected grades is 4, so every case is a change and has to queue 3017.
    g_UserGrade = 4;
    ctrl->m_TotalPacketPt = 0;
    mess.clear();
    ctrl->RecvCheckRank(Answer(4046, RankBody(c.rank, c.ranked, c.filled)).View());
    EXPECT_EQ(g_ArenaRank, c.wantRank) << c.rank;
    EXPECT_EQ(g_ArenaRate, c.wantRate) << c.rank;
    EXPECT_EQ(g_UserGrade, c.wantGrade) << c.rank;
    EXPECT_EQ(Queued(), std::vector<int>{3017}) << c.rank;
    EXPECT_EQ(ctrl->m_RankCnt, c.filled);
    ASSERT_EQ(mess.size(), 1u);
    EXPECT_EQ(mess[0].type, 31);
  }
  // The same grade again registers nothing.
  ctrl->m_TotalPacketPt = 0;
  // This repeats the last case, whose grade 6 is still set, so there is no change to report.
  ctrl->RecvCheckRank(Answer(4046, RankBody(-3, 9, 2)).View());
  EXPECT_TRUE(Queued().empty());
}

// The block goes over the wire and is not handed to RecvCheckRank directly, so the length check on
// arriving packets is part of the test. A block one byte short would otherwise bring rank 1; both
// old ranks have to stay 9.
TEST_F(BuddyAnswers, AShortRankBlockIsDroppedAndLeavesTheLastOne) {
  ctrl->m_RankInfo.rank = 9;
  g_ArenaRank = 9;
  Bytes request;
  ctrl->RegistPacket(3046, -1, -1, -1);
  ASSERT_TRUE(NextRequest(&request));
  Bytes shortBlock = RankBody(1, 1, 1);
  shortBlock.resize(proto::kRankBlockSize - 1);
  ASSERT_TRUE(peer->Write(AccountTest::Answer(4046, shortBlock).bytes));
  ASSERT_TRUE(WaitNews(1));
  Frame();
  EXPECT_EQ(g_ArenaRank, 9);
  EXPECT_EQ(ctrl->m_RankInfo.rank, 9);
  EXPECT_TRUE(Logged("RECV:4046 body of 4411 bytes is shorter than 4412"));
}

}  // namespace
}  // namespace nettest
