// The controller's per-frame step: lost connections and time-outs become the error box, the
// queue connects when it holds requests, sends them one at a time and advances on the answer the
// request in flight awaits; one received packet is dispatched per frame.
#include <cstdio>
#include <cstring>

#include "data/CUnitSlotGlobals.h"
#include "data/CUtil.h"
#include "engine/Log.h"
#include "net/CNetWorkCtrl.h"
#include "net/NetGlobals.h"
#include "render/CQuestBox.h"
#include "render/Font.h"

namespace {

// The first request waits this long after the connection opened.
constexpr uint32_t kFirstSendDelayMs = 2000;
// A reconnect is tried this long after the connection was found closed.
constexpr uint32_t kReconnectDelayMs = 5000;
// No connection, no packet, or no answer for this long raises the error box.
constexpr uint32_t kNetTimeoutMs = 60000;
constexpr int kTextConnectionLost = 284;

// The box every network error shows: 20 x 16 tiles of sheet 77 centred on the screen.
constexpr int kNetBoxSheet = 77;
constexpr int kNetBoxCx = 400;
constexpr int kNetBoxCy = 240;
constexpr int kNetBoxTile = 19;
constexpr int kNetBoxCols = 20;
constexpr int kNetBoxRows = 16;

// The clock wraps at 2^32: only unsigned differences are compared. A stamp is never 0, which
// means "not timing".
uint32_t Now() {
  return CUtil::_TimeGetTime();
}
uint32_t Stamp() {
  const uint32_t now = Now();
  return now != 0 ? now : 1u;
}
uint32_t Since(uint32_t t) {
  return Now() - t;
}

}  // namespace

void CNetWorkCtrl::ShowErrorBox(const char* text, const char* log) {
  delete g_Box;
  g_Box = nullptr;
  delete g_NetWorkBox;
  g_NetWorkBox = new CQuestBox();
  g_NetWorkBox->Create(kNetBoxSheet, 0, kNetBoxCx, kNetBoxCy, kNetBoxTile, kNetBoxTile, kNetBoxCols,
                       kNetBoxRows, text, kNetCloseKey, 0);
  engine::Log("%s", log);
}

void CNetWorkCtrl::Process() {
  ApplyNews();

  // The connection was lost with requests pending.
  if (m_ConnState == kConnLost) {
    if (CheckAlivePacket() == 1) return;
    ShowErrorBox("ERROR1 CONNECT", "NETERRORPOP1");
    m_ConnState = kConnNone;
  }

  // No connection, or silence, for too long.
  if (tryconnectTime != 0 && Since(tryconnectTime) > kNetTimeoutMs) {
    if (CheckAlivePacket() == 1) {
      tryconnectTime = 0;
      return;
    }
    ShowErrorBox(g_Font != nullptr ? g_Font->GetString(kTextConnectionLost) : "", "NETERRORPOP2");
    m_ConnState = kConnNone;
    tryconnectTime = 0;
  }

  // Closed and no box: connect a while after requests were found waiting.
  if (GetState() != kSocketOpen && g_NetWorkBox == nullptr) {
    if (m_TotalPacketPt <= 0) return;
    if (m_ReconnectTime == 0) m_ReconnectTime = Stamp();
    if (Since(m_ReconnectTime) > kReconnectDelayMs) {
      Connect(GetGameServerHost(), GetGameServerPort());
      m_ReconnectTime = 0;
    }
    return;
  }

  // Open, or a box is shown.
  if (m_TotalPacketPt > 0) SendRegistPacket();

  // No answer for too long.
  if (m_SendCode != -1 && m_SendTime != 0 && Since(m_SendTime) > kNetTimeoutMs) {
    if (CheckAlivePacket() == 1) return;
    // It takes the place of any other box, once: it stays until a touch re-sends, which starts
    // a new wait.
    char text[32];
    std::snprintf(text, sizeof text, "SEND ERROR [%d]", m_SendCode);
    if (g_NetWorkBox == nullptr || std::strcmp(g_NetWorkBox->boxText, text) != 0)
      ShowErrorBox(text, "NETERRORPOP3");
  }

  // 6 and 7. One received packet.
  std::vector<uint8_t> packet;
  if (TakePacket(&packet)) HandlePacket(packet);
}

void CNetWorkCtrl::HandlePacket(const std::vector<uint8_t>& bytes) {
  const proto::PacketView packet(bytes.data(), bytes.size());
  const int code = packet.Code();
  if (packet.Length() > 0) {
    m_SendTime = Stamp();
    tryconnectTime = Stamp();
    engine::Log("RECV:%d", code);
    if (packet.GetHeader().magic != proto::kMagic)
      engine::Log("RECV:%d magic %08x", code, static_cast<unsigned>(packet.GetHeader().magic));
    Dispatch(packet);
    engine::Log("RECVEND:%d", code);
  }
  // Only the answer the request in flight waits for moves the queue on; anything else the
  // server sends in between is dispatched and leaves the queue where it is.
  if (m_TotalPacketPt > 0 && m_AwaitCode != -1 && code == m_AwaitCode) {
    m_AwaitCode = -1;
    AdvanceQueue();
  }
}

void CNetWorkCtrl::AdvanceQueue() {
  ++m_CurPacketPt;
  if (m_CurPacketPt < m_TotalPacketPt) return;
  ClearQueue();
  m_SendCode = -1;
  m_SendTime = 0;
  codeConnect = 0;
  if (g_Dungeon != kBattleArena && m_bArenaLogin != 1) RegistPacket(kNetCloseKey, -1, -1, -1);
}

void CNetWorkCtrl::ClearQueue() {
  m_CurPacketPt = 0;
  m_TotalPacketPt = 0;
  m_WaitCnt = 0;
  m_AwaitCode = -1;
  std::memset(m_PacketCode, 0, sizeof m_PacketCode);
}

void CNetWorkCtrl::SendRegistPacket() {
  if (m_CurPacketPt < 0 || m_CurPacketPt >= m_TotalPacketPt) return;
  const int at = m_CurPacketPt;
  const int key = m_PacketCode[at];
  if (key != 0) {
    m_SendCode = key;
    m_SendTime = Stamp();
  }
  if (m_ConnectTime != 0 && Since(m_ConnectTime) < kFirstSendDelayMs) return;
  if (key == 0) return;

  if (key == kNetCloseKey) {
    m_PacketCode[at] = 0;
    m_SendCode = -1;
    m_SendTime = 0;
    // The close ends the exchange; requests registered after it are served on this connection.
    if (at + 1 >= m_TotalPacketPt) {
      ClearQueue();
      CloseSocket();
    } else {
      ++m_CurPacketPt;
    }
    return;
  }
  if (key == kNetReconnectKey) {
    if (codeConnect == 0 && GetState() != kSocketOpen) {
      codeConnect = 1;
      Connect(GetGameServerHost(), GetGameServerPort());
    } else if (codeConnect == 0 || codeConnect == 2) {
      m_PacketCode[at] = 0;
      codeConnect = 0;
      AdvanceQueue();
    }
    return;
  }

  const proto::RequestInfo* info = proto::FindRequest(key);
  if (info == nullptr) {
    // Never registered (RegistPacket refuses unknown keys); skipped so the queue cannot stall.
    engine::Log("SendRegistPacket: unknown request %d skipped", key);
    m_PacketCode[at] = 0;
    AdvanceQueue();
    return;
  }
  switch (key) {
    case proto::kCodeRegistUser:
      engine::Log("_eCSRegistUser");
      break;
    case proto::kCodeLoginUser:
      m_bArenaLogin = 1;
      engine::Log("_eCSLoginUser");
      break;
    case proto::kCodeJoinChannel:
      m_MatchState = kMatchWaiting;
      engine::Log("_eCSJoinChannel Join");
      break;
    case proto::kCodeQuickMatchGame:
      engine::Log("_eCSQuickMatchGame Join");
      break;
    case proto::kCodeReadyGame:
      engine::Log("Send _eCSReadyGame");
      break;
    default:
      break;
  }
  switch (SendQueued(*info, at)) {
    case QueuedSend::kSent:
      m_PacketCode[at] = 0;
      if (info->answer == proto::kNoAnswer) {
        AdvanceQueue();
      } else {
        m_AwaitCode = info->answer;
      }
      break;
    case QueuedSend::kNoSender:
      engine::Log("SendRegistPacket: request %d has no sender yet, skipped", key);
      m_PacketCode[at] = 0;
      AdvanceQueue();
      break;
    case QueuedSend::kSkipped:
      // The sender found nothing to send (a hero or slot that does not exist).
      engine::Log("SendRegistPacket: request %d had nothing to send, skipped", key);
      m_PacketCode[at] = 0;
      AdvanceQueue();
      break;
    case QueuedSend::kFailed:
      // Kept: the lost connection's box and its touch send it again.
      break;
  }
}

int CNetWorkCtrl::CheckAlivePacket() {
  if (m_SendCode != proto::kCodePlayAlive) return 0;
  m_SendCode = -1;
  m_AwaitCode = -1;
  ++m_CurPacketPt;
  if (m_CurPacketPt >= m_TotalPacketPt) {
    ClearQueue();
    m_SendTime = 0;
    codeConnect = 0;
  }
  return 1;
}

void CNetWorkCtrl::ReSendPacket() {
  // Only a request that went out, with a key the queue knows, is armed again.
  if (m_CurPacketPt < 0 || m_CurPacketPt >= m_TotalPacketPt || m_PacketCode[m_CurPacketPt] != 0) return;
  if (m_SendCode != kNetCloseKey && m_SendCode != kNetReconnectKey &&
      proto::FindRequest(m_SendCode) == nullptr)
    return;
  m_PacketCode[m_CurPacketPt] = m_SendCode;
  m_AwaitCode = -1;
}
