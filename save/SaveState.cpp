// The saved progress globals and their reset.
#include "save/SaveState.h"

#include <cstring>

// Gives the saved progress its storage and start values. Most of it starts at zero; the stamina
// countdown starts at a full ten minutes. ResetSaveState repeats these values by hand, so a
// changed initializer has to be changed there as well.
uint8_t g_DugeonClear[kDungeonClearSize] = {};
uint8_t g_DugeonTitleClear[kDungeonTitleClearSize] = {};
int g_StoryModeOpen[kStoryChapterCount] = {};
int g_StoryModeUse[kStoryChapterCount] = {};
int64_t g_SpChargeTimer = kSpChargeMillis;
_ADTIMER g_UnityAdTimer[kUnityAdTimerCount] = {};
_ADTIMER g_VungleTimer = {};
int64_t g_EventTimer[kEventCount][kEventEntryCount] = {};
int64_t g_RaidTimer[kRaidCount] = {};
int g_UseMask = 0;
unsigned char g_FirstStory = 1;
int g_SmsCnt = kSmsCountStart;

// Resets memory only; the save files stay, and loading them brings the old progress back.
void ResetSaveState() {
  std::memset(g_DugeonClear, 0, sizeof g_DugeonClear);
  std::memset(g_DugeonTitleClear, 0, sizeof g_DugeonTitleClear);
  std::memset(g_StoryModeOpen, 0, sizeof g_StoryModeOpen);
  std::memset(g_StoryModeUse, 0, sizeof g_StoryModeUse);
  g_SpChargeTimer = kSpChargeMillis;
  std::memset(g_UnityAdTimer, 0, sizeof g_UnityAdTimer);
  g_VungleTimer = _ADTIMER{};
  std::memset(g_EventTimer, 0, sizeof g_EventTimer);
  std::memset(g_RaidTimer, 0, sizeof g_RaidTimer);
  g_UseMask = 0;
  g_FirstStory = 1;
  g_SmsCnt = kSmsCountStart;
}
