// Counting lobby events into the daily missions and the first ten achievements, and completing
// a lobby mission.
#include "data/CMissionCtrl.h"

#include <algorithm>

#include "engine/Log.h"

namespace {

// Achievements past these are advanced only by the game server's mission messages.
constexpr int kCountedAchievements = 10;

}  // namespace

void CMissionCtrl::CheckLobbyMission(int type, int value, int /*extra*/) {
  bool changed = false;
  for (int i = 0; i < kDayMissionCount; ++i) changed |= CountLobbyMission(kDayMissionTable, i, type, value);
  for (int i = 0; i < kCountedAchievements; ++i)
    changed |= CountLobbyMission(kAchieveMissionTable, i, type, value);
  if (changed) g_MissionPakcetRegist = 1;
}

bool CMissionCtrl::CountLobbyMission(int table, int index, int type, int value) {
  int count = 0;
  _LOBBYMISSION* records = GetLobbyMissionTable(table, &count);
  _LOBBYMISSION& m = records[index];
  // A claimed mission (state 3) stays claimed: counting it again would pay it twice.
  if (m.lmType != type || m.lmState == kLobbyCompleted || m.lmState == kLobbyTaken) return false;
  const int before = m.lmProgress;
  long long progress = m.lmProgress;
  // The counting rule of each event type (kLobbyEvent* in CMissionCtrlGlobals.h). Types 5, 11 and
  // 14 are reported by no part of the game today but keep their rule; 4 and the rest count nothing.
  switch (type) {
    case 2:
    case 8:
    case 11:
    case 14:
    case 15:
    case 20:
      if (value == m.lmParam) ++progress;
      break;
    case 7:
    case 16:
    case 19:
      if (value >= m.lmParam) ++progress;
      break;
    case 9:
    case 10:
    case 17:
      progress += std::max(value, 0);
      break;
    case 12:
      progress = value;
      break;
    case 1:
    case 3:
    case 5:
    case 6:
    case 13:
    case 18:
    case 21:
    case 22:
    case 23:
      ++progress;
      break;
    default:
      return false;
  }
  // Summed values stop at the target, so they never wrap.
  if (progress >= m.lmTarget) {
    m.lmProgress = m.lmTarget;
    LobbyMissionComplete(table, index);
    return true;
  }
  m.lmProgress = static_cast<int32_t>(progress);
  return m.lmProgress != before;
}

void CMissionCtrl::LobbyMissionComplete(int table, int index) {
  int count = 0;
  _LOBBYMISSION* records = GetLobbyMissionTable(table, &count);
  if (records == nullptr || index < 0 || index >= count) {
    engine::Log("CMissionCtrl: lobby mission %d of table %d does not exist", index, table);
    return;
  }
  records[index].lmState = kLobbyCompleted;
  g_MissionNew = 1;
  g_MissionPakcetRegist = 1;
}
