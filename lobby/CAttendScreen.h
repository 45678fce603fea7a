// The attendance calendar (tab 465): 28 days in four rows of seven, today's cell blinking, every
// day up to today stamped, and on the first touch the popup of today's reward.
#pragma once

#include "lobby/LobbyScreens.h"

class CGameLobby;

inline constexpr int kAttendDays = 28;

struct AttendReward {
  int code, amount;
};
// Day n's reward is entry n - 1.
extern const AttendReward g_Attendreward[kAttendDays];

class CAttendScreen : public ILobbyScreen {
 public:
  explicit CAttendScreen(CGameLobby& lobby) : m_Lobby(lobby) {}

  void Process() override {}
  void Draw() override;
  // The first touch offers today's reward; after that the popup's button closes the calendar.
  bool TouchIn(int x, int y) override;
  void TouchMove(int x, int y) override { (void)x, (void)y; }
  void TouchOut(int x, int y) override { (void)x, (void)y; }
  // Only the popup's button closes the calendar: the back button is held.
  bool CtrlMessage(int id, int arg) override;
  bool IsDone() const override { return m_Done; }

  // True while day index `day` (0-based) shows its highlighted frame at timer `timer`.
  static bool CellLit(int day, int timer);
  // True when day index `day` carries the taken stamp.
  static bool Stamped(int day);
  bool RewardShown() const { return m_bAttendReward; }

 private:
  CGameLobby& m_Lobby;
  bool m_bAttendReward = false;
  bool m_Done = false;
};

// Installs the attendance opener into the lobby's screen table.
void InstallAttendScreen();
