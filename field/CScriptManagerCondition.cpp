// The triggers: while no event runs, every event that has not fired for good is tested in order
// and the first that holds starts. Meeting a character (kind 3) also turns the two to face each
// other.
#include <cstdlib>

#include "battle/CUnitCtrl.h"
#include "data/CMissionCtrl.h"
#include "data/DataGlobals.h"
#include "field/CMapCtrl.h"
#include "field/CScriptManager.h"
#include "field/FieldGlobals.h"
#include "field/ScriptGlobals.h"

namespace {

// Chooses the event to start while none runs. CheckCondition compares each trigger with the units,
// the map's zones, the missions and the fields that commands and input leave behind, then hands a
// match to SetCurrentCondition. In its loop, fire starts the event and once also retires it;
// triggers without once can start again later. Meet differs from the plain tests because success
// changes both units and records what EndEvent later undoes.
constexpr int kMeetReach = 71;
constexpr int kWatcherId = 7;  // a unit that only fires while it stands, and then wakes

bool OnStoryWorld() {
  return g_PlayWorldIndex >= 0 && g_PlayWorldIndex <= kLastStoryWorld;
}

// Drops the rest of the path as well, so the unit does not walk on by itself afterwards.
void Stop(_UNITDATA& u) {
  u.pathLength = u.pathIndex = 0;
  u.pathCut = 0;
  u.action = kActionStand;
}

_UNITDATA* Leader() {
  return g_UnitCtrl != nullptr && g_UnitCtrl->units[0].unitId >= 0 ? &g_UnitCtrl->units[0] : nullptr;
}

}  // namespace

void CScriptManager::CheckCondition() {
  // An event without commands ends inside SetCurrentCondition and leaves running at 0, so the
  // events after it are still tested in the same frame.
  for (int e = 0; e < data->eventCount && !running; ++e) {
    _SCRIPTEVENT& ev = data->events[e];
    if (ev.evDone) continue;
    bool fire = false, once = false;
    switch (ev.evKind) {
      case kTrigAtOnce:
        fire = once = true;
        if (_UNITDATA* leader = Leader()) Stop(*leader);
        break;
      case kTrigZone: {
        _UNITDATA* leader = Leader();
        if (leader == nullptr || g_MapCtrl == nullptr || ev.evA < 0 || ev.evA >= kMapZoneCount) break;
        const CMapCtrl& m = *g_MapCtrl;
        const int z = ev.evA;
        // Standing exactly on the border does not count. The event can fire again while the leader
        // stays inside and the zone's state still equals evB.
        fire = leader->x > m.zoneX1[z] && leader->x < m.zoneX2[z] && leader->y > m.zoneY1[z] &&
               leader->y < m.zoneY2[z] && m.zoneState[z] == ev.evB;
        if (!fire) break;
        Stop(*leader);
        if (OnStoryWorld() && g_Mission != nullptr) g_Mission->CheckMission(kMisZone, ev.evA, ev.evB);
        break;
      }
      case kTrigTalk:
        // A failed Meet leaves g_TalkUnitIndex set, so the talk can still start once the leader
        // has come close enough.
        fire = g_TalkUnitIndex >= 0 && Meet(ev);
        break;
      case kTrigDefeat: {
        if (g_UnitCtrl == nullptr) break;
        const int used = std::min(g_UnitCtrl->unitCount, kUnitMax);
        // Row 0 is the leader and is left out. The first match also records where the unit fell.
        for (int row = 1; row < used && !fire; ++row) {
          const _UNITDATA& u = g_UnitCtrl->units[row];
          if (!u.defeated || u.param1 != ev.evA || u.param2 != ev.evB) continue;
          fire = once = true;
          dropX = u.x;
          dropY = u.y;
        }
        break;
      }
      case kTrigItem:
        // evB is a minimum: 3 fires with three or more held. The report is not cleared, so another
        // event waiting for the same item can use it later.
        fire = once = lastItemCode > 0 && lastItemCode == ev.evA && lastItemCount >= ev.evB;
        break;
      case kTrigSwitch:
        // Switches start at 0, so an event that waits for 0 fires without any command having set
        // it.
        fire = once = ev.evA >= 0 && ev.evA < kScriptSwitchCount && switches[ev.evA] == ev.evB;
        break;
      case kTrigClickHit:
      case kTrigClickMiss:
        fire = clickId == ev.evA && clickResult == (ev.evKind == kTrigClickHit ? 1 : 0);
        // The answer is used up, because this event is not retired and would otherwise start again
        // from the same click.
        if (fire) clickId = clickResult = -1;
        break;
      case kTrigPuzzleHit:
      case kTrigPuzzleMiss:
        fire = puzzleTarget == ev.evA && puzzleResult == (ev.evKind == kTrigPuzzleHit ? 1 : 0);
        if (fire) puzzleTarget = puzzleResult = -1;
        break;
      case kTrigMission: {
        const _MISSIONSLOT* slot = g_Mission != nullptr ? g_Mission->FindActive(ev.evA) : nullptr;
        fire = once = slot != nullptr && slot->state == kMisCompleted;
        break;
      }
      case kTrigUiFlag:
        fire = once = ev.evA >= 0 && ev.evA < kScriptUiFlags && ev.evB >= 0 && ev.evB < kScriptUiFlags &&
                      uiFlag[ev.evA][ev.evB] != 0;
        break;
      case kTrigButton:
        // evC 1 wants the checked button itself; any other evC wants a press of a different
        // button.
        fire = pressedButton >= 0 && ev.evA == g_CheckButtonID && ev.evB == g_CheckButtonSwitch &&
               (ev.evC == 1 ? pressedButton == ev.evA : pressedButton != ev.evA);
        break;
      default:  // kind 5 and unknown kinds never fire
        break;
    }
    if (!fire) continue;
    // Marked before the start, because an empty event ends, and may save, within the next call.
    if (once) ev.evDone = 1;
    SetCurrentCondition(e);
  }
  // A press lasts for one pass over the events, whether or not a trigger took it.
  pressedButton = -1;
}

bool CScriptManager::Meet(const _SCRIPTEVENT& ev) {
  _UNITDATA* leader = Leader();
  const int t = g_TalkUnitIndex;
  if (leader == nullptr || t <= 0 || t >= kUnitMax || t >= g_UnitCtrl->unitCount) return false;
  _UNITDATA& u = g_UnitCtrl->units[t];
  if (u.unitId < 0) return false;
  const int dx = u.x - leader->x, dy = u.y - leader->y;
  // The distances are added, not measured diagonally: 40 and 31 make 71 and still meet, 40 and 32
  // do not.
  if (std::abs(dx) + std::abs(dy) > kMeetReach) return false;
  if (u.param1 != ev.evA || u.param2 != ev.evB) return false;
  // This unit neither turns nor sets talkUnit, so EndEvent has nothing to restore for it.
  if (u.unitId == kWatcherId) {
    if (u.pathLength > 0) return false;
    u.active = 1;
    return true;
  }
  _SCRIPTUNIT& s = unitState[t];
  s.talking = 1;
  // Must be read before the unit is turned below; EndEvent restores it.
  s.savedFacing = static_cast<int8_t>(u.facing);
  talkUnit = t;
  // The larger distance decides the axis, and a tie goes to up and down. With dx 40 and dy -10 the
  // unit stands to the right, so it faces left and the leader faces right.
  if (std::abs(dx) > std::abs(dy)) {
    u.facing = dx > 0 ? kFacingLeft : kFacingRight;
    leader->facing = dx > 0 ? kFacingRight : kFacingLeft;
  } else {
    u.facing = dy > 0 ? kFacingUp : kFacingDown;
    leader->facing = dy > 0 ? kFacingDown : kFacingUp;
  }
  Stop(u);
  Stop(*leader);
  if (OnStoryWorld() && g_Mission != nullptr) g_Mission->CheckMission(kMisTalk, u.param1, u.param2);
  return true;
}
