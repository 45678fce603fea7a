// The client socket on its own: connect rules and failures, a connect left pending, the server's
// close seen through the callbacks, and a send into a reset connection.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ScriptedPeer.h"
#include "net/CClientSocket.h"

namespace nettest {
namespace {

std::atomic<int> g_Disconnects{0};
std::atomic<int> g_ErrorKind{0};
std::atomic<int> g_Order{0};  // 1 error first, then 2 after the disconnect

void CountDisconnect(CClientSocket*) {
  ++g_Disconnects;
  if (g_Order == 1) g_Order = 2;
}
void NoteError(CClientSocket*, int kind, int) {
  g_ErrorKind = kind;
  if (g_Order == 0) g_Order = 1;
}

bool WaitFor(const std::function<bool()>& done, int ms = 3000) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// A port on which nothing listens.
int ClosedPort() {
  ScriptedPeer gone;
  return gone.Port();
}

TEST(ClientSocket, ConnectRules) {
  ScriptedPeer peer;
  CClientSocket socket;
  static _TPacket packet;
  proto::SetHeader(packet, 3018, 8);
  EXPECT_EQ(socket.Send(packet), 0) << "closed: nothing sent";
  EXPECT_EQ(socket.Connect(std::string(64, '1').c_str(), peer.Port()), -1);
  EXPECT_EQ(socket.Connect("not an address", peer.Port()), -1);
  EXPECT_EQ(socket.GetState(), kSocketClosed);
  EXPECT_EQ(socket.Connect("127.0.0.1", ClosedPort()), -1);
  EXPECT_EQ(socket.GetState(), kSocketClosed);
  ASSERT_EQ(socket.Connect("127.0.0.1", peer.Port()), 0);
  EXPECT_EQ(socket.GetState(), kSocketOpen);
  EXPECT_EQ(socket.Connect("127.0.0.1", ClosedPort()), 1) << "already open: nothing changes";
  EXPECT_EQ(socket.Send(packet), 24);
  ASSERT_TRUE(peer.Accept());
  Bytes got;
  ASSERT_TRUE(peer.ReadPacket(&got));
  EXPECT_EQ(got.size(), 24u);
}

TEST(ClientSocket, ALargePacketIsWrittenWholeToASlowReader) {
  ScriptedPeer peer;
  CClientSocket socket;
  socket.SetSocketBufferSize(4096);
  ASSERT_EQ(socket.Connect("127.0.0.1", peer.Port()), 0);
  ASSERT_TRUE(peer.Accept());
  static _TPacket big;
  proto::SetHeader(big, 3023, proto::kBodyMax);
  for (int i = 0; i < proto::kBodyMax; ++i) big.body[i] = static_cast<char>(i * 13);
  // The peer starts reading only while the send is already waiting for room.
  std::thread reader([&peer] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Bytes got;
    EXPECT_TRUE(peer.ReadPacket(&got));
    ASSERT_EQ(got.size(), static_cast<size_t>(proto::kPacketMax));
    EXPECT_EQ(std::memcmp(got.data(), &big, got.size()), 0);
  });
  EXPECT_EQ(socket.Send(big), proto::kPacketMax);
  reader.join();
  EXPECT_EQ(socket.GetState(), kSocketOpen);
}

TEST(ClientSocket, AConnectStillPendingAfterTheWaitHasFailed) {
  // A listener that never accepts and whose backlog is full leaves the next connect pending.
  ScriptedPeer peer(0);
  std::vector<int> fillers;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(peer.Port()));
  for (int i = 0; i < 4; ++i) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    // A non-blocking connect answers "in progress"; what counts is the place it takes in the backlog.
    (void)::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    fillers.push_back(fd);
  }
  CClientSocket socket;
  socket.SetWaitMillis(300, 300);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(socket.Connect("127.0.0.1", peer.Port()), -1);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250)) << "it did wait";
  EXPECT_EQ(socket.GetState(), kSocketClosed);
  for (int fd : fillers) ::close(fd);
}

TEST(ClientSocket, TheServersCloseReportsTheErrorThenTheDisconnect) {
  ScriptedPeer peer;
  CClientSocket socket;
  g_Disconnects = 0;
  g_Order = 0;
  socket.OnDisconnect = &CountDisconnect;
  socket.OnError = &NoteError;
  ASSERT_EQ(socket.Connect("127.0.0.1", peer.Port()), 0);
  ASSERT_TRUE(peer.Accept());
  peer.Drop();
  ASSERT_TRUE(WaitFor([] { return g_Disconnects.load() == 1; }));
  EXPECT_EQ(g_ErrorKind.load(), 1);
  EXPECT_EQ(g_Order.load(), 2);
  EXPECT_EQ(socket.GetState(), kSocketClosed);
  // Closing what the worker already ended reports nothing more; a new connect opens again.
  socket.Close();
  EXPECT_EQ(g_Disconnects.load(), 1);
  ASSERT_EQ(socket.Connect("127.0.0.1", peer.Port()), 0);
  EXPECT_EQ(socket.GetGeneration(), 2u);
}

TEST(ClientSocket, ASendIntoAResetConnectionFailsAndClosesWithoutASignal) {
  ScriptedPeer peer;
  CClientSocket socket;
  g_Disconnects = 0;
  socket.OnDisconnect = &CountDisconnect;
  ASSERT_EQ(socket.Connect("127.0.0.1", peer.Port()), 0);
  ASSERT_TRUE(peer.Accept());
  peer.Drop(true);
  static _TPacket big;
  proto::SetHeader(big, 3023, proto::kBodyMax);
  int result = 0;
  for (int i = 0; i < 50 && result >= 0; ++i) {
    result = socket.Send(big);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (socket.GetState() == kSocketClosed) break;
  }
  EXPECT_EQ(socket.GetState(), kSocketClosed);
  EXPECT_TRUE(WaitFor([] { return g_Disconnects.load() >= 1; }));
  EXPECT_EQ(socket.Send(big), 0);
}

}  // namespace
}  // namespace nettest
