// The rules of the attendance calendar: the fixed 28 rewards, which cell blinks and which are
// stamped, and the offer of today's reward. The calendar credits nothing itself.
#include "lobby/CAttendScreen.h"

#include "engine/Log.h"
#include "lobby/CGameLobby.h"
#include "lobby/LobbyGlobals.h"
#include "net/AccountGlobals.h"

const AttendReward g_Attendreward[kAttendDays] = {
    {9997, 200}, {10000, 3},  {9997, 500},  {10000, 4}, {9999, 3},    {10000, 5},   {10001, 1},
    {9999, 4},   {10000, 6},  {9997, 700},  {9999, 5},  {10000, 7},   {9997, 1000}, {10001, 1},
    {9999, 6},   {10000, 8},  {9997, 1200}, {10000, 9}, {9997, 1500}, {9999, 7},    {10003, 1},
    {9999, 7},   {10000, 10}, {9997, 2000}, {10001, 1}, {10002, 1},   {10003, 1},   {9999, 30},
};

namespace {

constexpr int kBlinkPeriod = 20, kBlinkLit = 14;

ILobbyScreen* OpenAttend(CGameLobby& lobby, int) {
  return new CAttendScreen(lobby);
}

}  // namespace

void InstallAttendScreen() {
  SetLobbyScreenOpener(LobbyScreen::kAttend, &OpenAttend);
}

bool CAttendScreen::CellLit(int day, int timer) {
  return day == g_AttendDay && timer % kBlinkPeriod <= kBlinkLit;
}

bool CAttendScreen::Stamped(int day) {
  return day <= g_AttendDay;
}

bool CAttendScreen::TouchIn(int x, int y) {
  (void)x, (void)y;
  if (m_bAttendReward) return false;  // the popup's button has it
  m_bAttendReward = true;
  if (g_AttendDay < 0 || g_AttendDay >= kAttendDays) {
    // Past the calendar's last day there is no entry to offer: the calendar just closes.
    engine::Log("attendance: day %d has no reward", g_AttendDay + 1);
    g_Attend = 0;
    m_Done = true;
    return true;
  }
  const AttendReward& r = g_Attendreward[g_AttendDay];
  m_Lobby.CreateRewardPopup(0, r.code, r.amount);
  return true;
}

bool CAttendScreen::CtrlMessage(int id, int arg) {
  (void)arg;
  return id == kCtrlBack;
}
