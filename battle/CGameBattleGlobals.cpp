// The play globals of a battle and their reset.
#include "battle/CGameBattleGlobals.h"
#include "battle/CGameBattleArenaGlobals.h"

#include <algorithm>
#include <iterator>

// Storage for the switches that code above the battle sets and the battle reads, with one function
// that puts them all back. These start values are repeated by hand in ResetBattleGlobals, so a
// global added or changed here must be changed there too.
int g_DungeonType = 0;
int g_DungeonPage = 0;
int g_DungeonIdx = 0;
int g_BattleIndx = -1;

int g_BattleProc = 0;
int g_BattleRectY1 = 0;
int g_BattleTextX = 0;
int g_BattleFade = 0;

int g_BattleSlot[kBattleHeroes] = {};
uint8_t g_SkillEable[kBattleHeroes] = {};
uint8_t g_ChargeAttack = 0;
int g_BattleState[kBattleStateCount] = {};
int g_BattleSKill[kBattleSkillCount] = {};
int g_RaidUISet = 0;
// Draw shows the boss intro while this is above 0 and counts it up; begun at 1 it gives 180
// frames, then 181 wraps to 0.
int g_RaidUIProc = 0;
int g_ItemSelect[kItemSelectCount] = {};
int g_BuffEffectSet[kBuffEffectCount] = {};
int g_Zoom = 0;
int g_ZoomFix = 0;
int g_BgFadeState = 0;
int g_BgFadeProc = 0;
int g_GetMetalrial = 0;
int g_GameStartUP = 0;
int g_DiaBuyPop = 0;
uint8_t g_ShowFullBanner = 0;
int g_ReattackIndex = -1;
int g_ReattackTarget = -1;

// Clears more than the variables defined above: the dungeon clear marks kept with the saved
// progress and the arena's globals go too.
void ResetBattleGlobals() {
  g_DungeonType = g_DungeonPage = g_DungeonIdx = 0;
  g_BattleIndx = -1;
  std::fill(std::begin(g_DugeonClear), std::end(g_DugeonClear), 0);
  std::fill(std::begin(g_DugeonTitleClear), std::end(g_DugeonTitleClear), 0);
  g_BattleProc = g_BattleRectY1 = g_BattleTextX = g_BattleFade = 0;
  std::fill(std::begin(g_BattleSlot), std::end(g_BattleSlot), 0);
  std::fill(std::begin(g_SkillEable), std::end(g_SkillEable), 0);
  g_ChargeAttack = 0;
  std::fill(std::begin(g_BattleState), std::end(g_BattleState), 0);
  std::fill(std::begin(g_BattleSKill), std::end(g_BattleSKill), 0);
  g_RaidUISet = g_RaidUIProc = 0;
  std::fill(std::begin(g_ItemSelect), std::end(g_ItemSelect), 0);
  std::fill(std::begin(g_BuffEffectSet), std::end(g_BuffEffectSet), 0);
  g_Zoom = g_ZoomFix = 0;
  g_BgFadeState = g_BgFadeProc = 0;
  g_GetMetalrial = 0;
  g_GameStartUP = 0;
  g_DiaBuyPop = 0;
  g_ShowFullBanner = 0;
  // Back to -1 and not 0, because -1 is the value for no pending counter-attack.
  g_ReattackIndex = g_ReattackTarget = -1;
  ResetArenaBattleGlobals();
}
