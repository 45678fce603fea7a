// The game-server controller's entry points as the frame loop and the scenes use them. With no
// connection to a server, requests are logged and dropped, so nothing waits on an answer.
#include "net/CNetWorkCtrl.h"

#include "engine/Log.h"

CNetWorkCtrl* g_NetWorkCtrl = nullptr;

void CNetWorkCtrl::RegistPacket(int key, int p1, int p2, int p3) {
  engine::Log("RegistPacket %d (%d, %d, %d): no game server connection, dropped", key, p1, p2, p3);
}

void CNetWorkCtrl::Process() {}

void CNetWorkCtrl::Draw() {}

void CNetWorkCtrl::ReSendPacket() {
  if (m_CurPacketPt >= 0 && m_CurPacketPt < kPacketQueueMax) m_PacketCode[m_CurPacketPt] = m_SendCode;
}

void CNetWorkCtrl::SendLeaveGame() {
  engine::Log("SendLeaveGame: no game server connection");
}
