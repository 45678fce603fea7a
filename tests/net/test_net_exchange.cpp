// Whole exchanges with a scripted server on loopback: the queue connects, waits, sends in order
// and closes when done; answers in any chunking arrive once, in order and whole; packets the
// server sends unasked never move the queue; silence raises the box and the touch re-sends.
#include <cstring>

#include "NetTestUtil.h"
#include "data/CUtil.h"
#include "support/CountingAllocator.h"

namespace nettest {
namespace {

using NetExchange = NetCtrlTest;

TEST_F(NetExchange, QueuedRequestsGoOutInOrderAndTheConnectionClosesAfterTheLast) {
  g_UserID[0] = 0x2A;
  ctrl->RegistPacket(3018, -1, -1, -1);
  ctrl->RegistPacket(3020, -1, -1, -1);
  ctrl->RegistPacket(3022, -1, -1, -1);

  // Nothing before the 5-second reconnect wait, and nothing in the 2 seconds after connecting.
  Frames(4900);
  EXPECT_FALSE(peer->Accept(50));
  Frames(300);
  ASSERT_TRUE(peer->Accept(1000));
  EXPECT_TRUE(Logged("CONNECT"));
  Frames(1800);
  Bytes request;
  EXPECT_FALSE(peer->ReadPacket(&request, 50));

  Bytes first;
  ASSERT_TRUE(NextRequest(&first));
  EXPECT_EQ(first[16], 0x2A) << "the body is the account number";
  ASSERT_TRUE(peer->Write(MakePacket(4018, 8, 1)));
  ASSERT_TRUE(WaitNews(1));
  Frame();
  EXPECT_EQ(ctrl->m_CurPacketPt, 1);
  Serve(3020, 4020);
  Serve(3022, 4022);
  EXPECT_TRUE(Settle());
  EXPECT_TRUE(peer->SeesClose());
  EXPECT_EQ(ctrl->m_TotalPacketPt, 0);
  EXPECT_EQ(LinesWith("RECV:"), (std::vector<std::string>{"RECV:4018", "RECV:4020", "RECV:4022"}));
}

TEST_F(NetExchange, OneByteChunksAndFourPacketsInOneWriteArriveOnceInOrder) {
  ctrl->RegistPacket(3018, -1, -1, -1);
  ctrl->RegistPacket(3020, -1, -1, -1);
  Bytes request;
  ASSERT_TRUE(NextRequest(&request));
  ASSERT_TRUE(peer->Write(MakePacket(4018, 8, 7), 1));
  ASSERT_TRUE(WaitNews(1));
  Frame();
  EXPECT_EQ(Count("RECV:4018"), 1);  // dispatched once

  ASSERT_TRUE(NextRequest(&request));
  // An empty body first: taken off the queue and freed, never dispatched.
  Bytes four = MakePacket(4026, 0);
  for (const Bytes& p : {MakePacket(4012, 4, 1), MakePacket(4013, 20, 2), MakePacket(4020, 8, 3)})
    four.insert(four.end(), p.begin(), p.end());
  ASSERT_TRUE(peer->Write(four));
  ASSERT_TRUE(WaitNews(4));
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_EQ(ctrl->RecvQueueSize(), 0u);
  EXPECT_FALSE(Logged("RECV:4026"));
  const std::vector<std::string> got = LinesWith("RECVEND:");
  EXPECT_EQ(got, (std::vector<std::string>{"RECVEND:4018", "RECVEND:4012", "RECVEND:4013", "RECVEND:4020"}));
  EXPECT_TRUE(Settle());
}

TEST_F(NetExchange, LargeAnswersArriveWhole) {
  // The full 400-slot item answer, and a body of 65536 bytes, whose total length no 16-bit
  // count can hold.
  for (int32_t length : {91204 - 16, 65536, proto::kBodyMax}) {
    Restart();
    ctrl->RegistPacket(3022, -1, -1, -1);
    Bytes request;
    ASSERT_TRUE(NextRequest(&request));
    Bytes answer = MakePacket(4022, length, 0);
    for (size_t i = 16; i < answer.size(); ++i) answer[i] = static_cast<uint8_t>(i * 7);
    ASSERT_TRUE(peer->Write(answer, 4000));
    ASSERT_TRUE(WaitNews(1));
    {
      std::lock_guard<std::mutex> lock(ctrl->m_Mutex);
      EXPECT_EQ(ctrl->m_RecvQueue.front().packet, answer) << length;
    }
    Frame();
    EXPECT_TRUE(Logged("RECV:4022")) << length;
    EXPECT_TRUE(Settle()) << length;
  }
}

TEST_F(NetExchange, AnUnaskedPacketDuringTheFirstWaitDoesNotSkipTheRequest) {
  ctrl->RegistPacket(3018, -1, -1, -1);
  Frames(5200);
  ASSERT_TRUE(peer->Accept(1000));
  ASSERT_TRUE(peer->Write(MakePacket(4012, 8, 1)));
  ASSERT_TRUE(WaitNews(1));
  Frame();
  EXPECT_TRUE(Logged("RECV:4012"));
  EXPECT_EQ(ctrl->m_TotalPacketPt, 1);
  EXPECT_EQ(ctrl->m_CurPacketPt, 0);
  Serve(3018, 4018);
  EXPECT_TRUE(Settle());
}

TEST_F(NetExchange, ASilentServerRaisesTheSendErrorAndTheTouchSendsAgain) {
  ctrl->RegistPacket(3018, -1, -1, -1);
  Bytes request;
  ASSERT_TRUE(NextRequest(&request));
  // The silence since the connection opened raises its own box first; the send time-out then
  // takes its place.
  Frames(59800);
  EXPECT_TRUE(g_NetWorkBox == nullptr || std::strcmp(g_NetWorkBox->boxText, "SEND ERROR [3018]") != 0);
  Frames(400);
  ASSERT_NE(g_NetWorkBox, nullptr);
  EXPECT_STREQ(g_NetWorkBox->boxText, "SEND ERROR [3018]");
  EXPECT_EQ(g_NetWorkBox->boxMode, kNetCloseKey);
  Frames(1000);
  EXPECT_EQ(Count("NETERRORPOP3"), 1) << "raised once, not every frame";
  EXPECT_EQ(ctrl->isNetWork(), 1);

  TouchBox();
  Serve(3018, 4018);
  EXPECT_TRUE(Settle());
}

TEST_F(NetExchange, AnUnansweredKeepAliveNeverRaisesABox) {
  ctrl->RegistPacket(3055, -1, -1, -1);
  Bytes request;
  ASSERT_TRUE(NextRequest(&request));
  EXPECT_EQ(proto::ReadHeader(request.data()).code, 3055);
  Frames(61000);
  EXPECT_EQ(g_NetWorkBox, nullptr);
  EXPECT_EQ(ctrl->m_TotalPacketPt, 0);
  EXPECT_EQ(ctrl->isNetWork(), 0);
}

TEST_F(NetExchange, EveryWaitHoldsAcrossTheWrapOfTheMillisecondClock) {
  // 2147483645 s is 2^32 - 3000 on the millisecond clock: the reconnect wait crosses the wrap.
  SetClockSeconds(2147483645);
  ASSERT_EQ(CUtil::_TimeGetTime(), 0xFFFFFFFFu - 2999u);
  ctrl->RegistPacket(3018, -1, -1, -1);
  Frames(4900);
  EXPECT_FALSE(peer->Accept(50));
  Frames(300);
  ASSERT_TRUE(peer->Accept(1000));
  Frames(1800);
  Bytes request;
  EXPECT_FALSE(peer->ReadPacket(&request, 50));
  ASSERT_TRUE(NextRequest(&request));
  Frames(59700);
  EXPECT_TRUE(g_NetWorkBox == nullptr || std::strcmp(g_NetWorkBox->boxText, "SEND ERROR [3018]") != 0);
  Frames(600);
  ASSERT_NE(g_NetWorkBox, nullptr);
  EXPECT_STREQ(g_NetWorkBox->boxText, "SEND ERROR [3018]");
}

TEST_F(NetExchange, TheFrameStepAllocatesNothingWhileItWaits) {
  ctrl->RegistPacket(3018, -1, -1, -1);
  // Waiting to reconnect, then waiting for the answer.
  testsupport::StartCountingAllocations();
  for (int i = 0; i < 200; ++i) Frame();
  EXPECT_EQ(testsupport::StopCountingAllocations(), 0);
  Bytes request;
  ASSERT_TRUE(NextRequest(&request));
  testsupport::StartCountingAllocations();
  for (int i = 0; i < 200; ++i) Frame();
  EXPECT_EQ(testsupport::StopCountingAllocations(), 0);
}

}  // namespace
}  // namespace nettest
