// MainFrame's timer tick: the stamina recharge, the rewarded-video allowances and the event and
// raid countdowns, all advanced by the milliseconds since the last tick.
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "data/CUtil.h"
#include "engine/Log.h"
#include "frame/FrameGlobals.h"
#include "frame/FrameTimers.h"
#include "frame/MainFrame.h"
#include "save/CFileManager.h"

namespace {

// The type-8 slot search starts below this bound.
constexpr int64_t kMinCountdownBound = 90000000;

// Milliseconds since the last tick, across the wrap of the 32-bit clock. A clock that went back
// (set back by the player, or another clock taking over between two ticks) counts as no time: a
// countdown never grows by running backwards.
int64_t SinceTick(uint32_t now) {
  const int32_t since = static_cast<int32_t>(now - static_cast<uint32_t>(g_TickTime));
  return since < 0 ? 0 : since;
}

// Runs one allowance's countdown; true while it is still cooling down.
bool TickAdTimer(_ADTIMER* timer, int64_t elapsed) {
  timer->countdown -= elapsed;
  if (timer->countdown > 0) return true;
  timer->countdown = 0;
  if (timer->views < timer->maxViews) ++timer->views;
  return false;
}

}  // namespace

void MainFrame::CheckTimer() {
  const uint32_t now = CUtil::_TimeGetTime();
  const int64_t elapsed = SinceTick(now);
  if (g_FileManager == nullptr || !g_FileManager->m_bTimeLoaded) {
    g_TickTime = static_cast<int>(now);
    return;
  }

  g_SpChargeTimer -= elapsed;

  int64_t smallest = kMinCountdownBound;
  int smallestSlot = -1;
  int running = 0;
  for (int i = 0; i < kUnityAdTimerCount; ++i) {
    _ADTIMER& timer = g_UnityAdTimer[i];
    if (timer.countdown == 0) continue;
    const int64_t left = timer.countdown - elapsed;
    if (left < smallest) {
      smallest = left;
      smallestSlot = i;
    }
    if (TickAdTimer(&timer, elapsed)) ++running;
  }
  g_MinUnityTimerSlot = running == kUnityAdTimerCount ? smallestSlot : -1;
  if (g_VungleTimer.countdown != 0) TickAdTimer(&g_VungleTimer, elapsed);

  const int maxSP = g_UnitSlot != nullptr ? g_UnitSlot->GetMaxSP() : 0;
  if (g_SP >= maxSP) g_SpChargeTimer = kSpChargeMillis;
  if (g_SpChargeTimer <= 0) {
    engine::Log("TIMETEST");
    g_SpChargeTimer = kSpChargeMillis;
    if (g_SP < maxSP) ++g_SP;
  }

  for (int e = 0; e < kEventCount; ++e) {
    for (int n = 0; n < kEventEntryCount; ++n) {
      int64_t& countdown = g_EventTimer[e][n];
      if (countdown == 0) continue;
      countdown -= SinceTick(CUtil::_TimeGetTime());
      if (countdown <= 0) {
        countdown = 0;
        SendProcMess(kMessCountdownDone, kCountdownEvent, e, n);
      }
    }
  }
  for (int r = 0; r < kRaidCount; ++r) {
    int64_t& countdown = g_RaidTimer[r];
    if (countdown == 0) continue;
    countdown -= SinceTick(CUtil::_TimeGetTime());
    if (countdown <= 0) {
      countdown = 0;
      SendProcMess(kMessCountdownDone, kCountdownRaid, r, 0);
    }
  }
  g_TickTime = static_cast<int>(CUtil::_TimeGetTime());
}
