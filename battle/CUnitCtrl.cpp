// The unit controller's records: construction and release, sprite-slot groups, motion look-ups,
// the action queue, attacker lists and walk paths.
#include "battle/CUnitCtrl.h"

#include "battle/CUnitCtrlFamily.h"

#include <algorithm>
#include <cstdlib>

#include "data/CUnitSlotGlobals.h"
#include "data/CUtil.h"
#include "data/DataGlobals.h"
#include "engine/Log.h"

namespace {

// Holds the per-row unit records and the small operations the battle and field steps build on. A
// motion look-up goes from action and facing to a motion id, then to an index in the row's loaded
// file, then to a frame. An attack plan is filled with AddMotion and set going by ActionStart,
// which leaves a pending action for Unit_BattleProc to pick up. SetWalkPath turns a straight line
// into points and hands them to SetPath, and the battle step then uses up one point per call.
constexpr int kArenaRowFirst = 4;
constexpr int kArenaRowLast = 7;

constexpr const char* kWeaponFolders[] = {"armortype_sword", "armortype_gun", "armortype_shield",
                                          "armortype_wand"};

}  // namespace

CUnitCtrl::CUnitCtrl() {
  // These arrays have no initialisers of their own; -1 is what FindImageSlot reads as a free
  // group, while 0 would read as owned by unit 0.
  std::fill(std::begin(imageSlotOwner), std::end(imageSlotOwner), -1);
  std::fill(std::begin(trailX), std::end(trailX), -1);
  std::fill(std::begin(trailY), std::end(trailY), -1);
  std::fill(std::begin(trailDir), std::end(trailDir), -1);
  std::fill(std::begin(m_AwakenStep), std::end(m_AwakenStep), int8_t{-1});
}

CUnitCtrl::~CUnitCtrl() = default;

// The row is not checked here, so the caller must pass a valid one. Resetting m_AwakenStep keeps a
// sheet set queued for the old unit from going on for the next one.
void CUnitCtrl::ClearUnit(int row) {
  units[row] = _UNITDATA{};
  m_AwakenStep[row] = -1;
}

// Only the motions go: unitId, position and the sheet group's owner stay as they were, and both
// draw methods skip a row whose motion is empty.
void CUnitCtrl::Free() {
  for (_UNITDATA& u : units) u.motion.Clear();
}

void CUnitCtrl::Free(int row) {
  if (ValidRow(row)) units[row].motion.Clear();
}

_UNITDATA* CUnitCtrl::GetUnit(int row) {
  return ValidRow(row) ? &units[row] : nullptr;
}

const _UNITDATA* CUnitCtrl::GetUnit(int row) const {
  return ValidRow(row) ? &units[row] : nullptr;
}

const _UNITSTAT* CUnitCtrl::GetUnitStat(int unit) const {
  const _UNITDATA* u = GetUnit(unit);
  return u != nullptr && u->unitId >= 0 ? &u->stat : nullptr;
}

// Rows with the same unit share one group, so an existing owner is looked for first and a group is
// claimed only when isNew is set. Don't pass -1, which would match the first free group.
int CUnitCtrl::FindImageSlot(int unitId, bool isNew) {
  for (int g = 0; g < kImageGroupCount; ++g)
    if (imageSlotOwner[g] == unitId) return g;
  if (!isNew) return -1;
  const int last = g_Dungeon == kBattleArena ? kImageGroupLastArena : kImageGroupLast;
  // Group 15 covers slots 370..387; group 16 would cover 388..405 and so reach 400, the first
  // awakened slot.
  for (int g = 0; g <= last; ++g) {
    if (imageSlotOwner[g] != -1) continue;
    imageSlotOwner[g] = unitId;
    return g;
  }
  engine::Log("FindImageSlot: no sheet group left for unit %d", unitId);
  return -1;
}

int CUnitCtrl::GetEffectSlot(int unitId) {
  return GetUnitEffectFamily(unitId);
}

const char* CUnitCtrl::GetWeaponFolder(int row) const {
  const _UNITDATA* u = GetUnit(row);
  // weaponType counts from 1, so type 2 gives "armortype_gun"; 0 or a type past the table gives
  // null.
  if (u == nullptr || u->weaponType < 1 || u->weaponType > static_cast<int>(std::size(kWeaponFolders)))
    return nullptr;
  return kWeaponFolders[u->weaponType - 1];
}

bool CUnitCtrl::IsArenaOpponent(int row) const {
  return g_Dungeon == kBattleArena && row >= kArenaRowFirst && row <= kArenaRowLast;
}

bool CUnitCtrl::IsMirrored(int row) const {
  return IsArenaOpponent(row);
}

// Walking right gives 4 * 1 + 2 = 6, idle gives 3 + 6 = 9. A facing out of range is clamped, so it
// can't run into another action's ids.
int CUnitCtrl::GetActionMotionId(int action, int facing) {
  if (action == kActionStand || action == kActionWalk)
    return kFacingCount * action + std::clamp(facing, 0, 3);
  return action + kActionMotionOffset;
}

int CUnitCtrl::GetMotionSlot(int row, int action) const {
  const _UNITDATA* u = GetUnit(row);
  if (u == nullptr) return -1;
  return u->motion.GetMotionSlot(GetActionMotionId(action, u->facing));
}

int CUnitCtrl::GetMotionSlot(int row) const {
  const _UNITDATA* u = GetUnit(row);
  return u != nullptr ? GetMotionSlot(row, u->action) : -1;
}

const _MOTIONFRAME* CUnitCtrl::GetMotionField(int row, int action, int frame) const {
  const _UNITDATA* u = GetUnit(row);
  if (u == nullptr) return nullptr;
  return u->motion.GetFrame(GetMotionSlot(row, action), frame);
}

const _MOTIONFRAME* CUnitCtrl::GetMotionField(int row) const {
  const _UNITDATA* u = GetUnit(row);
  return u != nullptr ? GetMotionField(row, u->action, u->frameIndex) : nullptr;
}

bool CUnitCtrl::HasActionMotion(int row, int action) const {
  return GetMotionSlot(row, action) >= 0;
}

void CUnitCtrl::AddMotion(int row, int action) {
  _UNITDATA* u = GetUnit(row);
  if (u == nullptr) return;
  // A full queue takes no more: its 40 entries are the whole plan of one attack.
  if (u->queueLength >= kUnitQueueMax) {
    engine::Log("AddMotion: the queue of row %d is full; action %d left out", row, action);
    return;
  }
  u->actionQueue[u->queueLength++] = static_cast<int16_t>(action);
}

// Nothing switches here: the next Unit_BattleProc does it. queueIndex stays on the entry being
// played, since StartNextQueued steps forward before it reads.
void CUnitCtrl::ActionStart(int row) {
  _UNITDATA* u = GetUnit(row);
  if (u == nullptr || u->queueLength == 0) return;
  u->pendingAction = u->actionQueue[0];
  u->queueIndex = 0;
}

void CUnitCtrl::ResetMotionBuffer(int row) {
  _UNITDATA* u = GetUnit(row);
  if (u == nullptr) return;
  u->queueLength = 0;
  u->queueIndex = 0;
}

void CUnitCtrl::AddAttacker(int row, int attacker) {
  _UNITDATA* u = GetUnit(row);
  if (u == nullptr) return;
  // The whole list is searched for a duplicate before a free entry is taken. With four others
  // already listed, a new attacker is dropped.
  for (int a : u->attackers)
    if (a == attacker) return;
  for (int& a : u->attackers) {
    if (a != -1) continue;
    a = attacker;
    return;
  }
}

void CUnitCtrl::ResetAttacker(int row) {
  _UNITDATA* u = GetUnit(row);
  if (u != nullptr) std::fill(std::begin(u->attackers), std::end(u->attackers), -1);
}

void CUnitCtrl::SetPath(int row, const int16_t* xs, const int16_t* ys, int count) {
  _UNITDATA* u = GetUnit(row);
  if (u == nullptr) return;
  if (xs == nullptr || ys == nullptr || count <= 0) {
    u->pathLength = u->pathIndex = 0;
    return;
  }
  const int kept = std::min(count, kUnitPathMax);
  std::copy(xs, xs + kept, u->pathX);
  std::copy(ys, ys + kept, u->pathY);
  u->pathLength = static_cast<int16_t>(kept);
  u->pathIndex = 0;
  u->pathCut = count > kUnitPathMax ? 1 : 0;
  // The goal comes from the full input, not the kept part: of 250 points 200 are copied, pathCut
  // becomes 1 and the goal is point 249.
  u->pathGoalX = xs[count - 1];
  u->pathGoalY = ys[count - 1];
}

void CUnitCtrl::SetWalkPath(int row, int x, int y, int points) {
  _UNITDATA* u = GetUnit(row);
  if (u == nullptr) return;
  // One point every `step` pixels of the longer axis gives about `points` points.
  const int span = std::max(std::abs(x - u->x), std::abs(y - u->y));
  // A span of 320 with 32 points gives a step of 10. The inner max prevents a division by zero,
  // the outer one a step of 0 when the span is shorter than the number of points.
  const int step = std::max(1, span / std::max(1, points));
  Point2D line[kUnitPathMax];
  int count = 0;
  CUtil::PointMove(line, u->x, u->y, x, y, step, &count, kUnitPathMax);
  int16_t xs[kUnitPathMax], ys[kUnitPathMax];
  for (int i = 0; i < count; ++i) {
    xs[i] = static_cast<int16_t>(line[i].x);
    ys[i] = static_cast<int16_t>(line[i].y);
  }
  SetPath(row, xs, ys, count);
}

void CUnitCtrl::CheckPassive(int row) {
  if (ValidRow(row)) SendUnitEvent(*this, row, kUnitEventPassive);
}
