// The game-server controller (g_NetWorkCtrl): the registration entry point of every request, the
// arena matching state and the per-frame step. This is the part the frame loop and the scenes
// call; there is no connection yet, so a registered request is logged and dropped and the
// controller is never busy.
#pragma once

inline constexpr int kPacketQueueMax = 200;
// The control key that closes the connection; also the message id of the network error box.
inline constexpr int kNetCloseKey = 250712;
// m_MatchState values.
inline constexpr int kMatchHidden = 0;
inline constexpr int kMatchWaiting = 1;
inline constexpr int kMatchLeaving = 2;

class CNetWorkCtrl {
 public:
  // Callers pass -1 for the parameters a request does not use.
  void RegistPacket(int key, int p1, int p2, int p3);
  void Process();
  void Draw();
  // 1 while the player has to wait for the network.
  int isNetWork() const { return m_WaitCnt > 0 || m_TotalPacketPt > 0 ? 1 : 0; }
  // Re-arms the request being served.
  void ReSendPacket();
  // Leaves the arena game.
  void SendLeaveGame();

  int m_PacketCode[kPacketQueueMax] = {};
  int m_CurPacketPt = 0;
  int m_TotalPacketPt = 0;
  int m_MatchState = kMatchHidden;
  int m_WaitCnt = 0;
  int m_SendCode = -1;
};

extern CNetWorkCtrl* g_NetWorkCtrl;
