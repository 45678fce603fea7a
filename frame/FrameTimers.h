// The countdowns the frame loop ticks: the stamina recharge, the rewarded-video allowances and
// the event and raid countdowns. All are signed 64-bit milliseconds; 0 means not running.
#pragma once

#include <cstdint>

#include "data/CUtil.h"

// The allowance of one kind of rewarded video. Stored by the timer save file as it lies.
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
// While every type-8 timer cools down: the one that frees first; else -1.
extern int g_MinUnityTimerSlot;
extern int64_t g_EventTimer[kEventCount][kEventEntryCount];
extern int64_t g_RaidTimer[kRaidCount];
// The dates the event and raid countdowns were started on.
extern _TIMERDATA g_EventTimeData[kEventCount][kEventEntryCount];
extern _TIMERDATA g_RaidTimeData[kRaidCount];
