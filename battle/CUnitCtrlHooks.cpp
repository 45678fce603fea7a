// The unit controller's hook into the battle rules and the battle globals it reads.
#include "battle/CUnitCtrlHooks.h"

#include "battle/CEffectCtrl.h"
#include "battle/CFireCtrl.h"
#include "battle/CGameBattle.h"
#include "engine/Log.h"

// Passes each unit event to a single receiver: an installed hook first, then the running battle if
// it owns this controller, else only a log line, once per event kind. The reset clears the hook
// and those log flags along with the battle globals, so a later run starts from the same state.
int g_ShareDemageIndex[2] = {-1, -1};
int g_GetHeroIdx = -1;

namespace {

UnitEventFn g_UnitEventFn = nullptr;
bool g_UnsetReported[kUnitEventCount] = {};

}  // namespace

void SetUnitEventHook(UnitEventFn fn) {
  g_UnitEventFn = fn;
}

void SendUnitEvent(CUnitCtrl& units, int row, int event) {
  if (g_UnitEventFn != nullptr) {
    g_UnitEventFn(units, row, event);
    return;
  }
  const CGameBattle* battle = CGameBattle::GetCurrent();
  // Compared by address: events of a controller that the running battle does not own never reach
  // its rules.
  if (battle != nullptr && battle->units.get() == &units) {
    CGameBattle::OnUnitEvent(units, row, event);
    return;
  }
  if (event >= 0 && event < kUnitEventCount && !g_UnsetReported[event]) {
    g_UnsetReported[event] = true;
    engine::Log("unit event %d of row %d: no battle is running these units, nothing happens", event, row);
  }
}

void ResetUnitGlobals() {
  delete g_FireCtrl;
  g_FireCtrl = nullptr;
  delete g_EffectCtrl;
  g_EffectCtrl = nullptr;
  g_UnitEventFn = nullptr;
  for (bool& reported : g_UnsetReported) reported = false;
  g_ShareDemageIndex[0] = g_ShareDemageIndex[1] = -1;
  g_GetHeroIdx = -1;
}
