// The combat rules of a battle: attacks from chains, enemy attacks, targets, hits, skills,
// passives, awakening and statuses. The turn-change steps of the statuses are here in full; the
// rest only answers as a battle without combat rules would: nothing is credited, nobody is
// targeted and no hit deals damage.
#include <algorithm>

#include "battle/CEffectCtrl.h"
#include "battle/CGameBattle.h"
#include "battle/CGameBattleGlobals.h"
#include "battle/CUnitCtrl.h"
#include "data/CUnitSlot.h"
#include "engine/Log.h"

namespace {

constexpr int kHeroSide = 0;
constexpr int kEnemySide = 1;

bool IsAlive(const CGameBattle& b, int row) {
  const _UNITDATA* u = b.units ? b.units->GetUnit(row) : nullptr;
  return u != nullptr && u->unitId >= 0 && u->action != kActionDead && b.GetRowHP(row) > 0;
}

// The rows standing on a side's places, -1 for an empty place.
const int* SideRows(const CGameBattle& b, int side) {
  return side == kHeroSide ? b.heroPositions : b.enemyPositions;
}

}  // namespace

void CGameBattle::SetAttack() {
  if (phase == kPhaseAttack) return;
  for (int i = 0; i < kHeroRowCount; ++i)
    if (_UNITDATA* u = units ? units->GetUnit(i) : nullptr) u->readyCount = 0;
  // Without combat rules no rune turns into an action: the turn ends as an empty chain does.
  InitNextTurn();
}

void CGameBattle::GetTarget(int row, bool) {
  _UNITDATA* u = units ? units->GetUnit(row) : nullptr;
  if (u == nullptr) return;
  std::fill(std::begin(u->targets), std::end(u->targets), -1);
  u->targetCount = 0;
}

void CGameBattle::SetMonsterAttack(int row) {
  // An enemy that finds no target does nothing.
  GetTarget(row, false);
}

bool CGameBattle::SetReAttack() {
  return false;
}

void CGameBattle::UseSkill(int) {}

void CGameBattle::SetAwakening(int, bool) {}

void CGameBattle::CheckPassiveDelete(int row) {
  if (!units) return;
  const int side = row < kEnemyFirstRow ? kHeroSide : kEnemySide;
  const int* own = SideRows(*this, side);
  const int* other = SideRows(*this, 1 - side);
  if (g_ShareDemageIndex[side] == row) {
    for (int p = 0; p < kSidePlaces; ++p)
      if (_UNITDATA* u = units->GetUnit(own[p])) u->effectTurns[kStatusShare] = kStatusOff;
    g_ShareDemageIndex[side] = -1;
  }
  for (int p = 0; p < kSidePlaces; ++p) {
    _UNITDATA* u = units->GetUnit(other[p]);
    if (u != nullptr && IsStatusOn(*u, kStatusProvoke) && u->effectValue[kStatusProvoke] == row)
      u->effectTurns[kStatusProvoke] = kStatusOff;
  }
}

void CGameBattle::RunPassive(int) {}

void CGameBattle::ResolveHit(int, bool) {}

bool CGameBattle::SkillTouchIn(int, int) {
  return false;
}

void CGameBattle::DrawSkillButtons() {}

void CGameBattle::ApplyPoisonTurn() {
  if (!units) return;
  // The side that has just attacked hurts the other side's poisoned units.
  const int side = playerTurn != 0 ? kEnemySide : kHeroSide;
  const int* rows = SideRows(*this, side);
  for (int p = 0; p < kSidePlaces; ++p) {
    const int row = rows[p];
    if (!IsAlive(*this, row)) continue;
    _UNITDATA* u = units->GetUnit(row);
    if (!IsStatusOn(*u, kStatusPoison)) continue;
    const int loss = u->effectValue[kStatusPoison];
    // No lower clamp: the death is resolved at the end of the next attack phase.
    if (side == kEnemySide)
      u->hp -= loss;
    else if (g_UnitSlot != nullptr)
      g_UnitSlot->AccountHP(GetPartyHero(row), -loss);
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
      _UNITDATA* u = units->GetUnit(row);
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
