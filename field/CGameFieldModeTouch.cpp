// The field's touches: the quest list, the quest box and the screens over the field first, then the control
// tables, the pad switch, and walking: touch-to-move with its marker, or the virtual pad with
// ControllerMove.
#include <algorithm>
#include <cmath>

#include "battle/CGameBattleGlobals.h"
#include "battle/CUnitCtrl.h"
#include "engine/Renderer.h"
#include "field/CAStar.h"
#include "field/CGameFieldMode.h"
#include "field/CMapCtrl.h"
#include "field/CScriptManager.h"
#include "field/FieldGlobals.h"
#include "field/FieldScreens.h"
#include "render/CMessage.h"
#include "render/CQuestBox.h"
#include "render/CUICtrl.h"

namespace {

constexpr int kPadReach = 88;
constexpr int kPadSwitchX1 = 11, kPadSwitchX2 = 45, kPadSwitchY1 = 251, kPadSwitchY2 = 285;
// Two and three cells of 18 pixels.
constexpr int kPadStep = 36, kPadSecondStep = 54;
// Single bits, so a diagonal is two of them together: right and down make 3.
constexpr int kPadRight = 1, kPadDown = 2, kPadLeft = 4, kPadUp = 8;
constexpr double kDegreesPerRadian = 57.29577951308232;

// Copies the finder's last path into the leader, without the cell it stands on.
bool WalkLeaderAlongPath() {
  _UNITDATA* leader = g_UnitCtrl != nullptr ? g_UnitCtrl->GetUnit(0) : nullptr;
  if (leader == nullptr || g_Aster == nullptr) return false;
  g_Aster->MakePathInfo();
  const int total = g_Aster->GetTotalPathCnt();
  int16_t cols[kUnitPathMax], rows[kUnitPathMax];
  int n = 0;
  // Entry 0 is the cell the leader stands on. A path longer than kUnitPathMax is cut, and the
  // leader walks its first part.
  for (int i = 1; i < total && n < kUnitPathMax; ++i, ++n) {
    cols[n] = static_cast<int16_t>(g_Aster->GetQueueX(i));
    rows[n] = static_cast<int16_t>(g_Aster->GetQueueY(i));
  }
  // A path that holds just the leader's own cell counts as no walk, so the callers treat it like a
  // path not found.
  if (n == 0) return false;
  g_UnitCtrl->SetPath(0, cols, rows, n);
  return true;
}

}  // namespace

// Splits the circle into eight sectors of 45 whole degrees, centred on the directions. Screen y
// grows downwards, so 90 is down: 30 gives right and down, 270 gives up.
int CGameFieldMode::PadDirections(int angle) {
  // The remainder of a negative number is negative in C++, so 360 is added before the second one:
  // -45 becomes 315, which is right and up.
  const int a = ((angle % 360) + 360) % 360;
  // This sector runs across 0, from 338 through 359 to 22, so it needs "or" where the others need
  // one upper bound.
  if (a >= 338 || a <= 22) return kPadRight;
  if (a <= 67) return kPadRight | kPadDown;
  if (a <= 112) return kPadDown;
  if (a <= 157) return kPadLeft | kPadDown;
  if (a <= 202) return kPadLeft;
  if (a <= 247) return kPadLeft | kPadUp;
  if (a <= 292) return kPadUp;
  return kPadRight | kPadUp;
}

bool CGameFieldMode::MoveLeaderTo(int x, int y) {
  if (g_MapCtrl == nullptr || g_UnitCtrl == nullptr || g_Aster == nullptr) return false;
  const _UNITDATA* leader = g_UnitCtrl->GetUnit(0);
  if (leader == nullptr || leader->unitId < 0) return false;
  // The scroll is the map's offset on the screen, so taking it off gives map pixels: x 300 with a
  // scroll of -100 is map x 400, in column 22.
  const int mapX = x - g_MapCtrl->scrollX, mapY = y - g_MapCtrl->scrollY;
  // Set before the path is searched, so the unit near the touch is noted even when the leader
  // can't get there.
  g_TalkUnitIndex = g_UnitCtrl->CheckNear(mapX, mapY);
  // The feet stand a cell below the point touched.
  const bool found = g_Aster->FindPath(leader->x / kMapGridCell, leader->y / kMapGridCell,
                                       mapX / kMapGridCell, mapY / kMapGridCell + 1, 0) == kPathFound &&
                     WalkLeaderAlongPath();
  // The marker is placed for a failed search too, and mouseOk tells the two apart. It is kept in
  // map pixels, so it stays on its spot when the map scrolls.
  mouseX = mapX;
  mouseY = mapY;
  mouseFrame = 0;
  mouseOk = found ? 1 : 0;
  return found;
}

// Aims at a point a short step from the leader in the pad's directions. When the cell two cells
// away can't be reached, it tries once more with three.
void CGameFieldMode::ControllerMove(int directions) {
  if (g_MapCtrl == nullptr || g_UnitCtrl == nullptr || g_Aster == nullptr) return;
  const _UNITDATA* leader = g_UnitCtrl->GetUnit(0);
  if (leader == nullptr || leader->unitId < 0) return;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int step = attempt == 0 ? kPadStep : kPadSecondStep;
    int tx = leader->x, ty = leader->y;
    if (directions & kPadUp) ty -= step;
    if (directions & kPadDown) ty += step;
    if (directions & kPadLeft) tx -= step;
    if (directions & kPadRight) tx += step;
    // Adding the scroll turns the target back into a screen point. A target off the screen or
    // before the map's edge ends the call without a second try.
    if (tx < 0 || ty < 0 || tx + g_MapCtrl->scrollX >= engine::kDesignWidth ||
        ty + g_MapCtrl->scrollY >= engine::kDesignHeight)
      return;
    // Looked up for the short step alone, so the longer try doesn't replace the unit found near
    // the leader.
    if (attempt == 0) g_TalkUnitIndex = g_UnitCtrl->CheckNear(tx, ty);
    // No row is added as in MoveLeaderTo, because the target is measured from the leader's own
    // position and not from a finger.
    if (g_Aster->FindPath(leader->x / kMapGridCell, leader->y / kMapGridCell, tx / kMapGridCell,
                          ty / kMapGridCell, 0) == kPathFound &&
        WalkLeaderAlongPath())
      return;
  }
}

void CGameFieldMode::SetPad(int x, int y) {
  const double dx = x - kPadRestX, dy = y - kPadRestY;
  // Rounded down and then lifted into 0..359: -0.5 becomes -1 and then 359.
  int angle = static_cast<int>(std::floor(std::atan2(dy, dx) * kDegreesPerRadian));
  if (angle < 0) angle += 360;
  const double d = std::sqrt(dx * dx + dy * dy);
  // Within reach the knob sits under the finger. Beyond it the offset is shortened to 88 pixels in
  // the same direction, so 176 to the right puts the knob 88 right of rest. The division happens
  // at a distance of 89 or more, so never by zero.
  if (d < kPadReach + 1) {
    padKnobX = x;
    padKnobY = y;
  } else {
    padKnobX = kPadRestX + static_cast<int>(kPadReach * dx / d);
    padKnobY = kPadRestY + static_cast<int>(kPadReach * dy / d);
  }
  padAngle = angle;
  // The finger's real distance, which can be larger than the knob's.
  padDistance = static_cast<int>(d);
}

// The order of the tests is the order of what lies on top: the first one that applies takes the
// touch, and the later ones don't see it. A new overlay has to be put in at its own depth.
void CGameFieldMode::TouchIn(int x, int y) {
  if (g_FieldQuest) {
    QuestListTouch(x, y);
    return;
  }
  // A quest box on screen takes the touches for its buttons.
  if (g_Box != nullptr) {
    // A yes/no box of the script takes its answers itself.
    if (!(g_Script != nullptr && g_Script->AsksYesNo() && g_Script->TouchIn(x, y))) g_Box->TouchIn(x, y);
    return;
  }
  if (g_BattleProc > 0) return;
  if (shop != nullptr) {
    if (g_Message != nullptr && g_Message->GetPopID() >= 0)
      g_Message->TouchIn(x, y);
    else
      shop->TouchIn(x, y);
    return;
  }
  if (FieldScreenOpen()) {
    GetFieldScreens().ScreenTouch(0, x, y);
    return;
  }
  // While an event runs the field takes no walking touch; the script takes what it needs.
  if (g_Script != nullptr && g_Script->isRun()) {
    g_Script->TouchIn(x, y);
    return;
  }
  // With an options tab open, the field's controls and the messages both get the touch, and
  // walking is shut out.
  if (optionTab >= 0) {
    if (fieldUI != nullptr) fieldUI->TouchIn(x, y);
    if (g_Message != nullptr) g_Message->TouchIn(x, y);
    return;
  }
  if (g_UICtrl != nullptr && g_UICtrl->TouchIn(x, y)) return;
  if (fieldUI != nullptr && fieldUI->TouchIn(x, y)) return;
  if (x >= kPadSwitchX1 && x <= kPadSwitchX2 && y >= kPadSwitchY1 && y <= kPadSwitchY2) {
    // A mode other than 1 becomes 1, so the switch works from whatever value was set before.
    g_ControllerMode = g_ControllerMode == 1 ? 0 : 1;
    return;
  }
  // Tested after the control tables, so the pause buttons and the pad switch still answer while
  // walking is stopped.
  if (paused) return;
  if (g_ControllerMode == 1)
    SetPad(x, y);
  else
    MoveLeaderTo(x, y);
}

void CGameFieldMode::TouchMove(int x, int y) {
  if (shop != nullptr) {
    if (g_Message != nullptr) g_Message->TouchMove(x, y);
    shop->TouchMove(x, y);
    return;
  }
  if (FieldScreenOpen()) {
    GetFieldScreens().ScreenTouch(1, x, y);
    return;
  }
  if (g_UICtrl != nullptr) g_UICtrl->TouchMove(x, y);
  if (fieldUI != nullptr) fieldUI->TouchMove(x, y);
  // The controls have had the move by now. The pad follows the finger just in pad mode, with no
  // battle, pause or running event.
  if (g_BattleProc > 0 || g_ControllerMode != 1 || paused) return;
  if (g_Script != nullptr && g_Script->isRun()) return;
  SetPad(x, y);
}

void CGameFieldMode::TouchOut(int x, int y) {
  if (FieldScreenOpen()) {
    GetFieldScreens().ScreenTouch(2, x, y);
    return;
  }
  // Done before the shop test, so lifting the finger also releases the pad while the shop is open.
  // The angle is kept, and the distance of 0 marks the pad as at rest.
  padKnobX = kPadRestX;
  padKnobY = kPadRestY;
  padDistance = 0;
  if (shop != nullptr) {
    if (g_Message != nullptr) g_Message->TouchOut(x, y);
    shop->TouchOut(x, y);
    return;
  }
  if (g_UICtrl != nullptr) g_UICtrl->TouchOut(x, y);
  if (fieldUI != nullptr) fieldUI->TouchOut(x, y);
}
