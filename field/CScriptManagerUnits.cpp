// The commands that act on the map's units: emoticons, walks, facings, states and switches,
// positions, showing and hiding, following, battles against them, effect marks, and gathering
// the party on the leader.
#include <algorithm>

#include "battle/CUnitCtrl.h"
#include "data/DataGlobals.h"
#include "data/SaveHooks.h"
#include "field/CMapCtrl.h"
#include "field/CScriptManager.h"
#include "field/FieldGlobals.h"

namespace {

// Runs one script command against the map's units and reports whether the opcode belongs here.
// Commands that name units have MakeCtrlUnit turn p1 into the rows listed in selected, then change
// the unit in g_UnitCtrl or the script's own unitState, which share row numbers. Most commands
// finish on the call that starts them and reach SetNextExecute at the end. Emoticons and walks
// return early while they are under way, with started telling a later call to go on waiting
// instead of starting again.
enum UnitOp : int {
  kOpEmoticon = 2,
  kOpMove = 3,
  kOpDirection = 4,
  kOpState = 8,
  kOpUnitSwitch = 12,
  kOpUnitPos = 14,
  kOpUnitHide = 31,
  kOpFollow = 32,
  kOpBattleState = 33,
  kOpGameMode = 34,
  kOpUnitEffect = 36,
  kOpGather = 55,
};

// Calls an emoticon command waits after its starting one: 32 when it shows a picture, 10 when it
// clears one.
constexpr int kEmoticonShown = 32, kEmoticonCleared = 10;
constexpr int kMessUnitHide = 131;
enum HideKind : int {
  kShow = 0,
  kHide = 1,
  kStopPatrol = 2,
  kResumePatrol = 3,
  kStayDefeated = 4,
  kLeaveDefeated = 5,
  kRemove = 6,
  kTellScene1 = 7,
  kTellScene2 = 8,
};
constexpr int kPartyRows = 4;

// Map directions 0 down, 1 left, 2 up, 3 right; the units face 2 right and 3 up.
int FacingOf(int dir) {
  // Down and left have the same number in both schemes, so only 2 and 3 trade places.
  if (dir == 2) return kFacingUp;
  if (dir == 3) return kFacingRight;
  return dir;
}

// Drops a walk in progress. A pathLength of zero is also what the move command takes as arrived,
// so clearing a path releases a script that waits on it.
void ClearPath(_UNITDATA& u) {
  u.pathLength = u.pathIndex = 0;
  u.pathCut = 0;
}

}  // namespace

// A break ends the command, while return true inside a case holds the script on it. False means
// only that the opcode is not handled here.
bool CScriptManager::ExecuteUnits(int i, _SCRIPTCMD& c) {
  switch (c.op) {
    case kOpEmoticon: {
      MakeCtrlUnit(c.p1);
      // Without a unit the wait below could never set reached, and the script would hang on this
      // command.
      if (selectedCount == 0) break;
      if (!c.started) {
        c.started = 1;
        for (int k = 0; k < selectedCount; ++k) {
          _SCRIPTUNIT& s = unitState[selected[k]];
          // Stored one above the script's number so that 0 can mean no emoticon: p2 = 4 is kept as
          // 5 and Draw shows frame 4. With p3 = 0 the old picture stays up until the clearing time
          // has passed.
          s.emoticon = static_cast<int16_t>(c.p3 != 0 ? c.p2 + 1 : s.emoticon);
          s.emoClearing = c.p3 == 0 ? 1 : 0;
          s.emoFrame = 0;
        }
        return true;
      }
      // The first unit to reach its limit ends the wait for the whole selection.
      bool reached = false;
      for (int k = 0; k < selectedCount; ++k) {
        _SCRIPTUNIT& s = unitState[selected[k]];
        ++s.emoFrame;
        if (s.emoFrame >= (s.emoClearing ? kEmoticonCleared : kEmoticonShown)) reached = true;
      }
      if (!reached) return true;
      // A shown emoticon outlives its command; only a clearing one is set back to 0.
      for (int k = 0; k < selectedCount; ++k) {
        _SCRIPTUNIT& s = unitState[selected[k]];
        if (s.emoClearing) s.emoticon = 0;
        s.emoClearing = 0;
      }
      break;
    }
    case kOpMove: {
      MakeCtrlUnit(c.p1);
      if (!c.started) {
        c.started = 1;
        // Starts false for an empty selection, so the command ends at once.
        bool all = selectedCount > 0;
        for (int k = 0; k < selectedCount; ++k) {
          const _UNITDATA& u = g_UnitCtrl->units[selected[k]];
          // p2 and p3 are offsets in cells from where the unit stands: from column 3, p2 = 2 leads
          // to column 5. The remaining units are still sent after one fails.
          if (!WalkUnitTo(selected[k], u.x / kMapGridCell + c.p2, u.y / kMapGridCell + c.p3)) all = false;
        }
        if (all) return true;
        break;  // a unit without a way there ends the command
      }
      // The script waits until the last selected unit has used up its path.
      for (int k = 0; k < selectedCount; ++k)
        if (g_UnitCtrl->units[selected[k]].pathLength > 0) return true;
      break;
    }
    case kOpDirection:
      MakeCtrlUnit(c.p1);
      if (c.p2 >= 0 && c.p2 < kFacingCount)
        for (int k = 0; k < selectedCount; ++k) {
          _UNITDATA& u = g_UnitCtrl->units[selected[k]];
          u.facing = FacingOf(c.p2);
          u.restart = 1;
        }
      break;
    case kOpState:
      MakeCtrlUnit(c.p1);
      for (int k = 0; k < selectedCount; ++k) g_UnitCtrl->units[selected[k]].active = c.p2;
      break;
    case kOpUnitSwitch:
      MakeCtrlUnit(c.p1);
      for (int k = 0; k < selectedCount; ++k) g_UnitCtrl->units[selected[k]].param2 = c.p2;
      break;
    case kOpUnitPos:
      MakeCtrlUnit(c.p1);
      for (int k = 0; k < selectedCount; ++k) {
        _UNITDATA& u = g_UnitCtrl->units[selected[k]];
        // Otherwise the unit would set off from its new cell along the old path.
        ClearPath(u);
        u.x = c.p2 * kMapGridCell;
        u.y = c.p3 * kMapGridCell;
      }
      break;
    case kOpUnitHide:
      // These two kinds pass the raw p1 to the scene, so no unit is selected or changed here.
      if (c.p2 == kTellScene1 || c.p2 == kTellScene2) {
        SendSceneMess(kMessUnitHide, c.p1, c.p2, 0);
        break;
      }
      MakeCtrlUnit(c.p1);
      for (int k = 0; k < selectedCount; ++k) {
        const int row = selected[k];
        _UNITDATA& u = g_UnitCtrl->units[row];
        switch (c.p2) {
          case kShow:
          case kHide:
            u.hidden = c.p2 == kHide ? 1 : 0;
            break;
          case kStopPatrol:
            ClearPath(u);
            u.locked = 1;
            break;
          case kResumePatrol: {
            u.locked = 0;
            // Stopping leaves patrolIndex alone, so the unit heads for the same patrol point
            // again. Without such a point it is merely unlocked.
            int col = 0, cellRow = 0;
            if (g_MapCtrl != nullptr && g_MapCtrl->GetPatrolPoint(row, u.patrolIndex, &col, &cellRow) > 0)
              WalkUnitTo(row, col, cellRow);
            break;
          }
          case kStayDefeated:
          case kLeaveDefeated:
            unitState[row].stayDefeated = c.p2 == kStayDefeated ? 1 : 0;
            break;
          case kRemove:
            ClearPath(u);
            // The row stays in the table, so other units keep their row numbers; Draw and the
            // gathering below skip negative ids.
            u.unitId = -1;
            break;
          default:
            break;
        }
      }
      break;
    case kOpFollow:
      MakeCtrlUnit(c.p1);
      for (int k = 0; k < selectedCount; ++k) {
        unitState[selected[k]].followState = c.p2;
        // A party member with follow state 0 stays where it is instead of walking the trail.
        g_UnitCtrl->noFollow[selected[k]] = c.p2 == 0 ? 1 : 0;
      }
      break;
    case kOpBattleState:
      MakeCtrlUnit(c.p1);
      for (int k = 0; k < selectedCount; ++k) unitState[selected[k]].battleState = c.p2;
      break;
    case kOpGameMode:
      MakeCtrlUnit(c.p1);
      for (int k = 0; k < selectedCount; ++k) {
        // The battle message carries the unit's row. With nothing selected neither message is
        // sent, not even the return to the field.
        if (c.p2 == 1) SendSceneMess(kMessPlayMode, kPlayBattle, selected[k], 0);
        if (c.p2 == 0) SendSceneMess(kMessPlayMode, kPlayField, 0, 0);
      }
      break;
    case kOpUnitEffect:
      MakeCtrlUnit(c.p1);
      for (int k = 0; k < selectedCount; ++k) unitState[selected[k]].effect = 1;
      break;
    case kOpGather:
      if (g_UnitCtrl == nullptr) break;
      // The recorded trail is wiped whatever p1 is; only p1 = 1 also puts rows 1 to 3 on the
      // leader in row 0.
      std::fill(std::begin(g_UnitCtrl->trailX), std::end(g_UnitCtrl->trailX), -1);
      std::fill(std::begin(g_UnitCtrl->trailY), std::end(g_UnitCtrl->trailY), -1);
      if (c.p1 == 1) {
        const _UNITDATA& leader = g_UnitCtrl->units[0];
        for (int row = 1; row < kPartyRows && row < g_UnitCtrl->unitCount; ++row) {
          _UNITDATA& u = g_UnitCtrl->units[row];
          if (u.unitId < 0) continue;
          u.x = leader.x;
          u.y = leader.y;
          u.facing = leader.facing;
        }
      }
      break;
    default:
      return false;
  }
  SetNextExecute(i);
  return true;
}
