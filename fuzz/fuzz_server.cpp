// Fuzzes the game server's request handling: the first byte picks a chunking, the rest is what
// a client sent. The store holds one account (0x0101010101010101) the bytes can name, and a
// second (0x0202020202020202, nicknamed "Mate") its friend requests can reach. Every
// chunking must give the same answers and the same close as the whole stream at once, and every
// answer must be a whole packet with a body length the protocol allows. The connection is seated in
// the arena, whose messages to it count as its answers.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/support/FuzzCheck.h"
#include "proto/Packet.h"
#include "server/ArenaHub.h"
#include "server/Connection.h"
#include "server/ServerLog.h"
#include "server/SqliteStore.h"

using fuzzsupport::Check;

namespace {

constexpr uint64_t kKnownAccount = 0x0101010101010101ull;
// A second account with a nickname, for the friend requests to reach.
constexpr uint64_t kOtherAccount = 0x0202020202020202ull;

// The arena's messages to the fuzzed connection, kept with its answers.
class CollectingPeer : public server::ArenaPeer {
 public:
  explicit CollectingPeer(std::vector<uint8_t>* out) : m_Out(out) {}
  void Deliver(std::vector<uint8_t> packet) override {
    m_Out->insert(m_Out->end(), packet.begin(), packet.end());
  }

 private:
  std::vector<uint8_t>* m_Out;
};

struct Result {
  std::vector<int32_t> codes;  // the answers' codes, in order
  bool open = true;
};

Result Run(const uint8_t* stream, size_t size, uint32_t seed) {
  server::SqliteStore store;
  std::string error;
  Check(store.Open(":memory:", &error));
  Check(store.CreateAccount(kKnownAccount));
  Check(store.CreateAccount(kOtherAccount));
  Check(store.SetNick(kOtherAccount, "Mate"));
  const server::ServerConfig config;
  server::Connection conn(store, config, "fuzz");
  std::vector<uint8_t> out;
  server::ArenaHub hub(store, 1);
  const auto peer = std::make_shared<CollectingPeer>(&out);
  conn.SetArena(&hub, peer);
  Result r;
  uint32_t state = seed;
  for (size_t at = 0; at < size && r.open;) {
    size_t chunk = size - at;
    if (seed != 0) {
      state = state * 1103515245u + 12345u;
      chunk = 1 + (state >> 16) % (seed % 64 + 1);
      if (chunk > size - at) chunk = size - at;
    }
    r.open = conn.Receive(stream + at, chunk, &out);
    at += chunk;
  }
  // Every answer is a whole packet.
  for (size_t at = 0; at < out.size();) {
    Check(out.size() - at >= static_cast<size_t>(proto::kHeaderSize));
    const proto::Header h = proto::ReadHeader(out.data() + at);
    Check(proto::ValidBodyLength(h.length));
    Check(out.size() - at >= static_cast<size_t>(proto::kHeaderSize) + static_cast<size_t>(h.length));
    r.codes.push_back(h.code);
    at += static_cast<size_t>(proto::kHeaderSize) + static_cast<size_t>(h.length);
  }
  conn.Closed();
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    server::SetLogSink([](std::string_view) {});
    return true;
  }();
  (void)quiet;
  if (size < 1) return 0;
  const Result whole = Run(data + 1, size - 1, 0);
  const Result chunked = Run(data + 1, size - 1, data[0]);
  Check(whole.codes == chunked.codes);
  Check(whole.open == chunked.open);
  return 0;
}
