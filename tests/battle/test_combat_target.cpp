// Target choice: the unit facing the attacker, its lane, anyone; the focus mark; provoke and the
// provoke values that cannot be trusted; the heroes an enemy picks; share as a second target and
// the all-targets form.
#include "battle/test_combat_util.h"

namespace combattest {
namespace {

class CombatTarget : public CombatTest {};

TEST_F(CombatTarget, AHeroTakesTheEnemyFacingItThenItsLaneThenAnyone) {
  struct Case {
    std::vector<int> enemies;  // positions
    int hero;
    int position;  // of the enemy it picks
  };
  // Enemies stand in the place order {1, 2, 0, 3} by position, which is also the order of
  // "anyone left".
  const Case cases[] = {
      {{0, 1, 2, 3}, 0, 0}, {{0, 1, 2, 3}, 3, 3}, {{0, 1, 2, 3}, 2, 2}, {{1, 2}, 0, 1}, {{2, 3}, 1, 2},
      {{2, 3}, 0, 3},       {{0, 2}, 3, 0},       {{0, 2}, 1, 2},       {{3}, 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "hero " << c.hero << " against " << c.enemies.size() << " enemies");
    StartWave(c.enemies);
    battle.GetTarget(c.hero, false);
    EXPECT_EQ(Targets(c.hero), std::vector<int>{EnemyAt(c.position)});
    // The enemy remembers its attacker, for the experience of a story battle.
    EXPECT_EQ(Unit(EnemyAt(c.position)).attackers[0], c.hero);
    battle.Free();
    started = false;
  }
}

TEST_F(CombatTarget, TheFocusMarkWinsUntilItsEnemyDies) {
  StartWave({0, 1});
  battle.focusTarget = 1;
  battle.GetTarget(0, false);
  EXPECT_EQ(Targets(0), std::vector<int>{EnemyAt(1)});
  Unit(EnemyAt(1)).hp = 0;
  battle.GetTarget(0, false);
  EXPECT_EQ(Targets(0), std::vector<int>{EnemyAt(0)});
  EXPECT_EQ(battle.focusTarget, -1);
  // A mark on an empty place goes the same way.
  battle.focusTarget = 3;
  battle.GetTarget(0, false);
  EXPECT_EQ(battle.focusTarget, -1);
}

TEST_F(CombatTarget, AProvokedUnitAttacksItsProvokerWhileItStands) {
  StartWave({0, 1});
  const int provoker = EnemyAt(1);
  struct Case {
    const char* name;
    int value;
    bool provokerDead;
    int target;
  };
  const Case cases[] = {
      {"the provoker", provoker, false, provoker}, {"a dead provoker", provoker, true, EnemyAt(0)},
      {"a row below 0", -5, false, EnemyAt(0)},    {"a row past the last", 45, false, EnemyAt(0)},
      {"an ally", 2, false, EnemyAt(0)},           {"an empty row", 30, false, EnemyAt(0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Unit(provoker).hp = c.provokerDead ? 0 : 500;
    Unit(0).effectTurns[kStatusProvoke] = 2;
    Unit(0).effectValue[kStatusProvoke] = static_cast<int16_t>(c.value);
    battle.GetTarget(0, false);
    EXPECT_EQ(Targets(0), std::vector<int>{c.target});
  }
}

TEST_F(CombatTarget, AnEnemyTakesTheHeroFacingItThenItsLaneThenTheFirstInPartyOrder) {
  StartWave({0});
  const int enemy = EnemyAt(0);
  auto pick = [&] {
    battle.GetTarget(enemy, false);
    return Targets(enemy);
  };
  EXPECT_EQ(pick(), std::vector<int>{0});
  g_UnitSlot->SetHP(0, 0);
  EXPECT_EQ(pick(), std::vector<int>{3});  // the lower lane
  g_BattleSlot[3] = 1;                     // kept out of the fight: never a target
  EXPECT_EQ(pick(), std::vector<int>{1});
  g_UnitSlot->SetHP(1, 0);
  g_UnitSlot->SetHP(2, 0);
  EXPECT_TRUE(pick().empty());
  // An enemy that finds nobody does nothing.
  battle.SetMonsterAttack(enemy);
  EXPECT_EQ(Unit(enemy).queueLength, 0);
}

TEST_F(CombatTarget, AShareHolderIsHitAsASecondTarget) {
  StartWave({0, 1});
  const int holder = EnemyAt(1);
  Unit(holder).effectTurns[kStatusShare] = 2;
  battle.GetTarget(0, false);
  EXPECT_EQ(Targets(0), (std::vector<int>{EnemyAt(0), holder}));
  EXPECT_EQ(g_ShareDemageIndex[1], holder);
  // Attacking the holder itself makes no second target.
  battle.GetTarget(1, false);
  EXPECT_EQ(Targets(1), std::vector<int>{holder});
  // The same on the heroes' side, for an enemy.
  Unit(2).effectTurns[kStatusShare] = 2;
  battle.GetTarget(EnemyAt(0), false);
  EXPECT_EQ(Targets(EnemyAt(0)), (std::vector<int>{0, 2}));
  EXPECT_EQ(g_ShareDemageIndex[0], 2);
}

TEST_F(CombatTarget, TheAllFormTakesEveryLivingUnitOfTheOtherSide) {
  StartWave({0, 1, 3});
  Unit(EnemyAt(3)).hp = 0;
  battle.GetTarget(0, true);
  // In place order: position 1, then 0.
  EXPECT_EQ(Targets(0), (std::vector<int>{EnemyAt(1), EnemyAt(0)}));
  EXPECT_EQ(Unit(EnemyAt(1)).attackers[0], 0);
  g_UnitSlot->SetHP(2, 0);
  battle.GetTarget(EnemyAt(0), true);
  // Heroes in place order: positions 1, 2 (down), 0, 3.
  EXPECT_EQ(Targets(EnemyAt(0)), (std::vector<int>{1, 0, 3}));
}

}  // namespace
}  // namespace combattest
