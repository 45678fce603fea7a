// Skills and passives: a unit's active skill (its targets, walk, damage and the status it gives),
// the passive a hero's finisher sets off, and taking share and provoke back from a unit that dies.
#include <algorithm>

#include "battle/CGameBattleCombat.h"
#include "battle/CGameBattleGlobals.h"
#include "battle/CUnitCtrl.h"
#include "data/CUnitSlotGlobals.h"
#include "engine/Log.h"

using namespace combat;

namespace {

// Target modes of skills and passives.
constexpr int kTargetSelf = 0;
constexpr int kTargetOwnSide = 1;
constexpr int kTargetOne = 2;
constexpr int kTargetAll = 3;
// Bought boosts (g_BuffCnt) from this many on raise the heroes' attack by 10 %.

// Skills of these kinds are used where the unit stands; all others walk up first.
bool UsedInPlace(int kind) {
  switch (kind) {
    case 3:
    case 10:
    case kStatusAttack:
    case kStatusDefence:
    case kStatusCrit:
    case 14:
    case kStatusCounter:
      return true;
    default:
      return false;
  }
}

// Every living unit of the side: the heroes in row order, the others in place order.
int LivingOfSide(const CGameBattle& b, int side, int* out) {
  static constexpr int kHeroRows[kHeroRowCount] = {0, 1, 2, 3};
  const int* rows = side == kHeroSide ? kHeroRows : SideRows(b, side);
  int n = 0;
  for (int p = 0; p < kSidePlaces; ++p)
    if (IsAlive(b, rows[p])) out[n++] = rows[p];
  return n;
}

// The status value a skill or passive gives: poison has its own strength, the rest their value.
int StatusValue(int kind, int value, int poisonValue) {
  return kind == kStatusPoison ? poisonValue : value;
}

}  // namespace

void CGameBattle::UseSkill(int row) {
  _UNITDATA* u = Unit(*this, row);
  if (u == nullptr || u->unitId < 0 || !units) return;
  counterRow = -1;
  const bool arena = g_Dungeon == kBattleArena;
  const int side = SideOf(row);

  // The background darkens while the skill runs.
  g_BgFadeState = g_BgFadeProc = 1;

  // The targets.
  switch (u->skillTarget) {
    case kTargetSelf:
      std::fill(std::begin(u->targets), std::end(u->targets), -1);
      u->targets[0] = row;
      u->targetCount = 1;
      break;
    case kTargetOwnSide:
      std::fill(std::begin(u->targets), std::end(u->targets), -1);
      u->targetCount = LivingOfSide(*this, side, u->targets);
      break;
    case kTargetOne:
      GetTarget(row, false);
      break;
    case kTargetAll:
      GetTarget(row, true);
      break;
    default:
      engine::Log("battle: unit %d has skill target mode %d, which does not exist; the skill hits nobody",
                  u->unitId, u->skillTarget);
      std::fill(std::begin(u->targets), std::end(u->targets), -1);
      u->targetCount = 0;
      break;
  }

  // The walk, the skill motion and the walk back.
  const _UNITDATA* first = u->targetCount > 0 ? Unit(*this, u->targets[0]) : nullptr;
  bool walks = false;
  int x = 0, y = 0;
  if (first != nullptr && !UsedInPlace(u->skillKind) && (u->attackStyle == 0 || u->attackStyle == 1)) {
    walks = true;
    y = u->skillTarget == kTargetOne ? first->y : kSkillMiddleY;
    if (u->attackStyle == 0)
      x = first->x + (IsRosterRow(row) && !arena ? kSkillGap : -kSkillGap);
    else
      x = u->x + (IsArenaOpponentRow(row) ? kLaneStep : -kLaneStep);
  }
  StartApproach(*this, row, walks, x, y, kWalkPoints);
  units->AddMotion(row, kActionSkill);
  if (walks) units->AddMotion(row, kActionMove);

  // The damage: no equipment bonus, the bought attack boost outside the arena.
  double p = AttackValue(*u);
  if (!arena && g_BuffCnt >= kAttackBoostFrom) p += p * kBoostPercent / kPercent;
  u->hitDamage = u->totalDamage = TruncToInt(
      (p + static_cast<double>(LevelOf(*this, row)) * u->attackPerLevel) * u->skillValue / kPercent);
  units->ActionStart(row);

  // The status, on every target.
  const int poison = TruncToInt(u->attack + static_cast<double>(u->attack) * u->skillValue / kPercent);
  const int count = std::clamp(u->targetCount, 0, kUnitTargetMax);
  for (int i = 0; i < count; ++i)
    ApplyStatus(*this, row, u->targets[i], u->skillKind, u->skillTurns,
                StatusValue(u->skillKind, u->skillValue, poison));

  // Share holders, and the other side's holder as a second target of a single-target skill.
  RegisterShareHolder(*this, side);
  if (u->skillTarget == kTargetOne) AddShareTarget(*this, row, RegisterShareHolder(*this, 1 - side));

  // The attack phase runs until the skill's motions end.
  phase = kPhaseAttack;
  phaseTimer = 0;
}

void CGameBattle::RunPassive(int row) {
  // Only the two players' heroes have passives that a finisher sets off.
  if (!IsRosterRow(row) && !IsArenaOpponentRow(row)) return;
  const _UNITDATA* u = Unit(*this, row);
  if (u == nullptr || u->unitId < 0) return;
  const int side = SideOf(row);
  int targets[kSidePlaces] = {-1, -1, -1, -1};
  int n = 0;
  switch (u->passiveTarget) {
    case kTargetSelf:
      targets[n++] = row;
      break;
    case kTargetOwnSide:
      n = LivingOfSide(*this, side, targets);
      break;
    case kTargetOne:
      if (u->targetCount > 0 && IsStanding(*this, u->targets[0])) targets[n++] = u->targets[0];
      break;
    case kTargetAll:
      for (int p = 0; p < kSidePlaces; ++p) {
        const int t = SideRows(*this, 1 - side)[p];
        if (IsStanding(*this, t)) targets[n++] = t;
      }
      break;
    default:
      engine::Log("battle: unit %d has passive target mode %d, which does not exist; nobody gets it",
                  u->unitId, u->passiveTarget);
      break;
  }
  const int poison = TruncToInt(static_cast<double>(u->passiveValue) * u->hitDamage / kPercent);
  for (int i = 0; i < n; ++i)
    ApplyStatus(*this, row, targets[i], u->passiveKind, u->passiveTurns,
                StatusValue(u->passiveKind, u->passiveValue, poison));
}

void CGameBattle::CheckPassiveDelete(int row) {
  if (!units) return;
  const int side = SideOf(row);
  if (g_ShareDemageIndex[side] == row) {
    for (int p = 0; p < kSidePlaces; ++p)
      if (_UNITDATA* u = Unit(*this, SideRows(*this, side)[p])) u->effectTurns[kStatusShare] = kStatusOff;
    g_ShareDemageIndex[side] = -1;
  }
  for (int p = 0; p < kSidePlaces; ++p) {
    const int r = SideRows(*this, 1 - side)[p];
    _UNITDATA* u = Unit(*this, r);
    if (u != nullptr && IsStatusOn(*u, kStatusProvoke) && u->effectValue[kStatusProvoke] == row)
      u->effectTurns[kStatusProvoke] = kStatusOff;
  }
}
