// The rows of the built-in lobby mission tables and the filling of the records from them.
#include "data/CMissionCtrlTables.h"

#include <cstring>

#include "data/CMissionCtrl.h"
#include "data/CMissionCtrlGlobals.h"

namespace {

// Turns constant rows into the lobby mission records that the game counts and pays from. The three
// public functions hand their own row table and record table to Fill, which wipes the records and
// copies the rows across in order. A row's position becomes both its index in the table and its
// display number, so reordering rows changes which saved progress belongs to which mission. Rows
// are initialised by position, so the field order here must match them.
struct MissionRow {
  int text;  // language text id
  int type;
  int param;
  int target;
  int rewardKind;
  int rewardValue;
};

constexpr int kGold = kRewardGold;
constexpr int kJewel = kRewardJewel;

// CountLobbyMission compares the third value with the reported one by rules that depend on the
// type. The second row needs five dungeon events of exactly mode 1, while the item row is met by
// one item of grade 2 or higher.
constexpr MissionRow kDayRows[kDayMissionCount] = {
    {112, kLobbyEventGameLoaded, 0, 1, kJewel, 1}, {223, kLobbyEventDungeon, 1, 5, kGold, 500},
    {222, kLobbyEventDungeon, 3, 3, kGold, 800},   {70, 5, 0, 5, kJewel, 1},
    {117, kLobbyEventBattle, 0, 5, kJewel, 1},     {76, kLobbyEventEnforce, 0, 5, kGold, 700},
    {154, kLobbyEventItem, 2, 1, kJewel, 2},       {139, kLobbyEventBuff, 3, 1, kGold, 500},
};

constexpr MissionRow kRelayRows[kRelayMissionCount] = {
    {188, kLobbyEventMonster, 0, 100, kGold, 1500},  {229, kLobbyEventDungeon, 3, 15, kJewel, 3},
    {261, kLobbyEventDungeon, 2, 30, kJewel, 3},     {42, kLobbyEventItem, 2, 20, kGold, 2000},
    {252, kLobbyEventItem, -1, 50, kJewel, 10},      {28, kLobbyEventJewel, 0, 30, kGold, 1700},
    {150, kLobbyEventGold, 0, 10000, kGold, 2500},   {153, kLobbyEventBuffCount, 0, 100, kJewel, 3},
    {79, kLobbyEventHeroAction, 0, 10, kGold, 2000}, {22, kLobbyEventEnforce, 1, 5, kJewel, 20},
};

// CheckLobbyMission counts only the first ten rows, so moving a row across that border changes how
// it advances. Level rows take the reported level as their progress: the first completes at level
// 30, and its param is not read.
constexpr MissionRow kAchieveRows[kAchieveMissionCount] = {
    {179, kLobbyEventLevel, 0, 30, kJewel, 30},         {95, kLobbyEventLevel, 0, 60, kJewel, 90},
    {178, kLobbyEventLevel, 0, 99, kJewel, 150},        {33, kLobbyEventNewHero, 0, 1, kJewel, 20},
    {141, kLobbyEventChapter, 0, 1, kRewardBox2, 1},    {174, kLobbyEventChapter, 1, 1, kRewardBox3, 1},
    {75, kLobbyEventChapter, 2, 1, kRewardBox2, 1},     {155, kLobbyEventChapter, 3, 1, kRewardBox4, 1},
    {206, kLobbyEventHeroAction, 0, 1, kJewel, 10},     {175, kLobbyEventHeroValue, 3, 1, kJewel, 50},
    {66, kLobbyEventBattle, 0, 1, kJewel, 15},          {167, kLobbyEventArenaGrade, 2, 1, kJewel, 30},
    {87, kLobbyEventArenaGrade, 3, 1, kRewardBox2, 1},  {158, kLobbyEventArenaGrade, 4, 1, kRewardBox3, 1},
    {163, kLobbyEventArenaGrade, 5, 1, kRewardBox4, 1},
};

void Fill(_LOBBYMISSION* records, const MissionRow* rows, int count, MissionTextFn text) {
  // Zeroing first also supplies the terminator: strncpy below copies at most 99 bytes, so the last
  // byte of a longer text stays 0. Earlier progress and claimed states are lost here.
  std::memset(records, 0, sizeof(_LOBBYMISSION) * static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    _LOBBYMISSION& m = records[i];
    const MissionRow& row = rows[i];
    m.lmNumber = i;
    const char* t = text != nullptr ? text(row.text) : nullptr;
    if (t != nullptr) std::strncpy(m.lmText, t, kLobbyTextSize - 1);
    m.lmType = row.type;
    m.lmParam = row.param;
    m.lmProgress = 0;
    m.lmTarget = row.target;
    m.lmRewardKind = row.rewardKind;
    m.lmRewardValue = row.rewardValue;
    m.lmState = kLobbyRunning;
  }
}

}  // namespace

void FillDayMissions(MissionTextFn text) {
  Fill(g_DayMission, kDayRows, kDayMissionCount, text);
}

void FillRelayMissions(MissionTextFn text) {
  Fill(g_RelayMission, kRelayRows, kRelayMissionCount, text);
}

void FillAchieveMissions(MissionTextFn text) {
  Fill(g_AchieveMission, kAchieveRows, kAchieveMissionCount, text);
}
