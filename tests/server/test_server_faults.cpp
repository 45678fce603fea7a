// Faults under load on PostgreSQL: the database restarted while players send updates, and away
// longer than the server waits for it (they see failed answers, send again, and nothing
// acknowledged is lost), and one of two server processes
// killed (its players reconnect to the other, and nothing acknowledged is lost).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "RawClient.h"
#include "ServerProcess.h"
#include "StoreBackends.h"
#include "proto/AccountMessages.h"

namespace servertest {
namespace {

// A player sending gold updates one after another; a failed answer is sent again, a broken
// connection is opened again to the next process of `ports`.
struct FaultPlayer {
  uint64_t account = 0;
  std::atomic<int32_t> sent{0};   // the last gold value sent
  std::atomic<int32_t> acked{0};  // the last gold value the server acknowledged
  std::atomic<int> failed{0};     // answers 0: not kept
  std::atomic<int> reconnects{0};
};

Bytes GoldBody(uint64_t account, int32_t gold) {
  Bytes body(proto::kUserInfoUpdateSize);
  proto::UserValues v;
  v.account = account;
  v.gold = gold;
  proto::WriteUserInfoUpdate(body.data(), v);
  return body;
}

void PlayWithRetries(std::vector<uint16_t>* ports, int first, FaultPlayer* p, const std::atomic<bool>* stop) {
  int at = first;
  auto c = std::make_unique<RawClient>((*ports)[static_cast<size_t>(at)]);
  if (p->account == 0) p->account = c->Register();
  int32_t value = p->acked + 1;
  while (!*stop && p->account != 0) {
    p->sent = std::max<int32_t>(p->sent, value);
    int32_t code = 0;
    const Bytes answer = c->Call(proto::kCodeUpdateUserInfo, GoldBody(p->account, value), &code);
    if (answer.size() == 4 && code == 4017) {
      if (proto::GetI32(answer.data(), 0) == 1) {
        p->acked = value;
        ++value;
      } else {
        ++p->failed;  // the same value again, a little later
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      continue;
    }
    // No answer: this process is gone; the next one takes the player.
    at = (at + 1) % static_cast<int>(ports->size());
    ++p->reconnects;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    c = std::make_unique<RawClient>((*ports)[static_cast<size_t>(at)]);
  }
}

int32_t GoldOf(uint16_t port, uint64_t account) {
  RawClient c(port);
  c.Call(proto::kCodeGetParty, AccountBody(account));  // binds the connection
  const Bytes info = c.Call(proto::kCodeGetUserInfo, Bytes(8, 0));
  return info.size() == static_cast<size_t>(proto::kUserInfoAnswerSize) ? proto::GetI32(info.data(), 12) : -1;
}

void ExpectNothingAcknowledgedLost(uint16_t port, std::vector<FaultPlayer>* players) {
  for (FaultPlayer& p : *players) {
    ASSERT_NE(p.account, 0u);
    const int32_t gold = GoldOf(port, p.account);
    EXPECT_GE(gold, p.acked) << "an acknowledged update was lost";
    EXPECT_LE(gold, p.sent);
  }
}

bool WaitFor(const std::function<bool()>& done, int ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

long TotalAcked(const std::vector<FaultPlayer>& players) {
  long n = 0;
  for (const FaultPlayer& p : players) n += p.acked;
  return n;
}

// A cluster of the test's own (the shared one serves tests running beside this one), restarted
// by tests/pg/cluster.sh.
class DatabaseRestart : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/ev_pgrestart_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    m_Dir = dir;
    ASSERT_EQ(Cluster("start"), 0);
    std::ifstream in(m_Dir + "/state/url");
    std::getline(in, url);
    if (url.empty()) GTEST_SKIP() << "PostgreSQL tests skipped: tests/pg/cluster.sh found no installation";
  }
  void TearDown() override {
    if (!m_Dir.empty()) {
      Cluster("stop");
      std::system(("rm -rf " + m_Dir).c_str());
    }
  }
  int Cluster(const std::string& what) {
    const std::string cmd =
        "EV_PG_STATE=" + m_Dir + "/state " EV_PG_CLUSTER_SCRIPT " " + what + " >/dev/null";
    return std::system(cmd.c_str());
  }

  std::string url;
  std::string m_Dir;
};

TEST_F(DatabaseRestart, PlayersSeeFailedAnswersSendAgainAndLoseNothingAcknowledged) {
  ServerProcess srv(url, m_Dir + "/http.db");
  ASSERT_NE(srv.Port(), 0) << srv.Log();
  std::vector<uint16_t> ports = {srv.Port()};
  std::vector<FaultPlayer> players(12);
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  for (FaultPlayer& p : players) threads.emplace_back(PlayWithRetries, &ports, 0, &p, &stop);
  ASSERT_TRUE(WaitFor([&] { return TotalAcked(players) > 200; }, 10000)) << srv.Log();

  // Quick restarts: the server opens its connection again and runs the request again.
  // EV_PG_RESTARTS sets their number (make soak runs many).
  const char* env = std::getenv("EV_PG_RESTARTS");
  const int restarts = env != nullptr ? std::max(1, std::atoi(env)) : 1;
  long before = 0;
  for (int round = 0; round < restarts && !HasFailure(); ++round) {
    ASSERT_EQ(Cluster("restart"), 0);
    before = TotalAcked(players);
    EXPECT_TRUE(WaitFor([&] { return TotalAcked(players) > before + 200; }, 15000))
        << "round " << round << ": updates are acknowledged again once the database is back\n"
        << srv.Log();
  }
  // An outage longer than the server's reconnect bound: the players get failed answers.
  ASSERT_EQ(Cluster("halt"), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(4500));
  ASSERT_EQ(Cluster("resume"), 0);
  before = TotalAcked(players);
  EXPECT_TRUE(WaitFor([&] { return TotalAcked(players) > before + 200; }, 15000)) << srv.Log();
  stop = true;
  for (std::thread& t : threads) t.join();

  int failed = 0;
  for (const FaultPlayer& p : players) failed += p.failed;
  EXPECT_GT(failed, 0) << "the outage never reached a request";
  ExpectNothingAcknowledgedLost(srv.Port(), &players);
  const std::string log = srv.Log();
  EXPECT_NE(log.find("database: connection lost during"), std::string::npos) << log;
  EXPECT_NE(log.find("database: connection open again"), std::string::npos) << log;
  EXPECT_NE(log.find("database: unreachable after 5 attempts"), std::string::npos) << log;
}

// Two processes on the shared test cluster, one killed under load.
class ProcessKilled : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/ev_prockill_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    m_Dir = dir;
    EV_MAKE_TEST_DATABASE(database, Backend::kPostgres, m_Dir);
  }
  void TearDown() override { std::system(("rm -rf " + m_Dir).c_str()); }

  TestDatabase database;
  std::string m_Dir;
};

TEST_F(ProcessKilled, ItsPlayersGoOnOnTheOtherAndNothingAcknowledgedIsLost) {
  auto first = std::make_unique<ServerProcess>(database.Db(), m_Dir + "/http0.db");
  ServerProcess second(database.Db(), m_Dir + "/http1.db");
  ASSERT_NE(first->Port(), 0) << first->Log();
  ASSERT_NE(second.Port(), 0) << second.Log();
  std::vector<uint16_t> ports = {first->Port(), second.Port()};
  std::vector<FaultPlayer> players(16);
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  for (size_t i = 0; i < players.size(); ++i)
    threads.emplace_back(PlayWithRetries, &ports, static_cast<int>(i % 2), &players[i], &stop);
  ASSERT_TRUE(WaitFor([&] { return TotalAcked(players) > 300; }, 10000));

  const int status = first->Signal(SIGKILL);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  std::vector<int32_t> atKill;
  for (const FaultPlayer& p : players) atKill.push_back(p.acked);
  // Every player, the killed process's too, has updates acknowledged by the survivor.
  EXPECT_TRUE(WaitFor(
      [&] {
        for (size_t i = 0; i < players.size(); ++i)
          if (players[i].acked <= atKill[i] + 5) return false;
        return true;
      },
      15000))
      << second.Log();
  stop = true;
  for (std::thread& t : threads) t.join();

  int moved = 0;
  for (size_t i = 0; i < players.size(); i += 2) moved += players[i].reconnects > 0 ? 1 : 0;
  EXPECT_EQ(moved, static_cast<int>(players.size() / 2)) << "every player of the killed process moved";
  ExpectNothingAcknowledgedLost(second.Port(), &players);
}

}  // namespace
}  // namespace servertest
