// The countdowns the frame loop ticks: the stamina recharge, the rewarded-video allowances and
// the event and raid countdowns. All are signed 64-bit milliseconds; 0 means not running.
#pragma once

#include <cstdint>

#include "data/CUtil.h"
#include "save/SaveState.h"

// The countdowns themselves (_ADTIMER, g_SpChargeTimer, g_UnityAdTimer, g_VungleTimer,
// g_EventTimer, g_RaidTimer) live with the saved progress, which keeps them in "timeinfo_sav".
// While every type-8 timer cools down: the one that frees first; else -1.
extern int g_MinUnityTimerSlot;
// The dates the event and raid countdowns were started on.
extern _TIMERDATA g_EventTimeData[kEventCount][kEventEntryCount];
extern _TIMERDATA g_RaidTimeData[kRaidCount];
