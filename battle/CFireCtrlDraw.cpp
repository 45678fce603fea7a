// Drawing the missiles of a unit: the current frame of their motion, turned by their angle and
// mirrored with their owner.
#include "battle/CFireCtrl.h"
#include "battle/CUnitCtrl.h"

void CFireCtrl::Draw(CUnitCtrl* units, int row) {
  if (units == nullptr) return;
  const _UNITDATA* owner = units->GetUnit(row);
  if (owner == nullptr) return;
  const bool mirror = units->IsMirrored(row);
  for (const _FIREDATA& f : m_Fire) {
    if (f.fkind == -1 || f.owner != row) continue;
    const int motionIndex = owner->motion.GetMotionSlot(f.motion);
    units->DrawMotionFrame(row, motionIndex, f.frame, static_cast<int>(f.fx), static_cast<int>(f.fy), mirror,
                           255, f.angle);
  }
}
