// Fixtures of the combat tests: fighters whose motion files carry hit frames (written byte for
// byte), a dungeon stage of chosen enemies, credited chains as the board makes them, control of
// the shared random table, and a player that chains runes on the board with touches.
#pragma once

#include <algorithm>
#include <vector>

#include "battle/CGameBattleCombat.h"
#include "battle/test_battle_util.h"
#include "net/ArenaOpponent.h"

namespace combattest {

// The skill buttons: the middle of hero 0's (40 wide from 553), one button every 46 pixels.
inline constexpr int kButtonX = 573;
inline constexpr int kButtonPitch = 46;

using battletest::Stage;

// Every battle motion of a fighter. The blows (9..12) and the skill (13) have a hit frame of
// the shortest length, which the action step resolves on both of its steps.
inline std::vector<motiontest::Motion> FighterMotions() {
  std::vector<motiontest::Motion> m;
  for (int action : {kActionIdle, kActionWeak, kActionMove, kActionHit})
    m.push_back(motiontest::SimpleMotion(action + kActionMotionOffset, 1, 1));
  m.push_back(motiontest::SimpleMotion(kActionDead + kActionMotionOffset, 2, 0));
  for (int action = kActionAttack1; action <= kActionSkill; ++action) {
    motiontest::Motion blow = motiontest::SimpleMotion(action + kActionMotionOffset, 2, 0);
    blow.frames[0].hitMark = 1;
    m.push_back(blow);
  }
  return m;
}

// The trailer's stat ints, in file order.
struct Stats {
  int hp = 100;
  int attack = 20, heal = 10, defence = 0;
  int hpPerLevel = 0, attackPerLevel = 0, defencePerLevel = 0, healPerLevel = 0;
  int critRate = 0, critDamage = 150;
  int attackStyle = 0;
  int weaponType = 1;
  // passiveKind, passiveTarget, (unused), passiveTurns, passiveValue, skillKind, skillTarget,
  // skillTurns, skillValue, awakenBonus.
  int skill[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  int hasAwakenedForm = 0;
};

inline motiontest::Trailer TrailerOf(int id, const Stats& s) {
  motiontest::Trailer t;
  t.unitId = id;
  t.weaponType = s.weaponType;
  t.hp = s.hp;
  const int ints[9] = {s.attack,          s.heal,         s.defence,  s.hpPerLevel, s.attackPerLevel,
                       s.defencePerLevel, s.healPerLevel, s.critRate, s.critDamage};
  std::copy(std::begin(ints), std::end(ints), t.ints);
  t.attackStyle = s.attackStyle;
  t.height = 80;
  std::copy(std::begin(s.skill), std::end(s.skill), t.skill);
  t.hasAwakenedForm = s.hasAwakenedForm;
  return t;
}

class CombatTest : public battletest::BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    ResetArenaOpponents();
    for (int hero = 0; hero < 4; ++hero) {
      Stats s;
      s.weaponType = hero + 1;
      s.hp = battletest::kHeroHp;
      heroStats[hero] = s;
      WriteFighter(hero, s);
    }
    WriteFighter(kEnemy, enemyStats);
  }
  void TearDown() override {
    ResetArenaOpponents();
    BattleTest::TearDown();
  }

  void WriteFighter(int id, const Stats& s, const char* form = "n") {
    Write("unit/battle/battle" + std::to_string(id) + "/battle_" + std::to_string(id) + "_" + form + ".mot",
          motiontest::MotionFileBytes(FighterMotions(), 0, TrailerOf(id, s)));
  }
  void WriteHero(int hero, const Stats& s) {
    heroStats[hero] = s;
    WriteFighter(hero, s);
  }

  // A dungeon stage of one wave with the enemy at the given positions (level 0), started and
  // past its banner.
  void StartWave(const std::vector<int>& positions = {0}, int enemyId = kEnemy) {
    Stage s;
    s.waveCount = 1;
    for (int p : positions) s.monster[0][p] = enemyId;
    WriteDungeon({s});
    StartDungeon();
    SkipBanners();
  }
  // The row of the enemy at a position of the current wave.
  int EnemyAt(int position) const { return battle.waveTable[battle.waveIndex][position]; }

  // A chain as the board credits it: each kind recorded in order.
  void Credit(std::initializer_list<int> kinds) {
    for (int k : kinds) {
      battle.consumed[battle.consumedCount++] = k;
      if (k >= 0 && k < kRuneKindCredited) ++battle.kindCount[k];
    }
  }
  void Attack(std::initializer_list<int> kinds) {
    Credit(kinds);
    battle.SetAttack();
  }
  // Frames until the attack phase is over (or `limit`); false when it did not end.
  bool FinishPhase(int limit = 400) {
    return StepUntil([&] { return battle.phase != kPhaseAttack || battle.result != kResultNone; }, limit) >=
           0;
  }

  // The random table: the next Rand2 draws give these values (mod 100), Rand3 likewise.
  void NextRand2(std::initializer_list<int> values) {
    int i = g_Util->rand2Cursor;
    for (int v : values) {
      g_Util->randTable[i] = static_cast<int16_t>(v);
      i = (i + 1) % kRandDrawnEntries;
    }
  }
  void NextRand3(std::initializer_list<int> values) {
    int i = g_Util->rand3Cursor;
    for (int v : values) {
      g_Util->randTable[i] = static_cast<int16_t>(v);
      i = i == 0 ? kRandDrawnEntries - 1 : i - 1;
    }
  }
  // Every entry of the table made to fail any percent roll below `floor`.
  void RandAtLeast(int floor) {
    for (int16_t& v : g_Util->randTable) v = static_cast<int16_t>(floor + (v % (100 - floor)));
  }

  std::vector<int> Queue(int row) {
    const _UNITDATA& u = Unit(row);
    return std::vector<int>(u.actionQueue, u.actionQueue + u.queueLength);
  }
  std::vector<int> Targets(int row) {
    const _UNITDATA& u = Unit(row);
    return std::vector<int>(u.targets, u.targets + std::clamp(u.targetCount, 0, kUnitTargetMax));
  }

  static constexpr int kEnemy = battletest::kEnemyA;
  Stats heroStats[4];
  Stats enemyStats = [] {
    Stats s;
    s.hp = 500;
    s.attack = 15;
    s.weaponType = 1;
    return s;
  }();
};

// Kinds of the board that feed hero i (weapon type i + 1).
inline constexpr int KindOf(int hero) {
  return hero;
}

}  // namespace combattest
