// The roster and inventory globals, the play state their rules read, and their reset.
#include "data/CUnitSlotGlobals.h"

#include <cstring>

#include "data/CInventory.h"
#include "data/CUnitSlot.h"
#include "data/SaveHooks.h"

// Defines the play state with its start values and restores those same values in one reset, which
// must be kept in step with the definitions.
int g_LevelGet[kLevelRewardCount] = {};
unsigned char g_LevelPop = 0;
int g_SP = 0;

int g_Dungeon = 0;
unsigned char g_FirstStart = 1;
int g_Costume[kCostumeCount] = {};
int g_BuffCnt = 0;
CScriptManager* g_LobbyScript = nullptr;
unsigned char g_LobbyScriptSet = 0;

const int g_heroface[4] = {7, 30, 31, 32};

void ResetItemRosterGlobals() {
  // Clearing the pointers after deletion makes a repeated reset harmless. The lobby script is only
  // forgotten further down, because the lobby owns it.
  delete g_UnitSlot;
  g_UnitSlot = nullptr;
  delete g_Invetory;
  g_Invetory = nullptr;
  std::memset(g_LevelGet, 0, sizeof g_LevelGet);
  g_LevelPop = 0;
  g_SP = 0;
  g_Dungeon = 0;
  g_FirstStart = 1;
  std::memset(g_Costume, 0, sizeof g_Costume);
  g_BuffCnt = 0;
  g_LobbyScript = nullptr;
  g_LobbyScriptSet = 0;
  ResetSaveHooks();
}
