// What the combat rules of a battle share between their files: sides and rows, the combat
// bonuses of a unit, the stat values with their statuses, HP changes, applying a status and the
// walk of an attacker. The combat files and their tests include it.
#pragma once

#include "battle/CGameBattle.h"
#include "battle/CUnitCtrlData.h"
#include "data/CUnitSlotGlobals.h"

namespace combat {

inline constexpr int kHeroSide = 0;
inline constexpr int kEnemySide = 1;
inline constexpr int kPercent = 100;
// A boost bought for the battle raises the attack or cuts the damage taken by this many percent.
inline constexpr int kBoostPercent = 10;
// The attack boost counts from this many boosts bought.
inline constexpr int kAttackBoostFrom = 3;
inline constexpr int kMaxAttacks = 4;

// Statuses with a rule here and no name in the unit record's header.
inline constexpr int kStatusPierce = 2;
inline constexpr int kStatusLifesteal = 4;
inline constexpr int kStatusStrike = 5;

// Walks: an attacker stops this far before its target, or steps this far onto the target's
// lane; a skill user stops further off. Paths are about this many points long (one a frame).
inline constexpr int kApproachGap = 80;
inline constexpr int kLaneStep = 34;
inline constexpr int kSkillGap = 120;
inline constexpr int kWalkPoints = 32;
inline constexpr int kLaneStepPoints = 12;
// A skill that hits more than one target is cast from the middle height of the two lanes.
inline constexpr int kSkillMiddleY = 230;

// The combat bonuses of one unit, from its equipment summary (a hero's own, an arena opponent's
// record; an enemy has none).
struct CombatBonus {
  int attack = 0;
  int defence = 0;
  int heal = 0;
  int stunChance = 0;     // percent
  int strikeChance = 0;   // percent
  int counterChance = 0;  // percent
  int lifesteal = 0;      // percent of the damage dealt
  int critRate = 0;       // added to the unit's critical rate
  int awakenSeconds = 0;  // awakening lasts this much longer than 10 seconds
  int monsterGuard = 0;   // taken off the damage of an enemy's attack
};
CombatBonus GetBonus(const CGameBattle& b, int row);

// The side of a row: the hero rows 0-3 and everything else. In the arena rows 4-7 are the
// opponent's heroes, who stand on the enemy places.
int SideOf(int row);
const int* SideRows(const CGameBattle& b, int side);
// The rows whose HP the roster keeps (our own heroes).
bool IsRosterRow(int row);
bool IsArenaOpponentRow(int row);

_UNITDATA* Unit(CGameBattle& b, int row);
const _UNITDATA* Unit(const CGameBattle& b, int row);
// Loaded, not dead and with HP left.
bool IsAlive(const CGameBattle& b, int row);
// Loaded and not in its death.
bool IsStanding(const CGameBattle& b, int row);
// Standing on one of the four places of `side`.
bool IsOnSide(const CGameBattle& b, int row, int side);
bool CannotAct(const _UNITDATA& u);

// A hero's roster level, an arena opponent's record level; an enemy's attack and HP were raised
// by its wave level when it was placed, so its level here is 0.
int LevelOf(const CGameBattle& b, int row);
// Attack with the attack change (status 11) applied, and defence with the defence change (12).
double AttackValue(const _UNITDATA& u);
double DefenceValue(const _UNITDATA& u);
// A formula's value as an int, truncated; values beyond the int range (from a damaged unit file)
// are held at its ends.
int TruncToInt(double v);

// HP changes of any row: heroes through the roster, everyone else on the unit, up to its
// maximum. Damage never takes an enemy below 0.
void TakeDamage(CGameBattle& b, int row, int amount);
void Heal(CGameBattle& b, int row, int amount);

// Gives `target` the status `kind` for `turns` with `value`, as a skill or a passive of `user`
// does, and shows it (effect 24 on the target, or on the user for the kinds that say so).
void ApplyStatus(CGameBattle& b, int user, int target, int kind, int turns, int value);

// Clears the unit's queue, remembers where it stands and queues the ready pose; a walker also
// gets its path towards (x, y). True when it walks.
bool StartApproach(CGameBattle& b, int row, bool walks, int x, int y, int points);
// The walk of a normal attack or a counter-attack on `target`: style 0 walks up to it, style 1
// steps onto its lane when it stands on the other one, any other style attacks from its place.
bool StartAttackApproach(CGameBattle& b, int row, int target);

// Share: the first unit of `side` holding it (living, for the hero side) becomes that side's
// holder; the holder's row, or -1 when nobody holds it.
int RegisterShareHolder(CGameBattle& b, int side);
// A single-target attacker also hits the other side's share holder, as a second target, when
// that holder is not its target already.
void AddShareTarget(CGameBattle& b, int attacker, int holder);

}  // namespace combat
