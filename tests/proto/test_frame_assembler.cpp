// Cutting a byte stream into packets: every chunking gives the same packets, each once and whole;
// a length outside 0..160000 stops the stream.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "proto/FrameAssembler.h"
#include "proto/Packet.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Packet(int32_t code, int32_t length, uint8_t fill) {
  Bytes b(16 + static_cast<size_t>(length), fill);
  proto::Header h;
  h.code = code;
  h.length = length;
  proto::WriteHeader(b.data(), h);
  return b;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Feeds `stream` in chunks of `chunk` bytes; returns the packets and the last status.
std::vector<Bytes> Feed(const Bytes& stream, size_t chunk, proto::FrameAssembler::Status* status) {
  proto::FrameAssembler frames;
  std::vector<Bytes> out;
  auto sink = [&](const uint8_t* p, size_t n) {
    out.emplace_back(p, p + n);
    return true;
  };
  *status = proto::FrameAssembler::Status::kOk;
  for (size_t at = 0; at < stream.size() && *status == proto::FrameAssembler::Status::kOk; at += chunk) {
    const size_t n = stream.size() - at < chunk ? stream.size() - at : chunk;
    *status = frames.Push(stream.data() + at, n, sink);
  }
  return out;
}

TEST(FrameAssembler, EveryChunkingGivesTheSamePacketsInOrder) {
  // An empty body, a small one, and the full 400-slot item answer.
  const Bytes a = Packet(4026, 0, 0);
  const Bytes b = Packet(4018, 8, 0x11);
  const Bytes c = Packet(4022, 91204 - 16, 0x22);
  const Bytes d = Packet(4012, 65536, 0x33);
  const Bytes stream = Join({a, b, c, d});
  for (size_t chunk : {size_t{1}, size_t{15}, size_t{16}, size_t{17}, size_t{4096}, stream.size()}) {
    proto::FrameAssembler::Status status;
    const std::vector<Bytes> got = Feed(stream, chunk, &status);
    EXPECT_EQ(status, proto::FrameAssembler::Status::kOk) << chunk;
    ASSERT_EQ(got.size(), 4u) << chunk;
    EXPECT_EQ(got[0], a);
    EXPECT_EQ(got[1], b);
    EXPECT_EQ(got[2], c);
    EXPECT_EQ(got[3], d);
  }
}

TEST(FrameAssembler, APartialPacketWaitsAndABadLengthStopsTheStream) {
  proto::FrameAssembler::Status status;
  const Bytes whole = Packet(4018, 8, 1);
  for (size_t cut : {size_t{1}, size_t{15}, size_t{16}, size_t{20}}) {
    const Bytes part(whole.begin(), whole.begin() + static_cast<long>(cut));
    EXPECT_TRUE(Feed(part, 64, &status).empty()) << cut;
    EXPECT_EQ(status, proto::FrameAssembler::Status::kOk);
  }
  // The largest body passes; one byte more, or a negative length, ends the stream after the
  // packets before it.
  EXPECT_EQ(Feed(Packet(4022, proto::kBodyMax, 5), 65536, &status).size(), 1u);
  for (int32_t bad : {proto::kBodyMax + 1, -1, INT32_MIN}) {
    Bytes header(16, 0);
    proto::Header h;
    h.length = bad;
    proto::WriteHeader(header.data(), h);
    const std::vector<Bytes> got = Feed(Join({whole, header, whole}), 7, &status);
    EXPECT_EQ(status, proto::FrameAssembler::Status::kBadHeader) << bad;
    EXPECT_EQ(got.size(), 1u) << bad;
  }
}

}  // namespace
