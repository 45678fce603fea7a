// Fuzzes the receive assembly of the game-server stream: the first byte picks a chunking, the
// rest is what the server sent. Every chunking must give the same packets as the whole stream at
// once, each exactly 16 + length bytes of the stream, in order, and stop at the same bad header.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/support/FuzzCheck.h"
#include "proto/FrameAssembler.h"
#include "proto/Packet.h"

using fuzzsupport::Check;

namespace {

struct Result {
  std::vector<std::vector<uint8_t>> packets;
  proto::FrameAssembler::Status status = proto::FrameAssembler::Status::kOk;
};

// Feeds `stream` in chunks whose sizes follow a small generator seeded by `seed` (seed 0: whole).
Result Feed(const uint8_t* stream, size_t size, uint32_t seed) {
  static proto::FrameAssembler frames;
  frames.Reset();
  Result r;
  auto sink = [&r](const uint8_t* p, size_t n) {
    r.packets.emplace_back(p, p + n);
    return true;
  };
  uint32_t state = seed;
  for (size_t at = 0; at < size && r.status == proto::FrameAssembler::Status::kOk;) {
    size_t chunk = size - at;
    if (seed != 0) {
      state = state * 1103515245u + 12345u;
      chunk = 1 + (state >> 16) % (seed % 64 + 1);
      if (chunk > size - at) chunk = size - at;
    }
    r.status = frames.Push(stream + at, chunk, sink);
    at += chunk;
  }
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint32_t seed = data[0];
  const uint8_t* stream = data + 1;
  const size_t len = size - 1;

  const Result whole = Feed(stream, len, 0);
  const Result chunked = Feed(stream, len, seed | 1u);
  Check(whole.status == chunked.status);
  Check(whole.packets == chunked.packets);

  size_t at = 0;
  for (const std::vector<uint8_t>& p : whole.packets) {
    Check(p.size() >= static_cast<size_t>(proto::kHeaderSize));
    const int32_t length = proto::ReadHeader(p.data()).length;
    Check(proto::ValidBodyLength(length));
    Check(p.size() == static_cast<size_t>(proto::kHeaderSize) + static_cast<size_t>(length));
    Check(at + p.size() <= len);
    for (size_t i = 0; i < p.size(); ++i) Check(p[i] == stream[at + i]);
    at += p.size();
  }
  return 0;
}
