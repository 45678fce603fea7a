// The end of a chain: credited runes becoming blows with their walk and motions, the damage
// formula with every term that enters it, heal runes, and the units that take no part.
#include "battle/test_combat_util.h"

namespace combattest {
namespace {

class CombatAttack : public CombatTest {
 protected:
  // The enemy waits, so that a finished hero attack leaves the turn to the player.
  void HoldEnemies() {
    for (int row : battle.enemyPositions)
      if (row >= 0) Unit(row).countdown = 99;
  }
};

TEST_F(CombatAttack, SixRunesOfOneColourGiveFourBlowsEndingInTheFinisher) {
  StartWave({0});
  HoldEnemies();
  const int enemy = EnemyAt(0);
  Attack({0, 0, 0, 0, 0, 0});
  EXPECT_EQ(battle.hits[0], 6);
  EXPECT_EQ(battle.attacks[0], 4);
  EXPECT_EQ(Queue(0), (std::vector<int>{kActionMove, 9, 10, 11, kActionFinisher, kActionMove}));
  EXPECT_EQ(Targets(0), std::vector<int>{enemy});
  // 20 x (1 + 0.15 x 6) against no defence, a quarter of it a blow.
  EXPECT_EQ(Unit(0).totalDamage, 38);
  EXPECT_EQ(Unit(0).hitDamage, 9);
  // The walk ends 80 pixels on the near side of the target.
  const _UNITDATA& h = Unit(0);
  ASSERT_GT(h.pathLength, 1);
  EXPECT_EQ(h.pathX[h.pathLength - 1], 200 + 80);
  EXPECT_EQ(h.pathY[h.pathLength - 1], 252);
  EXPECT_EQ(battle.phase, kPhaseAttack);
  for (int hero = 1; hero < 4; ++hero) EXPECT_EQ(Unit(hero).queueLength, 0) << hero;

  ASSERT_TRUE(FinishPhase());
  // Each blow's hit frame lasts two steps and lands on both.
  EXPECT_EQ(Unit(enemy).hp, 500 - 4 * 2 * 9);
  EXPECT_EQ(Unit(0).x, 600);
  EXPECT_EQ(Unit(0).y, 252);
  EXPECT_EQ(Unit(0).action, kActionIdle);
  EXPECT_EQ(battle.phase, kPhaseInput);
}

TEST_F(CombatAttack, TheDamageFormulaTakesEveryTerm) {
  StartWave({0});
  HoldEnemies();
  const int enemy = EnemyAt(0);
  struct Case {
    const char* name;
    int runes, changes, attackChange, buffs, awakenBonus, awakenTimer, defence, defenceChange, level,
        perLevel;
    bool pierce;
    int total, hit;
  };
  const int off = -1000;
  const Case cases[] = {
      {"three runes", 3, 0, off, 0, 0, 0, 0, off, 1, 0, false, 29, 9},
      {"colour changes", 1, 2, off, 0, 0, 0, 0, off, 1, 0, false, 34, 34},
      {"attack raised by half", 1, 0, 50, 0, 0, 0, 0, off, 1, 0, false, 34, 34},
      {"attack lowered by half", 1, 0, -50, 0, 0, 0, 0, off, 1, 0, false, 11, 11},
      {"three boosts raise the attack", 1, 0, off, 3, 0, 0, 0, off, 1, 0, false, 25, 25},
      {"two boosts do not", 1, 0, off, 2, 0, 0, 0, off, 1, 0, false, 23, 23},
      {"awakened", 1, 0, off, 0, 50, 100, 0, off, 1, 0, false, 34, 34},
      {"awakened with no time left", 1, 0, off, 0, 50, 0, 0, off, 1, 0, false, 23, 23},
      {"defence", 1, 0, off, 0, 0, 0, 10, off, 1, 0, false, 13, 13},
      {"defence change 1 doubles it", 1, 0, off, 0, 0, 0, 10, 1, 1, 0, false, 3, 3},
      {"defence change -1 takes it away", 1, 0, off, 0, 0, 0, 10, -1, 1, 0, false, 23, 23},
      {"pierce ignores defence", 1, 0, off, 0, 0, 0, 10, off, 1, 0, true, 23, 23},
      {"a blow deals at least 1", 1, 0, off, 0, 0, 0, 100, off, 1, 0, false, 1, 1},
      {"level", 1, 0, off, 0, 0, 0, 0, off, 5, 2, false, 34, 34},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    battle.phase = kPhaseInput;
    battle.consumedCount = 0;
    battle.changeCount = c.changes;
    g_BuffCnt = c.buffs;
    _UNITDATA& h = Unit(0);
    _UNITDATA& e = Unit(enemy);
    std::fill(std::begin(h.effectTurns), std::end(h.effectTurns), kStatusOff);
    std::fill(std::begin(e.effectTurns), std::end(e.effectTurns), kStatusOff);
    if (c.attackChange != off)
      h.effectTurns[kStatusAttack] = 2, h.effectValue[kStatusAttack] = c.attackChange;
    if (c.defenceChange != off)
      e.effectTurns[kStatusDefence] = 2, e.effectValue[kStatusDefence] = c.defenceChange;
    if (c.pierce) h.effectTurns[combat::kStatusPierce] = 2;
    h.awakened = c.awakenBonus > 0 ? 1 : 0;
    h.awakenBonus = static_cast<int16_t>(c.awakenBonus);
    h.awakenTimer = c.awakenTimer;
    h.attackPerLevel = c.perLevel;
    g_UnitSlot->SetLevel(0, c.level);
    e.defence = c.defence;
    Credit({});
    for (int i = 0; i < c.runes; ++i) Credit({0});
    battle.SetAttack();
    EXPECT_EQ(h.totalDamage, c.total);
    EXPECT_EQ(h.hitDamage, c.hit);
  }
}

TEST_F(CombatAttack, HealRunesHealTheLivingSide) {
  Stats s = heroStats[0];
  s.heal = 10;
  s.healPerLevel = 2;
  WriteHero(0, s);
  StartWave({0});
  HoldEnemies();
  for (int hero = 0; hero < 4; ++hero) g_UnitSlot->SetHP(hero, 100);
  g_UnitSlot->SetLevel(0, 3);
  // Hero 3 is down: it is not healed.
  g_UnitSlot->SetHP(3, 0);
  Unit(3).action = kActionDead;

  // Two heal runes and a colour change: (2 x 3 + 10) x 1.3 x 1.25 for hero 0, 10 x 1.625 else.
  battle.changeCount = 1;
  Attack({4, 4});
  EXPECT_EQ(g_UnitSlot->GetHP(0), 100 + 26);
  EXPECT_EQ(g_UnitSlot->GetHP(1), 100 + 16);
  EXPECT_EQ(g_UnitSlot->GetHP(2), 100 + 16);
  EXPECT_EQ(g_UnitSlot->GetHP(3), 0);
  // Nobody attacks: the phase ends at once.
  EXPECT_EQ(battle.phase, kPhaseAttack);
  ASSERT_TRUE(FinishPhase(5));

  // A chain without heal runes heals nobody.
  Attack({0});
  EXPECT_EQ(g_UnitSlot->GetHP(1), 116);
}

TEST_F(CombatAttack, UnitsThatCannotActTakeNoPart) {
  StartWave({0});
  HoldEnemies();
  Unit(1).effectTurns[kStatusFrozen] = 2;
  Unit(2).effectTurns[kStatusStun] = 1;
  g_BattleSlot[3] = 1;
  Attack({0, 1, 2, 3});
  EXPECT_EQ(battle.attacks[0], 1);
  for (int hero = 1; hero < 4; ++hero) {
    EXPECT_EQ(battle.hits[hero], 0) << hero;
    EXPECT_EQ(Unit(hero).queueLength, 0) << hero;
  }
}

TEST_F(CombatAttack, WithNobodyLeftToHitNobodyAttacks) {
  StartWave({0});
  HoldEnemies();
  Unit(EnemyAt(0)).hp = 0;
  Attack({0, 0});
  EXPECT_EQ(battle.hits[0], 2);
  EXPECT_EQ(Unit(0).queueLength, 0);
  EXPECT_EQ(Unit(0).targetCount, 0);
}

TEST_F(CombatAttack, TheAttackStyleDecidesTheWalk) {
  struct Case {
    const char* name;
    int style;
    int enemyPosition;
    std::vector<int> queue;
    int endX, endY;  // the walk's last point; -1: no walk
  };
  // Hero 1 stands at position 1 (533, 208), on the upper lane.
  const Case cases[] = {
      {"style 0 walks up to the target", 0, 0, {kActionMove, 9, kActionMove}, 200 + 80, 252},
      {"style 1 steps onto the other lane", 1, 0, {kActionMove, 9, kActionMove}, 533 - 34, 252},
      {"style 1 stays on its own lane", 1, 2, {kActionMove, 9}, -1, -1},
      {"style 2 attacks from its place", 2, 0, {kActionMove, 9}, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stats s = heroStats[1];
    s.attackStyle = c.style;
    WriteHero(1, s);
    StartWave({c.enemyPosition});
    HoldEnemies();
    Attack({1});
    EXPECT_EQ(Queue(1), c.queue);
    const _UNITDATA& h = Unit(1);
    if (c.endX < 0) {
      EXPECT_EQ(h.pathLength, 0);
    } else {
      ASSERT_GT(h.pathLength, 0);
      EXPECT_EQ(h.pathX[h.pathLength - 1], c.endX);
      EXPECT_EQ(h.pathY[h.pathLength - 1], c.endY);
    }
    ASSERT_TRUE(FinishPhase());
    EXPECT_EQ(Unit(1).x, 533);
    EXPECT_EQ(Unit(1).y, 208);
    battle.Free();
    started = false;
  }
}

}  // namespace
}  // namespace combattest
