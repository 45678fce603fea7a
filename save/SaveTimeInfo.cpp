// The timer file: every countdown is kept as its remaining time at the moment of the save, and
// on loading advanced over the date seconds that passed since, as the regeneration rules count.
#include <climits>

#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "data/CUtil.h"
#include "engine/Log.h"
#include "save/SaveLayouts.h"
#include "save/SaveState.h"

namespace {

// Writes the countdowns as a flat list of 69 numbers and, on loading, moves each one forward by
// the time since the save. BuildTimeInfoText puts the save time first and the rest in the order of
// the entry constants, which CheckTimeInfoEntries and ApplyTimeInfoEntries use to find them again.
// Applying relies on the ranges the check enforces, so the check has to come first. Without a
// clock nothing is written or applied.
constexpr int kAdBase = 1;
constexpr int kVungleEntry = kAdBase + kUnityAdTimerCount * 2;          // 45
constexpr int kSpTimerEntry = kVungleEntry + 2;                         // 47
constexpr int kEventBase = kSpTimerEntry + 1;                           // 48
constexpr int kRaidBase = kEventBase + kEventCount * kEventEntryCount;  // 64
constexpr int kSpEntry = kRaidBase + kRaidCount;                        // 68
static_assert(kSpEntry + 1 == 69, "the timer file's layout");

// Periods are in seconds and windows in milliseconds: an event's window is one hour of its
// ten-hour period, while a raid's window is its whole period.
constexpr long long kAdPeriod = 86400;
constexpr long long kVunglePeriod = 900;
constexpr long long kSpPeriod = 600;
constexpr long long kEventPeriod = 36000;
constexpr long long kRaidPeriod = 43200;
constexpr int64_t kEventWindowMs = 3600000;
constexpr int64_t kRaidWindowMs = 43200000;

// Date seconds restart every year: a deadline more than half a year ahead was set last year.
constexpr long long kHalfYear = 180 * kSecondsPerDay;
constexpr long long kDateYear = 360 * kSecondsPerDay;
// The largest date-seconds value (31 December 23:59:59) and a countdown no timer reaches.
constexpr long long kDateSecondsMax = 11 * kSecondsPerDateMonth + 32 * kSecondsPerDay;
constexpr int64_t kCountdownMaxMs = 400 * kSecondsPerDay * 1000;

// The result of advancing one countdown: how many periods have run out, and the time left.
struct Ticket {
  int periods;
  int64_t remainMs;
};

// Advances a countdown saved at `saved` with `remainMs` left over the time passed since.
Ticket Advance(long long now, long long saved, int64_t remainMs, long long period) {
  // The deadline is in whole seconds: saved at 1000 with 90500 ms left, it is due at 1090.
  long long due = saved + remainMs / 1000;
  // Saved on day 350 with little time left and loaded on day 2, the deadline seems 348 days ahead.
  // Taking off 360 days puts it 12 days back.
  if (now - due < -kHalfYear) due -= kDateYear;
  Ticket t{};
  long long remain = 0;
  t.periods = g_Util->AccountTicket(&remain, due, period);
  t.remainMs = remain;
  return t;
}

void AdvanceAdTimer(_ADTIMER* timer, long long now, long long saved, int64_t remainMs, int64_t views,
                    long long period) {
  const Ticket t = Advance(now, saved, remainMs, period);
  const int64_t count = t.periods + views;
  // However many periods have passed, the result is one view and no countdown: 0 saved views and 2
  // periods give 1, not 2.
  if (count > 0) {
    timer->views = 1;
    timer->countdown = 0;
  } else {
    timer->views = static_cast<int32_t>(count);
    timer->countdown = t.remainMs;
  }
}

int64_t AdvanceWindow(long long now, long long saved, int64_t remainMs, long long period, int64_t window) {
  const Ticket t = Advance(now, saved, remainMs, period);
  // A countdown also ends when exactly the full window remains, not only when a period has run
  // out.
  return t.periods > 0 || t.remainMs == window ? 0 : t.remainMs;
}

}  // namespace

int BuildTimeInfoText(char* buffer, size_t capacity) {
  if (g_Util == nullptr) {
    engine::Log("save: timeinfo_sav not written, there is no clock");
    return -1;
  }
  SaveTextWriter w(buffer, capacity);
  // The order of these writes is the file format: 1 save time, 44 video numbers, 2 for the single
  // timer, 1 stamina, 16 event, 4 raid and 1 SP.
  w.Put(g_Util->MakeCurDatelong());
  for (const _ADTIMER& t : g_UnityAdTimer) {
    w.Put(t.countdown);
    w.Put(t.views);
  }
  w.Put(g_VungleTimer.countdown);
  w.Put(g_VungleTimer.views);
  w.Put(g_SpChargeTimer);
  for (const auto& event : g_EventTimer)
    for (int64_t t : event) w.Put(t);
  for (int64_t t : g_RaidTimer) w.Put(t);
  w.Put(g_SP);
  engine::Log("SAVE_TIMEINFO");
  return w.Overflow() ? -1 : static_cast<int>(w.Length());
}

const char* CheckTimeInfoEntries(const SaveEntries& e) {
  if (!InRange(e.Get(0), 0, kDateSecondsMax)) return "save time out of range";
  // The extra round covers g_VungleTimer, whose pair follows directly: i = 22 gives entries 45 and
  // 46.
  for (int i = 0; i < kUnityAdTimerCount + 1; ++i) {
    if (!InRange(e.Get(kAdBase + 2 * i), -kCountdownMaxMs, kCountdownMaxMs)) return "countdown out of range";
    if (!InRange(e.Get(kAdBase + 2 * i + 1), INT32_MIN, INT32_MAX)) return "video count out of range";
  }
  for (int k = kSpTimerEntry; k < kSpEntry; ++k)
    if (!InRange(e.Get(k), -kCountdownMaxMs, kCountdownMaxMs)) return "countdown out of range";
  if (!InRange(e.Get(kSpEntry), INT32_MIN, INT32_MAX)) return "SP out of range";
  return nullptr;
}

void ApplyTimeInfoEntries(const SaveEntries& e) {
  engine::Log("LOAD_TIMEINFO");
  if (g_Util == nullptr) {
    engine::Log("save: timeinfo_sav read without a clock, countdowns left as they are");
    return;
  }
  // Read once, so that all countdowns are advanced to the same moment.
  const long long now = g_Util->MakeCurDatelong();
  const long long saved = e.Get(0);
  for (int i = 0; i < kUnityAdTimerCount; ++i)
    AdvanceAdTimer(&g_UnityAdTimer[i], now, saved, e.Get(kAdBase + 2 * i), e.Get(kAdBase + 2 * i + 1),
                   kAdPeriod);
  AdvanceAdTimer(&g_VungleTimer, now, saved, e.Get(kVungleEntry), e.Get(kVungleEntry + 1), kVunglePeriod);
  const Ticket sp = Advance(now, saved, e.Get(kSpTimerEntry), kSpPeriod);
  g_SpChargeTimer = sp.remainMs;
  // Rows follow each other as they were written: k = 6 is event 1, entry 2.
  for (int k = 0; k < kEventCount * kEventEntryCount; ++k)
    g_EventTimer[k / kEventEntryCount][k % kEventEntryCount] =
        AdvanceWindow(now, saved, e.Get(kEventBase + k), kEventPeriod, kEventWindowMs);
  for (int k = 0; k < kRaidCount; ++k)
    g_RaidTimer[k] = AdvanceWindow(now, saved, e.Get(kRaidBase + k), kRaidPeriod, kRaidWindowMs);
  // Regeneration stops at the roster's maximum, but SP saved above it (bought or rewarded) is
  // the player's and stays.
  const int savedSp = e.Int(kSpEntry);
  // Added in 64 bits, since the saved SP may be as large as an int allows.
  const long long regenerated = static_cast<long long>(savedSp) + sp.periods;
  const long long maxSp = g_UnitSlot != nullptr ? g_UnitSlot->GetMaxSP() : INT_MAX;
  // With a maximum of 10, 8 saved and 3 periods give 10, while 15 saved is first cut to 10 and
  // then put back to 15.
  long long sp2 = regenerated < maxSp ? regenerated : maxSp;
  if (sp2 < savedSp) sp2 = savedSp;
  g_SP = static_cast<int>(sp2);
}
