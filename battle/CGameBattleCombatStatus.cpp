// The statuses at a turn change: poison hurts the side that did not just attack, then every
// status but the chill stack runs down by a turn; a freeze or stun that ends frees its unit.
#include "battle/CEffectCtrl.h"
#include "battle/CGameBattleCombat.h"
#include "battle/CUnitCtrl.h"
#include "data/CUnitSlot.h"
#include "data/HoldToInt.h"

using namespace combat;

void CGameBattle::ApplyPoisonTurn() {
  if (!units) return;
  // A turn change begins: the counter-attack of the last one is over.
  counterRow = -1;
  // The side that has just attacked hurts the other side's poisoned units.
  const int side = playerTurn != 0 ? kEnemySide : kHeroSide;
  const int* rows = SideRows(*this, side);
  for (int p = 0; p < kSidePlaces; ++p) {
    const int row = rows[p];
    if (!IsAlive(*this, row)) continue;
    _UNITDATA* u = Unit(*this, row);
    if (!IsStatusOn(*u, kStatusPoison)) continue;
    const int loss = u->effectValue[kStatusPoison];
    // No lower clamp: the death is resolved at the end of the next attack phase.
    if (IsRosterRow(row))
      g_UnitSlot->AccountHP(GetPartyHero(row), -loss);
    else
      u->hp = HoldToInt(static_cast<long long>(u->hp) - loss);
    if (g_EffectCtrl != nullptr) {
      g_EffectCtrl->Create(kEffectPoisonTick, u->x, u->y);
      g_EffectCtrl->Create(kEffectNumber, u->x, u->y - u->height, static_cast<float>(loss));
    }
  }
}

void CGameBattle::CountDownStatuses() {
  if (!units) return;
  bool shareHeld[2] = {false, false};
  for (int side : {kEnemySide, kHeroSide}) {
    const int* rows = SideRows(*this, side);
    for (int p = 0; p < kSidePlaces; ++p) {
      const int row = rows[p];
      if (!IsAlive(*this, row)) continue;
      _UNITDATA* u = Unit(*this, row);
      for (int k = 0; k < kUnitStatusCount; ++k) {
        // Chill is a stack counter, not a timed status.
        if (k == kStatusChill || u->effectTurns[k] == kStatusOff) continue;
        --u->effectTurns[k];
        if (u->effectTurns[k] != kStatusOff || (k != kStatusStun && k != kStatusFrozen)) continue;
        u->action = u->pendingAction = kActionIdle;
        u->frameIndex = u->frameTick = 0;
        u->restart = 1;
      }
      if (IsStatusOn(*u, kStatusShare)) shareHeld[side] = true;
    }
  }
  if (!shareHeld[kEnemySide]) g_ShareDemageIndex[kEnemySide] = -1;
  if (!shareHeld[kHeroSide]) g_ShareDemageIndex[kHeroSide] = -1;
}
