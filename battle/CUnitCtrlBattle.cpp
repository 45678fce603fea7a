// The battle action step of one unit: pending and queued actions, walks, the frame's movement,
// sound, missiles and hits, and what the end of each action leads to.
#include <algorithm>

#include "battle/CEffectCtrl.h"
#include "battle/CFireCtrl.h"
#include "battle/CUnitCtrl.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "data/DataGlobals.h"
#include "render/Sound.h"

namespace {

constexpr int kFieldMode = 0;
// In the field a missile has no target row: it flies this far to the left.
constexpr int kFieldMissileReach = 200;
// Walk-back path lengths by attack style (0 walks up to the target, others step in line).
constexpr int kWalkBackPoints = 32;
constexpr int kStepBackPoints = 12;
constexpr int kDeathFadeStep = 25;
constexpr int kPercentBase = 100;

bool InField() {
  return g_PlayMode == kFieldMode;
}

}  // namespace

void CUnitCtrl::SwitchAction(_UNITDATA& u, int action) {
  u.action = action;
  u.frameIndex = 0;
  u.frameTick = 0;
  u.restart = 1;
}

void CUnitCtrl::Unit_BattleProc(int row) {
  if (!ValidRow(row)) return;
  _UNITDATA& u = units[row];
  if (u.unitId < 0) return;

  // A pending action takes over; one without a motion in the file is never switched to.
  if (u.pendingAction != -1) {
    const int pending = u.pendingAction;
    u.pendingAction = -1;
    if (pending != u.action) {
      if (HasActionMotion(row, pending) || pending == kActionIdle || pending == kActionDead)
        SwitchAction(u, pending);
      else if (u.queueLength > 0 && u.actionQueue[u.queueIndex] == pending)
        StartNextQueued(row);
    }
  }

  // Weakness and disabling statuses, outside the field.
  const bool dead = u.action == kActionDead;
  if (!InField()) {
    if (row < kHeroRows && !IsArenaOpponent(row) && u.action == kActionIdle && g_UnitSlot != nullptr) {
      const int maxHp = g_UnitSlot->GetOrgHP(u.unitId);
      if (maxHp > 0 && 3LL * g_UnitSlot->GetHP(u.unitId) <= maxHp && HasActionMotion(row, kActionWeak))
        SwitchAction(u, kActionWeak);
    }
    if (!dead && (IsStatusOn(u, kStatusFrozen) || IsStatusOn(u, kStatusStun)) && u.action != kActionWeak &&
        HasActionMotion(row, kActionWeak))
      SwitchAction(u, kActionWeak);
    if (dead) {
      std::fill(std::begin(u.effectTurns), std::end(u.effectTurns), static_cast<int16_t>(kStatusOff));
      std::fill(std::begin(u.effectValue), std::end(u.effectValue), static_cast<int16_t>(0));
    }
  }

  // The frame's tick, the walk or the frame's own movement.
  const bool firstStep = u.restart != 0;
  if (firstStep)
    u.restart = 0;
  else
    ++u.frameTick;
  const _MOTIONFRAME* frame = GetMotionField(row);
  bool walkEnded = false;
  if (u.pathLength > 0) {
    if (u.pathIndex < u.pathLength) {
      u.x = u.pathX[u.pathIndex];
      u.y = u.pathY[u.pathIndex];
      ++u.pathIndex;
    }
    if (u.pathIndex >= u.pathLength) {
      u.pathLength = u.pathIndex = 0;
      walkEnded = true;
    }
  } else if (frame != nullptr && !(u.action == kActionDead && u.deathDone)) {
    u.x += IsMirrored(row) ? -frame->dx : frame->dx;
    u.y += frame->dy;
  }

  // Sound and missiles on the first step of a frame.
  if (firstStep && frame != nullptr && !(u.action == kActionDead && u.deathDone)) {
    if (frame->sound > 0 && g_Sound != nullptr && frame->sound + kMotionSoundBase < kSoundSlotCount)
      g_Sound->Play(frame->sound + kMotionSoundBase, false);
    if (frame->projectile > 0) LaunchProjectiles(row, *frame);
  }

  // A melee hit on every step its frame is current.
  if (frame != nullptr && frame->hitMark == 1) SendUnitEvent(*this, row, kUnitEventMeleeHit);

  // The frame advances; the end of the motion leads on.
  AdvanceFrame(u, walkEnded, row);
  if (u.action == kActionDead && u.deathDone && row >= kHeroRows)
    u.deathAlpha = static_cast<int16_t>(std::max(0, u.deathAlpha - kDeathFadeStep));

  // Missiles of the unit that arrived hit like a melee blow.
  if (g_FireCtrl != nullptr) {
    int hits = 0;
    g_FireCtrl->Process(this, row, &hits);
    for (int i = 0; i < hits; ++i) SendUnitEvent(*this, row, kUnitEventMissileHit);
  }
}

void CUnitCtrl::AdvanceFrame(_UNITDATA& u, bool walkEnded, int row) {
  if (u.action == kActionDead && u.deathDone) return;  // stays on the last frame of its death
  const _MOTIONINFO* motion = u.motion.GetMotion(GetMotionSlot(row));
  const _MOTIONFRAME* frame = GetMotionField(row);
  bool ended = false;
  if (motion == nullptr || frame == nullptr) {
    ended = true;  // nothing to play: the action is over at once
  } else if (walkEnded) {
    ended = true;  // the walk cuts its motion short
  } else if (u.frameTick > frame->duration) {
    ++u.frameIndex;
    u.frameTick = 0;
    u.restart = 1;
    ended = u.frameIndex > motion->lastFrame;
  }
  if (!ended) return;
  if (u.action == kActionDead) {
    u.frameIndex = motion != nullptr ? motion->lastFrame : 0;
    u.restart = 0;
    u.deathDone = 1;
    SendUnitEvent(*this, row, kUnitEventDeathDone);
    return;
  }
  u.frameIndex = 0;
  u.frameTick = 0;
  u.restart = 1;
  if (u.pathLength == 0) FinishMotion(row);
}

void CUnitCtrl::FinishMotion(int row) {
  _UNITDATA& u = units[row];
  const int ended = u.action;
  if (ended == kActionFinisher) CheckPassive(row);
  if (ended == kActionSkill) {
    if (IsStatusOn(u, kStatusHealAfterSkill)) HealAfterSkill(row);
    SendUnitEvent(*this, row, kUnitEventSkillEnd);
  }
  if (InField() || ended == kActionHit) {
    if (InField()) ResetMotionBuffer(row);
    SwitchAction(u, kActionIdle);
    return;
  }
  StartNextQueued(row);
}

void CUnitCtrl::StartNextQueued(int row) {
  _UNITDATA& u = units[row];
  // The next queued action whose motion the file has.
  while (u.queueIndex + 1 < u.queueLength) {
    ++u.queueIndex;
    const int next = u.actionQueue[u.queueIndex];
    const bool walkBack = next == kActionMove && u.queueIndex > 0 && (u.x != u.startX || u.y != u.startY);
    if (!HasActionMotion(row, next)) {
      // Without a move motion the unit is put back at once rather than left at its target.
      if (walkBack) u.x = u.startX, u.y = u.startY;
      continue;
    }
    if (walkBack)
      SetWalkPath(row, u.startX, u.startY, u.attackStyle == 0 ? kWalkBackPoints : kStepBackPoints);
    SwitchAction(u, next);
    return;
  }
  const bool fromQueue = u.queueLength > 0;
  SwitchAction(u, kActionIdle);
  ResetMotionBuffer(row);
  // A hero that used its skill (awakening count back to 0) ends its awakening, once.
  if (!fromQueue || row >= kHeroRows || !u.awakened || u.effectHandle != -1 || g_UnitSlot == nullptr ||
      g_UnitSlot->GetAwakenCount(u.unitId) != 0)
    return;
  if (g_EffectCtrl != nullptr)
    u.effectHandle = g_EffectCtrl->Create(kEffectAwakenEnd, u.x, u.y, static_cast<float>(row));
  if (g_Dungeon == kBattleArena) SendUnitEvent(*this, row, kUnitEventAwakenEnd);
}

void CUnitCtrl::HealAfterSkill(int row) {
  const _UNITDATA& u = units[row];
  const int amount = static_cast<int>(static_cast<long long>(u.effectValue[kStatusHealAfterSkill]) *
                                      u.healBase / kPercentBase);
  for (int i = 0; i < std::min(u.targetCount, kUnitTargetMax); ++i) {
    _UNITDATA* t = GetUnit(u.targets[i]);
    if (t == nullptr || t->unitId < 0) continue;
    if (u.targets[i] < kHeroRows && !IsArenaOpponent(u.targets[i])) {
      if (g_UnitSlot != nullptr) g_UnitSlot->AccountHP(t->unitId, amount);
      if (g_EffectCtrl != nullptr) g_EffectCtrl->Create(kEffectHeal, t->x, t->y, static_cast<float>(amount));
    } else {
      t->hp = static_cast<int>(std::min<long long>(static_cast<long long>(t->hp) + amount, t->maxHp));
    }
  }
}

void CUnitCtrl::LaunchProjectiles(int row, const _MOTIONFRAME& frame) {
  if (g_FireCtrl == nullptr) return;
  _UNITDATA& u = units[row];
  const int motion = frame.projectile + kMissileMotionBase;
  if (frame.hitMark == kFireTypeAllHeroes1 || frame.hitMark == kFireTypeAllHeroes2) {
    const bool setTargets = row < kHeroRows || IsArenaOpponent(row);
    if (setTargets) {
      std::fill(std::begin(u.targets), std::end(u.targets), -1);
      u.targetCount = 0;
    }
    for (int r = 0; r < kHeroRows; ++r) {
      const _UNITDATA& hero = units[r];
      if (hero.unitId < 0) continue;
      if (setTargets) u.targets[u.targetCount++] = r;
      g_FireCtrl->Create(frame.hitMark, u.x, u.y, row, motion, hero.x, hero.y, 0, r);
    }
    return;
  }
  if (InField()) {
    g_FireCtrl->Create(kFireTypeHit, u.x, u.y, row, motion, u.x - kFieldMissileReach, u.y);
    return;
  }
  const _UNITDATA* target = GetUnit(u.targets[0]);
  if (target == nullptr || target->unitId < 0) return;
  g_FireCtrl->Create(kFireTypeHit, u.x, u.y, row, motion, target->x, target->y, 0, u.targets[0]);
}
