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
#include <vector>

#include "RawClient.h"
#include "ServerProcess.h"
#include "StoreBackends.h"
#include "proto/AccountMessages.h"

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

INSTANTIATE_TEST_SUITE_P(Backends, ServerKill, kBackends, BackendName);

}  // namespace
}  // namespace servertest
