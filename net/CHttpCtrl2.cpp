// The HTTP service controller's retry and error box.
#include "net/CHttpCtrl2.h"

CHttpCtrl2* g_HttpCtrl = nullptr;

void CHttpCtrl2::reSendPacket() {
  if (m_CurPacket >= 0 && m_CurPacket < kHttpPacketMax) m_PacketState[m_CurPacket] = 0;
}

void CHttpCtrl2::DrawErrBox() {
  // No request is made yet, so no error state is ever raised.
}
