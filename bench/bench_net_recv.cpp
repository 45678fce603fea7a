// The receive assembly of the game-server stream against the plain framing that moves what is
// left to the front of the buffer after every packet, over the same stream read 64 KiB at a time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "proto/FrameAssembler.h"
#include "proto/Packet.h"

namespace {

constexpr size_t kReadSize = 65535;

// 20000 packets of 8 to 400 body bytes, as an arena match's small messages come.
const std::vector<uint8_t>& Stream() {
  static const std::vector<uint8_t> stream = [] {
    std::vector<uint8_t> s;
    uint32_t r = 1;
    for (int i = 0; i < 20000; ++i) {
      r = r * 1103515245u + 12345u;
      const int32_t length = 8 + static_cast<int32_t>((r >> 16) % 393);
      uint8_t header[16];
      proto::Header h;
      h.length = length;
      h.code = 4013;
      proto::WriteHeader(header, h);
      s.insert(s.end(), header, header + 16);
      s.resize(s.size() + static_cast<size_t>(length), static_cast<uint8_t>(i));
    }
    return s;
  }();
  return stream;
}

void BM_FrameAssembler(benchmark::State& state) {
  const std::vector<uint8_t>& stream = Stream();
  proto::FrameAssembler frames;
  size_t packets = 0;
  for (auto _ : state) {
    frames.Reset();
    for (size_t at = 0; at < stream.size();) {
      size_t n = stream.size() - at < kReadSize ? stream.size() - at : kReadSize;
      if (n > frames.Room()) n = frames.Room();
      std::memcpy(frames.Space(), stream.data() + at, n);
      frames.Commit(n, [&](const uint8_t* p, size_t size) {
        benchmark::DoNotOptimize(p);
        packets += size > 0 ? 1 : 0;
        return true;
      });
      at += n;
    }
  }
  benchmark::DoNotOptimize(packets);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_FrameAssembler);

// The peer: after each packet the rest of the buffer moves to its front.
void BM_MoveEachPacket(benchmark::State& state) {
  const std::vector<uint8_t>& stream = Stream();
  std::vector<uint8_t> buffer(proto::kPacketMax);
  size_t packets = 0;
  for (auto _ : state) {
    size_t filled = 0;
    for (size_t at = 0; at < stream.size();) {
      size_t n = stream.size() - at < kReadSize ? stream.size() - at : kReadSize;
      if (n > buffer.size() - filled) n = buffer.size() - filled;
      std::memcpy(buffer.data() + filled, stream.data() + at, n);
      filled += n;
      at += n;
      while (filled >= 16) {
        const size_t total = 16 + proto::ReadU32(buffer.data());
        if (filled < total) break;
        benchmark::DoNotOptimize(buffer.data());
        ++packets;
        filled -= total;
        std::memmove(buffer.data(), buffer.data() + total, filled);
      }
    }
  }
  benchmark::DoNotOptimize(packets);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_MoveEachPacket);

}  // namespace

BENCHMARK_MAIN();
