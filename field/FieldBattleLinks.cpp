// A map unit's enemy group is its block of 10 waves x 4 places of (monster, countdown low,
// countdown interval, level); its battle background is its third parameter.
#include "field/FieldBattleLinks.h"

#include "battle/CUnitCtrl.h"
#include "field/CMapCtrl.h"
#include "field/FieldGlobals.h"

bool FieldGetStoryGroup(int fieldUnit, _BATTLEGROUPENTRY (*group)[kStoryGroupPlaces], int* background) {
  if (g_MapCtrl == nullptr || fieldUnit < 0 || fieldUnit >= g_MapCtrl->unitCount || group == nullptr)
    return false;
  const _MAPUNIT& u = g_MapCtrl->units[fieldUnit];
  static_assert(kStoryGroupWaves * kStoryGroupPlaces * 4 == kMapUnitExtra, "the block holds one group");
  for (int w = 0; w < kStoryGroupWaves; ++w)
    for (int p = 0; p < kStoryGroupPlaces; ++p) {
      const int16_t* e = &u.extra[(w * kStoryGroupPlaces + p) * 4];
      group[w][p] = {e[0], e[1], e[2], e[3]};
    }
  if (background != nullptr) *background = u.unitParam3 > 0 ? u.unitParam3 : -1;
  return true;
}

void FieldSetLeaderAction(int action) {
  if (g_UnitCtrl == nullptr) return;
  _UNITDATA* leader = g_UnitCtrl->GetUnit(0);
  if (leader == nullptr) return;
  leader->action = action;
  leader->frameIndex = leader->frameTick = 0;
}
