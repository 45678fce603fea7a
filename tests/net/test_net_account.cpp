// What the answers of the account and progress messages do to the game: bounded counts and
// indexes, ids outside the tables dropped, texts cut at their fields, wrapped mission progress
// never lowering the device's, the defaults an empty account gets and the requests they raise.
#include <cstdlib>
#include <ctime>

#include "AccountFixture.h"
#include "data/CEncryption.h"
#include "data/CUnitSlotGlobals.h"
#include "render/CQuestBox.h"

namespace nettest {
namespace {

using Account = AccountTest;

// Checks what account answers leave behind in the globals, roster, inventory and request queue,
// and what some requests put on the wire. Most tests build a body, wrap it in an Answer and call
// the handler directly, so it runs at once without a frame, and requests it raises stay visible in
// Queued. The tests of outgoing data register a request and run frames until the peer has read it.
// Where they answer, they wait for the worker's news and run one more frame, because the answer is
// handled on the test's own thread.
Bytes UnitAnswer(const std::vector<proto::UnitValues>& units, int32_t claimed) {
  Bytes body(4 + units.size() * proto::kUnitRecordSize);
  // The claimed count is written separately from the number of records, so a test can make the two
  // disagree.
  proto::PutI32(body.data(), 0, claimed);
  for (size_t i = 0; i < units.size(); ++i)
    proto::WriteUnitRecord(body.data() + 4 + i * proto::kUnitRecordSize, 9, units[i]);
  return body;
}

TEST_F(Account, AnAccountWithNoHeroesGetsTheFourStartingHeroesInTheParty) {
  ctrl->RecvGetUnitInfo(Answer(4020, UnitAnswer({}, 0)).View());
  EXPECT_EQ(g_UnitSlot->count, 4);
  EXPECT_EQ(g_UnitSlot->partyCount, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(g_UnitSlot->party[i], i);
}

TEST_F(Account, HeroAnswersAreBoundedAndUnknownHeroesDropped) {
  proto::UnitValues first, stranger, second;
  first.hero = 5;
  first.level = 12;
  first.exp = 4000;
  first.equip[0] = 7;
  first.posBuff[0] = 0;  // becomes 1
  first.posBuff[1] = 6;
  // The unit table has eight heroes, 0 to 7, so 8 is the first id outside it.
  stranger.hero = kHeroKinds;  // outside the unit table
  second.hero = 2;
  second.awaken = 3;
  // The count claims far more records than the body holds.
  ctrl->RecvGetUnitInfo(Answer(4020, UnitAnswer({first, stranger, second}, 100000)).View());
  // The record after the unknown hero still counts: a bad id drops only its own record, and
  // reading ends with the body although the count claims 100000.
  ASSERT_EQ(g_UnitSlot->count, 2);
  // GetUnitSlot turns a hero id into a roster index, or -1 if the hero is absent, and GetSlot
  // turns that index into the record.
  const _UNITSLOT* five = g_UnitSlot->GetSlot(g_UnitSlot->GetUnitSlot(5));
  EXPECT_EQ(five->level, 12);
  EXPECT_EQ(five->exp, 4000);
  EXPECT_EQ(five->equip[0], 7);
  EXPECT_EQ(g_UnitSlot->GetAwakenCount(2), 3);
  EXPECT_EQ(g_UnitSlot->GetUnitSlot(kHeroKinds), -1);
  EXPECT_EQ(g_UnitSlot->GetPositionBuff(0), 1);
  EXPECT_EQ(g_UnitSlot->GetPositionBuff(1), 6);
}

TEST_F(Account, AnItemAnswerReplacesTheWholeInventory) {
  g_Invetory->GetSlot(10)->item = 3;  // not in the answer: emptied
  // Slots run from 0 to 399 and kinds from 0 to 19, so the records test both edges and the first
  // values beyond them. Slot 0 comes twice.
  const struct {
    int32_t slot, kind;
  } records[] = {{0, 4}, {399, 19}, {400, 5}, {-1, 5}, {7, kItemKinds}, {8, -3}, {0, 4}};
  Bytes body(4 + std::size(records) * proto::kItemRecordSize);
  proto::PutI32(body.data(), 0, static_cast<int32_t>(std::size(records)));
  for (size_t i = 0; i < std::size(records); ++i) {
    proto::ItemValues v;
    v.slot = records[i].slot;
    v.kind = records[i].kind;
    v.count = 3;
    v.optType[1] = 4;
    proto::WriteItemRecord(body.data() + 4 + i * proto::kItemRecordSize, v);
  }
  ctrl->RecvGetItemInfo(Answer(4022, body).View());
  EXPECT_EQ(g_Invetory->GetSlot(10)->item, -1);
  EXPECT_EQ(g_Invetory->GetSlot(0)->item, 4);
  EXPECT_EQ(g_Invetory->GetSlot(0)->optType[1], 4);
  EXPECT_EQ(g_Invetory->GetSlot(399)->item, 19);
  EXPECT_EQ(g_Invetory->GetSlot(7)->item, -1) << "a kind past the item table is empty";
  EXPECT_EQ(g_Invetory->GetSlot(8)->item, -1);
  // Only slots 0 and 399 are filled; the repeated record for slot 0 is not counted a second time.
  EXPECT_EQ(g_Invetory->slotCount, 2);
}

TEST_F(Account, UserInfoIsAppliedWithItsCorrections) {
  g_UnitSlot->accountLevel = 1;
  proto::UserValues v;
  // The number needs 40 bits, so cutting it to 32 anywhere on the way would fail the comparison
  // below.
  v.account = 0xABCDEF0102ull;
  v.level = 20;  // maximum SP 20 / 5 + 10 = 14
  v.gold = 5000;
  v.jewel = 70;
  v.costume[0] = 9;
  v.costume[1] = 2;
  v.sp = 99;
  v.attendDay = 0;
  v.exp = 333;
  v.invenSlots = 40;
  v.score = 1200;
  // The name fills its field and leaves no terminator, so the handler has to end the text itself
  // after 32 characters.
  std::memset(v.nickName, 'N', proto::kNickFieldSize);
  Bytes body(proto::kUserInfoAnswerSize);
  proto::WriteUserInfoAnswer(body.data(), v);
  ctrl->RecvGetUserInfo(Answer(4016, body).View());

  uint64_t account = 0;
  std::memcpy(&account, g_UserID, sizeof account);
  EXPECT_EQ(account, v.account);
  CEncryption enc;
  EXPECT_EQ(enc.GetValue(&g_GOLD), 5000);
  EXPECT_EQ(enc.GetValue(&g_Jewel), 70);
  // The 9 sent for the first costume value is replaced by 0, while the 2 sent for the second is
  // kept.
  EXPECT_EQ(g_Costume[0], 0);
  EXPECT_EQ(g_Costume[1], 2);
  // The 99 sent is cut to the maximum for the new level: 20 / 5 + 10 = 14.
  EXPECT_EQ(g_SP, 14);
  EXPECT_EQ(g_AttendDay, 0);
  EXPECT_EQ(g_MyGameScore, 1200);
  EXPECT_EQ(g_UnitSlot->accountExp, 333);
  EXPECT_EQ(g_UnitSlot->invenSlots, 40);
  EXPECT_EQ(std::string(nickName), std::string(32, 'N'));
  ASSERT_EQ(mess.size(), 1u);
  EXPECT_EQ(mess[0].type, 34);
  EXPECT_EQ(mess[0].a, 1);
}

TEST_F(Account, PlayInfoSetsTheDefaultsOnceAndWorksOutTheRaidWindows) {
  // The raid times are calendar fields, so the time zone is fixed to make the countdowns the same
  // on every machine; tzset puts the new value into effect.
  setenv("TZ", "UTC", 1);
  tzset();
  SetClockSeconds(1767225600);  // 2026-01-01 00:00:00
  proto::PlayValues v;
  v.account = 77;
  // The fields begin with the year since 1900, the month counted from 0, the day and the hour:
  // {126, 0, 1, 2, 0, 0} is 2 o'clock on 1 January 2026.
  _TIMERDATA raids[kNetRaidCount] = {{126, 0, 1, 2, 0, 0}, {125, 11, 31, 23, 0, 0}, {}, {126, 0, 2, 0, 0, 0}};
  std::memcpy(v.raidTimes, raids, sizeof raids);
  raidTimer[2] = 1234;  // an empty entry leaves its countdown alone
  Bytes body(proto::kPlayInfoSize);
  ASSERT_TRUE(proto::WritePlayInfo(body.data(), v));
  ctrl->RecvGetPlayInfo(Answer(4018, body).View());

  EXPECT_EQ(storyOpen[0], 1);
  for (int d : {0, 25, 50, 51}) EXPECT_EQ(dungeonClear[d], 1) << d;
  for (int s : {0, 125, 250, 255}) EXPECT_EQ(stageClear[s], 1) << s;
  // The countdown is the time until the raid plus twelve hours, in milliseconds. Here that is
  // 7200000 + 43200000 = 50400000; for the raid a day ahead it is 86400000 + 43200000 = 129600000.
  EXPECT_EQ(raidTimer[0], 2 * 3600 * 1000 + 43200000);
  // This raid began only one hour before the clock's time, so adding twelve hours would leave
  // eleven, but its countdown is still 0.
  EXPECT_EQ(raidTimer[1], 0) << "a raid of last month";
  EXPECT_EQ(raidTimer[2], 1234);
  EXPECT_EQ(raidTimer[3], 86400000 + 43200000);
  EXPECT_EQ(Queued(), std::vector<int>{3019});

  // The same progress sent back with its defaults asks for nothing more.
  std::memcpy(v.stageClear, stageClear, sizeof stageClear);
  std::memcpy(v.dungeonClear, dungeonClear, sizeof dungeonClear);
  ASSERT_TRUE(proto::WritePlayInfo(body.data(), v));
  ctrl->RecvGetPlayInfo(Answer(4018, body).View());
  // No frame has run, so the first request is still queued; a second 3019 would appear beside it.
  EXPECT_EQ(Queued(), std::vector<int>{3019});
}

TEST_F(Account, WrappedMissionProgressNeverLowersALargerLocalOne) {
  // Progress travels as one byte, and 300 - 256 = 44. The answer's 44 therefore must not replace
  // the 300 held here.
  g_AchieveMission[0].lmProgress = 300;  // 44 on the wire
  g_AchieveMission[1].lmProgress = 10;
  g_AchieveMission[14].lmProgress = 60;
  g_AchieveMission[14].lmState = 2;
  proto::MissionValues v;
  v.progress[3][0] = 44;
  v.progress[3][1] = 50;
  v.state[3][1] = 2;
  // Only the first two achievements are in the region.
  Bytes body(proto::kMissionInfoSize);
  // The text holds two groups of four numbers, each ending in the progress: 44 for the first
  // achievement and 50 for the second. The body starts out zeroed, so nothing follows them.
  std::strcpy(reinterpret_cast<char*>(body.data() + 392), "2;0;3;44;2;2;3;50;");
  ctrl->RecvGetMisionInfo(Answer(4024, body).View());
  EXPECT_EQ(g_AchieveMission[0].lmProgress, 300);
  EXPECT_EQ(g_AchieveMission[1].lmProgress, 50);
  EXPECT_EQ(g_AchieveMission[1].lmState, 2);
  EXPECT_EQ(g_AchieveMission[14].lmProgress, 60) << "a mission the answer lacks keeps its values";
  EXPECT_EQ(g_AchieveMission[14].lmState, 2);
  ASSERT_EQ(mess.size(), 1u);
  EXPECT_EQ(mess[0].type, 28);
}

TEST_F(Account, AnEmptyPartyIsResetAndSentBack) {
  // Four zeros count as an empty party just as four times -1 does, but a zero beside another hero
  // is a real member. In the third case 99 lies outside the unit table and becomes -1, the gap in
  // the second place stays, and two members are counted.
  const struct {
    int32_t ids[4];
    int party[4];
    int size;
    bool resent;
  } cases[] = {{{0, 0, 0, 0}, {0, 1, 2, 3}, 4, true},
               {{-1, -1, -1, -1}, {0, 1, 2, 3}, 4, true},
               {{5, -1, 2, 99}, {5, -1, 2, -1}, 2, false},
               {{0, 1, -1, -1}, {0, 1, -1, -1}, 2, false}};
  for (const auto& c : cases) {
    ctrl->m_TotalPacketPt = 0;
    Bytes body(proto::kPartyInfoSize);
    // The four ids follow the first 8 bytes of the body, at offsets 8, 12, 16 and 20.
    for (int i = 0; i < 4; ++i) proto::PutI32(body.data(), 8 + 4 * static_cast<size_t>(i), c.ids[i]);
    ctrl->RecvGetParty(Answer(4044, body).View());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g_UnitSlot->party[i], c.party[i]) << c.ids[0] << " place " << i;
    EXPECT_EQ(g_UnitSlot->partyCount, c.size);
    EXPECT_EQ(Queued(), c.resent ? std::vector<int>{3043} : std::vector<int>{});
  }
}

TEST_F(Account, TheNoticeIsCutAtItsFieldAndAnOldVersionAsksForAReinstall) {
  Bytes body(proto::kNoticeAnswerSize, 'x');  // no terminator anywhere
  // The leading number decides the outcome: 1 shows the notice, while 0, set further down, asks
  // for the reinstall.
  proto::PutI32(body.data(), 0, 1);
  ctrl->RecvCheckNoti(Answer(4027, body).View());
  ASSERT_NE(g_Box, nullptr);
  EXPECT_EQ(std::string(g_Box->boxText).find_first_not_of('x'), std::string::npos);
  EXPECT_EQ(reStart, 0);
  EXPECT_EQ(noti[0], 1);

  proto::PutI32(body.data(), 0, 0);
  ctrl->RecvCheckNoti(Answer(4027, body).View());
  EXPECT_STREQ(g_Box->boxText, "New Version Launch! Please ReInstall!");
  EXPECT_EQ(reStart, 1);
}

TEST_F(Account, CheckPacketCommandsRegisterTheirRequests) {
  g_UnitSlot->Insert(1);
  g_UnitSlot->Insert(6);
  // Command 101 queues one 3021 for each of the two heroes in the roster, and the unknown command
  // 7 queues nothing.
  const struct {
    int32_t command, argument;
    std::vector<int> queued;
  } cases[] = {{100, 17, {3042}}, {101, 0, {3021, 3021}}, {7, 0, {}}};
  for (const auto& c : cases) {
    ctrl->m_TotalPacketPt = 0;
    Bytes body(proto::kCheckPacketSize);
    proto::PutI32(body.data(), 0, c.command);
    proto::PutI32(body.data(), 4, c.argument);
    ctrl->RecvCheckPacket(Answer(4048, body).View());
    EXPECT_EQ(Queued(), c.queued) << c.command;
  }
  // These are the values from command 101. Setting the count to 0 does not erase the entries, and
  // command 7 adds none, so the order of the cases matters here.
  EXPECT_EQ(ctrl->m_PacketParam1[0], 1);
  EXPECT_EQ(ctrl->m_PacketParam1[1], 6);
}

TEST_F(Account, ALongAccountNameIsSentAsSixtyThreeBytesAndATerminator) {
  std::memset(g_strInputID, 'k', kInputTextSize - 1);
  ctrl->RegistPacket(3054, -1, -1, -1);
  Bytes request;
  ASSERT_TRUE(NextRequest(&request));
  ASSERT_EQ(request.size(), 16u + 64u);
  // The string is read up to its first zero byte, so the comparison also proves that the
  // terminator follows the 63 characters.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(request.data() + 16)), std::string(63, 'k'));
  ASSERT_TRUE(peer->Write(Answer(4054, Bytes{1, 0, 0, 0}).bytes));
  ASSERT_TRUE(WaitNews(1));
  Frame();
  EXPECT_EQ(g_invalidID, 0);
  // The accepted name goes on to register the account (the check itself went out).
  EXPECT_EQ(Queued(), (std::vector<int>{0, 3000}));
}

}  // namespace
}  // namespace nettest

namespace nettest {
namespace {

using AccountSend = AccountTest;

TEST_F(AccountSend, TheUserUpdateSendsTheArenasKeptSpAsMp) {
  // In the arena the SP to be sent as MP comes from g_RememberSP, so the 7 has to appear in the
  // body and the 99 in g_MP must not.
  g_Dungeon = kBattleArena;
  g_RememberSP = 7;
  g_MP = 99;
  g_SP = 5;
  g_UnitSlot->accountLevel = 15;  // maximum SP 13
  ctrl->RegistPacket(3017, -1, -1, -1);
  Bytes request;
  ASSERT_TRUE(NextRequest(&request));
  ASSERT_EQ(request.size(), 16u + proto::kUserInfoUpdateSize);
  const uint8_t* body = request.data() + 16;
  EXPECT_EQ(proto::GetI32(body, 184), 7);
  EXPECT_EQ(g_MP, 99) << "the match's own SP is left as it is";
  // Level 15 gives 15 / 5 + 10 = 13.
  EXPECT_EQ(proto::GetI32(body, 168), 13);
  EXPECT_EQ(proto::GetI32(body, 176), 5);
  g_Dungeon = 0;
}

TEST_F(AccountSend, AHeroOutsideTheRosterIsAddedOrItsRequestSkipped) {
  ctrl->RegistPacket(3021, 5, -1, -1);
  Bytes request;
  ASSERT_TRUE(NextRequest(&request));
  EXPECT_EQ(proto::GetI32(request.data() + 16, 8), 5);
  EXPECT_GE(g_UnitSlot->GetUnitSlot(5), 0) << "the sender put the hero in the roster";
  // The queue waits for this answer before it goes on to the requests registered below.
  ASSERT_TRUE(peer->Write(Answer(4021, Bytes{1, 0, 0, 0}).bytes));
  ASSERT_TRUE(WaitNews(1));
  Frame();

  // A negative hero cannot be in the roster, a slot past 399 holds nothing: nothing is sent for
  // either and the queue moves on to the party.
  ctrl->RegistPacket(3021, -4, -1, -1);
  ctrl->RegistPacket(3023, 400, -1, -1);
  ctrl->RegistPacket(3043, -1, -1, -1);
  ASSERT_TRUE(NextRequest(&request));
  // The peer reads packets in the order they were sent, so finding 3043 first shows that neither
  // skipped request put anything on the wire.
  EXPECT_EQ(proto::ReadHeader(request.data()).code, 3043);
  EXPECT_TRUE(Logged("request 3021 had nothing to send, skipped"));
  EXPECT_TRUE(Logged("request 3023 had nothing to send, skipped"));
}

}  // namespace
}  // namespace nettest
