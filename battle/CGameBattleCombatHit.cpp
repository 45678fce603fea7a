// One blow landing: on every target of the attacker its shake, the counter it may raise, stun,
// critical hit, strike and the damage taken, then the attacker's lifesteal. The rolls come from
// the shared random table in a fixed order, so both devices of an arena match draw alike.
#include <algorithm>

#include "battle/CEffectCtrl.h"
#include "battle/CGameBattleCombat.h"
#include "battle/CGameBattleGlobals.h"
#include "battle/CUnitCtrl.h"
#include "data/CUtil.h"
#include "render/Sound.h"

using namespace combat;

namespace {

// Without the table every roll fails.
constexpr int kRollFails = kPercent;
// A stun that lands adds two turns; a strike that lands adds 10 %.
constexpr int kStunTurns = 2;
constexpr int kStrikePercent = 10;
constexpr long long kLifestealScale = 10000;  // critDamage % x lifesteal %

int Roll(bool third) {
  if (g_Util == nullptr) return kRollFails;
  return (third ? g_Util->Rand3(0) : g_Util->Rand2(0)) % kPercent;
}

void Vibrate() {
  if (g_Sound != nullptr) g_Sound->Vibrate();
}

void Show(int kind, const _UNITDATA& at, int value) {
  if (g_EffectCtrl != nullptr) g_EffectCtrl->Create(kind, at.x, at.y - at.height, static_cast<float>(value));
}

void Flash(int kind, const _UNITDATA& at) {
  if (g_EffectCtrl != nullptr) g_EffectCtrl->Create(kind, at.x, at.y - at.height / 2);
}

}  // namespace

void CGameBattle::ResolveHit(int row, bool missile) {
  _UNITDATA* u = Unit(*this, row);
  if (u == nullptr || u->unitId < 0) return;
  const CombatBonus bonus = GetBonus(*this, row);
  const int side = SideOf(row);
  const int count = std::clamp(u->targetCount, 0, kUnitTargetMax);
  for (int i = 0; i < count; ++i) {
    const int target = u->targets[i];
    // A skill on its own side gives statuses only; it never hurts an ally.
    if (target < 0 || !IsStanding(*this, target) || SideOf(target) == side) continue;
    _UNITDATA& t = *Unit(*this, target);

    // The shake; a unit busy with its own action is not interrupted.
    if (t.queueLength == 0) t.pendingAction = kActionHit;
    if (IsRosterRow(target)) Vibrate();

    // Counter, strike and stun belong to blows, not to missiles.
    bool strike = false;
    if (!missile) {
      const int r = Roll(false);
      const bool counters = ((IsRosterRow(target) || IsArenaOpponentRow(target)) &&
                             r < GetBonus(*this, target).counterChance) ||
                            IsStatusOn(t, kStatusCounter);
      // The blows of a counter-attack raise none, or two countering units would never stop.
      if (counters && row != counterRow) {
        g_ReattackIndex = target;
        g_ReattackTarget = row;
      }
      if (bonus.strikeChance > 0) strike = Roll(false) < bonus.strikeChance;
      if (bonus.stunChance > 0 && Roll(false) < bonus.stunChance)
        t.effectTurns[kStatusStun] =
            static_cast<int16_t>(std::min(t.effectTurns[kStatusStun] + kStunTurns, 32767));
    }

    // The chance of a critical hit, and the share of the blow this target takes.
    int crit = u->critRate + bonus.critRate;
    if (IsStatusOn(*u, kStatusCrit)) crit += crit * u->effectValue[kStatusCrit] / kPercent;
    int d = u->hitDamage;
    if (g_ShareDemageIndex[SideOf(target)] != -1) d /= std::max(1, u->targetCount);
    if (IsStatusOn(t, kStatusFrozen)) d = 0;

    // Critical or normal.
    long long damage = d;
    if (crit > 0 && Roll(missile) < crit) {
      damage = static_cast<long long>(d) * u->critDamage / kPercent;
      Flash(kEffectCritFlash, t);
      Show(kEffectCritNumber, t, TruncToInt(static_cast<double>(damage)));
    } else {
      Flash(kEffectHitFlash, t);
      Show(kEffectNumber, t, d);
    }

    // Strike: the strike boost's percent, and 10 % more when the roll landed.
    const bool boosted = IsStatusOn(*u, kStatusStrike);
    if (boosted || strike) {
      const long long before = damage;
      if (boosted) damage += damage * u->effectValue[kStatusStrike] / kPercent;
      if (strike) damage += damage * kStrikePercent / kPercent;
      if (g_EffectCtrl != nullptr)
        g_EffectCtrl->Create(kEffectStrike, t.x, t.y - t.height, static_cast<float>(damage - before));
      Vibrate();
    }

    // Deaths wait for the end of the attack phase.
    const int taken = TruncToInt(static_cast<double>(damage));
    TakeDamage(*this, target, taken);

    // Lifesteal, from the status on the blow's share and from the equipment on the damage.
    if (missile) continue;
    const bool stealing = IsStatusOn(*u, kStatusLifesteal);
    if (!stealing && bonus.lifesteal <= 0) continue;
    long long gain = 0;
    if (stealing)
      gain += static_cast<long long>(u->critDamage) * d * u->effectValue[kStatusLifesteal] / kLifestealScale;
    if (bonus.lifesteal > 0) gain += static_cast<long long>(taken) * bonus.lifesteal / kPercent;
    const int healed = TruncToInt(static_cast<double>(gain));
    Heal(*this, row, healed);
    if (g_EffectCtrl != nullptr && healed > 0)
      g_EffectCtrl->Create(kEffectHeal, u->x, u->y - u->height, static_cast<float>(healed));
  }
}
