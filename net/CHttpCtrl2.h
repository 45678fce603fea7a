// The HTTP service controller (g_HttpCtrl): its request table, error state and account answer
// as the frame loop reads them. Nothing queues requests yet, so it is never busy.
#pragma once

// The build number of this program: the version check compares the service's newest build with
// it, and the title and loading screens show it.
inline constexpr int kBuildNumber = 4;

inline constexpr int kHttpPacketMax = 10;
// m_ErrState values.
inline constexpr int kHttpNoError = 0;
inline constexpr int kHttpRequestFailed = 1;
inline constexpr int kHttpNewerBuild = 2;

class CHttpCtrl2 {
 public:
  // One step of the request table; returns the number of requests in it.
  int Process() { return m_PacketCnt; }
  // Above 0 while requests are pending.
  int GetNetState() const { return m_PacketCnt; }
  // The current request is posted again by the next Process.
  void reSendPacket();
  // The box of the current error state.
  void DrawErrBox();

  int m_PacketCnt = 0;
  int m_CurPacket = 0;
  int m_PacketState[kHttpPacketMax] = {};
  int m_ErrState = kHttpNoError;
  int m_UID = -1;
  int m_BannerCnt = 0;
};

extern CHttpCtrl2* g_HttpCtrl;
