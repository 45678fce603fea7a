// The field step of the units: walking along path cells, patrols, the leader's trail and the
// camera that follows it, the party following the leader, and the touch and encounter tests.
#include <algorithm>
#include <cstdlib>

#include "battle/CUnitCtrl.h"
#include "data/DataGlobals.h"

namespace {

constexpr int kFieldStep = 6;  // pixels per step on each axis
constexpr int kCompanionId = 2;
constexpr int kCompanionReach = 270;  // Manhattan distance the companion lets the leader go
constexpr int kTrailSpacing = 4;      // follower j walks where the leader was 4 j steps ago
constexpr int kViewCentreX = 400, kViewCentreY = 240;
constexpr int kViewW = 800, kViewH = 480;
constexpr int kFirstFieldUnit = 4;
// Touch box of a field unit: 39 pixels either side, 79 above its foot.
constexpr int kNearHalfWidth = 39, kNearHeight = 79;
// Encounter box: the leader within these of an enemy's foot.
constexpr int kMeetLeft = 59, kMeetRight = 60, kMeetAbove = 39, kMeetBelow = 20;

int StepToward(int from, int to) {
  return std::clamp(to - from, -kFieldStep, kFieldStep);
}

}  // namespace

void CUnitCtrl::Process() {
  const int used = std::clamp(unitCount, 0, kUnitMax);
  for (int row = 0; row < used; ++row)
    if (units[row].unitId >= 0) Unit_Proc(row);
  if (g_PlayWorldIndex != -1) GroupMoveCtrl();
}

void CUnitCtrl::Unit_Proc(int row) {
  if (!ValidRow(row)) return;
  _UNITDATA& u = units[row];
  if (u.unitId < 0) return;
  if (u.restart)
    u.restart = 0;
  else
    ++u.frameTick;
  if (u.pathLength > 0 && u.pathIndex < u.pathLength) {
    StepFieldWalk(row);
  } else if (const _MOTIONFRAME* frame = GetMotionField(row)) {
    u.x += frame->dx;
    u.y += frame->dy;
  }
  const _MOTIONINFO* motion = u.motion.GetMotion(GetMotionSlot(row));
  const _MOTIONFRAME* frame = GetMotionField(row);
  if (motion == nullptr || frame == nullptr || u.frameTick <= frame->duration) return;
  ++u.frameIndex;
  u.frameTick = 0;
  u.restart = 1;
  if (u.frameIndex <= motion->lastFrame) return;
  u.frameIndex = 0;
  // Standing and walking loop; anything else played on the field ends standing.
  if (u.action != kActionStand && u.action != kActionWalk) SwitchAction(u, kActionStand);
}

void CUnitCtrl::StepFieldWalk(int row) {
  _UNITDATA& u = units[row];
  const int tx = u.pathX[u.pathIndex] * kFieldCell;
  const int ty = u.pathY[u.pathIndex] * kFieldCell;
  // Never more than what is left, so a unit off the grid lands on the cell instead of
  // stepping over it for ever.
  const int dx = StepToward(u.x, tx);
  const int dy = StepToward(u.y, ty);
  int facing = kFacingUp;
  if (dx > 0)
    facing = kFacingRight;
  else if (dx < 0)
    facing = kFacingLeft;
  else if (dy > 0)
    facing = kFacingDown;
  u.x += dx;
  u.y += dy;
  if (u.action != kActionWalk || u.facing != facing) {
    u.facing = facing;
    SwitchAction(u, kActionWalk);
    u.restart = 0;  // this step already shows the walk
  }
  if (row == 0) {
    InsertFollowInfo(u.x, u.y, u.facing);
    FollowCamera(dx, dy, u.x, u.y);
  }
  if (u.x == tx && u.y == ty) ++u.pathIndex;
  if (u.pathIndex < u.pathLength) return;

  u.pathLength = u.pathIndex = 0;
  SwitchAction(u, kActionStand);
  const int col = u.x / kFieldCell, cellRow = u.y / kFieldCell;
  if (u.pathCut && (col != u.pathGoalX || cellRow != u.pathGoalY)) {
    u.pathCut = 0;
    WalkToCell(row, u.pathGoalX, u.pathGoalY);
    return;
  }
  u.pathCut = 0;
  if (m_FieldLink.GetPatrolPoint == nullptr) return;
  int pc = 0, pr = 0;
  const int count = m_FieldLink.GetPatrolPoint(row, 0, &pc, &pr);
  if (count <= 0) return;
  u.patrolIndex = (u.patrolIndex + 1) % count;
  if (u.patrolIndex < 0) u.patrolIndex = 0;
  if (m_FieldLink.GetPatrolPoint(row, u.patrolIndex, &pc, &pr) > 0) WalkToCell(row, pc, pr);
}

void CUnitCtrl::WalkToCell(int row, int col, int cellRow) {
  if (m_FieldLink.FindPath == nullptr) return;
  _UNITDATA& u = units[row];
  int16_t cols[kUnitPathMax], rows[kUnitPathMax];
  const int n = std::min(
      m_FieldLink.FindPath(u.x / kFieldCell, u.y / kFieldCell, col, cellRow, cols, rows, kUnitPathMax),
      kUnitPathMax);
  if (n <= 0) return;
  SetPath(row, cols, rows, n);
  // A path the finder had to cut at the walk's capacity goes on from its end.
  if (n == kUnitPathMax && (cols[n - 1] != col || rows[n - 1] != cellRow)) {
    u.pathCut = 1;
    u.pathGoalX = static_cast<int16_t>(col);
    u.pathGoalY = static_cast<int16_t>(cellRow);
  }
}

void CUnitCtrl::FollowCamera(int dx, int dy, int x, int y) {
  const UnitFieldLink& v = m_FieldLink;
  if (v.cameraLock != nullptr && *v.cameraLock != 0) return;
  if (v.scrollY != nullptr) {
    const int sy = y + *v.scrollY;
    if ((dy > 0 && sy > kViewCentreY) || (dy < 0 && sy < kViewCentreY))
      *v.scrollY = std::clamp(*v.scrollY - dy, std::min(0, kViewH - v.mapH), 0);
  }
  if (v.scrollX != nullptr) {
    const int sx = x + *v.scrollX;
    if ((dx > 0 && sx > kViewCentreX) || (dx < 0 && sx < kViewCentreX))
      *v.scrollX = std::clamp(*v.scrollX - dx, std::min(0, kViewW - v.mapW), 0);
  }
}

void CUnitCtrl::InsertFollowInfo(int x, int y, int facing) {
  for (int i = kTrailLength - 1; i > 0; --i) {
    trailX[i] = trailX[i - 1];
    trailY[i] = trailY[i - 1];
    trailDir[i] = trailDir[i - 1];
  }
  trailX[0] = x;
  trailY[0] = y;
  trailDir[0] = facing;
}

void CUnitCtrl::GroupMoveCtrl() {
  const _UNITDATA& leader = units[0];
  if (leader.unitId < 0) return;
  const bool walking = leader.pathLength > 0;
  int j = 0;
  for (int row = 1; row < kHeroRows; ++row) {
    _UNITDATA& u = units[row];
    if (u.unitId < 0) continue;
    if (u.unitId == kCompanionId) {
      MoveCompanion(row);
      continue;
    }
    if (u.locked || noFollow[row]) continue;
    ++j;
    const int at = kTrailSpacing * j;
    // Beyond the trail, or before the leader has walked that far, the follower waits.
    if (!walking || at >= kTrailLength || trailX[at] == -1) {
      if (u.action != kActionStand) SwitchAction(u, kActionStand);
      continue;
    }
    u.x = trailX[at];
    u.y = trailY[at];
    if (u.action != kActionWalk || u.facing != trailDir[at]) {
      u.facing = trailDir[at];
      SwitchAction(u, kActionWalk);
    }
  }
}

void CUnitCtrl::MoveCompanion(int row) {
  _UNITDATA& u = units[row];
  const _UNITDATA& leader = units[0];
  if (!m_CompanionPlaced[row]) {
    m_CompanionPlaced[row] = 1;
    u.x = leader.x;
    u.y = leader.y;
  }
  if (u.pathLength > 0) return;
  if (std::abs(u.x - leader.x) + std::abs(u.y - leader.y) < kCompanionReach) return;
  WalkToCell(row, leader.x / kFieldCell, leader.y / kFieldCell);
}

int CUnitCtrl::CheckNear(int x, int y) const {
  const int used = std::clamp(unitCount, 0, kUnitMax);
  for (int row = kFirstFieldUnit; row < used; ++row) {
    const _UNITDATA& u = units[row];
    if (u.unitId < 0) continue;
    if (std::abs(u.x - x) <= kNearHalfWidth && y >= u.y - kNearHeight && y <= u.y) return row;
  }
  return -1;
}

int CUnitCtrl::CheckBattle() const {
  const _UNITDATA& leader = units[0];
  if (leader.unitId < 0) return -1;
  const int used = std::clamp(unitCount, 0, kUnitMax);
  for (int row = kFirstFieldUnit; row < used; ++row) {
    const _UNITDATA& u = units[row];
    if (u.unitId < 0 || !u.active || u.defeated) continue;
    const int dx = leader.x - u.x;
    if (dx >= -kMeetLeft && dx <= kMeetRight && leader.y >= u.y - kMeetAbove && leader.y <= u.y + kMeetBelow)
      return row;
  }
  return -1;
}
