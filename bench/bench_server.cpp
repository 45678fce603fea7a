// The game server under load: 1000 simulated clients on loopback against the real server (Asio,
// SQLite store in a temporary folder). Each registers, then runs a mix of updates and gets whose
// answers it checks against what it last wrote. Paced at a target rate, or as fast as answers
// come; reports requests per second, p50/p99 latency, and the lost and wrong answers.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

struct SimClient {
  int fd = -1;
  uint64_t account = 0;
  uint32_t step = 0;      // requests done after registering
  int32_t awaiting = -1;  // the answer code expected, -1 none
  Clock::time_point sentAt{};
  Clock::time_point nextAt{};
  int32_t party[4] = {-1, -1, -1, -1};
  int32_t gold = 0;
  std::vector<uint8_t> in;
};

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
  uint8_t body[proto::kUserInfoUpdateSize] = {};
  proto::PutU64(body, 0, c.account);
  std::vector<uint8_t> p;
  switch (c.step % 4) {
    case 0:
      for (int i = 0; i < 4; ++i) {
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
      v.gold = c.gold = static_cast<int32_t>(c.step * 7 + seed % 100);
      proto::WriteUserInfoUpdate(body, v);
      p = Packet(proto::kCodeUpdateUserInfo, body, proto::kUserInfoUpdateSize);
      c.awaiting = proto::kCodeUpdateUserInfo + proto::kAnswerOffset;
      break;
    }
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
  const proto::Header h = proto::ReadHeader(packet);
  if (h.code != c.awaiting) return false;
  const uint8_t* b = packet + proto::kHeaderSize;
  const size_t n = size - proto::kHeaderSize;
  switch (h.code) {
    case 4043:
    case 4017:
      return n == 4 && proto::GetI32(b, 0) == 1;
    case 4044:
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
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return fd;
}

// One driver thread: its share of the clients, registered one by one, then driven by epoll until
// `end`; each sends its next request at its pace (interval 0: as soon as the answer came).
void Drive(uint16_t port, int clients, std::chrono::microseconds interval, Clock::time_point end,
           uint32_t seed, Tally* tally) {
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
    SendAll(c.fd, Packet(proto::kCodeRegistUser, device, sizeof device));
    c.awaiting = 4000;
    c.sentAt = Clock::now();
    epoll_event e{};
    e.events = EPOLLIN;
    e.data.u32 = static_cast<uint32_t>(i);
    ::epoll_ctl(ep, EPOLL_CTL_ADD, c.fd, &e);
  }
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < clients; ++i)
    cs[static_cast<size_t>(i)].nextAt =
        start + (interval.count() > 0 ? interval * i / clients : std::chrono::microseconds(0));

  std::vector<epoll_event> events(256);
  uint8_t chunk[65536];
  while (Clock::now() < end + std::chrono::seconds(2)) {
    const Clock::time_point now = Clock::now();
    bool waiting = false;
    for (SimClient& c : cs) {
      if (c.fd < 0) continue;
      if (c.awaiting != -1) {
        waiting = true;
        continue;
      }
      if (now < end && c.account != 0 && now >= c.nextAt) {
        if (!SendNext(c, seed)) {
          ++tally->lost;
          ::close(c.fd);
          c.fd = -1;
          continue;
        }
        c.nextAt += interval;
        if (c.nextAt < now) c.nextAt = now;
        waiting = true;
      }
    }
    if (now >= end && !waiting) break;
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
        const size_t total = proto::kHeaderSize + static_cast<size_t>(std::max(h.length, 0));
        if (c.in.size() < total) break;
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - c.sentAt).count();
        if (c.awaiting == 4000) {
          c.account = total >= 28 ? proto::GetU64(c.in.data() + proto::kHeaderSize, 4) : 0;
          if (c.account == 0) ++tally->wrong;
        } else {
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
    const auto interval =
        rate > 0 ? std::chrono::microseconds(1000000L * clients / rate) : std::chrono::microseconds(0);
    const Clock::time_point t0 = Clock::now();
    const Clock::time_point end = t0 + std::chrono::seconds(seconds);
    std::vector<Tally> tallies(kDrivers);
    std::vector<std::thread> drivers;
    for (int d = 0; d < kDrivers; ++d)
      drivers.emplace_back(Drive, srv.Port(), clients / kDrivers, interval, end,
                           1000u * static_cast<uint32_t>(d), &tallies[static_cast<size_t>(d)]);
    for (std::thread& t : drivers) t.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
    srv.Stop();

    Tally all;
    for (const Tally& t : tallies) {
      all.latencies.insert(all.latencies.end(), t.latencies.begin(), t.latencies.end());
      all.lost += t.lost;
      all.wrong += t.wrong;
      all.done += t.done;
    }
    std::sort(all.latencies.begin(), all.latencies.end());
    auto pct = [&all](double p) {
      return all.latencies.empty()
                 ? 0.0
                 : all.latencies[static_cast<size_t>(p * static_cast<double>(all.latencies.size() - 1))];
    };
    state.counters["rps"] = static_cast<double>(all.latencies.size()) / std::min<double>(elapsed, seconds);
    state.counters["p50_ms"] = pct(0.50);
    state.counters["p99_ms"] = pct(0.99);
    state.counters["lost"] = static_cast<double>(all.lost);
    state.counters["wrong"] = static_cast<double>(all.wrong);
    state.counters["requests"] = static_cast<double>(all.done);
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

}  // namespace

BENCHMARK_MAIN();
