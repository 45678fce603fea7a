// Faults of the connection, each against a scripted server on loopback: a drop at any point of a
// packet, headers no packet can have, a flood, and a controller replaced while its connection
// closes. Nothing half-received is dispatched, no request is lost, and the reconnect works.
#include <cstring>

#include "NetTestUtil.h"

namespace nettest {
namespace {

class NetFaults : public NetCtrlTest {
 protected:
  // After a lost connection with two requests pending: the box, the touch, the reconnect 5 s
  // later, and both requests served in order.
  void RecoverAndServeBoth() {
    ASSERT_NE(g_NetWorkBox, nullptr);
    EXPECT_EQ(g_NetWorkBox->boxMode, kNetCloseKey);
    EXPECT_EQ(ctrl->isNetWork(), 1) << "touches stay with the box";
    TouchBox();
    EXPECT_EQ(ctrl->m_PacketCode[0], 3018) << "the touch re-arms the request in flight";
    Serve(3018, 4018);
    Serve(3020, 4020);
    EXPECT_TRUE(Settle());
  }
};

TEST_F(NetFaults, ADropAnywhereInAPacketDispatchesNothingAndLosesNoRequest) {
  const Bytes answer = MakePacket(4018, 40, 9);
  for (size_t cut : {size_t{0}, size_t{1}, size_t{15}, size_t{16}, size_t{30}}) {
    Restart();
    ctrl->RegistPacket(3018, -1, -1, -1);
    ctrl->RegistPacket(3020, -1, -1, -1);
    Bytes request;
    ASSERT_TRUE(NextRequest(&request));
    if (cut > 0) {
      ASSERT_TRUE(peer->Write(Bytes(answer.begin(), answer.begin() + static_cast<long>(cut))));
    }
    peer->Drop();
    ASSERT_TRUE(WaitNews(2)) << cut;  // the error, then the disconnect
    Frame();
    EXPECT_FALSE(Logged("RECV:")) << cut;
    ASSERT_NE(g_NetWorkBox, nullptr) << cut;
    EXPECT_STREQ(g_NetWorkBox->boxText, "ERROR1 CONNECT");
    EXPECT_EQ(Count("NETERRORPOP1"), 1);
    EXPECT_EQ(ctrl->GetState(), kSocketClosed);
    RecoverAndServeBoth();
    EXPECT_EQ(Count("RECV:4018"), 1) << cut;  // dispatched once
  }
}

TEST_F(NetFaults, ARequestThatCouldNotBeSentIsKeptForTheReconnect) {
  ctrl->RegistPacket(3018, -1, -1, -1);
  ctrl->RegistPacket(3020, -1, -1, -1);
  // The server resets the connection in the first 2 seconds, before anything was sent.
  Frames(5200);
  ASSERT_TRUE(peer->Accept(1000));
  peer->Drop(true);
  ASSERT_TRUE(WaitClosed());
  Frames(3000);
  EXPECT_EQ(ctrl->m_PacketCode[0], 3018) << "still waiting to go out";
  EXPECT_EQ(ctrl->m_WaitCnt, 0);
  RecoverAndServeBoth();
}

TEST_F(NetFaults, AHeaderNoPacketCanHaveDropsTheConnection) {
  for (int32_t length : {proto::kBodyMax + 1, -1, INT32_MIN}) {
    Restart();
    ctrl->RegistPacket(3018, -1, -1, -1);
    ctrl->RegistPacket(3020, -1, -1, -1);
    Bytes request;
    ASSERT_TRUE(NextRequest(&request));
    Bytes bad = MakeHeader(4018, length);
    bad.resize(bad.size() + 64, 0xAB);
    ASSERT_TRUE(peer->Write(bad));
    ASSERT_TRUE(WaitNews(2)) << length;
    Frame();
    EXPECT_TRUE(Logged("OnError 71")) << length;  // EPROTO
    EXPECT_TRUE(peer->SeesClose()) << length;
    EXPECT_FALSE(Logged("RECV:"));
    RecoverAndServeBoth();
  }
}

TEST_F(NetFaults, AFloodIsCutOffAtTheReceiveQueueBound) {
  ctrl->RegistPacket(3018, -1, -1, -1);
  Bytes request;
  ASSERT_TRUE(NextRequest(&request));
  // The frame thread takes nothing meanwhile: the queue fills to its bound and the worker ends
  // the connection.
  const Bytes one = MakePacket(4012, 4, 1);
  Bytes flood;
  for (size_t i = 0; i < kRecvQueueMaxPackets + 200; ++i) flood.insert(flood.end(), one.begin(), one.end());
  peer->Write(flood);
  ASSERT_TRUE(peer->SeesClose(5000));
  ASSERT_TRUE(WaitClosed());
  // The packets up to the bound, and the news of the cut.
  EXPECT_LE(ctrl->RecvQueueSize(), kRecvQueueMaxPackets + 3);
}

TEST_F(NetFaults, AReplacedControllersOldConnectionNeverReachesTheNewOne) {
  ctrl->RegistPacket(3018, -1, -1, -1);
  Bytes request;
  ASSERT_TRUE(NextRequest(&request));
  // The server ends the old connection while the old controller is being replaced.
  ASSERT_TRUE(peer->Write(MakePacket(4012, 8, 1)));
  peer->Drop(true);
  delete ctrl;
  ctrl = new CNetWorkCtrl();
  g_NetWorkCtrl = ctrl;
  EXPECT_EQ(CNetWorkCtrl::pInstance, ctrl);
  EXPECT_EQ(ctrl->RecvQueueSize(), 0u);
  ClearLog();
  Frames(1000);
  EXPECT_FALSE(Logged("OnDisconnect"));
  EXPECT_EQ(g_NetWorkBox, nullptr);

  ctrl->RegistPacket(3020, -1, -1, -1);
  Serve(3020, 4020);
  EXPECT_TRUE(Settle());
}

}  // namespace
}  // namespace nettest
