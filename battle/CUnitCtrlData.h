// The record of one unit on screen (`_UNITDATA`): its motions, position, action and queue, the
// walk it is on, and the stats and combat fields the battle rules work on.
#pragma once

#include <cstdint>

#include "battle/MotionData.h"
#include "data/CUnitSlotStat.h"

inline constexpr int kUnitMax = 40;
inline constexpr int kUnitPathMax = 200;
inline constexpr int kUnitQueueMax = 40;
inline constexpr int kUnitTargetMax = 4;
inline constexpr int kUnitAttackerMax = 4;
inline constexpr int kUnitStatusCount = 17;
inline constexpr int kUnitNameBytes = 40;
inline constexpr int kUnitSkillShorts = 10;
inline constexpr int kDeathAlphaFull = 255;

// Actions; 0 and 1 have four facings each (motion ids 0..7), every other action a plays motion
// a + kActionMotionOffset.
inline constexpr int kActionStand = 0;
inline constexpr int kActionWalk = 1;
inline constexpr int kActionIdle = 3;
inline constexpr int kActionWeak = 5;
inline constexpr int kActionMove = 6;
inline constexpr int kActionDead = 7;
inline constexpr int kActionHit = 8;
inline constexpr int kActionAttack1 = 9;
inline constexpr int kActionAttack2 = 10;
inline constexpr int kActionAttack3 = 11;
inline constexpr int kActionFinisher = 12;
inline constexpr int kActionSkill = 13;
inline constexpr int kActionMotionOffset = 6;
inline constexpr int kFacingCount = 4;

// Field facings.
inline constexpr int kFacingDown = 0;
inline constexpr int kFacingLeft = 1;
inline constexpr int kFacingRight = 2;
inline constexpr int kFacingUp = 3;

// Status kinds of effectTurns / effectValue that this code reads.
inline constexpr int kStatusHealAfterSkill = 3;
inline constexpr int kStatusChill = 6;
inline constexpr int kStatusFrozen = 7;
inline constexpr int kStatusStun = 8;
inline constexpr int kStatusPoison = 9;
inline constexpr int kStatusShare = 10;
inline constexpr int kStatusAttack = 11;
inline constexpr int kStatusDefence = 12;
inline constexpr int kStatusCrit = 13;
inline constexpr int kStatusProvoke = 15;
inline constexpr int kStatusCounter = 16;
inline constexpr int kStatusOff = -1;

struct _UNITDATA {
  int spriteBase = -1;  // first sheet slot of the unit's group; -1 when it has no sheets
  int imageGroup = -1;  // the sprite-slot group n (spriteBase = 100 + 18 n in battle)
  CMotionData motion;   // the loaded motion file (motion count, id -> index, frames)

  int x = 0, y = 0;  // screen (battle) or map pixels (field)
  int startX = 0, startY = 0;
  int facing = kFacingDown;
  int angle = 0;
  int frameIndex = 0, frameTick = 0;
  uint8_t restart = 1;
  int action = kActionIdle;
  int pendingAction = kActionIdle;

  int16_t unitId = -1;
  int16_t weaponType = 0;
  int16_t fileShorts[2] = {0, 0};  // read from the file, not used by the battle

  // Combat stats, the battle's working copies of the stat block.
  int hp = 0, maxHp = 0, attack = 0, healBase = 0, defence = 0;
  int hpPerLevel = 0, attackPerLevel = 0, defencePerLevel = 0, healPerLevel = 0;
  int critRate = 0, critDamage = 100, attackStyle = 0;
  _UNITSTAT stat = {};  // the block as the file holds it, for the level formulas

  char name[kUnitNameBytes] = {};
  int16_t height = 0, awakenedHeight = 0;
  int16_t hasAwakenedForm = 0;
  int16_t defaultWeapon = 0;
  // passiveKind, passiveTarget, (unused), passiveTurns, passiveValue, skillKind, skillTarget,
  // skillTurns, skillValue, awakenBonus.
  int16_t passiveKind = 0, passiveTarget = 0, skillUnused = 0, passiveTurns = 0, passiveValue = 0;
  int16_t skillKind = 0, skillTarget = 0, skillTurns = 0, skillValue = 0, awakenBonus = 0;

  // The walk: battle walks hold pixel points, field walks path cells.
  int16_t pathX[kUnitPathMax] = {};
  int16_t pathY[kUnitPathMax] = {};
  int16_t pathLength = 0, pathIndex = 0;
  int16_t pathGoalX = -1, pathGoalY = -1;  // field: the cell asked for, when the path was cut
  uint8_t pathCut = 0;

  int16_t actionQueue[kUnitQueueMax] = {};
  int queueLength = 0, queueIndex = 0;
  int patrolIndex = 0;
  int active = 1;              // field: the unit takes part (an enemy can meet the party)
  int leaderTouch = 0;         // field: touched by the leader
  uint8_t locked = 0;          // field: a script holds the unit where it is
  uint8_t hidden = 0;          // field: not drawn
  int param1 = 0, param2 = 0;  // field: parameters from the map

  int targets[kUnitTargetMax] = {-1, -1, -1, -1};
  int targetCount = 0;
  int attackers[kUnitAttackerMax] = {-1, -1, -1, -1};
  int16_t wave = -1, position = -1;
  int16_t countdown = 0, countdownMax = 0;
  int totalDamage = 0, hitDamage = 0;
  uint8_t defeated = 0;
  int16_t deathAlpha = kDeathAlphaFull;
  uint8_t deathDone = 0;  // the end of the death motion has been reported

  int readyCount = 0;
  uint8_t awakened = 0;
  int awakenTimer = 0;
  int effectHandle = -1;  // the running awakening effect
  int guardTurns = 0;
  int reviveFlag = 0;
  uint8_t hasAwakenSheets = 0;
  int16_t effectTurns[kUnitStatusCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1,
                                           -1, -1, -1, -1, -1, -1, -1, -1};
  int16_t effectValue[kUnitStatusCount] = {};
  int16_t effectSource[kUnitStatusCount] = {};  // the third status array
  int16_t unit5Effect = 0;
  uint8_t counterAnim = 0;
};

// True while the status is running.
inline bool IsStatusOn(const _UNITDATA& u, int kind) {
  return kind >= 0 && kind < kUnitStatusCount && u.effectTurns[kind] != kStatusOff;
}
