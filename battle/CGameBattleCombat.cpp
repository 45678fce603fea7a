// The end of a chain: the credited runes become the acting side's attacks (their walks, attack
// motions and damage) and heals.
#include <algorithm>

#include "battle/CEffectCtrl.h"
#include "battle/CGameBattleCombat.h"
#include "battle/CGameBattleGlobals.h"
#include "battle/CGameBattleLinks.h"
#include "battle/CUnitCtrl.h"
#include "data/CUnitSlotGlobals.h"

using namespace combat;

namespace {

// Per credited rune of the unit's colour, per heal rune, per colour change of the chain.
constexpr double kPerHit = 0.15;
constexpr double kPerHeal = 0.15;
constexpr double kPerChange = 0.25;
// Bought boosts (g_BuffCnt) from this many on raise the heroes' attack by 10 %.
constexpr int kBoostIconAttack = 2;
constexpr float kScriptMultiplier = 2.0f;

// Rows 0-3 act, except in the arena on the opponent's turn, when the opponent's rows 4-7 do.
int ActingFirstRow(const CGameBattle& b) {
  return g_Dungeon == kBattleArena && b.playerTurn == 0 ? kEnemyFirstRow : 0;
}

bool TakesPart(const CGameBattle& b, int row) {
  return IsAlive(b, row) && !CannotAct(*Unit(b, row));
}

// The attack motion m of n: 9, 10, 11, and the finisher 12 as the fourth.
int AttackMotion(int m, int n) {
  if (m == kMaxAttacks - 1 && m == n - 1) return kActionFinisher;
  return kActionAttack1 + m % 3;
}

}  // namespace

void CGameBattle::SetAttack() {
  if (LinkScriptAsk(kScriptAskWaitsAttack) != 0)
    LinkScriptNotify(kScriptEventAttack, multiplier >= kScriptMultiplier ? 1 : 0, 0);
  if (phase == kPhaseAttack || !units) return;
  counterRow = -1;
  const int first = ActingFirstRow(*this);
  const int last = first + kHeroRowCount;

  // Every attacker starts with no motion ready; a chain that credited no rune only changes turn.
  for (int row = first; row < last; ++row)
    if (_UNITDATA* u = Unit(*this, row)) u->readyCount = 0;
  if (consumedCount == 0) {
    InitNextTurn();
    return;
  }

  // Every credited rune of a unit's colour is one more hit; at most four attack motions.
  const int credited = std::clamp(consumedCount, 0, kConsumedMax);
  for (int row = first; row < last; ++row) {
    hits[row] = attacks[row] = 0;
    if (!TakesPart(*this, row)) continue;
    const int kind = Unit(*this, row)->weaponType - 1;
    for (int i = 0; i < credited; ++i) {
      if (consumed[i] != kind) continue;
      ++hits[row];
      attacks[row] = std::min(attacks[row] + 1, kMaxAttacks);
    }
  }

  // Heal runes heal the whole living side.
  const int heals = static_cast<int>(std::count(consumed, consumed + credited, kRuneHeal));
  if (heals > 0) {
    for (int row = first; row < last; ++row) {
      if (!IsAlive(*this, row)) continue;
      const _UNITDATA& u = *Unit(*this, row);
      const double base =
          static_cast<double>(u.healPerLevel) * LevelOf(*this, row) + u.healBase + GetBonus(*this, row).heal;
      const int amount = TruncToInt(base * (1 + kPerHeal * heals) * (1 + kPerChange * changeCount));
      Heal(*this, row, amount);
      if (g_EffectCtrl != nullptr && amount > 0)
        g_EffectCtrl->Create(kEffectHeal, u.x, u.y - u.height, static_cast<float>(amount));
    }
  }

  // The walks, the motions and the damage of every unit that attacks.
  const bool arena = g_Dungeon == kBattleArena;
  for (int row = first; row < last; ++row) {
    const int n = attacks[row];
    if (n <= 0) continue;
    GetTarget(row, false);
    _UNITDATA& u = *Unit(*this, row);
    if (u.targetCount < 1) continue;  // nobody left to attack
    const bool walks = StartAttackApproach(*this, row, u.targets[0]);
    if (!walks) GetTarget(row, false);
    for (int m = 0; m < n; ++m) units->AddMotion(row, AttackMotion(m, n));
    if (walks) units->AddMotion(row, kActionMove);

    const double w =
        u.awakened != 0 && u.awakenTimer > 0 ? 1 + u.awakenBonus / static_cast<double>(kPercent) : 1;
    const double p = AttackValue(u);
    const CombatBonus bonus = GetBonus(*this, row);
    int a = TruncToInt(p + static_cast<double>(LevelOf(*this, row)) * u.attackPerLevel + bonus.attack);
    if (!arena && g_BuffCnt >= kAttackBoostFrom) {
      a = TruncToInt(a + p * kBoostPercent / kPercent);
      g_BuffEffectSet[kBoostIconAttack] = 1;
    }
    const double d = a * (1 + kPerHit * hits[row]) * (1 + kPerChange * changeCount) * w;
    double e = 0;
    if (const _UNITDATA* t = Unit(*this, u.targets[0]); t != nullptr && !IsStatusOn(u, kStatusPierce))
      e = DefenceValue(*t);
    if (arena && u.targetCount > 0) e += GetBonus(*this, u.targets[0]).defence;
    u.totalDamage = std::max(1, TruncToInt(d - e));
    u.hitDamage = u.totalDamage / n;
    units->ActionStart(row);
  }

  // The attack phase runs until the last motion ends.
  phase = kPhaseAttack;
  phaseTimer = 0;
}
