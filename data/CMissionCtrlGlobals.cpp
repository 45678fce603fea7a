// The mission globals, the forwarders for the roster's hooks and the reset.
#include "data/CMissionCtrlGlobals.h"

#include <cstring>
#include <iterator>

#include "data/CMissionCtrl.h"
#include "data/CWorldmapInfo.h"

// Holds the lobby mission tables, the stage progress and the other mission counters. Callers reach
// a table by number through GetLobbyMissionTable, and events reach the controller through the
// forwarders, which drop them while g_Mission is null. ResetMissionGlobals puts everything back to
// its starting state.
_LOBBYMISSION g_DayMission[kDayMissionCount] = {};
_LOBBYMISSION g_RelayMission[kRelayMissionCount] = {};
_LOBBYMISSION g_EventMission[kEventMissionCount] = {};
_LOBBYMISSION g_AchieveMission[kAchieveMissionCount] = {};
int g_StageProgress[kStageProgressCount] = {};
unsigned char g_MissionNew = 0;
unsigned char g_MissionPakcetRegist = 0;
int g_MP = 0;

// The order of kTables fixes the numbers: 0 day, 1 relay, 2 event, 3 achievement. An unknown
// number gives null and a count of 0; `count` itself may be null.
_LOBBYMISSION* GetLobbyMissionTable(int table, int* count) {
  struct Table {
    _LOBBYMISSION* records;
    int count;
  };
  static const Table kTables[] = {
      {g_DayMission, kDayMissionCount},
      {g_RelayMission, kRelayMissionCount},
      {g_EventMission, kEventMissionCount},
      {g_AchieveMission, kAchieveMissionCount},
  };
  const bool known = table >= 0 && table < static_cast<int>(std::size(kTables));
  if (count != nullptr) *count = known ? kTables[table].count : 0;
  return known ? kTables[table].records : nullptr;
}

void ForwardCheckLobbyMission(int type, int value, int extra) {
  if (g_Mission != nullptr) g_Mission->CheckLobbyMission(type, value, extra);
}

void ForwardCheckMission(int type, int value, int value2) {
  if (g_Mission != nullptr) g_Mission->CheckMission(type, value, value2);
}

// Pointers are set to null after the delete, so later events are ignored and a second reset does
// no harm.
void ResetMissionGlobals() {
  delete g_Mission;
  g_Mission = nullptr;
  delete g_WorldmapInfo;
  g_WorldmapInfo = nullptr;
  std::memset(g_DayMission, 0, sizeof g_DayMission);
  std::memset(g_RelayMission, 0, sizeof g_RelayMission);
  std::memset(g_EventMission, 0, sizeof g_EventMission);
  std::memset(g_AchieveMission, 0, sizeof g_AchieveMission);
  std::memset(g_StageProgress, 0, sizeof g_StageProgress);
  g_MissionNew = 0;
  g_MissionPakcetRegist = 0;
  g_MP = 0;
}
