// The calls that the roster and inventory rules make into folders built above data: the file
// manager's saves, the network controller's request queue, the field script's item conditions,
// battle effects and the mission counters. Those folders install their functions at start; a
// call whose function is not installed is skipped and counted, so that tests can see it.
#pragma once

enum SaveHookCall {
  kHookSaveInventory,      // the inventory save file
  kHookSaveTimerInfo,      // the timer save file (SP refills)
  kHookRegistPacket,       // a request for the game server
  kHookScriptItem,         // the field script is told how many of an item are held
  kHookLevelUpEffect,      // the level-up effect over a hero's unit
  kHookCheckLobbyMission,  // a lobby mission event
  kHookCheckMission,       // a story mission event
  kHookCallCount
};

struct SaveHooks {
  void (*SaveInventory)() = nullptr;
  void (*SaveTimerInfo)() = nullptr;
  // key, then up to three parameters; -1 for those a request does not use.
  void (*RegistPacket)(int key, int p1, int p2, int p3) = nullptr;
  void (*ScriptItem)(int code, int held) = nullptr;
  void (*LevelUpEffect)(int hero) = nullptr;
  void (*CheckLobbyMission)(int type, int value, int extra) = nullptr;
  void (*CheckMission)(int type, int value, int value2) = nullptr;
};

// Installs every function at once (fields left null stay uninstalled).
void SetSaveHooks(const SaveHooks& hooks);
const SaveHooks& GetSaveHooks();
// Calls skipped so far because their function was not installed.
int GetSkippedHookCalls(SaveHookCall call);
// Uninstalls every function and clears the counts.
void ResetSaveHooks();

// The calls themselves.
void HookSaveInventory();
void HookSaveTimerInfo();
void HookRegistPacket(int key, int p1 = -1, int p2 = -1, int p3 = -1);
void HookScriptItem(int code, int held);
void HookLevelUpEffect(int hero);
void HookCheckLobbyMission(int type, int value, int extra = 0);
void HookCheckMission(int type, int value, int value2 = 0);

// Request keys of the game server that these rules register.
inline constexpr int kPacketUpdateUserInfo = 3017;
inline constexpr int kPacketUpdateUnitInfo = 3021;
inline constexpr int kPacketUpdateItemInfo = 3023;
