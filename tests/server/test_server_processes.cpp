// Two emberveil-server processes on one PostgreSQL database: the same session answered by one
// process, by the other, or by both in turn gives the same answers, message by message, and the
// once-only requests (gift takes, gift codes, nicknames) are applied once whichever serves them.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "RawClient.h"
#include "ServerProcess.h"
#include "StoreBackends.h"
#include "proto/AccountMessages.h"
#include "proto/CommerceMessages.h"
#include "proto/GiftMessages.h"
#include "proto/Messages.h"
#include "proto/NickMessages.h"
#include "proto/RankMessages.h"
#include "server/MessageTable.h"
#include "server/PgStore.h"

namespace servertest {
namespace {

class TwoProcesses : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/ev_procs_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    m_Dir = dir;
    EV_MAKE_TEST_DATABASE(database, Backend::kPostgres, m_Dir);
    // The operator's gift codes, written by a store of the test's own.
    server::PgSettings settings;
    settings.conninfo = database.Db();
    std::string error;
    ASSERT_TRUE(operatorStore.Open(settings, &error)) << error;
    for (const char* code : {"SHARED26", "RACE26"}) ASSERT_TRUE(operatorStore.AddCoupon(code, 5001, 30));
    for (int i = 0; i < 2; ++i) {
      procs[i] = std::make_unique<ServerProcess>(database.Db(), m_Dir + "/http" + std::to_string(i) + ".db");
      ASSERT_NE(procs[i]->Port(), 0) << procs[i]->Log();
    }
  }
  void TearDown() override {
    for (auto& p : procs) p.reset();
    operatorStore.Close();
    std::system(("rm -rf " + m_Dir).c_str());
  }
  uint16_t Port(int i) const { return procs[i]->Port(); }

  TestDatabase database;
  server::PgStore operatorStore;
  std::unique_ptr<ServerProcess> procs[2];

 private:
  std::string m_Dir;
};

struct Answer {
  int32_t code = 0;
  Bytes body;
  bool operator==(const Answer&) const = default;
};

void PrintTo(const Answer& a, std::ostream* os) {
  *os << "answer " << a.code << " of " << a.body.size() << " bytes:";
  for (size_t i = 0; i < a.body.size() && i < 64; ++i) *os << ' ' << static_cast<int>(a.body[i]);
}

// What must match between runs: the account number and nickname (each run has its own) and what
// hangs on the clock (a gift record's id and age, the seconds to the next SP point) are masked.
Answer Normalised(int32_t code, Bytes body, uint64_t account, const std::string& nick) {
  uint8_t key[8];
  proto::PutU64(key, 0, account);
  for (size_t at = 0; at + 8 <= body.size(); ++at)
    if (std::memcmp(body.data() + at, key, 8) == 0) std::memset(body.data() + at, 0, 8);
  for (size_t at = 0; at + nick.size() <= body.size(); ++at)
    if (std::memcmp(body.data() + at, nick.data(), nick.size()) == 0)
      std::memset(body.data() + at, 0, nick.size());
  const int recordSize = code == proto::kCodeCheckGift + 1000    ? proto::kMailRecordWireSize
                         : code == proto::kCodeCheckSPBox + 1000 ? proto::kSpRecordWireSize
                                                                 : 0;
  if (recordSize > 0 && body.size() >= 4) {
    const int n = proto::GetI32(body.data(), 0);
    for (int i = 0; i < n && 4 + static_cast<size_t>(i + 1) * recordSize <= body.size(); ++i) {
      uint8_t* r = body.data() + 4 + static_cast<size_t>(i) * recordSize;
      proto::PutI32(r, 0, 0);
      proto::PutI32(r, 8, 0);
    }
  }
  if (code == proto::kCodeGenSP + 1000 && body.size() >= 12) proto::PutI32(body.data(), 8, 0);
  // The ranking holds every account of the database, the other sessions' too: it is compared
  // between the processes at one moment instead (TheRankingIsTheSameFromEitherProcess).
  if (code == proto::kCodeCheckRank + 1000) std::fill(body.begin(), body.end(), 0);
  return {code, std::move(body)};
}

// One session of one account: `route` picks the process serving each step.
struct Session {
  std::vector<Answer> answers;
  std::vector<std::string> steps;
  int32_t firstTake = -1, secondTake = -1, firstCoupon = -1, secondCoupon = -1, nickAfter = -1;
  bool bound = false;
};

Bytes NickBody(uint64_t account, const std::string& nick, bool withAccount) {
  Bytes b(withAccount ? proto::kAccountIdSize + proto::kNickFieldBytes : proto::kNickRequestSize, 0);
  const size_t at = withAccount ? proto::kAccountIdSize : 0;
  if (withAccount) proto::PutU64(b.data(), 0, account);
  std::memcpy(b.data() + at, nick.data(), nick.size());
  return b;
}

Session RunSession(uint16_t ports[2], int (*route)(int step), const std::string& nick) {
  Session s;
  RawClient conns[2] = {RawClient(ports[0]), RawClient(ports[1])};
  int step = 0;
  uint64_t account = 0;
  auto call = [&](const std::string& what, int32_t code, const Bytes& body) {
    int32_t answerCode = 0;
    const Bytes answer = conns[route(step)].Call(code, body, &answerCode);
    s.steps.push_back(what + " on process " + std::to_string(route(step)));
    s.answers.push_back(Normalised(answerCode, answer, account, nick));
    ++step;
    return answer;
  };
  const int home = route(0);
  account = conns[home].Register();
  if (account == 0) return s;
  s.answers.push_back({});
  s.steps.push_back("RegistUser");
  ++step;
  // The other process's connection binds by its first request naming the account.
  s.bound = !conns[1 - home].Call(proto::kCodeGetParty, AccountBody(account)).empty();

  // Every request of the table, in three passes: empty values, written values, and reads of them.
  // The arena's (3001 to 3015) are left out: its rooms live in one process, and its messages
  // arrive when the hub sends them, not as one answer per request.
  for (int pass = 0; pass < 3; ++pass)
    for (int32_t code = 3016; code < 3100; ++code) {
      const server::MessageEntry* m = server::FindMessage(code);
      if (m == nullptr || code == proto::kCodeEndLog || m->rule == server::AccountRule::kCreate) continue;
      Bytes body(std::max<size_t>(m->minLength, proto::kAccountIdSize), 0);
      if (m->rule == server::AccountRule::kBody) proto::PutU64(body.data(), 0, account);
      if (pass == 1)
        for (size_t at = proto::kAccountIdSize; at + 4 <= body.size(); at += 4)
          proto::PutI32(body.data(), at, static_cast<int32_t>((at / 4) % 5) + 1);
      call("pass " + std::to_string(pass) + " request " + std::to_string(code), code, body);
    }

  // A gift taken twice, a gift code used twice and a nickname claimed, each pair of steps
  // served by the route's processes.
  Bytes add(proto::kAddGiftSize, 0);
  proto::PutU64(add.data(), 0, account);
  proto::PutI32(add.data(), 8, 5001);
  proto::PutI32(add.data(), 12, 40);
  std::memcpy(add.data() + proto::kAddGiftTextAt, "shared gift", 11);
  call("AddGift", proto::kCodeAddGift, add);
  const Bytes list = call("CheckGift", proto::kCodeCheckGift, AccountBody(account));
  int32_t gift = 0;
  // The newest waiting gift is the last record.
  if (list.size() >= 4 && proto::GetI32(list.data(), 0) > 0) {
    const int n = proto::GetI32(list.data(), 0);
    gift = proto::GetI32(list.data(), 4 + static_cast<size_t>(n - 1) * proto::kMailRecordWireSize);
  }
  Bytes take = AccountBody(account, 4);
  proto::PutI32(take.data(), 8, gift);
  auto result = [](const Bytes& b) { return b.size() == 4 ? proto::GetI32(b.data(), 0) : -1; };
  s.firstTake = result(call("RecvGift", proto::kCodeRecvGift, take));
  s.secondTake = result(call("RecvGift again", proto::kCodeRecvGift, take));
  Bytes coupon(proto::kCouponSize, 0);
  proto::PutU64(coupon.data(), 0, account);
  std::memcpy(coupon.data() + proto::kCouponCodeAt, "SHARED26", 8);
  s.firstCoupon = result(call("Coupon", proto::kCodeCoupon, coupon));
  s.secondCoupon = result(call("Coupon again", proto::kCodeCoupon, coupon));
  call("CheckGift after", proto::kCodeCheckGift, AccountBody(account));
  call("CheckNick", proto::kCodeCheckNick, NickBody(account, nick, false));
  call("RegistNick", proto::kCodeRegistNick, NickBody(account, nick, true));
  s.nickAfter = result(call("CheckNick after", proto::kCodeCheckNick, NickBody(account, nick, false)));
  call("GetUserInfo", proto::kCodeGetUserInfo, Bytes(8, 0));
  return s;
}

TEST_F(TwoProcesses, EveryRequestIsAnsweredAlikeWhicheverProcessServesIt) {
  uint16_t ports[2] = {Port(0), Port(1)};
  const Session onFirst = RunSession(
      ports, [](int) { return 0; }, "nick-a");
  const Session onSecond = RunSession(
      ports, [](int) { return 1; }, "nick-b");
  const Session inTurn = RunSession(
      ports, [](int step) { return step % 2; }, "nick-c");
  const Session otherTurn = RunSession(
      ports, [](int step) { return (step + 1) % 2; }, "nick-d");
  for (const Session* s : {&onFirst, &onSecond, &inTurn, &otherTurn}) {
    ASSERT_TRUE(s->bound);
    ASSERT_GT(s->answers.size(), 60u);
    EXPECT_EQ(s->firstTake, proto::kGiftTaken);
    EXPECT_EQ(s->secondTake, proto::kGiftNotTaken);
    EXPECT_EQ(s->firstCoupon, 1);
    EXPECT_EQ(s->secondCoupon, 3) << "a gift code is used once per account";
    EXPECT_EQ(s->nickAfter, proto::kNickRefused);
  }
  for (const Session* s : {&onSecond, &inTurn, &otherTurn}) {
    ASSERT_EQ(s->answers.size(), onFirst.answers.size());
    for (size_t i = 0; i < s->answers.size(); ++i)
      EXPECT_EQ(s->answers[i], onFirst.answers[i])
          << s->steps[i] << " answered otherwise than " << onFirst.steps[i];
  }
}

// Connections of one account on both processes send the same once-only requests at once.
TEST_F(TwoProcesses, RacingOnceOnlyRequestsAreAppliedOnceAcrossProcesses) {
  RawClient owner(Port(0));
  const uint64_t account = owner.Register();
  ASSERT_NE(account, 0u);
  int32_t gift = 0;
  ASSERT_TRUE(operatorStore.AddGift(account, server::GiftBox::kSp, 7, 5, "race", &gift));
  constexpr int kConnections = 8;
  std::atomic<int> taken{0}, givenCodes{0}, otherAnswers{0};
  std::vector<std::thread> racers;
  std::atomic<int> ready{0};
  for (int i = 0; i < kConnections; ++i)
    racers.emplace_back([&, i] {
      RawClient c(Port(i % 2));
      c.Call(proto::kCodeGetParty, AccountBody(account));  // binds
      ++ready;
      while (ready < kConnections) std::this_thread::yield();
      Bytes take = AccountBody(account, 4);
      proto::PutI32(take.data(), 8, gift);
      const Bytes t = c.Call(proto::kCodeRecvSP, take);
      Bytes coupon(proto::kCouponSize, 0);
      proto::PutU64(coupon.data(), 0, account);
      std::memcpy(coupon.data() + proto::kCouponCodeAt, "RACE26", 6);
      const Bytes u = c.Call(proto::kCodeCoupon, coupon);
      if (t.size() != 4 || u.size() != 4) {
        ++otherAnswers;
        return;
      }
      taken += proto::GetI32(t.data(), 0) == proto::kGiftTaken ? 1 : 0;
      givenCodes += proto::GetI32(u.data(), 0) == 1 ? 1 : 0;
      otherAnswers += proto::GetI32(u.data(), 0) != 1 && proto::GetI32(u.data(), 0) != 3 ? 1 : 0;
    });
  for (std::thread& t : racers) t.join();
  EXPECT_EQ(otherAnswers, 0);
  EXPECT_EQ(taken, 1);
  EXPECT_EQ(givenCodes, 1);
  std::vector<server::StoredGift> mail;
  ASSERT_TRUE(operatorStore.LoadGifts(account, server::GiftBox::kMail, 100, &mail));
  EXPECT_EQ(mail.size(), 1u) << "one reward for one code";
}

TEST_F(TwoProcesses, TheRankingIsTheSameFromEitherProcess) {
  // Five ranked accounts, each registered and named on one process or the other.
  std::vector<uint64_t> accounts;
  for (int i = 0; i < 5; ++i) {
    RawClient c(Port(i % 2));
    const uint64_t id = c.Register();
    ASSERT_NE(id, 0u);
    const std::string nick = "ranked" + std::to_string(i);
    ASSERT_EQ(c.Call(proto::kCodeRegistNick, NickBody(id, nick, true)), Bytes({1, 0, 0, 0}));
    accounts.push_back(id);
  }
  // Arena scores as a finished season left them.
  for (size_t i = 0; i < accounts.size(); ++i)
    ASSERT_TRUE(database.PgExec("UPDATE accounts SET score = " + std::to_string(100 * ((i * 3) % 5)) +
                                " WHERE id = " + std::to_string(static_cast<int64_t>(accounts[i]))));
  for (uint64_t id : accounts) {
    Bytes answers[2];
    for (int p = 0; p < 2; ++p) {
      RawClient c(Port(p));
      answers[p] = c.Call(proto::kCodeCheckRank, AccountBody(id));
    }
    ASSERT_FALSE(answers[0].empty());
    EXPECT_EQ(answers[0], answers[1]) << "account " << id;
  }
  // And it is the ranking: the best score first.
  server::PgStore& s = operatorStore;
  int32_t rank = 0, ranked = 0, score = 0;
  std::vector<server::StoredRank> top;
  ASSERT_TRUE(s.LoadRanking(accounts[3], 10, &rank, &ranked, &score, &top));
  EXPECT_EQ(ranked, 5);
  EXPECT_EQ(score, 400);
  EXPECT_EQ(rank, 1);
  ASSERT_EQ(top.size(), 5u);
  EXPECT_EQ(top[0].nick, "ranked3");
  EXPECT_EQ(top[4].score, 0);
}

TEST_F(TwoProcesses, TheLogShowsTheDatabaseWithoutItsPassword) {
  const std::string db = database.Db();
  const size_t scheme = db.find("://") + 3, at = db.find('@', scheme), colon = db.find(':', scheme);
  if (at == std::string::npos || colon == std::string::npos || colon > at)
    GTEST_SKIP() << "the test cluster's URI carries no password";
  const std::string password = db.substr(colon + 1, at - colon - 1);
  for (auto& p : procs) {
    const std::string log = p->Log();
    EXPECT_NE(log.find("database postgresql://" + db.substr(scheme, colon - scheme) + ":***@"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find(password), std::string::npos) << log;
  }
}

}  // namespace
}  // namespace servertest
