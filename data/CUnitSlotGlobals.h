// The globals of the hero roster and the inventory, the play state their rules read (set by the
// lobby, the shop, the battle and the scripts, which all sit above data), and their one reset.
#pragma once

#include <cstdint>

class CScriptManager;

// Rewards of the last account level-up, shown by the lobby's level-up popup (0 = none).
inline constexpr int kLevelRewardCount = 5;
extern int g_LevelGet[kLevelRewardCount];
// 1 while that popup is pending; the lobby clears it when the popup closes.
extern unsigned char g_LevelPop;
// The player's current SP.
extern int g_SP;

// What is being played: 1 dungeon battles, 2 arena battles, anything else starts on the field.
extern int g_Dungeon;
// The kinds of play g_Dungeon holds; every other value is a battle begun on the field too (the
// special worlds use 3).
enum DungeonKind : int { kBattleStory = 0, kBattleDungeon = 1, kBattleArena = 2 };
// 1 while the opening tutorial is still to be played.
extern unsigned char g_FirstStart;
// Costume states 0..3: 0 not owned, 1 owned, 2 worn.
inline constexpr int kCostumeCount = 4;
extern int g_Costume[kCostumeCount];
inline constexpr int kCostumeWorn = 2;
// The costume of heroes 0..3.
inline constexpr int kHeroCostume[kCostumeCount] = {0, 2, 3, 1};
// Boosts bought for the next battle outside the arena.
extern int g_BuffCnt;
// The lobby tutorial: its script (owned by the lobby) and the switch that runs it.
extern CScriptManager* g_LobbyScript;
extern unsigned char g_LobbyScriptSet;

// Upgrade levels of each grade: an item of grade g is at its top when `upgrade` >= entry g - 1.
inline constexpr int kGradeTableSize = 10;
extern const int g_EnforceGrade[kGradeTableSize];
// Face pictures of heroes 4..7 ("face/face%d").
extern const int g_heroface[4];

// Deletes g_UnitSlot and g_Invetory (the title loading creates them), puts every global above
// back to its start value and uninstalls the hooks of SaveHooks.h. For tests and replays.
void ResetItemRosterGlobals();
