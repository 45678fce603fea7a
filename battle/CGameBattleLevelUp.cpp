// The level-up effect of a hero who levels up during a battle: the roster raises it when the
// hero's experience passes the next level, the battle places it over that hero's unit.
#include "battle/CEffectCtrl.h"
#include "battle/CGameBattle.h"
#include "battle/CUnitCtrl.h"

void CGameBattle::ShowLevelUpEffect(int hero) {
  const CGameBattle* battle = GetCurrent();
  if (battle == nullptr || g_EffectCtrl == nullptr || !battle->units || hero < 0) return;
  for (int row = 0; row < kHeroRowCount; ++row) {
    if (battle->GetPartyHero(row) != hero) continue;
    const _UNITDATA* u = battle->units->GetUnit(row);
    if (u != nullptr && u->unitId >= 0) g_EffectCtrl->Create(kEffectLevelUp, u->x, u->y);
    return;
  }
}
