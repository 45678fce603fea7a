// The server against bad clients on loopback: a connection bound to its first account refuses
// another, unknown accounts are refused, a huge length or half a header ends only that
// connection, silence is closed after the idle setting, and any chunking is served once.
#include <set>
#include <thread>

#include "ServerFixture.h"
#include "proto/AccountMessages.h"

namespace servertest {
namespace {

using Clients = ServerTest;

// Builds the body of a 3043 request: the account first, then four 32-bit ids at offsets 8, 12, 16
// and 20. The 3044 answer is read back at the same offsets, so id `a` is found at 8 and `d` at 20.
Bytes PartyBody(uint64_t account, int32_t a, int32_t b, int32_t c, int32_t d) {
  Bytes body = AccountBody(account, 16);
  const int32_t ids[] = {a, b, c, d};
  for (int i = 0; i < 4; ++i) proto::PutI32(body.data(), 8 + 4 * static_cast<size_t>(i), ids[i]);
  return body;
}

TEST_P(Clients, AConnectionKeepsToTheFirstAccountItNames) {
  RawClient owner(Port());
  const uint64_t victim = owner.Register();
  ASSERT_NE(victim, 0u);
  // Stores non-zero ids, so that the zeros sent by the other connection would be noticed if they
  // were ever written.
  ASSERT_EQ(owner.Call(3043, PartyBody(victim, 4, 5, 6, 7)).size(), 4u);

  RawClient thief(Port());
  const uint64_t own = thief.Register();
  ASSERT_NE(own, 0u);
  // The thief's connection is bound to its own account: naming the victim's is refused.
  ASSERT_TRUE(thief.Write(Packet(3043, PartyBody(victim, 0, 0, 0, 0))));
  EXPECT_TRUE(thief.SeesClose());
  EXPECT_TRUE(WaitLogged("request 3043 refused: another account"));

  // A second registration on one connection is refused as well.
  RawClient twice(Port());
  ASSERT_NE(twice.Register(), 0u);
  // The connection is already bound by its first registration, so a second one has to end it
  // instead of binding it anew.
  ASSERT_TRUE(twice.Write(Packet(3000, Bytes(8, 0))));
  EXPECT_TRUE(twice.SeesClose());

  // A fresh connection naming an account never issued is refused.
  RawClient stranger(Port());
  // Flipping the lowest bit gives a number that differs from the victim's and, with numbers drawn
  // at random from 64 bits, is practically certain not to have been issued.
  ASSERT_TRUE(stranger.Write(Packet(3044, AccountBody(victim ^ 1))));
  EXPECT_TRUE(stranger.SeesClose());
  EXPECT_TRUE(Logged("refused: no such account"));

  RawClient check(Port());
  // A new connection binds to the first account it names, so this one can read what the store now
  // holds for the victim.
  const Bytes party = check.Call(3044, AccountBody(victim));
  ASSERT_EQ(party.size(), 24u);
  EXPECT_EQ(proto::GetI32(party.data(), 8), 4) << "the victim's party is untouched";
  EXPECT_EQ(proto::GetI32(party.data(), 20), 7);
}

// Collects 16 numbers and ORs their top and bottom bytes together. Small or counted-up numbers
// would leave the top byte 0 in all of them; random ones practically cannot.
TEST_P(Clients, AccountNumbersAreRandomAndNeverZero) {
  std::set<uint64_t> seen;
  uint64_t highBits = 0, lowBits = 0;
  for (int i = 0; i < 16; ++i) {
    RawClient c(Port());
    const uint64_t id = c.Register();
    ASSERT_NE(id, 0u);
    seen.insert(id);
    highBits |= id >> 56;
    lowBits |= id & 0xFF;
    // Neighbouring numbers would point to a counter. The subtraction is unsigned and wraps, so
    // both directions are tested for a difference of 1.
    for (uint64_t other : seen) EXPECT_FALSE(id != other && (id - other == 1 || other - id == 1));
  }
  EXPECT_EQ(seen.size(), 16u);
  EXPECT_NE(highBits, 0u) << "numbers use the whole 64 bits";
  EXPECT_NE(lowBits, 0u);
}

TEST_P(Clients, TheDeviceRequestActsForTheBoundAccount) {
  RawClient c(Port());
  const uint64_t id = c.Register();
  Bytes update(proto::kUserInfoUpdateSize);
  proto::UserValues v;
  v.account = id;
  v.gold = 4242;
  proto::WriteUserInfoUpdate(update.data(), v);
  ASSERT_EQ(c.Call(3017, update).size(), 4u);
  // The eight zero bytes name no account, so the id in the answer can only come from the
  // connection's binding.
  const Bytes info = c.Call(3016, Bytes(8, 0));
  ASSERT_EQ(info.size(), static_cast<size_t>(proto::kUserInfoAnswerSize));
  EXPECT_EQ(proto::GetU64(info.data(), 0), id);
  EXPECT_EQ(proto::GetI32(info.data(), 12), 4242);

  // Unbound, an all-zero device id names no account.
  RawClient fresh(Port());
  ASSERT_TRUE(fresh.Write(Packet(3016, Bytes(8, 0))));
  EXPECT_TRUE(fresh.SeesClose());
}

TEST_P(Clients, AHugeLengthOrHalfAHeaderEndsOnlyThatConnection) {
  RawClient good(Port());
  const uint64_t id = good.Register();
  ASSERT_NE(id, 0u);

  // One past the limit, a negative length and the largest 32-bit value. No body follows, so the
  // server has to refuse from the header alone and not wait for more bytes.
  for (int32_t length : {proto::kBodyMax + 1, -1, 0x7FFFFFFF}) {
    RawClient bad(Port());
    Bytes header(proto::kHeaderSize);
    proto::Header h;
    h.length = length;
    h.code = 3017;
    proto::WriteHeader(header.data(), h);
    ASSERT_TRUE(bad.Write(header));
    EXPECT_TRUE(bad.SeesClose()) << length;
  }
  EXPECT_TRUE(Logged("bad header"));
  {
    // The inner scope destroys the client while its header is still incomplete, which the server
    // then logs as a close by the client.
    RawClient half(Port());
    ASSERT_TRUE(half.Write(Bytes{0x08, 0x00, 0x00, 0x00, 0x0D, 0xDC, 0xCD}));
  }
  EXPECT_TRUE(WaitLogged("closed by the client"));

  int32_t code = 0;
  // This connection was opened before the bad ones and still gets its answer, whose code is the
  // request's plus 1000.
  EXPECT_EQ(good.Call(3055, AccountBody(id), &code).size(), 4u);
  EXPECT_EQ(code, 4055);
}

TEST_P(Clients, ASilentConnectionIsClosedAfterTheIdleSetting) {
  // The setting is changed first and the server restarted to take it up; the client connects only
  // afterwards, to the port of the restarted server.
  config.idleTimeout = std::chrono::milliseconds(200);
  RestartServer();
  RawClient quiet(Port());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(quiet.SeesClose(3000));
  // The clock here starts after the connection is made, so the server may have begun counting a
  // little earlier; 150 instead of 200 leaves room for that.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
  EXPECT_TRUE(WaitLogged("idle time-out"));
}

TEST_P(Clients, ARequestInOneByteChunksIsAnsweredOnce) {
  RawClient c(Port());
  const uint64_t id = c.Register();
  const Bytes request = Packet(3044, AccountBody(id));
  Bytes twice = request;
  twice.insert(twice.end(), request.begin(), request.end());
  // Two requests go out back to back, one byte per write, so the server has to join the pieces and
  // find where the first request ends and the second begins.
  for (uint8_t b : twice) ASSERT_TRUE(c.Write(Bytes{b}));
  Bytes answer;
  ASSERT_TRUE(c.Read(&answer));
  EXPECT_EQ(proto::ReadHeader(answer.data()).code, 4044);
  ASSERT_TRUE(c.Read(&answer));
  // A third read must come back empty: a request answered again for a later chunk would show up
  // here.
  EXPECT_FALSE(c.Read(&answer, 200)) << "two requests, two answers";
}

TEST_P(Clients, ARequestNotServedYetIsAnsweredSoTheGameMovesOn) {
  RawClient c(Port());
  const uint64_t id = c.Register();
  int32_t code = 0;
  // The answer is a plain 4-byte 0 under the expected code 4035, and the connection stays open:
  // the next packet goes out on it.
  const Bytes answer = c.Call(3035, AccountBody(id), &code);
  EXPECT_EQ(code, 4035);
  ASSERT_EQ(answer.size(), 4u);
  EXPECT_EQ(proto::GetI32(answer.data(), 0), 0);
  // A code outside the protocol is refused.
  ASSERT_TRUE(c.Write(Packet(1234, AccountBody(id))));
  EXPECT_TRUE(c.SeesClose());
}

INSTANTIATE_TEST_SUITE_P(Backends, Clients, kBackends, BackendName);

}  // namespace
}  // namespace servertest
