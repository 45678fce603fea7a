// The saved progress that the folders above own and play with but this folder writes and reads:
// the dungeon clear marks, the story chapters, the rewarded-video, stamina, event and raid
// countdowns, and the first-time flags. They are defined here, the lowest folder that reads them.
#pragma once

#include <cstdint>

// --- Dungeon clear marks, exchanged with the server and kept in "dungeon_sav" ---
// Per stage at type x 125 + page x 5 + stage: 0 shut, 1 open, 2 cleared (3 page seen).
inline constexpr int kDungeonClearSize = 375;
inline constexpr int kDungeonTitleClearSize = 75;
inline constexpr int kDungeonClearTypeStride = 125;
inline constexpr int kDungeonTitleTypeStride = 25;
inline constexpr int kDungeonClearPageStride = 5;
extern uint8_t g_DugeonClear[kDungeonClearSize];
extern uint8_t g_DugeonTitleClear[kDungeonTitleClearSize];

// --- Story chapters 0..3, kept in "stageopen_sav": opened, and in use ---
inline constexpr int kStoryChapterCount = 4;
extern int g_StoryModeOpen[kStoryChapterCount];
extern int g_StoryModeUse[kStoryChapterCount];

// --- Countdowns the frame loop ticks and "timeinfo_sav" keeps; signed 64-bit milliseconds ---
// The allowance of one kind of rewarded video.
struct _ADTIMER {
  int32_t views;     // video views available now
  int32_t maxViews;  // cap for views
  int32_t coolTime;  // seconds; starting a video sets countdown to coolTime x 1000
  uint8_t reserved[12];
  int64_t countdown;  // milliseconds until one view comes back
};
static_assert(sizeof(_ADTIMER) == 32, "the timer save file holds the record as it lies");

inline constexpr int64_t kSpChargeMillis = 600000;  // one stamina point every ten minutes
inline constexpr int kUnityAdTimerCount = 22;
inline constexpr int kEventCount = 4;
inline constexpr int kEventEntryCount = 4;
inline constexpr int kRaidCount = 4;

extern int64_t g_SpChargeTimer;
extern _ADTIMER g_UnityAdTimer[kUnityAdTimerCount];  // ad type 8
extern _ADTIMER g_VungleTimer;                       // ad type 3
extern int64_t g_EventTimer[kEventCount][kEventEntryCount];
extern int64_t g_RaidTimer[kRaidCount];

// --- Small progress files ---
// The mask event of the current story world has been seen ("maskinfo%d").
extern int g_UseMask;
// The opening story is still to be shown ("firststory").
extern unsigned char g_FirstStory;
// The message counter; counts up from kSmsCountStart at every start and is written, never read.
inline constexpr int kSmsCountStart = 100001;
extern int g_SmsCnt;

// Puts every global above back to its start value. For tests and replays.
void ResetSaveState();
