// The ranking and friend-list reads of the game server's SQLite store as the number of accounts
// grows: CheckRank's rank, count and top 100 for the last-ranked account, and GetBuddyList's
// join for an account with a full list of 100 friends. The accounts are written in one
// transaction before timing; each read is what one request costs the store.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "server/SqliteStore.h"

namespace {

// A store in a temporary folder with `accounts` nicknamed accounts (ids 1..n, scores spread
// with ties) and account 1 befriended with accounts 2..101.
struct Populated {
  explicit Populated(int accounts) {
    char tmpl[] = "/tmp/ev_bench_social_XXXXXX";
    dir = mkdtemp(tmpl);
    const std::string path = dir + "/server.db";
    std::string error;
    if (!store.Open(path, &error)) std::abort();
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO accounts (id, created, score, nick) VALUES (?1, ?2, ?3, ?4)", -1, &s,
                       nullptr);
    for (int i = 1; i <= accounts; ++i) {
      const std::string nick = "p" + std::to_string(i);
      sqlite3_bind_int64(s, 1, i);
      sqlite3_bind_int64(s, 2, 1700000000 + i);
      sqlite3_bind_int(s, 3, (i * 7919) % 3000);
      sqlite3_bind_text(s, 4, nick.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_step(s);
      sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_prepare_v2(db, "INSERT INTO buddies (account, buddy, since) VALUES (?1, ?2, 0), (?2, ?1, 0)", -1,
                       &s, nullptr);
    for (int i = 2; i <= 101 && i <= accounts; ++i) {
      sqlite3_bind_int64(s, 1, 1);
      sqlite3_bind_int64(s, 2, i);
      sqlite3_step(s);
      sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // The last-ranked account: the lowest score, the newest among its ties.
    std::vector<server::StoredRank> top;
    int32_t rank = 0, ranked = 0, score = 0;
    int64_t worst = 1;
    for (int64_t id = 1; id <= accounts; ++id)
      if ((id * 7919) % 3000 <= (worst * 7919) % 3000) worst = id;
    last = static_cast<uint64_t>(worst);
    store.LoadRanking(last, 100, &rank, &ranked, &score, &top);
    if (rank != accounts) std::abort();
  }
  ~Populated() {
    store.Close();
    std::system(("rm -rf " + dir).c_str());
  }
  server::SqliteStore store;
  std::string dir;
  uint64_t last = 0;
};

void BM_CheckRank(benchmark::State& state) {
  Populated p(static_cast<int>(state.range(0)));
  std::vector<server::StoredRank> top;
  int32_t rank = 0, ranked = 0, score = 0;
  for (auto _ : state) {
    p.store.LoadRanking(p.last, 100, &rank, &ranked, &score, &top);
    benchmark::DoNotOptimize(rank);
  }
  state.counters["rank"] = rank;
}
BENCHMARK(BM_CheckRank)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_GetBuddyList(benchmark::State& state) {
  Populated p(static_cast<int>(state.range(0)));
  std::vector<server::StoredBuddy> list;
  for (auto _ : state) {
    p.store.LoadBuddies(1, 100, &list);
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["friends"] = static_cast<double>(list.size());
}
BENCHMARK(BM_GetBuddyList)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
