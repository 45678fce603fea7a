// The pieces every combat rule uses: which side a row is on, a unit's combat bonuses, its stats
// with the statuses applied, HP changes, statuses given by skills and passives, the walk of an
// attacker and the share holders.
#include <algorithm>
#include <climits>
#include <cmath>

#include "battle/CEffectCtrl.h"
#include "battle/CGameBattleCombat.h"
#include "battle/CGameBattleGlobals.h"
#include "battle/CUnitCtrl.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "engine/Log.h"
#include "net/ArenaOpponent.h"

namespace combat {

namespace {

constexpr int kArenaOpponentLast = kEnemyFirstRow + kArenaOpponentCount - 1;
// Status 12 given by this hero also lights its own mark on the target.
constexpr int kUnit5 = 5;
// Position buff 2 is kept in the summary as its level x 20.
constexpr int kPosBuff2Scale = 20;

const ACCOUNTUNITINFO* OpponentInfo(int row) {
  return IsArenaOpponentRow(row) ? &g_OppsiteInfo[row - kEnemyFirstRow] : nullptr;
}

// Kinds whose effect 24 shows on the user rather than on the target.
bool ShownOnUser(int kind, const _UNITDATA& target) {
  switch (kind) {
    case 1:
    case 2:
    case 3:
    case 4:
    case kStatusCounter:
      return true;
    case kStatusAttack:
    case kStatusDefence:
    case kStatusCrit:
      return IsStatusOn(target, kind) && target.effectValue[kind] > 0;
    default:
      return false;
  }
}

int16_t ToShort(long long v) {
  return static_cast<int16_t>(std::clamp<long long>(v, INT16_MIN, INT16_MAX));
}

// Turns from a unit file: a negative count other than -1 would never run out, so it gives no
// status at all.
int16_t Turns(int turns) {
  return turns < 0 ? static_cast<int16_t>(kStatusOff) : ToShort(turns);
}

}  // namespace

// The combat bonuses come from the equipment summary, the same fields for both sides, so that
// the two devices of an arena match agree:
//   attack, defence, heal   attackBonus, defenceBonus, stat3Bonus (the equipment's stats)
//   critical rate           option1
//   strike chance           option2
//   awakening time          option6 (seconds)
//   stun chance             option7
//   counter chance          option9
//   lifesteal               the level of position buff 2 (posBuff2 / 20), one percent a level
//   enemy damage taken off  option8
CombatBonus GetBonus(const CGameBattle& b, int row) {
  CombatBonus out;
  ACCOUNTUNITINFO own{};
  const ACCOUNTUNITINFO* info = OpponentInfo(row);
  if (info == nullptr && IsRosterRow(row) && g_UnitSlot != nullptr && b.GetPartyHero(row) >= 0 &&
      g_UnitSlot->GetTotalUnitAttr(row, &own))
    info = &own;
  if (info == nullptr) return out;
  out.attack = info->attackBonus;
  out.defence = info->defenceBonus;
  out.heal = info->stat3Bonus;
  out.critRate = info->option1;
  out.strikeChance = info->option2;
  out.awakenSeconds = info->option6;
  out.stunChance = info->option7;
  out.counterChance = info->option9;
  out.lifesteal = info->posBuff2 / kPosBuff2Scale;
  out.monsterGuard = info->option8;
  return out;
}

int SideOf(int row) {
  return row >= 0 && row < kHeroRowCount ? kHeroSide : kEnemySide;
}

const int* SideRows(const CGameBattle& b, int side) {
  return side == kHeroSide ? b.heroPositions : b.enemyPositions;
}

bool IsRosterRow(int row) {
  return row >= 0 && row < kHeroRowCount;
}

bool IsArenaOpponentRow(int row) {
  return g_Dungeon == kBattleArena && row >= kEnemyFirstRow && row <= kArenaOpponentLast;
}

_UNITDATA* Unit(CGameBattle& b, int row) {
  return b.units ? b.units->GetUnit(row) : nullptr;
}

const _UNITDATA* Unit(const CGameBattle& b, int row) {
  return b.units ? b.units->GetUnit(row) : nullptr;
}

bool IsStanding(const CGameBattle& b, int row) {
  const _UNITDATA* u = Unit(b, row);
  if (u == nullptr || u->unitId < 0 || u->action == kActionDead) return false;
  return !IsRosterRow(row) || b.IsHeroTakingPart(row);
}

bool IsAlive(const CGameBattle& b, int row) {
  return IsStanding(b, row) && b.GetRowHP(row) > 0;
}

bool IsOnSide(const CGameBattle& b, int row, int side) {
  if (row < 0) return false;
  const int* rows = SideRows(b, side);
  return std::find(rows, rows + kSidePlaces, row) != rows + kSidePlaces;
}

bool CannotAct(const _UNITDATA& u) {
  return IsStatusOn(u, kStatusFrozen) || IsStatusOn(u, kStatusStun);
}

int LevelOf(const CGameBattle& b, int row) {
  if (const ACCOUNTUNITINFO* info = OpponentInfo(row)) return info->level;
  if (IsRosterRow(row) && g_UnitSlot != nullptr) {
    const int hero = b.GetPartyHero(row);
    if (hero >= 0) return g_UnitSlot->GetLevel(hero);
  }
  return 0;
}

double AttackValue(const _UNITDATA& u) {
  const double attack = u.attack;
  if (!IsStatusOn(u, kStatusAttack)) return attack;
  return attack + attack * u.effectValue[kStatusAttack] / kPercent;
}

double DefenceValue(const _UNITDATA& u) {
  const double defence = u.defence;
  // The defence change multiplies without a division: 1 doubles, -1 takes it all away.
  if (!IsStatusOn(u, kStatusDefence)) return defence;
  return defence + defence * u.effectValue[kStatusDefence];
}

int TruncToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}

void TakeDamage(CGameBattle& b, int row, int amount) {
  _UNITDATA* u = Unit(b, row);
  if (u == nullptr || amount <= 0) return;
  if (IsRosterRow(row)) {
    const int hero = b.GetPartyHero(row);
    if (hero >= 0 && g_UnitSlot != nullptr) g_UnitSlot->AccountHP(hero, -amount);
    return;
  }
  u->hp = static_cast<int>(std::max<long long>(0, static_cast<long long>(u->hp) - amount));
}

void Heal(CGameBattle& b, int row, int amount) {
  _UNITDATA* u = Unit(b, row);
  if (u == nullptr || amount <= 0) return;
  if (IsRosterRow(row)) {
    const int hero = b.GetPartyHero(row);
    if (hero >= 0 && g_UnitSlot != nullptr) g_UnitSlot->AccountHP(hero, amount);
    return;
  }
  if (u->hp < u->maxHp)
    u->hp = static_cast<int>(std::min<long long>(static_cast<long long>(u->hp) + amount, u->maxHp));
}

void ApplyStatus(CGameBattle& b, int user, int target, int kind, int turns, int value) {
  _UNITDATA* from = Unit(b, user);
  _UNITDATA* to = Unit(b, target);
  if (from == nullptr || to == nullptr || to->unitId < 0) return;
  if (kind < 0 || kind >= kUnitStatusCount) {
    // The kind comes from the unit's file; a kind the battle does not know gives no status.
    engine::Log("battle: unit %d gives status %d, which does not exist; nothing is given", from->unitId,
                kind);
    return;
  }
  const bool onUser = ShownOnUser(kind, *to);
  switch (kind) {
    case kStatusChill:
      // A stack of two: the second chill freezes.
      if (++to->effectTurns[kStatusChill] > 0) {
        to->effectTurns[kStatusChill] = kStatusOff;
        to->effectTurns[kStatusFrozen] = Turns(turns);
        to->effectSource[kStatusFrozen] = ToShort(user);
      }
      break;
    case kStatusProvoke:
      to->effectTurns[kind] = Turns(turns);
      to->effectValue[kind] = ToShort(user);
      break;
    case kStatusCounter:
      to->effectTurns[kind] = Turns(turns);
      to->effectValue[kind] = ToShort(value);
      from->counterAnim = 0;
      break;
    default:
      to->effectTurns[kind] = Turns(turns);
      to->effectValue[kind] = ToShort(value);
      if (kind == kStatusDefence) to->unit5Effect = from->unitId == kUnit5 ? 1 : 0;
      break;
  }
  to->effectSource[kind] = ToShort(user);
  if (g_EffectCtrl != nullptr) {
    const _UNITDATA* at = onUser ? from : to;
    g_EffectCtrl->Create(kEffectStatus, at->x, at->y - at->height, static_cast<float>(kind), 0,
                         static_cast<float>(value));
  }
}

bool StartApproach(CGameBattle& b, int row, bool walks, int x, int y, int points) {
  _UNITDATA* u = Unit(b, row);
  if (u == nullptr) return false;
  b.units->ResetMotionBuffer(row);
  u->startX = u->x;
  u->startY = u->y;
  b.units->AddMotion(row, kActionMove);
  if (walks) b.units->SetWalkPath(row, x, y, points);
  return walks;
}

bool StartAttackApproach(CGameBattle& b, int row, int target) {
  _UNITDATA* u = Unit(b, row);
  const _UNITDATA* t = Unit(b, target);
  if (u == nullptr) return false;
  if (t == nullptr) return StartApproach(b, row, false, 0, 0, 0);
  // Our heroes stop on the target's right, everyone else on its left; arena opponents stand on
  // the left facing right, so their lane step goes the other way.
  const int gap = IsRosterRow(row) ? kApproachGap : -kApproachGap;
  const int step = IsArenaOpponentRow(row) ? kLaneStep : -kLaneStep;
  if (u->attackStyle == 0) return StartApproach(b, row, true, t->x + gap, t->y, kWalkPoints);
  if (u->attackStyle == 1 && u->y != t->y)
    return StartApproach(b, row, true, u->x + step, t->y, kLaneStepPoints);
  return StartApproach(b, row, false, 0, 0, 0);
}

int RegisterShareHolder(CGameBattle& b, int side) {
  const int* rows = SideRows(b, side);
  for (int p = 0; p < kSidePlaces; ++p) {
    const int row = rows[p];
    const bool present = side == kHeroSide ? IsAlive(b, row) : IsStanding(b, row);
    if (!present || !IsStatusOn(*Unit(b, row), kStatusShare)) continue;
    g_ShareDemageIndex[side] = row;
    return row;
  }
  return -1;
}

void AddShareTarget(CGameBattle& b, int attacker, int holder) {
  _UNITDATA* u = Unit(b, attacker);
  if (u == nullptr || holder < 0) return;
  const int count = std::clamp(u->targetCount, 0, kUnitTargetMax);
  if (std::find(u->targets, u->targets + count, holder) != u->targets + count) return;
  if (count >= kUnitTargetMax) return;
  u->targets[count] = holder;
  u->targetCount = count + 1;
}

}  // namespace combat
