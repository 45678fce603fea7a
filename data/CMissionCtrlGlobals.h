// The mission globals: the four lobby mission tables, the story progress per world, the marks the
// lobby and the field read after a mission changed, the battle SP that rewards raise, the hook
// into the field's quest box, and the one reset of them all (with g_Mission and g_WorldmapInfo).
#pragma once

#include <cstdint>

inline constexpr int kLobbyTextSize = 100;

// One lobby mission; progress and state are saved and exchanged with the game server.
struct _LOBBYMISSION {
  int32_t lmNumber;  // display number, also the frame of its picture
  char lmText[kLobbyTextSize];
  int32_t lmType;  // the lobby event counted
  int32_t lmParam;
  int32_t lmProgress;
  int32_t lmTarget;
  int32_t lmRewardKind;  // 9997 gold, 9999 diamonds, 10000 SP, 10001..10003 a random box
  int32_t lmRewardValue;
  int32_t lmState;  // kLobbyRunning, kLobbyCompleted or kLobbyTaken
};
static_assert(sizeof(_LOBBYMISSION) == 132, "the lobby mission record");

inline constexpr int kLobbyRunning = 0;
inline constexpr int kLobbyCompleted = 2;  // reward ready
inline constexpr int kLobbyTaken = 3;      // reward claimed; never counted again

// Lobby events, as the game reports them with CheckLobbyMission (the value passed in brackets).
inline constexpr int kLobbyEventGameLoaded = 1;
inline constexpr int kLobbyEventDungeon = 2;  // (the dungeon mode)
inline constexpr int kLobbyEventBattle = 3;
inline constexpr int kLobbyEventMonster = 6;
inline constexpr int kLobbyEventItem = 7;     // (its grade)
inline constexpr int kLobbyEventEnforce = 8;  // (0 or 1)
inline constexpr int kLobbyEventGold = 9;     // (the amount)
inline constexpr int kLobbyEventJewel = 10;   // (the amount)
inline constexpr int kLobbyEventLevel = 12;   // (the new account level)
inline constexpr int kLobbyEventHeroAction = 13;
inline constexpr int kLobbyEventChapter = 15;    // (the chapter a script opened)
inline constexpr int kLobbyEventBuff = 16;       // (the number of buffs)
inline constexpr int kLobbyEventBuffCount = 17;  // (the number of buffs)
inline constexpr int kLobbyEventNewHero = 18;
inline constexpr int kLobbyEventHeroValue = 19;   // (a value of the hero screen)
inline constexpr int kLobbyEventArenaGrade = 20;  // (the grade)
inline constexpr int kLobbyEventVideo = 21;
inline constexpr int kLobbyEventStamina = 22;
inline constexpr int kLobbyEventPosition = 23;

// The tables, by the number LobbyMissionComplete and the lobby's mission tabs use.
inline constexpr int kDayMissionTable = 0;
inline constexpr int kRelayMissionTable = 1;
inline constexpr int kEventMissionTable = 2;
inline constexpr int kAchieveMissionTable = 3;
inline constexpr int kDayMissionCount = 8;
inline constexpr int kRelayMissionCount = 10;
inline constexpr int kEventMissionCount = 1;
inline constexpr int kAchieveMissionCount = 15;
extern _LOBBYMISSION g_DayMission[kDayMissionCount];
extern _LOBBYMISSION g_RelayMission[kRelayMissionCount];
extern _LOBBYMISSION g_EventMission[kEventMissionCount];
extern _LOBBYMISSION g_AchieveMission[kAchieveMissionCount];
// The table of that number and its size; null (and 0) for any other number.
_LOBBYMISSION* GetLobbyMissionTable(int table, int* count);

// Highest number of story missions completed, per story chapter (entry = g_PlayWorldIndex). The
// prologue and the special worlds have no entry. Saved as "stageprogress%d".
inline constexpr int kStageProgressCount = 5;
extern int g_StageProgress[kStageProgressCount];
// A lobby mission was completed since the lobby last showed its mission screen.
extern unsigned char g_MissionNew;
// Mission progress changed: the field and the lobby save the missions and tell the server.
extern unsigned char g_MissionPakcetRegist;
// Battle SP, spent on rune chains; raised by SP rewards.
extern int g_MP;

// A completed mission's text is shown through SaveHooks.MissionBox (ShowMissionBox).

// Forwarders to g_Mission with the signatures of the roster's and inventory's hooks, for whoever
// installs those; they do nothing while g_Mission does not exist.
void ForwardCheckLobbyMission(int type, int value, int extra);
void ForwardCheckMission(int type, int value, int value2);

// Deletes g_Mission and g_WorldmapInfo (the title loading creates them), clears the tables and
// every global above. For tests.
void ResetMissionGlobals();
