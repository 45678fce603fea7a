// The calls the unit controller makes into the battle rules (hit resolution, passives, the
// skill's dimming, the awakening's end in the arena, the battle script's death marks), and the
// battle globals the controller reads, with their reset.
#pragma once

class CUnitCtrl;

// What happened to a unit during its action step.
enum UnitEvent {
  kUnitEventMeleeHit,    // a frame with a melee hit mark is current: resolve it on the targets
  kUnitEventMissileHit,  // one of the unit's missiles reached its target
  kUnitEventPassive,     // the finisher ended: the unit's passive runs
  kUnitEventSkillEnd,    // the skill motion ended: the background dimming lifts
  kUnitEventAwakenEnd,   // arena: the awakening-end effect started (game action 3)
  kUnitEventDeathDone,   // the death motion reached its last frame (the script's mark)
  kUnitEventCount
};

// The events go to the running battle's rules (CGameBattle::OnUnitEvent), which live in this
// folder, so nothing needs installing. A test of the controller alone puts a stand-in in their
// place; null gives the battle rules back. An event with no battle running does nothing (no
// damage), and the first one of each kind is logged.
using UnitEventFn = void (*)(CUnitCtrl& units, int row, int event);
void SetUnitEventHook(UnitEventFn fn);
void SendUnitEvent(CUnitCtrl& units, int row, int event);

// The hero row (entry 0) and enemy row (entry 1) holding the share status, -1 none.
extern int g_ShareDemageIndex[2];
// The hero being recruited (the lobby shows it), -1 none; loading a hero's default weapon
// reports the hero update only while no hero is being recruited.
extern int g_GetHeroIdx;

// Deletes g_FireCtrl and g_EffectCtrl, removes a stand-in and puts the globals above back to
// their start values. For tests and replays.
void ResetUnitGlobals();
