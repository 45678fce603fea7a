// The enemies' side of a fight: an enemy's attack when its countdown runs out, with the boss
// combo of a raid, and the counter-attack a hit raised.
#include <algorithm>

#include "battle/CEffectCtrl.h"
#include "battle/CGameBattleCombat.h"
#include "battle/CGameBattleGlobals.h"
#include "battle/CUnitCtrl.h"
#include "data/CUnitSlotGlobals.h"

using namespace combat;

namespace {

// The boss gauge: three pips; a full gauge makes the next attack the boss's skill.
constexpr int kComboSkill = 3;
constexpr int kPipBlinkFrames = 4;
// Bought boosts (g_BuffCnt) from this many on take 10 % off every enemy attack.
constexpr int kGuardBoostFrom = 2;
constexpr int kBoostIconGuard = 1;
// Guard halves what an enemy deals.
constexpr int kGuardDivisor = 2;

int GuardHalved(const _UNITDATA& target, int damage) {
  return target.guardTurns > 0 ? damage / kGuardDivisor : damage;
}

}  // namespace

void CGameBattle::SetMonsterAttack(int row) {
  _UNITDATA* u = Unit(*this, row);
  if (u == nullptr || !units) return;
  counterRow = -1;
  units->ResetMotionBuffer(row);
  const bool boss = g_RaidUISet >= 1;
  if (boss && raidCombo >= kComboSkill) {
    UseSkill(row);
    raidCombo = 0;
    return;
  }
  GetTarget(row, false);
  if (u->targetCount < 1) return;  // nobody to attack: the enemy does nothing
  const int target = u->targets[0];
  const bool walks = StartAttackApproach(*this, row, target);
  units->AddMotion(row, kActionAttack1);
  if (boss) {
    // Every pip already filled adds a blow: 9, then 10, 11 and 12.
    for (int pip = 0; pip < raidCombo && pip < kComboSkill; ++pip)
      units->AddMotion(row, kActionAttack2 + pip);
    raidBlink = raidCombo;
    raidBlinkTimer = kPipBlinkFrames;
    if (++raidCombo > kComboSkill) raidCombo = 0;
  }
  if (walks) units->AddMotion(row, kActionMove);

  // The hero's defence and its equipment's guard against enemies come off the attack; a blow
  // that gets through badly still deals 1, one exactly stopped deals nothing.
  const _UNITDATA& t = *Unit(*this, target);
  const CombatBonus guard = GetBonus(*this, target);
  int damage = TruncToInt(AttackValue(*u) - guard.defence - DefenceValue(t) - guard.monsterGuard);
  if (damage < 0) damage = 1;
  damage = GuardHalved(t, damage);
  if (g_Dungeon != kBattleArena && g_BuffCnt >= kGuardBoostFrom) {
    damage -= damage * kBoostPercent / kPercent;
    g_BuffEffectSet[kBoostIconGuard] = 1;
  }
  // Every blow of a boss combo deals it in full.
  u->hitDamage = u->totalDamage = damage;
}

bool CGameBattle::SetReAttack() {
  const int row = g_ReattackIndex;
  const int target = g_ReattackTarget;
  counterRow = -1;
  if (!units || !IsAlive(*this, row) || !IsAlive(*this, target)) return false;
  _UNITDATA& u = *Unit(*this, row);
  // A frozen or stunned unit cannot act, so it cannot carry its counter out either.
  if (CannotAct(u) || !IsOnSide(*this, target, 1 - SideOf(row))) return false;
  std::fill(std::begin(u.targets), std::end(u.targets), -1);
  u.targets[0] = target;
  u.targetCount = 1;
  if (g_EffectCtrl != nullptr)
    g_EffectCtrl->Create(kEffectStatus, u.x, u.y - u.height, static_cast<float>(kStatusCounter), 0, 1);
  const bool walks = StartAttackApproach(*this, row, target);
  units->AddMotion(row, kActionAttack1);
  if (walks) units->AddMotion(row, kActionMove);
  // A counter-attack ignores defence.
  u.hitDamage = u.totalDamage = GuardHalved(*Unit(*this, target), TruncToInt(AttackValue(u)));
  counterRow = row;
  return true;
}
