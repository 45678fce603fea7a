// The play globals a battle reads and raises (set by the lobby, the field, the game container and
// the scripts, which all sit above battle), the dungeon clear marks, and their one reset.
#pragma once

#include <cstdint>

#include "save/SaveState.h"

// --- What is being played (the lobby sets these before the game scene is built) ---
// Dungeon list: 0 technical, 1 raid, 2 event; the page (dungeon) of that list and its stage.
extern int g_DungeonType;
extern int g_DungeonPage;
extern int g_DungeonIdx;
// The field unit whose touch started a story battle, -1 none.
extern int g_BattleIndx;

// The dungeon clear marks g_DugeonClear and g_DugeonTitleClear live with the saved progress.

// --- The start banner of a battle begun on the field (the game container sets them) ---
extern int g_BattleProc;
extern int g_BattleRectY1;
extern int g_BattleTextX;
extern int g_BattleFade;

// --- Battle switches of the lobby and the scripts ---
inline constexpr int kBattleHeroes = 4;
// 1 = that hero takes no part: not processed, not drawn, never attacks.
extern int g_BattleSlot[kBattleHeroes];
// 1 = that hero's skill button works; Init sets all four.
extern uint8_t g_SkillEable[kBattleHeroes];
// 1 = the board's hold timer runs; Init sets it.
extern uint8_t g_ChargeAttack;
// [0] no heal runes, [1] no wild runes, [2] no passives, [3] no skills.
inline constexpr int kBattleStateCount = 4;
extern int g_BattleState[kBattleStateCount];
// Which of the three board curses enemies may cast.
inline constexpr int kBattleSkillCount = 3;
extern int g_BattleSKill[kBattleSkillCount];
// The boss HUD (its kind, 0 none) and the frames of its intro.
extern int g_RaidUISet;
extern int g_RaidUIProc;
// The arena's bought boosts (HP, defence, attack).
inline constexpr int kItemSelectCount = 3;
extern int g_ItemSelect[kItemSelectCount];
// Which boost icons the HUD lights.
inline constexpr int kBuffEffectCount = 4;
extern int g_BuffEffectSet[kBuffEffectCount];
// Board zoom, and the lock that keeps it off.
extern int g_Zoom;
extern int g_ZoomFix;
// A skill dims the background: 1 darkening, 2 lifting, 0 off; the dimming 0..255.
extern int g_BgFadeState;
extern int g_BgFadeProc;
// The material world's metal was found in this battle.
extern int g_GetMetalrial;
// 0 until the arena game starts; set by every other battle's Init.
extern int g_GameStartUP;
// The offer to buy diamonds is open.
extern int g_DiaBuyPop;
// Ask for the full-screen advertisement once the frame loop is idle.
extern uint8_t g_ShowFullBanner;
// The pending counter-attacker and its target, -1 none.
extern int g_ReattackIndex;
extern int g_ReattackTarget;

// The world number of the material world, where metal can be found.
inline constexpr int kMaterialWorld = 99;

// Puts every global above back to its start value. For tests and replays.
void ResetBattleGlobals();
