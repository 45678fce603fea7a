// The countdowns of the frame loop.
#include "frame/FrameTimers.h"

int64_t g_SpChargeTimer = kSpChargeMillis;
_ADTIMER g_UnityAdTimer[kUnityAdTimerCount] = {};
_ADTIMER g_VungleTimer = {};
int g_MinUnityTimerSlot = -1;
int64_t g_EventTimer[kEventCount][kEventEntryCount] = {};
int64_t g_RaidTimer[kRaidCount] = {};
_TIMERDATA g_EventTimeData[kEventCount][kEventEntryCount] = {};
_TIMERDATA g_RaidTimeData[kRaidCount] = {};
