// The real emberveil-server program killed with SIGKILL while clients keep it busy, then started
// again on the same database: every update it acknowledged is there. SIGTERM stops it cleanly
// with the same guarantee. EV_SERVER_KILLS sets the number of kill rounds (make soak runs many).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "RawClient.h"
#include "ServerProcess.h"
#include "StoreBackends.h"
#include "proto/AccountMessages.h"
#include "proto/BuddyMessages.h"

namespace servertest {
namespace {

Bytes GoldUpdate(uint64_t account, int32_t gold) {
  Bytes body(proto::kUserInfoUpdateSize);
  proto::UserValues v;
  v.account = account;
  v.gold = gold;
  proto::WriteUserInfoUpdate(body.data(), v);
  return body;
}

struct Player {
  uint64_t account = 0;
  int32_t sent = 0;   // the last gold value sent
  int32_t acked = 0;  // the last gold value the server acknowledged
  std::atomic<bool> registered{false};
};

// Each player's thread sends gold updates one after another until its connection breaks.
void Play(uint16_t port, Player* p, const std::atomic<bool>* stop) {
  RawClient c(port);
  if (p->account == 0) p->account = c.Register();
  p->registered = true;
  while (!*stop && p->account != 0) {
    const int32_t next = p->sent + 1;
    p->sent = next;
    int32_t code = 0;
    const Bytes answer = c.Call(proto::kCodeUpdateUserInfo, GoldUpdate(p->account, next), &code);
    if (answer.size() != 4 || code != 4017) return;
    if (proto::GetI32(answer.data(), 0) == 1) p->acked = next;
  }
}

// The gold the store holds for the player, read over a fresh connection.
int32_t StoredGold(uint16_t port, uint64_t account) {
  RawClient c(port);
  c.Call(proto::kCodeGetParty, AccountBody(account));  // binds the connection
  const Bytes info = c.Call(proto::kCodeGetUserInfo, Bytes(8, 0));
  return info.size() == static_cast<size_t>(proto::kUserInfoAnswerSize) ? proto::GetI32(info.data(), 12) : -1;
}

class ServerKill : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/ev_kill_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    m_Dir = dir;
    EV_MAKE_TEST_DATABASE(database, GetParam(), m_Dir);
    db = database.Db();
    httpDb = m_Dir + "/http.db";
  }
  void TearDown() override { std::system(("rm -rf " + m_Dir).c_str()); }

  // Busy players for `ms`, then `sig`; the program's exit status.
  int LoadThenSignal(std::vector<Player>* players, int ms, int sig) {
    ServerProcess srv(db, httpDb);
    EXPECT_NE(srv.Port(), 0) << srv.Log();
    if (srv.Port() == 0) return -1;
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (Player& p : *players) threads.emplace_back(Play, srv.Port(), &p, &stop);
    // The kill comes `ms` after every player has its account (a slow build registers slowly).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (const Player& p : *players)
      while (!p.registered && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    const int status = srv.Signal(sig);
    stop = true;
    for (std::thread& t : threads) t.join();
    last_log = srv.Log();
    return status;
  }

  // Every acknowledged value is stored (a value sent but not acknowledged may be, too).
  void ExpectKept(std::vector<Player>* players, int round) {
    ServerProcess srv(db, httpDb);
    ASSERT_NE(srv.Port(), 0) << srv.Log();
    for (Player& p : *players) {
      ASSERT_NE(p.account, 0u);
      const int32_t gold = StoredGold(srv.Port(), p.account);
      EXPECT_GE(gold, p.acked) << "round " << round << ": an acknowledged update was lost";
      EXPECT_LE(gold, p.sent) << "round " << round;
      p.sent = p.acked = gold;
    }
    srv.Signal(SIGTERM);
  }

  TestDatabase database;
  std::string db, httpDb;
  std::string last_log;

 private:
  std::string m_Dir;
};

TEST_P(ServerKill, EveryAcknowledgedUpdateSurvivesSigkill) {
  const char* env = std::getenv("EV_SERVER_KILLS");
  const int rounds = env != nullptr ? std::max(1, std::atoi(env)) : 3;
  std::vector<Player> players(16);
  long acked = 0;
  for (int round = 0; round < rounds; ++round) {
    const int status = LoadThenSignal(&players, 150 + (round * 37) % 200, SIGKILL);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    for (const Player& p : players) acked += p.acked > 0 ? 1 : 0;
    ExpectKept(&players, round);
    if (HasFailure()) break;
  }
  EXPECT_GT(acked, 0) << "the load never got an update acknowledged";
  std::printf("kill rounds: %d, players: %zu\n", rounds, players.size());
}

TEST_P(ServerKill, SigtermStopsCleanlyAndKeepsEverything) {
  std::vector<Player> players(8);
  const int status = LoadThenSignal(&players, 200, SIGTERM);
  ASSERT_TRUE(WIFEXITED(status)) << last_log;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_NE(last_log.find("database closed"), std::string::npos) << last_log;
  ExpectKept(&players, 0);
}

// Friend requests of one kind with a nickname field after the account number.
Bytes NickBody(uint64_t account, const char* nick) {
  Bytes body = AccountBody(account, proto::kBuddyNickBytes);
  std::memcpy(body.data() + proto::kAccountIdSize, nick, std::strlen(nick));
  return body;
}

// The accounts of the friend list `account` reads over a fresh connection, with their support
// seconds.
std::vector<std::pair<uint64_t, int32_t>> StoredBuddies(uint16_t port, uint64_t account) {
  RawClient c(port);
  const Bytes list = c.Call(proto::kCodeGetBuddyList, AccountBody(account));
  std::vector<std::pair<uint64_t, int32_t>> out;
  if (list.size() < 4) return out;
  const int32_t n = proto::GetI32(list.data(), 0);
  for (int32_t i = 0; i < n && 4 + (static_cast<size_t>(i) + 1) * proto::kBuddyRecordSize <= list.size();
       ++i) {
    const uint8_t* r = list.data() + 4 + static_cast<size_t>(i) * proto::kBuddyRecordSize;
    out.emplace_back(proto::GetU64(r, 0), proto::GetI32(r, 28));
  }
  return out;
}

TEST_P(ServerKill, AnAcknowledgedFriendshipAndSupportSurviveSigkill) {
  uint64_t a = 0, b = 0;
  {
    ServerProcess srv(db, httpDb);
    ASSERT_NE(srv.Port(), 0) << srv.Log();
    RawClient ca(srv.Port()), cb(srv.Port());
    a = ca.Register();
    b = cb.Register();
    ASSERT_TRUE(a != 0 && b != 0);
    ASSERT_EQ(proto::GetI32(ca.Call(3039, NickBody(a, "KillA")).data(), 0), 1);
    ASSERT_EQ(proto::GetI32(cb.Call(3039, NickBody(b, "KillB")).data(), 0), 1);
    // Each answer below is the server's word that the change is kept; the kill comes right after.
    ASSERT_EQ(proto::GetI32(cb.Call(proto::kCodeReqAddBuddyNick, NickBody(b, "KillA")).data(), 0), 1);
    Bytes support = AccountBody(a, 8);
    proto::PutU64(support.data(), 8, b);
    ASSERT_EQ(proto::GetI32(ca.Call(proto::kCodeBuddySupport, support).data(), 0), 1);
    const int status = srv.Signal(SIGKILL);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  }
  ServerProcess srv(db, httpDb);
  ASSERT_NE(srv.Port(), 0) << srv.Log();
  const auto ofA = StoredBuddies(srv.Port(), a);
  ASSERT_EQ(ofA.size(), 1u);
  EXPECT_EQ(ofA[0].first, b);
  EXPECT_GE(ofA[0].second, 1);  // used, and still cooling down
  EXPECT_LT(ofA[0].second, proto::kBuddySupportCoolSeconds);
  const auto ofB = StoredBuddies(srv.Port(), b);
  ASSERT_EQ(ofB.size(), 1u);
  EXPECT_EQ(ofB[0].first, a);
  EXPECT_EQ(ofB[0].second, 0);
  RawClient ca(srv.Port());
  Bytes support = AccountBody(a, 8);
  proto::PutU64(support.data(), 8, b);
  EXPECT_EQ(proto::GetI32(ca.Call(proto::kCodeBuddySupport, support).data(), 0), 0);
  srv.Signal(SIGTERM);
}

INSTANTIATE_TEST_SUITE_P(Backends, ServerKill, kBackends, BackendName);

}  // namespace
}  // namespace servertest
