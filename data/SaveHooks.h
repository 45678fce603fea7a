// The one table of calls that the data rules make into folders built above data: the file
// manager's saves, the network controller's request queue, the field script and quest box, the
// battle's effects, the mission counters and the current scene. The frame installs it at start-up
// (frame/GameHooks.cpp); a call whose function is missing is skipped and its name logged once.
#pragma once

#include <string>
#include <vector>

struct SaveHooks {
  void (*SaveInventory)() = nullptr;
  void (*SaveTimerInfo)() = nullptr;
  // key, then up to three parameters; -1 for those a request does not use.
  void (*RegistPacket)(int key, int p1, int p2, int p3) = nullptr;
  // The field script is told how many of an item are held.
  void (*ScriptItem)(int code, int held) = nullptr;
  // The level-up effect over a hero's unit.
  void (*LevelUpEffect)(int hero) = nullptr;
  void (*CheckLobbyMission)(int type, int value, int extra) = nullptr;
  void (*CheckMission)(int type, int value, int value2) = nullptr;
  // A message to the current scene (the pause message, the battle's effects).
  void (*SceneMessage)(int type, int a, int b, int c) = nullptr;
  // A completed mission's text: the field opens its quest box unless a box is shown.
  void (*MissionBox)(int mission) = nullptr;
  // Stores a map's script number under its save name ("map_thema%d_%s.sif").
  void (*ScriptIdxSave)(const char* saveName, int value) = nullptr;
};

// Installs the whole table (fields left null stay missing).
void SetSaveHooks(const SaveHooks& hooks);
const SaveHooks& GetSaveHooks();
// Uninstalls every function.
void ResetSaveHooks();
// "SaveHooks.<field>" for each missing function, for the start-up check.
void AppendMissingSaveHooks(std::vector<std::string>* out);

// The calls themselves.
void HookSaveInventory();
void HookSaveTimerInfo();
void HookRegistPacket(int key, int p1 = -1, int p2 = -1, int p3 = -1);
void HookScriptItem(int code, int held);
void HookLevelUpEffect(int hero);
void HookCheckLobbyMission(int type, int value, int extra = 0);
void HookCheckMission(int type, int value, int value2 = 0);
void SendSceneMess(int type, int a, int b, int c);
// SendSceneMess's play-mode switch: a is the new kPlay* mode, b the battle a kPlayBattle starts.
inline constexpr int kMessPlayMode = 1;
void ShowMissionBox(int mission);
void HookScriptIdxSave(const char* saveName, int value);

// Request keys of the game server that the game's rules register.
inline constexpr int kPacketUpdateUserInfo = 3017;
inline constexpr int kPacketStageClear = 3019;
inline constexpr int kPacketUpdateUnitInfo = 3021;
inline constexpr int kPacketUpdateItemInfo = 3023;
inline constexpr int kPacketMissionSave = 3025;
inline constexpr int kPacketBuyItem = 3037;
