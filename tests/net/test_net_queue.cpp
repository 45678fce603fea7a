// The request queue without a server: what registration keeps with the setting off and on, its
// bound, the keys it refuses, and the re-arm and keep-alive rules.
#include <cstring>
#include <string>

#include "NetTestUtil.h"

namespace nettest {
namespace {

using NetQueue = NetCtrlTest;

TEST_F(NetQueue, RegistrationKeepsRequestsOnlyWhenTheQueueIsOnline) {
  // Restart comes before the setting is changed, so each pass begins with an empty queue and an
  // empty log and the counts of the two passes do not add up.
  for (bool online : {false, true}) {
    Restart();
    CNetWorkCtrl::SetRequestQueueOnline(online);
    ctrl->RegistPacket(3021, 2, -1, -1);
    ctrl->RegistPacket(3017, -1, -1, -1);
    ctrl->RegistPacket(kNetReconnectKey, -1, -1, -1);
    const int kept = online ? 3 : 0;
    EXPECT_EQ(ctrl->m_TotalPacketPt, kept) << online;
    EXPECT_EQ(ctrl->isNetWork(), online ? 1 : 0);
    if (online) {
      EXPECT_EQ(ctrl->m_PacketCode[0], 3021);
      EXPECT_EQ(ctrl->m_PacketParam1[0], 2);
      EXPECT_EQ(ctrl->m_PacketCode[1], 3017);
      EXPECT_EQ(ctrl->m_PacketCode[2], kNetReconnectKey);
    }
    // The line is logged once in both modes, so it shows that a request was registered, not that
    // it was kept.
    EXPECT_EQ(Count("RegistPacket 3021 (2, -1, -1)"), 1) << online;
    // Offline nothing is ever sent: the controller never connects.
    Frames(8000);
    // The 8000 ms just run outlast the 5-second reconnect wait, so online a connection must be
    // there.
    EXPECT_EQ(peer->Accept(online ? 1000 : 100), online) << online;
  }
}

TEST_F(NetQueue, TheHookEntryReachesTheCurrentController) {
  CNetWorkCtrl::RegistRequest(3017, -1, -1, -1);
  EXPECT_EQ(ctrl->m_TotalPacketPt, 1);
  // The static entry finds its controller through this global; with null the request is logged and
  // dropped, and the old controller's total stays 1.
  g_NetWorkCtrl = nullptr;
  CNetWorkCtrl::RegistRequest(3019, -1, -1, -1);
  EXPECT_TRUE(Logged("RegistPacket 3019 (-1, -1, -1): no network controller, dropped"));
  EXPECT_EQ(ctrl->m_TotalPacketPt, 1);
  g_NetWorkCtrl = ctrl;
}

TEST_F(NetQueue, AFullQueueAndUnknownKeysAreRefused) {
  for (int i = 0; i < kPacketQueueMax; ++i) ctrl->RegistPacket(3017, i, -1, -1);
  ctrl->RegistPacket(3019, -1, -1, -1);
  EXPECT_EQ(ctrl->m_TotalPacketPt, kPacketQueueMax);
  EXPECT_EQ(ctrl->m_PacketCode[kPacketQueueMax - 1], 3017);
  EXPECT_TRUE(Logged("RegistPacket 3019 (-1, -1, -1): queue full"));

  // Without a fresh queue, the keys below could be turned away for lack of room instead of for
  // their value.
  Restart();
  for (int key : {0, -1, 3026, 4018, 250714}) ctrl->RegistPacket(key, -1, -1, -1);
  EXPECT_EQ(ctrl->m_TotalPacketPt, 0);
  EXPECT_EQ(Count("no such request, refused"), 5);
}

TEST_F(NetQueue, ReSendArmsOnlyASentRequestWithAKnownKey) {
  struct Case {
    int total, cur, entry, sendCode;
    int armed;  // what the entry holds afterwards
  };
  // Arming copies m_SendCode into the current entry only if that entry is 0, cur is below total
  // and the code is a known request. So 3020 is not overwritten by 3018, total 1 with cur 1 arms
  // nothing, and neither does -1 or the answer code 4018.
  for (const Case& c : {Case{1, 0, 0, 3018, 3018}, Case{1, 0, 3020, 3018, 3020}, Case{0, 0, 0, 3018, 0},
                        Case{1, 1, 0, 3018, 0}, Case{1, 0, 0, -1, 0}, Case{1, 0, 0, 4018, 0},
                        Case{2, 1, 0, kNetCloseKey, kNetCloseKey}}) {
    ctrl->m_TotalPacketPt = c.total;
    ctrl->m_CurPacketPt = c.cur;
    ctrl->m_PacketCode[0] = ctrl->m_PacketCode[1] = c.entry;
    ctrl->m_SendCode = c.sendCode;
    ctrl->ReSendPacket();
    EXPECT_EQ(ctrl->m_PacketCode[c.cur < 2 ? c.cur : 0], c.armed)
        << c.total << " " << c.cur << " " << c.sendCode;
  }
}

TEST_F(NetQueue, ALostKeepAliveIsSkippedWithoutABox) {
  ctrl->RegistPacket(3055, -1, -1, -1);
  ctrl->RegistPacket(3018, -1, -1, -1);
  ctrl->m_SendCode = 3055;
  EXPECT_EQ(ctrl->CheckAlivePacket(), 1);
  EXPECT_EQ(ctrl->m_CurPacketPt, 1);
  EXPECT_EQ(ctrl->m_SendCode, -1);
  ctrl->m_SendCode = 3018;
  EXPECT_EQ(ctrl->CheckAlivePacket(), 0);
  // The entry at index 1 still holds 3018, yet the skip happens: the decision follows m_SendCode,
  // the code last sent.
  ctrl->m_SendCode = 3055;
  EXPECT_EQ(ctrl->CheckAlivePacket(), 1);
  EXPECT_EQ(ctrl->m_TotalPacketPt, 0) << "the last one empties the queue";
  EXPECT_EQ(ctrl->isNetWork(), 0);
}

TEST_F(NetQueue, TickerMessagesFillTheRingAndWrap) {
  const std::string longText(300, 'a');
  // One message per slot brings the write position back to 0, so "again" replaces the oldest text
  // and the counter ends at 1, the next slot to write.
  for (int i = 0; i < kMesSlotCount; ++i) CNetWorkCtrl::InsertMessText(i == 3 ? longText.c_str() : "hello");
  CNetWorkCtrl::InsertMessText("again");
  EXPECT_STREQ(g_MesBuff[0], "again");
  EXPECT_STREQ(g_MesBuff[1], "hello");
  EXPECT_EQ(std::strlen(g_MesBuff[3]), static_cast<size_t>(kMesSlotSize - 1)) << "cut to its slot";
  EXPECT_EQ(g_MesSlotCnt, 1);
}

}  // namespace
}  // namespace nettest
