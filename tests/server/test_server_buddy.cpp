// Friends and the arena ranking with the real client and the real server on loopback: two
// players befriend each other by nickname through the game's flow and both see it, a support used
// shows its cool-down and is refused again inside it, friendship points go to the friend once a
// day, requests wait for an answer, and the ranking lists the accounts by their arena score.
#include <sqlite3.h>

#include <cstring>
#include <string>

#include "LoopbackFixture.h"
#include "net/SocialGlobals.h"
#include "proto/BuddyMessages.h"
#include "proto/NickMessages.h"

namespace servertest {
namespace {

class Buddies : public LoopbackTest {
 protected:
  // A new account on a fresh device with `nick` registered through the check, as the game does.
  uint64_t NewPlayer(const char* nick) {
    std::memset(g_UserID, 0, sizeof g_UserID);
    ctrl->RegistPacket(3000, -1, -1, -1);
    EXPECT_TRUE(Settle());
    std::strcpy(g_TmpNickName, nick);
    ctrl->RegistPacket(proto::kCodeCheckNick, -1, -1, -1);
    EXPECT_TRUE(Settle());
    EXPECT_EQ(std::string(device.nickName), nick);
    return Account();
  }
  // The device now plays `id`.
  void PlayAs(uint64_t id) { std::memcpy(g_UserID, &id, sizeof id); }
  // Sends `key` with its parameters and plays frames until it has been answered.
  void Call(int key, int p1 = -1, int p2 = -1) {
    ctrl->RegistPacket(key, p1, p2, -1);
    ASSERT_TRUE(Settle()) << key;
  }
  // The arena score as the match results keep it.
  void SetScore(uint64_t id, int score) { SetAccountValue("score", id, score); }
  // The account's creation time, unix seconds.
  void SetCreated(uint64_t id, int64_t at) { SetAccountValue("created", id, at); }
  void SetAccountValue(const std::string& column, uint64_t id, int64_t value) {
    if (CurrentBackend() == Backend::kPostgres) {
      std::string error;
      EXPECT_TRUE(database.PgExec("UPDATE accounts SET " + column + " = " + std::to_string(value) +
                                      " WHERE id = " + std::to_string(static_cast<int64_t>(id)),
                                  &error))
          << error;
      return;
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ + "/server.db").c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* s = nullptr;
    const std::string sql = "UPDATE accounts SET " + column + " = ?2 WHERE id = ?1";
    ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr), SQLITE_OK);
    sqlite3_bind_int64(s, 1, static_cast<int64_t>(id));
    sqlite3_bind_int64(s, 2, value);
    EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
    sqlite3_finalize(s);
    sqlite3_close(db);
  }
  int BuddyPointOf(uint64_t id) {
    proto::UserValues v;
    EXPECT_TRUE(server.Store().LoadUser(id, &v));
    return v.buddyPoint;
  }
};

TEST_P(Buddies, BefriendedByNicknameBothSeeEachOtherAndSupportCoolsDown) {
  const uint64_t hana = NewPlayer("Hana");
  ASSERT_TRUE(server.Store().SaveParty(hana, std::array<int32_t, 4>{-1, 5, 2, 3}.data()));
  const uint64_t jun = NewPlayer("\xEC\xA4\x80");  // a Korean nickname

  // Jun befriends the last arena opponent by nickname, then reads the list, as the arena does.
  std::strcpy(g_TmpNickName, "Hana");
  ctrl->RegistPacket(proto::kCodeReqAddBuddyNick, -1, -1, -1);
  Call(proto::kCodeGetBuddyList);
  ASSERT_EQ(g_FriendCnt, 1);
  EXPECT_EQ(ctrl->m_BuddyList[0].account, hana);
  EXPECT_STREQ(ctrl->m_BuddyList[0].nick, "Hana");
  EXPECT_EQ(ctrl->m_BuddyList[0].leader, 5);  // the first hero of Hana's party
  EXPECT_EQ(g_FriendSelect[0], 0);

  // Asked again, nothing doubles.
  ctrl->RegistPacket(proto::kCodeReqAddBuddyNick, -1, -1, -1);
  PlayAs(hana);
  Call(proto::kCodeGetBuddyList);
  ASSERT_EQ(g_FriendCnt, 1);
  EXPECT_EQ(ctrl->m_BuddyList[0].account, jun);
  EXPECT_STREQ(ctrl->m_BuddyList[0].nick, "\xEC\xA4\x80");

  // Hana takes Jun's support into a co-op battle; the list then shows it cooling down.
  Call(proto::kCodeBuddySupport, 0);
  Call(proto::kCodeGetBuddyList);
  EXPECT_EQ(g_FriendSelect[0], 2);
  EXPECT_EQ(g_FriendImgae[0], 1);
  EXPECT_GE(g_FriendTime[0], 1800000 - 3000);
  EXPECT_LE(g_FriendTime[0], 1800000 - 1000);
  // A second use inside the half hour is refused by the server.
  Call(proto::kCodeBuddySupport, 0);
  EXPECT_TRUE(WaitLogged("BuddySupport: account"));
  // The cool-down is Hana's use of Jun: Jun's list shows Hana free.
  PlayAs(jun);
  Call(proto::kCodeGetBuddyList);
  EXPECT_EQ(g_FriendSelect[0], 0);
  EXPECT_EQ(g_FriendTime[0], 0);

  // Friendship points go to the friend, once a day; the scene hears of each answer.
  mess.clear();
  Call(proto::kCodeBuddyPoint, 0);
  Call(proto::kCodeBuddyPoint, 0);
  EXPECT_EQ(BuddyPointOf(hana), 10);
  EXPECT_EQ(BuddyPointOf(jun), 0);
  int told = 0;
  for (const SceneMess& m : mess) told += m.type == 32 && m.a == 0 ? 1 : 0;
  EXPECT_EQ(told, 2);

  // Removal ends it on both sides.
  Call(proto::kCodeDelBuddy, 0);
  Call(proto::kCodeGetBuddyList);
  EXPECT_EQ(g_FriendCnt, 0);
  PlayAs(hana);
  Call(proto::kCodeGetBuddyList);
  EXPECT_EQ(g_FriendCnt, 0);
}

TEST_P(Buddies, ARequestWaitsForItsAnswerByIndexOrByNickname) {
  // The account numbers the game's 32-bit parameter can name.
  server::IGameStore& store = server.Store();
  const uint64_t a = 0x1001, b = 0x1002, c = 0x1003;
  for (uint64_t id : {a, b, c}) ASSERT_TRUE(store.CreateAccount(id));
  ASSERT_TRUE(store.SetNick(a, "Ari"));
  ASSERT_TRUE(store.SetNick(c, "Cho"));

  PlayAs(a);
  Call(proto::kCodeReqAddBuddy, static_cast<int>(b));
  PlayAs(c);
  Call(proto::kCodeReqAddBuddy, static_cast<int>(b));
  Call(proto::kCodeReqAddBuddy, static_cast<int>(c));  // itself
  Call(proto::kCodeReqAddBuddy, 0x7777);               // nobody
  PlayAs(b);
  mess.clear();
  Call(proto::kCodeReqBuddyList);
  ASSERT_EQ(ctrl->m_ReqBuddyCnt, 2);
  EXPECT_EQ(ctrl->m_ReqBuddyList[0].account, a);
  EXPECT_STREQ(ctrl->m_ReqBuddyList[0].nick, "Ari");
  EXPECT_EQ(ctrl->m_ReqBuddyList[1].account, c);
  ASSERT_FALSE(mess.empty());
  EXPECT_EQ(mess.back().type, 30);
  EXPECT_EQ(mess.back().a, 2);

  // Ari's request is declined, Cho's accepted by nickname.
  Call(proto::kCodeAddBuddy, 0, 0);
  EXPECT_EQ(ctrl->m_AddBuddyIdx, 0);
  std::strcpy(g_TmpNickName, "Cho");
  Call(proto::kCodeAddBuddyNick);
  Call(proto::kCodeReqBuddyList);
  EXPECT_EQ(ctrl->m_ReqBuddyCnt, 0);
  Call(proto::kCodeGetBuddyList);
  ASSERT_EQ(g_FriendCnt, 1);
  EXPECT_EQ(ctrl->m_BuddyList[0].account, c);

  // Ari asks again and is accepted by index this time.
  PlayAs(a);
  Call(proto::kCodeReqAddBuddy, static_cast<int>(b));
  PlayAs(b);
  Call(proto::kCodeReqBuddyList);
  ASSERT_EQ(ctrl->m_ReqBuddyCnt, 1);
  Call(proto::kCodeAddBuddy, 0, 1);
  Call(proto::kCodeGetBuddyList);
  ASSERT_EQ(g_FriendCnt, 2);
  EXPECT_EQ(ctrl->m_BuddyList[1].account, a);
  std::vector<server::StoredBuddy> list;
  ASSERT_TRUE(store.LoadBuddies(a, 100, &list));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].account, b);
}

TEST_P(Buddies, TheRankingListsTheAccountsByScoreAndSetsTheGrade) {
  const uint64_t hana = NewPlayer("Hana");
  const uint64_t jun = NewPlayer("Jun");
  std::memset(device.nickName, 0, sizeof device.nickName);
  std::memset(g_UserID, 0, sizeof g_UserID);
  Call(3000);
  const uint64_t nameless = Account();  // no nickname: not ranked
  SetScore(hana, 1500);
  SetScore(jun, 1200);
  SetScore(nameless, 9999);

  g_UserGrade = 0;
  mess.clear();
  Call(proto::kCodeCheckRank);
  EXPECT_EQ(g_ArenaRank, 0);
  EXPECT_EQ(g_UserGrade, 6);
  EXPECT_EQ(ctrl->m_RankCnt, 2);

  PlayAs(jun);
  Call(proto::kCodeCheckRank);
  EXPECT_EQ(g_ArenaRank, 2);
  EXPECT_EQ(ctrl->m_RankInfo.ranked, 2);
  EXPECT_EQ(g_ArenaRate, 100);
  EXPECT_EQ(g_UserGrade, 1);
  EXPECT_EQ(ctrl->m_RankCnt, 2);
  EXPECT_STREQ(ctrl->m_RankInfo.entry[0].nick, "Hana");
  EXPECT_EQ(ctrl->m_RankInfo.entry[0].score, 1500);
  EXPECT_STREQ(ctrl->m_RankInfo.entry[1].nick, "Jun");
  EXPECT_EQ(ctrl->m_RankInfo.entry[2].nick[0], '\0');
  ASSERT_FALSE(mess.empty());
  EXPECT_EQ(mess.back().type, 31);
  // The changed grade went back to the server with the account values.
  proto::UserValues stored;
  ASSERT_TRUE(server.Store().LoadUser(jun, &stored));
  EXPECT_EQ(stored.grade, 1);

  // Equal scores keep a fixed order: the older account first, whichever number it has.
  SetScore(jun, 1500);
  SetCreated(hana, 1000);
  SetCreated(jun, 2000);
  PlayAs(hana);
  Call(proto::kCodeCheckRank);
  EXPECT_EQ(g_ArenaRank, 1);
  EXPECT_EQ(g_ArenaRate, 50);
  EXPECT_EQ(g_UserGrade, 2);
  EXPECT_STREQ(ctrl->m_RankInfo.entry[0].nick, "Hana");
  SetCreated(jun, 500);
  Call(proto::kCodeCheckRank);
  EXPECT_EQ(g_ArenaRank, 2);
  EXPECT_STREQ(ctrl->m_RankInfo.entry[0].nick, "Jun");
}

INSTANTIATE_TEST_SUITE_P(Backends, Buddies, kBackends, BackendName);

}  // namespace
}  // namespace servertest
