// The controller's life, its socket callbacks and the hand-over of the worker's news to the frame
// thread, the registration setting and the request queue's entry point.
#include "net/CNetWorkCtrl.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

#include "data/CUtil.h"
#include "engine/Log.h"
#include "net/NetGlobals.h"
#include "proto/ArenaMessages.h"

CNetWorkCtrl* g_NetWorkCtrl = nullptr;
CNetWorkCtrl* CNetWorkCtrl::pInstance = nullptr;

namespace {

bool g_QueueOnline = false;
char g_ServerHost[kSocketHostMax] = "127.0.0.1";
int g_ServerPort = kGameServerPort;

// Every callback finds its controller through the socket it is given, so a replaced controller's
// old connection can only ever reach the controller that owned it.
CNetWorkCtrl* Owner(CClientSocket* socket) {
  return static_cast<CNetWorkCtrl*>(socket);
}

// A time stamp; 0 means "not timing".
uint32_t NonZeroNow() {
  const uint32_t now = CUtil::_TimeGetTime();
  return now != 0 ? now : 1u;
}

}  // namespace

// The five socket callbacks. The worker thread only queues news; the frame thread applies it.
struct NetCallbacks {
  static void OnConnectComplete(CClientSocket* socket) { Owner(socket)->OnConnected(); }

  static void OnSendComplete(CClientSocket*, unsigned int) { engine::Log("OnSendComplete"); }

  static void OnRecvComplete(CClientSocket* socket, char* data, int len) {
    NetEvent e;
    e.kind = NetEvent::kPacket;
    e.generation = socket->GetGeneration();
    const auto* bytes = reinterpret_cast<const uint8_t*>(data);
    e.packet.assign(bytes, bytes + len);
    Owner(socket)->PushEvent(std::move(e));
  }

  static void OnDisconnect(CClientSocket* socket) {
    CNetWorkCtrl* owner = Owner(socket);
    if (CClientSocket::OnWorkerThread()) {
      NetEvent e;
      e.kind = NetEvent::kDisconnected;
      e.generation = socket->GetGeneration();
      owner->PushEvent(std::move(e));
    } else {
      owner->ApplyDisconnect(socket->GetGeneration());
    }
  }

  static void OnError(CClientSocket* socket, int, int code) {
    NetEvent e;
    e.kind = NetEvent::kError;
    e.generation = socket->GetGeneration();
    e.code = code;
    Owner(socket)->PushEvent(std::move(e));
  }
};

CNetWorkCtrl::CNetWorkCtrl() : m_SendPacket(new _TPacket()) {
  for (int i = 0; i < kPacketQueueMax; ++i) m_PacketParam1[i] = m_PacketParam2[i] = m_PacketParam3[i] = -1;
  CClientSocket::OnConnectComplete = &NetCallbacks::OnConnectComplete;
  CClientSocket::OnSendComplete = &NetCallbacks::OnSendComplete;
  CClientSocket::OnRecvComplete = &NetCallbacks::OnRecvComplete;
  CClientSocket::OnDisconnect = &NetCallbacks::OnDisconnect;
  CClientSocket::OnError = &NetCallbacks::OnError;
  pInstance = this;
}

CNetWorkCtrl::~CNetWorkCtrl() {
  // The worker is joined before anything it could reach is torn down.
  Close();
  CloseThread();
  delete m_SendPacket;
  if (pInstance == this) pInstance = nullptr;
}

void CNetWorkCtrl::DeleteInstacne() {
  CNetWorkCtrl* instance = pInstance;
  if (g_NetWorkCtrl == instance) g_NetWorkCtrl = nullptr;
  delete instance;
}

void CNetWorkCtrl::SetRequestQueueOnline(bool online) {
  g_QueueOnline = online;
}

bool CNetWorkCtrl::IsRequestQueueOnline() {
  return g_QueueOnline;
}

void CNetWorkCtrl::SetGameServer(const char* host, int port) {
  if (host == nullptr || std::strlen(host) >= sizeof g_ServerHost) {
    engine::Log("game server address ignored: longer than %d characters", kSocketHostMax - 1);
    return;
  }
  std::strcpy(g_ServerHost, host);
  g_ServerPort = port;
}

const char* CNetWorkCtrl::GetGameServerHost() {
  return g_ServerHost;
}

int CNetWorkCtrl::GetGameServerPort() {
  return g_ServerPort;
}

int CNetWorkCtrl::Connect(const char* host, int port) {
  const int result = CClientSocket::Connect(host, port);
  if (tryconnectTime == 0) tryconnectTime = NonZeroNow();
  return result;
}

void CNetWorkCtrl::CloseSocket() {
  Close();
}

void CNetWorkCtrl::RegistPacket(int key, int p1, int p2, int p3) {
  if (!g_QueueOnline) {
    engine::Log("RegistPacket %d (%d, %d, %d): request queue offline, dropped", key, p1, p2, p3);
    return;
  }
  if (key != kNetCloseKey && key != kNetReconnectKey && proto::FindRequest(key) == nullptr) {
    engine::Log("RegistPacket %d (%d, %d, %d): no such request, refused", key, p1, p2, p3);
    return;
  }
  if (m_TotalPacketPt >= kPacketQueueMax) {
    engine::Log("RegistPacket %d (%d, %d, %d): queue full (%d requests), refused", key, p1, p2, p3,
                kPacketQueueMax);
    return;
  }
  const int at = m_TotalPacketPt;
  m_PacketCode[at] = key;
  m_PacketParam1[at] = p1;
  m_PacketParam2[at] = p2;
  m_PacketParam3[at] = p3;
  ++m_TotalPacketPt;
  engine::Log("RegistPacket %d (%d, %d, %d): queued at %d", key, p1, p2, p3, at);
}

void CNetWorkCtrl::RegistRequest(int key, int p1, int p2, int p3) {
  if (g_NetWorkCtrl == nullptr) {
    engine::Log("RegistPacket %d (%d, %d, %d): no network controller, dropped", key, p1, p2, p3);
    return;
  }
  g_NetWorkCtrl->RegistPacket(key, p1, p2, p3);
}

void CNetWorkCtrl::PushEvent(NetEvent&& e) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (e.kind == NetEvent::kPacket) {
    if (m_RecvQueue.size() >= kRecvQueueMaxPackets ||
        m_RecvQueueBytes + e.packet.size() > kRecvQueueMaxBytes) {
      // Dropped, and the connection with it: the peer sends faster than the game takes packets.
      NetEvent full;
      full.kind = NetEvent::kError;
      full.generation = e.generation;
      full.code = ENOBUFS;
      m_RecvQueue.push_back(std::move(full));
      m_NewsCond.notify_all();
      RequestStop();
      return;
    }
    m_RecvQueueBytes += e.packet.size();
  }
  m_RecvQueue.push_back(std::move(e));
  m_NewsCond.notify_all();
}

bool CNetWorkCtrl::SettleAnswer(int maxMs) {
  // The pair comes when another player asks, not as an answer: its wait is not held up.
  if (m_AwaitCode == -1 || m_AwaitCode == proto::kAnswerQuickMatch || GetState() != kSocketOpen) return true;
  std::unique_lock<std::mutex> lock(m_Mutex);
  return m_NewsCond.wait_for(lock, std::chrono::milliseconds(maxMs), [this] { return !m_RecvQueue.empty(); });
}

size_t CNetWorkCtrl::RecvQueueSize() {
  std::lock_guard<std::mutex> lock(m_Mutex);
  return m_RecvQueue.size();
}

void CNetWorkCtrl::ApplyNews() {
  std::unique_lock<std::mutex> lock(m_Mutex);
  while (!m_RecvQueue.empty() && m_RecvQueue.front().kind != NetEvent::kPacket) {
    const NetEvent e = std::move(m_RecvQueue.front());
    m_RecvQueue.pop_front();
    lock.unlock();
    if (e.kind == NetEvent::kError) {
      engine::Log("OnError %d", e.code);
    } else {
      ApplyDisconnect(e.generation);
    }
    lock.lock();
  }
}

bool CNetWorkCtrl::TakePacket(std::vector<uint8_t>* packet) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (m_RecvQueue.empty() || m_RecvQueue.front().kind != NetEvent::kPacket) return false;
  *packet = std::move(m_RecvQueue.front().packet);
  m_RecvQueueBytes -= packet->size();
  m_RecvQueue.pop_front();
  return true;
}

void CNetWorkCtrl::OnConnected() {
  m_bConnected = 1;
  m_ConnState = kConnOpen;
  codeConnect = 2;
  m_ConnectTime = NonZeroNow();
  tryconnectTime = 0;
  engine::Log("CONNECT");
}

void CNetWorkCtrl::ApplyDisconnect(uint32_t generation) {
  // News of an older connection, or a second report of this one, changes nothing.
  if (generation != GetGeneration() || generation == m_AppliedDisconnect) return;
  m_AppliedDisconnect = generation;
  // A worker that ended by itself has left its descriptor to be closed here.
  if (GetState() == kSocketClosed) CloseThread();
  m_bConnected = 0;
  m_ConnectTime = 0;
  tryconnectTime = 0;
  m_WaitCnt = 0;
  if (m_TotalPacketPt != 0) {
    m_ConnState = kConnLost;
  } else {
    m_ConnState = kConnNone;
    m_CurPacketPt = 0;
    m_TotalPacketPt = 0;
    std::memset(m_PacketCode, 0, sizeof m_PacketCode);
  }
  engine::Log("OnDisconnect");
}
