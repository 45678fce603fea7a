// The countdowns of the frame loop.
#include "frame/FrameTimers.h"

int g_MinUnityTimerSlot = -1;
_TIMERDATA g_EventTimeData[kEventCount][kEventEntryCount] = {};
_TIMERDATA g_RaidTimeData[kRaidCount] = {};
