// The battle's state hash: everything the rules decide, folded in a fixed order, so that a
// replay (or the other device of an arena match) can be compared turn by turn from outside.
#include "battle/CGameBattleCombat.h"
#include "battle/CUnitCtrl.h"
#include "data/CUnitSlot.h"
#include "data/CUtil.h"

namespace {

// 64-bit FNV-1a over the little-endian bytes of each value.

void Mix(uint64_t* h, long long v) {
  for (int i = 0; i < 8; ++i)
    *h = (*h ^ static_cast<uint8_t>(static_cast<unsigned long long>(v) >> (8 * i))) * kFnvPrime;
}

}  // namespace

uint64_t CGameBattle::GetStateHash() const {
  uint64_t h = kFnvOffset;
  if (units) {
    for (int row = 0; row < kBattleUnitRows; ++row) {
      const _UNITDATA& u = *units->GetUnit(row);
      for (long long v :
           {static_cast<long long>(u.unitId), static_cast<long long>(u.hp), static_cast<long long>(u.maxHp),
            static_cast<long long>(u.x), static_cast<long long>(u.y), static_cast<long long>(u.action),
            static_cast<long long>(u.countdown), static_cast<long long>(u.awakened),
            static_cast<long long>(u.awakenTimer)})
        Mix(&h, v);
      for (int k = 0; k < kUnitStatusCount; ++k) {
        Mix(&h, u.effectTurns[k]);
        Mix(&h, u.effectValue[k]);
      }
    }
  }
  for (int i = 0; i < kHeroRowCount; ++i) {
    const int hero = GetPartyHero(i);
    Mix(&h, hero >= 0 && g_UnitSlot != nullptr ? g_UnitSlot->GetHP(hero) : -1);
  }
  for (const _RUNE& r : board) {
    Mix(&h, r.kind);
    Mix(&h, r.nextKind);
    Mix(&h, r.curse);
    Mix(&h, r.curseTurns);
  }
  Mix(&h, phase);
  Mix(&h, waveIndex);
  Mix(&h, result);
  Mix(&h, g_Util != nullptr ? g_Util->randCursor : -1);
  Mix(&h, g_Util != nullptr ? g_Util->rand2Cursor : -1);
  Mix(&h, g_Util != nullptr ? g_Util->rand3Cursor : -1);
  return h;
}
