// Lobby missions: the built-in tables, the counting rule of every event type, completion at the
// target, and the records that are never counted (completed, claimed, relay, later achievements).
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "data/CMissionCtrl.h"
#include "data/CMissionCtrlTables.h"
#include "data/DataGlobals.h"

namespace {

// Drives CMissionCtrl through the global mission tables and checks what it leaves there. A test
// writes records into a table, sends events to CheckLobbyMission or completes a record directly,
// then reads back progress, state and two flags: g_MissionPakcetRegist goes to 1 when a progress
// changes, g_MissionNew when a record completes. Tables and flags are shared between tests, so the
// fixture resets them before each one; within a test a flag must be put back to 0 by hand before
// the next step can be judged.
const char* TextOf(int id) {
  // Static, so the returned pointer outlives the call. The next call overwrites the text, so the
  // table fillers must copy it before asking for another.
  static std::string text;
  text = "text " + std::to_string(id);
  return text.c_str();
}

// Fields without a parameter, such as number, text and reward, stay zero; the counting tests do
// not look at them.
_LOBBYMISSION Record(int type, int param, int target, int state = kLobbyRunning, int progress = 0) {
  _LOBBYMISSION m = {};
  m.lmType = type;
  m.lmParam = param;
  m.lmTarget = target;
  m.lmState = state;
  m.lmProgress = progress;
  return m;
}

class LobbyMissionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMissionGlobals();
    ResetDataGlobals();
  }
  void TearDown() override { ResetMissionGlobals(); }
  CMissionCtrl mission;
};

TEST_F(LobbyMissionTest, FillsTheBuiltInTables) {
  // Every byte becomes 0x5A, so an int field reads 0x5A5A5A5A for as long as nobody writes to it.
  std::memset(g_EventMission, 0x5A, sizeof g_EventMission);
  // Leftover progress that the fill has to clear: the row for day mission 3 expects 0 again.
  g_DayMission[3].lmProgress = 4;
  FillDayMissions(TextOf);
  FillRelayMissions(TextOf);
  // Without a text source the achievements get empty texts, hence the "" in their rows.
  FillAchieveMissions(nullptr);
  struct Row {
    const _LOBBYMISSION& m;
    int number;
    const char* text;
    int type, param, target, kind, value;
  } rows[] = {
      {g_DayMission[0], 0, "text 112", 1, 0, 1, kRewardJewel, 1},
      {g_DayMission[3], 3, "text 70", 5, 0, 5, kRewardJewel, 1},
      {g_DayMission[7], 7, "text 139", 16, 3, 1, kRewardGold, 500},
      {g_RelayMission[4], 4, "text 252", 7, -1, 50, kRewardJewel, 10},
      {g_RelayMission[6], 6, "text 150", 9, 0, 10000, kRewardGold, 2500},
      {g_AchieveMission[2], 2, "", 12, 0, 99, kRewardJewel, 150},
      {g_AchieveMission[7], 7, "", 15, 3, 1, kRewardBox4, 1},
      {g_AchieveMission[14], 14, "", 20, 5, 1, kRewardBox4, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.number);
    EXPECT_EQ(r.m.lmNumber, r.number);
    EXPECT_STREQ(r.m.lmText, r.text);
    EXPECT_EQ(r.m.lmType, r.type);
    EXPECT_EQ(r.m.lmParam, r.param);
    EXPECT_EQ(r.m.lmTarget, r.target);
    EXPECT_EQ(r.m.lmRewardKind, r.kind);
    EXPECT_EQ(r.m.lmRewardValue, r.value);
    EXPECT_EQ(r.m.lmProgress, 0);
    EXPECT_EQ(r.m.lmState, kLobbyRunning);
  }
  // The event mission is the server's: the tables leave it alone.
  EXPECT_EQ(g_EventMission[0].lmType, 0x5A5A5A5A);
  // A text longer than the record keeps 99 bytes.
  FillDayMissions([](int) {
    // 110 characters, so the last 11 do not fit.
    return "0123456789012345678901234567890123456789012345678901234567890123456789"
           "0123456789012345678901234567890123456789";
  });
  EXPECT_EQ(std::strlen(g_DayMission[0].lmText), size_t{kLobbyTextSize - 1});
}

TEST_F(LobbyMissionTest, CountsEachTypeByItsRule) {
  // The pairs of cases separate the rules. Type 2 needs value and param to be equal (3 counts, 2
  // does not), while type 7 takes any value from param up (2 and 4 count, 1 does not). Type 9 adds
  // the value itself, and type 10 adds nothing for -5. Type 3 counts one although param is 9 and
  // value 0. Types 4 and 24 never move.
  const struct {
    int type, param, value, progress;
  } cases[] = {
      {2, 3, 3, 1},   {2, 3, 2, 0},  {8, 1, 1, 1},    {15, 2, 2, 1}, {20, 4, 5, 0}, {11, 0, 0, 1},
      {7, 2, 2, 1},   {7, 2, 4, 1},  {7, 2, 1, 0},    {16, 3, 2, 0}, {19, 3, 9, 1}, {9, 0, 250, 250},
      {10, 0, -5, 0}, {17, 0, 3, 3}, {12, 0, 17, 17}, {1, 0, 0, 1},  {3, 9, 0, 1},  {6, 0, 0, 1},
      {13, 0, 0, 1},  {18, 0, 0, 1}, {21, 0, 0, 1},   {22, 0, 0, 1}, {23, 3, 0, 1}, {5, 0, 0, 1},
      {4, 0, 0, 0},   {24, 0, 0, 0},
  };
  for (const auto& c : cases) {
    // Target 1000 lies above every value in the list, so no case is cut short by completion.
    g_DayMission[0] = Record(c.type, c.param, 1000);
    // Index 9 is the last achievement counted here.
    g_AchieveMission[9] = Record(c.type, c.param, 1000);
    g_MissionPakcetRegist = 0;
    mission.CheckLobbyMission(c.type, c.value, 77);
    EXPECT_EQ(g_DayMission[0].lmProgress, c.progress) << "type " << c.type << " value " << c.value;
    EXPECT_EQ(g_AchieveMission[9].lmProgress, c.progress) << "type " << c.type;
    EXPECT_EQ(g_MissionPakcetRegist, c.progress != 0 ? 1 : 0) << "type " << c.type;
  }
  // A record of another type is left alone.
  g_DayMission[0] = Record(2, 0, 5);
  // Value 0 equals the record's param, so the type is the only thing that keeps it from counting.
  mission.CheckLobbyMission(3, 0, 0);
  EXPECT_EQ(g_DayMission[0].lmProgress, 0);
}

TEST_F(LobbyMissionTest, CompletesOnceAtTheTargetAndKeepsIt) {
  g_DayMission[1] = Record(kLobbyEventGold, 0, 10000);
  // One short of the target: 9999 leaves the record running, and the 1 that follows completes it.
  mission.CheckLobbyMission(kLobbyEventGold, 9999, 0);
  EXPECT_EQ(g_DayMission[1].lmState, kLobbyRunning);
  EXPECT_EQ(g_MissionNew, 0);
  mission.CheckLobbyMission(kLobbyEventGold, 1, 0);
  EXPECT_EQ(g_DayMission[1].lmProgress, 10000);
  EXPECT_EQ(g_DayMission[1].lmState, kLobbyCompleted);
  EXPECT_EQ(g_MissionNew, 1);
  // Completed: no more counting until the reward is taken.
  g_MissionPakcetRegist = 0;
  mission.CheckLobbyMission(kLobbyEventGold, 500, 0);
  EXPECT_EQ(g_DayMission[1].lmProgress, 10000);
  EXPECT_EQ(g_MissionPakcetRegist, 0);

  // A sum past the target stops at the target, also for values that would wrap.
  g_DayMission[2] = Record(kLobbyEventGold, 0, 10000, kLobbyRunning, 9000);
  mission.CheckLobbyMission(kLobbyEventGold, INT_MAX, 0);
  EXPECT_EQ(g_DayMission[2].lmProgress, 10000);
  EXPECT_EQ(g_DayMission[2].lmState, kLobbyCompleted);
}

TEST_F(LobbyMissionTest, TheSameLevelTwiceChangesNothing) {
  g_AchieveMission[0] = Record(kLobbyEventLevel, 0, 30);
  // A level replaces the progress instead of adding to it: 12 reported twice stays 12, not 24, and
  // the second report raises no flag.
  mission.CheckLobbyMission(kLobbyEventLevel, 12, 0);
  EXPECT_EQ(g_AchieveMission[0].lmProgress, 12);
  g_MissionPakcetRegist = 0;
  mission.CheckLobbyMission(kLobbyEventLevel, 12, 0);
  EXPECT_EQ(g_MissionPakcetRegist, 0);
  // Level 31 is past the target of 30, so the progress is held at 30.
  mission.CheckLobbyMission(kLobbyEventLevel, 31, 0);
  EXPECT_EQ(g_AchieveMission[0].lmProgress, 30);
  EXPECT_EQ(g_AchieveMission[0].lmState, kLobbyCompleted);
}

TEST_F(LobbyMissionTest, ClaimedAndUntrackedRecordsAreNeverCounted) {
  // Claimed (progress 0, state 3): a daily mission and an achievement alike, even when the
  // level reported next would reach the target again.
  g_DayMission[4] = Record(kLobbyEventBattle, 0, 5, kLobbyTaken);
  g_AchieveMission[0] = Record(kLobbyEventLevel, 0, 30, kLobbyTaken);
  g_AchieveMission[3] = Record(kLobbyEventNewHero, 0, 1, kLobbyCompleted);
  // The relay and event tables and achievements from 10 on are the server's to advance.
  g_RelayMission[0] = Record(kLobbyEventMonster, 0, 100);
  g_EventMission[0] = Record(kLobbyEventMonster, 0, 100);
  g_AchieveMission[10] = Record(kLobbyEventBattle, 0, 1);
  g_AchieveMission[11] = Record(kLobbyEventArenaGrade, 2, 1);
  // 40 is above the level target of 30, so a claimed level record would complete again if its
  // state were not checked first.
  for (int type : {kLobbyEventBattle, kLobbyEventLevel, kLobbyEventNewHero, kLobbyEventMonster})
    mission.CheckLobbyMission(type, 40, 0);
  // Value 2 equals the param of achievement 11, so a mismatch cannot be the reason it stays at 0.
  mission.CheckLobbyMission(kLobbyEventArenaGrade, 2, 0);
  EXPECT_EQ(g_DayMission[4].lmProgress, 0);
  EXPECT_EQ(g_DayMission[4].lmState, kLobbyTaken);
  EXPECT_EQ(g_AchieveMission[0].lmProgress, 0);
  EXPECT_EQ(g_AchieveMission[0].lmState, kLobbyTaken);
  EXPECT_EQ(g_AchieveMission[3].lmState, kLobbyCompleted);
  EXPECT_EQ(g_RelayMission[0].lmProgress, 0);
  EXPECT_EQ(g_EventMission[0].lmProgress, 0);
  EXPECT_EQ(g_AchieveMission[10].lmProgress, 0);
  EXPECT_EQ(g_AchieveMission[11].lmProgress, 0);
  EXPECT_EQ(g_MissionPakcetRegist, 0);
  EXPECT_EQ(g_MissionNew, 0);
}

TEST_F(LobbyMissionTest, LobbyMissionCompleteChecksTableAndIndex) {
  // Completes the record whatever its progress, and works on the relay table, which events do not
  // advance.
  mission.LobbyMissionComplete(kRelayMissionTable, 9);
  EXPECT_EQ(g_RelayMission[9].lmState, kLobbyCompleted);
  EXPECT_EQ(g_MissionNew, 1);
  g_MissionNew = 0;
  // Event index 1 and achievement index 15 lie one past the end, tables 4 and -1 do not exist, and
  // index -1 is below the start. A single accepted pair would set g_MissionNew.
  for (auto [table, index] : {std::pair{kEventMissionTable, 1},
                              {kAchieveMissionTable, 15},
                              {4, 0},
                              {-1, 0},
                              {kDayMissionTable, -1}})
    mission.LobbyMissionComplete(table, index);
  EXPECT_EQ(g_MissionNew, 0);
  int count = 0;
  EXPECT_EQ(GetLobbyMissionTable(kAchieveMissionTable, &count), g_AchieveMission);
  EXPECT_EQ(count, kAchieveMissionCount);
  // An unknown table also writes 0 to the count, so a loop bounded by it does not touch the null
  // pointer.
  EXPECT_EQ(GetLobbyMissionTable(4, &count), nullptr);
  EXPECT_EQ(count, 0);
}

}  // namespace
