// Whom an action hits: every unit of the other side, the provoker of a provoked unit, the focus
// mark, the unit facing the attacker, one on its lane or anyone left; then the other side's
// share holder as a second target.
#include <algorithm>

#include "battle/CGameBattleCombat.h"
#include "battle/CGameBattleGlobals.h"
#include "battle/CUnitCtrl.h"

using namespace combat;

namespace {

// Positions 1 and 2 stand on the upper lane, 0 and 3 on the lower one.
bool SameLane(int a, int b) {
  const bool upperA = a == 1 || a == 2;
  const bool upperB = b == 1 || b == 2;
  return upperA == upperB;
}

// The first living unit of the rows (in their order) at the attacker's position, then on its
// lane, then anywhere; -1 when nobody is left.
int FirstFacing(const CGameBattle& b, const int* rows, int count, int position) {
  for (int pass = 0; pass < 3; ++pass) {
    for (int i = 0; i < count; ++i) {
      const int row = rows[i];
      if (!IsAlive(b, row)) continue;
      const int p = Unit(b, row)->position;
      if (pass == 0 && p != position) continue;
      if (pass == 1 && (position < 0 || p < 0 || !SameLane(p, position))) continue;
      return row;
    }
  }
  return -1;
}

// The row of the enemy marked by the player, -1 when there is none. Outside the arena a mark
// on an empty place or a dead enemy is dropped.
int FocusedEnemy(CGameBattle& b) {
  if (b.focusTarget < 0) return -1;
  for (int row : b.enemyPositions) {
    const _UNITDATA* u = Unit(b, row);
    if (u == nullptr || u->position != b.focusTarget) continue;
    if (IsAlive(b, row)) return row;
    break;
  }
  if (g_Dungeon != kBattleArena) b.focusTarget = -1;
  return -1;
}

// The provoker of a provoked unit while it still stands against it; otherwise -1 and the unit
// chooses as if it were not provoked.
int Provoker(const CGameBattle& b, const _UNITDATA& u, int otherSide) {
  if (!IsStatusOn(u, kStatusProvoke)) return -1;
  const int row = u.effectValue[kStatusProvoke];
  if (row < 0 || row >= kBattleUnitRows || !IsAlive(b, row) || !IsOnSide(b, row, otherSide)) return -1;
  return row;
}

}  // namespace

void CGameBattle::GetTarget(int row, bool all) {
  _UNITDATA* u = Unit(*this, row);
  if (u == nullptr) return;
  std::fill(std::begin(u->targets), std::end(u->targets), -1);
  u->targetCount = 0;
  const int side = SideOf(row);
  const int other = 1 - side;
  const int* otherRows = SideRows(*this, other);
  const bool heroAttacker = side == kHeroSide;

  if (all) {
    for (int p = 0; p < kSidePlaces; ++p) {
      const int t = otherRows[p];
      if (!IsAlive(*this, t)) continue;
      u->targets[u->targetCount++] = t;
      units->AddAttacker(t, row);
    }
    return;
  }

  int target = Provoker(*this, *u, other);
  if (target < 0 && heroAttacker) {
    target = FocusedEnemy(*this);
    if (target < 0) target = FirstFacing(*this, otherRows, kSidePlaces, u->position);
  } else if (target < 0) {
    if (g_Dungeon == kBattleArena && opponentFocus >= 0 && opponentFocus < kHeroRowCount &&
        IsAlive(*this, opponentFocus))
      target = opponentFocus;
    // Enemies look at the heroes in party order.
    const int heroRows[kHeroRowCount] = {0, 1, 2, 3};
    if (target < 0) target = FirstFacing(*this, heroRows, kHeroRowCount, u->position);
  }
  if (target < 0) return;
  u->targets[0] = target;
  u->targetCount = 1;
  if (heroAttacker) units->AddAttacker(target, row);
  AddShareTarget(*this, row, RegisterShareHolder(*this, other));
}
