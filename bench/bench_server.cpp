// The game server under load: 1000 simulated clients on loopback against the real server (Asio,
// SQLite store in a temporary folder; or one or two emberveil-server programs on SQLite or on
// one PostgreSQL database). Each registers, then runs a mix of updates and gets whose
// answers it checks against what it last wrote. Paced at a target rate, or as fast as answers
// come; reports requests per second, p50/p99 latency, and the lost and wrong answers.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "proto/AccountMessages.h"
#include "proto/Messages.h"
#include "proto/Packet.h"
#include "server/GameServer.h"
#include "server/ServerLog.h"

namespace {

using Clock = std::chrono::steady_clock;

// One simulated player, touched by a single driver thread. It has at most one request outstanding,
// which awaiting names; an fd of -1 marks a client that never connected or was dropped, and the
// loops in Drive pass over it.
struct SimClient {
  int fd = -1;
  uint64_t account = 0;
  uint32_t step = 0;      // requests done after registering
  int32_t awaiting = -1;  // the answer code expected, -1 none
  Clock::time_point sentAt{};
  Clock::time_point nextAt{};
  // The party and gold last sent, which Right compares with the answers to the gets. Step 0 writes
  // the party before step 1 reads it, so the -1 values are never compared.
  int32_t party[4] = {-1, -1, -1, -1};
  int32_t gold = 0;
  // Bytes received but not yet taken as a whole packet; one recv may bring part of a packet or
  // several.
  std::vector<uint8_t> in;
};

// One per driver thread, so the counting needs no lock; Report merges them after the threads are
// joined. Registrations count in done but leave no latency.
struct Tally {
  std::vector<double> latencies;  // milliseconds
  long lost = 0, wrong = 0, done = 0;
};

std::vector<uint8_t> Packet(int32_t code, const uint8_t* body, size_t n) {
  std::vector<uint8_t> p(proto::kHeaderSize + n);
  proto::Header h;
  h.code = code;
  h.length = static_cast<int32_t>(n);
  proto::WriteHeader(p.data(), h);
  if (n > 0) std::memcpy(p.data() + proto::kHeaderSize, body, n);
  return p;
}

// send may take only part of the packet, so the loop goes on from where it stopped. MSG_NOSIGNAL
// makes a connection closed by the server an error return here instead of a SIGPIPE that would end
// the benchmark.
bool SendAll(int fd, const std::vector<uint8_t>& p) {
  size_t at = 0;
  while (at < p.size()) {
    const ssize_t n = ::send(fd, p.data() + at, p.size() - at, MSG_NOSIGNAL);
    if (n <= 0) return false;
    at += static_cast<size_t>(n);
  }
  return true;
}

// The next request of a client: updates and gets of the party and the account values in turn.
bool SendNext(SimClient& c, uint32_t seed) {
  // Shared by the first three cases, each sending only the leading bytes its message needs, so the
  // array must be at least as long as the longest of them.
  uint8_t body[proto::kUserInfoUpdateSize] = {};
  proto::PutU64(body, 0, c.account);
  std::vector<uint8_t> p;
  switch (c.step % 4) {
    case 0:
      for (int i = 0; i < 4; ++i) {
        // Two rounds in a row write different parties, so a get answered with the older one counts
        // as wrong: seed 1000 gives 0, 1, 2, 3 at step 0 and 4, 5, 6, 7 at step 4.
        c.party[i] = static_cast<int32_t>((seed + c.step + static_cast<uint32_t>(i)) % 8);
        proto::PutI32(body, 8 + 4 * static_cast<size_t>(i), c.party[i]);
      }
      p = Packet(proto::kCodeUpdateParty, body, proto::kPartyInfoSize);
      c.awaiting = proto::kCodeUpdateParty + proto::kAnswerOffset;
      break;
    case 1:
      p = Packet(proto::kCodeGetParty, body, proto::kAccountIdSize);
      c.awaiting = proto::kCodeGetParty + proto::kAnswerOffset;
      break;
    case 2: {
      proto::UserValues v;
      v.account = c.account;
      // Grows by 28 with each round of four steps (14 at step 2, 42 at step 6 for seed 1000), so
      // an answer with the previous round's gold is noticed.
      v.gold = c.gold = static_cast<int32_t>(c.step * 7 + seed % 100);
      proto::WriteUserInfoUpdate(body, v);
      p = Packet(proto::kCodeUpdateUserInfo, body, proto::kUserInfoUpdateSize);
      c.awaiting = proto::kCodeUpdateUserInfo + proto::kAnswerOffset;
      break;
    }
    // The body does not carry c.account, yet Right demands that the answer names it.
    default: {
      const uint8_t device[8] = {};
      p = Packet(proto::kCodeGetUserInfo, device, sizeof device);
      c.awaiting = proto::kCodeGetUserInfo + proto::kAnswerOffset;
      break;
    }
  }
  c.sentAt = Clock::now();
  return SendAll(c.fd, p);
}

// Checks one answer against what the client last wrote.
bool Right(const SimClient& c, const uint8_t* packet, size_t size) {
  // Drive passes whole packets only, so size is at least kHeaderSize and the subtraction for n
  // cannot wrap around.
  const proto::Header h = proto::ReadHeader(packet);
  if (h.code != c.awaiting) return false;
  const uint8_t* b = packet + proto::kHeaderSize;
  const size_t n = size - proto::kHeaderSize;
  switch (h.code) {
    case 4043:
    case 4017:
      return n == 4 && proto::GetI32(b, 0) == 1;
    case 4044:
      // The size is tested first, so the reads at fixed offsets stay inside the packet.
      if (n != proto::kPartyInfoSize || proto::GetU64(b, 0) != c.account) return false;
      for (int i = 0; i < 4; ++i)
        if (proto::GetI32(b, 8 + 4 * static_cast<size_t>(i)) != c.party[i]) return false;
      return true;
    case 4016:
      return n == proto::kUserInfoAnswerSize && proto::GetU64(b, 0) == c.account &&
             proto::GetI32(b, 12) == c.gold;
    default:
      return false;
  }
}

// Returns a blocking socket that the caller must close, or -1 when the connection fails.
int Connect(uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(port);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  // Without this the kernel could hold a small request back while earlier data is unacknowledged,
  // and that wait would show up in the latencies.
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return fd;
}

// One driver thread: its share of the clients, registered one by one, then driven by epoll until
// `end`; each sends its next request at its pace (interval 0: as soon as the answer came). With
// `ready`, the load starts once every driver's clients are registered and lasts `window`.
void Drive(uint16_t port, int clients, std::chrono::microseconds interval, Clock::time_point end,
           uint32_t seed, Tally* tally, std::barrier<>* ready, std::chrono::seconds window) {
  std::vector<SimClient> cs(static_cast<size_t>(clients));
  const int ep = ::epoll_create1(EPOLL_CLOEXEC);
  for (int i = 0; i < clients; ++i) {
    SimClient& c = cs[static_cast<size_t>(i)];
    c.fd = Connect(port);
    if (c.fd < 0) {
      ++tally->lost;
      continue;
    }
    const uint8_t device[8] = {};
    // The answer is not awaited here but read in the main loop below, so many registrations can be
    // in flight at once.
    SendAll(c.fd, Packet(proto::kCodeRegistUser, device, sizeof device));
    c.awaiting = 4000;
    c.sentAt = Clock::now();
    epoll_event e{};
    // Level-triggered: bytes that one recv leaves behind are reported again by the next
    // epoll_wait, so a single recv per event is enough.
    e.events = EPOLLIN;
    e.data.u32 = static_cast<uint32_t>(i);
    ::epoll_ctl(ep, EPOLL_CTL_ADD, c.fd, &e);
  }
  // Spreads the first requests over one interval instead of sending them in a burst: with 250
  // clients and 100 ms, client i starts i times 0.4 ms after start.
  auto pace = [&](Clock::time_point start) {
    for (int i = 0; i < clients; ++i)
      cs[static_cast<size_t>(i)].nextAt =
          start + (interval.count() > 0 ? interval * i / clients : std::chrono::microseconds(0));
  };
  pace(Clock::now());
  bool started = ready == nullptr;
  // A registration that is never answered must not keep this driver from the barrier, where the
  // others would wait for it without end.
  const Clock::time_point registerBy = Clock::now() + std::chrono::seconds(30);

  std::vector<epoll_event> events(256);
  uint8_t chunk[65536];
  // The two extra seconds let answers still on their way at the end arrive before they count as
  // lost. Until started is set, end is not looked at, since the caller may pass an empty one.
  while (!started || Clock::now() < end + std::chrono::seconds(2)) {
    if (!started) {
      bool registering = false;
      for (const SimClient& c : cs) registering = registering || (c.fd >= 0 && c.awaiting == 4000);
      if (!registering || Clock::now() > registerBy) {
        // Blocks until every driver has arrived. The window and the pace are set only afterwards,
        // so time spent waiting here does not shorten the load or make requests overdue.
        ready->arrive_and_wait();
        started = true;
        end = Clock::now() + window;
        pace(Clock::now());
      }
    }
    const Clock::time_point now = Clock::now();
    bool waiting = false;
    for (SimClient& c : cs) {
      if (c.fd < 0) continue;
      if (c.awaiting != -1) {
        waiting = true;
        continue;
      }
      // A client whose registration gave no account stays connected but sends nothing more.
      if (started && now < end && c.account != 0 && now >= c.nextAt) {
        if (!SendNext(c, seed)) {
          ++tally->lost;
          ::close(c.fd);
          c.fd = -1;
          continue;
        }
        // Counting from the due time, not from now, keeps the average rate: due at 500 ms and sent
        // at 503, the next is due at 600. Sent at 750, it becomes 750 rather than 600, so a stall
        // is not followed by a burst of all missed requests.
        c.nextAt += interval;
        if (c.nextAt < now) c.nextAt = now;
        waiting = true;
      }
    }
    if (started && now >= end && !waiting) break;
    // Waits at most 1 ms, so that requests falling due are sent even when no answer comes in.
    const int n = ::epoll_wait(ep, events.data(), static_cast<int>(events.size()), 1);
    for (int k = 0; k < n; ++k) {
      SimClient& c = cs[events[static_cast<size_t>(k)].data.u32];
      const ssize_t got = ::recv(c.fd, chunk, sizeof chunk, 0);
      if (got <= 0) {
        if (c.awaiting != -1) ++tally->lost;
        ::close(c.fd);
        c.fd = -1;
        continue;
      }
      c.in.insert(c.in.end(), chunk, chunk + got);
      while (c.in.size() >= static_cast<size_t>(proto::kHeaderSize)) {
        const proto::Header h = proto::ReadHeader(c.in.data());
        // A negative length counts as an empty body, so total is never below the header size and
        // each pass of the loop removes something from the buffer.
        const size_t total = proto::kHeaderSize + static_cast<size_t>(std::max(h.length, 0));
        if (c.in.size() < total) break;
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - c.sentAt).count();
        if (c.awaiting == 4000) {
          // The account number starts four bytes into the body. A packet too short to hold it
          // gives 0, which is counted as wrong.
          c.account = total >= 28 ? proto::GetU64(c.in.data() + proto::kHeaderSize, 4) : 0;
          if (c.account == 0) ++tally->wrong;
        } else {
          // A wrong answer still adds a latency and moves the client on, so rps counts answers,
          // right or wrong.
          if (!Right(c, c.in.data(), total)) ++tally->wrong;
          tally->latencies.push_back(ms);
          ++c.step;
        }
        ++tally->done;
        c.awaiting = -1;
        c.in.erase(c.in.begin(), c.in.begin() + static_cast<long>(total));
      }
    }
  }
  for (SimClient& c : cs) {
    if (c.fd < 0) continue;
    if (c.awaiting != -1) ++tally->lost;
    ::close(c.fd);
  }
  ::close(ep);
}

// The counters of one load run: answered requests per second over `seconds`, latency
// percentiles, and the lost and wrong answers.
void Report(benchmark::State& state, const std::vector<Tally>& tallies, double seconds) {
  Tally all;
  for (const Tally& t : tallies) {
    all.latencies.insert(all.latencies.end(), t.latencies.begin(), t.latencies.end());
    all.lost += t.lost;
    all.wrong += t.wrong;
    all.done += t.done;
  }
  std::sort(all.latencies.begin(), all.latencies.end());
  // Needs the sorted list and rounds the index down: with 1000 latencies, p99 takes index 989
  // (0.99 * 999 = 989.01).
  auto pct = [&all](double p) {
    return all.latencies.empty()
               ? 0.0
               : all.latencies[static_cast<size_t>(p * static_cast<double>(all.latencies.size() - 1))];
  };
  state.counters["rps"] = static_cast<double>(all.latencies.size()) / seconds;
  state.counters["p50_ms"] = pct(0.50);
  state.counters["p99_ms"] = pct(0.99);
  state.counters["lost"] = static_cast<double>(all.lost);
  state.counters["wrong"] = static_cast<double>(all.wrong);
  state.counters["requests"] = static_cast<double>(all.done);
}

// Args: clients, target requests per second (0: as fast as answers come), seconds.
void BM_ServerLoad(benchmark::State& state) {
  const int clients = static_cast<int>(state.range(0));
  const long rate = state.range(1);
  const int seconds = static_cast<int>(state.range(2));
  char dir[] = "/tmp/ev_bench_server_XXXXXX";
  if (mkdtemp(dir) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  server::SetLogSink([](std::string_view) {});
  for (auto _ : state) {
    server::LocalGameServer srv;
    server::ServerConfig config;
    config.port = 0;
    std::string error;
    if (!srv.Start(std::string(dir) + "/server.db", config, &error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    constexpr int kDrivers = 4;
    // The time between two requests of one client: 1000 clients at 10000 requests per second in
    // total gives 100 ms each.
    const auto interval =
        rate > 0 ? std::chrono::microseconds(1000000L * clients / rate) : std::chrono::microseconds(0);
    const Clock::time_point t0 = Clock::now();
    const Clock::time_point end = t0 + std::chrono::seconds(seconds);
    // Sized before the threads start, because each driver keeps a pointer to its element.
    std::vector<Tally> tallies(kDrivers);
    std::vector<std::thread> drivers;
    for (int d = 0; d < kDrivers; ++d)
      drivers.emplace_back(Drive, srv.Port(), clients / kDrivers, interval, end,
                           1000u * static_cast<uint32_t>(d), &tallies[static_cast<size_t>(d)], nullptr,
                           std::chrono::seconds(0));
    for (std::thread& t : drivers) t.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
    srv.Stop();

    // The drivers may run on past the end to collect the last answers; that time is left out, so
    // 5.3 s elapsed still divides by 5.
    Report(state, tallies, std::min<double>(elapsed, seconds));
  }
  server::SetLogSink(nullptr);
  std::system((std::string("rm -rf ") + dir).c_str());
}

BENCHMARK(BM_ServerLoad)
    ->ArgNames({"clients", "target_rps", "seconds"})
    ->Args({1000, 10000, 5})
    ->Args({1000, 0, 5})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The emberveil-server program as a child, on `db`; its port from its log, 0 when it did not start.
struct Program {
  pid_t pid = -1;
  uint16_t port = 0;
  int logFd = -1;
  std::thread drain;

  bool Start(const std::string& db, const std::string& httpDb) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid = fork();
    if (pid == 0) {
      dup2(fds[1], 2);
      close(fds[0]);
      close(fds[1]);
      execl(EV_SERVER_PROGRAM, EV_SERVER_PROGRAM, "--port", "0", "--db", db.c_str(), "--http-db",
            httpDb.c_str(), static_cast<char*>(nullptr));
      // Reached only when execl fails. _exit leaves without running the exit handlers or flushing
      // the output buffers copied from the parent.
      _exit(127);
    }
    // While the parent held a write end, read would never report the end of the log, and both the
    // loop below and the drain thread would hang after the child's death.
    close(fds[1]);
    logFd = fds[0];
    std::string text;
    char buf[256];
    while (port == 0) {
      const ssize_t n = read(logFd, buf, sizeof buf);
      if (n <= 0) return false;
      text.append(buf, static_cast<size_t>(n));
      const size_t at = text.find("listening on 127.0.0.1:");
      // The space after the number shows it is complete; a read ending in the middle of 8080 could
      // otherwise give 80. The 23 is the length of the text searched for.
      if (at != std::string::npos && text.find(' ', at + 23) != std::string::npos)
        port = static_cast<uint16_t>(std::atoi(text.c_str() + at + 23));
    }
    // Keeps emptying the pipe, because a full one would block the server in its next log write.
    drain = std::thread([fd = logFd] {
      char b[4096];
      while (read(fd, b, sizeof b) > 0) {
      }
    });
    return true;
  }
  // The order matters: the child's end closes the pipe, which lets the drain thread finish, and
  // only then is the descriptor it reads closed. The test on pid matters too, as kill with -1
  // would signal every process it may.
  ~Program() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
    if (drain.joinable()) drain.join();
    if (logFd >= 0) close(logFd);
  }
};

// The benchmark's PostgreSQL database: $EV_BENCH_POSTGRES, else the cluster of tests/pg/cluster.sh.
std::string BenchPostgresUrl() {
  if (const char* env = std::getenv("EV_BENCH_POSTGRES"); env != nullptr && *env != '\0') return env;
  std::ifstream in(EV_PG_URL_FILE);
  std::string url;
  std::getline(in, url);
  return url;
}

// True only for a statement that returns no rows, such as CREATE or DROP; a SELECT would give
// false even when it succeeds.
bool PgExec(const std::string& url, const std::string& sql) {
  PGconn* c = PQconnectdb(url.c_str());
  bool ok = PQstatus(c) == CONNECTION_OK;
  if (ok) {
    PGresult* r = PQexec(c, sql.c_str());
    ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
  }
  PQfinish(c);
  return ok;
}

// Args: store (0 SQLite, 1 PostgreSQL), server processes, clients, seconds. The clients go to
// the processes in turn, as a TCP load balancer would spread them; as fast as answers come.
void BM_ServerProcesses(benchmark::State& state) {
  const bool pg = state.range(0) == 1;
  const int processes = static_cast<int>(state.range(1));
  const int clients = static_cast<int>(state.range(2));
  const int seconds = static_cast<int>(state.range(3));
  char dir[] = "/tmp/ev_bench_procs_XXXXXX";
  if (mkdtemp(dir) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  std::string db = std::string(dir) + "/server.db";
  std::string url, schema;
  if (pg) {
    url = BenchPostgresUrl();
    schema = "bench" + std::to_string(getpid()) + "_" + std::to_string(processes);
    if (url.empty() || !PgExec(url, "CREATE SCHEMA " + schema)) {
      state.SkipWithError("no PostgreSQL (EV_BENCH_POSTGRES unset; tests/pg/cluster.sh start runs one)");
      std::system((std::string("rm -rf ") + dir).c_str());
      return;
    }
    // Makes the schema the search path of each connection, so all the processes share its tables.
    // %3D is the equals sign, encoded because it stands inside a URL parameter; url must not have
    // parameters of its own.
    db = url + "?options=-csearch_path%3D" + schema;
  }
  for (auto _ : state) {
    std::vector<std::unique_ptr<Program>> progs;
    std::vector<uint16_t> ports;
    for (int i = 0; i < processes; ++i) {
      progs.push_back(std::make_unique<Program>());
      if (!progs.back()->Start(db, std::string(dir) + "/http" + std::to_string(i) + ".db")) break;
      ports.push_back(progs.back()->port);
    }
    if (static_cast<int>(ports.size()) != processes) {
      state.SkipWithError("the server program did not start");
      break;
    }
    // Timed from when every client is registered: the steady load of 1000 connected players.
    constexpr int kDrivers = 4;
    // The count must equal the number of drivers started below, each of which arrives once; with
    // fewer threads they would wait forever.
    std::barrier<> ready(kDrivers);
    std::vector<Tally> tallies(kDrivers);
    std::vector<std::thread> drivers;
    for (int d = 0; d < kDrivers; ++d)
      drivers.emplace_back(Drive, ports[static_cast<size_t>(d % processes)], clients / kDrivers,
                           std::chrono::microseconds(0), Clock::time_point{},
                           1000u * static_cast<uint32_t>(d), &tallies[static_cast<size_t>(d)], &ready,
                           std::chrono::seconds(seconds));
    for (std::thread& t : drivers) t.join();
    // Stops the programs after the clients have closed, so the shutdown loses no answers, and
    // before the schema they use is dropped.
    progs.clear();
    Report(state, tallies, seconds);
  }
  if (pg) PgExec(url, "DROP SCHEMA " + schema + " CASCADE");
  std::system((std::string("rm -rf ") + dir).c_str());
}

BENCHMARK(BM_ServerProcesses)
    ->ArgNames({"pg", "processes", "clients", "seconds"})
    ->Args({0, 1, 1000, 5})
    ->Args({1, 1, 1000, 5})
    ->Args({1, 2, 1000, 5})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
