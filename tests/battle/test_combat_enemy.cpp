// The enemies' attacks: the damage against a hero's defence, equipment, guard and the bought
// boosts; an attack on its countdown played through; and the boss combo of a raid.
#include "battle/test_combat_util.h"

namespace combattest {
namespace {

class CombatEnemy : public CombatTest {};

TEST_F(CombatEnemy, TheDamageComesOffTheHerosDefenceWithItsFloorRule) {
  StartWave({0});
  const int enemy = EnemyAt(0);
  struct Case {
    const char* name;
    int defence, defenceChange, attackChange, guard, buffs;
    bool monsterGuardOption;
    int damage;
  };
  const int off = -1000;
  const Case cases[] = {
      {"through the defence", 5, off, off, 0, 0, false, 10},
      {"exactly stopped", 15, off, off, 0, 0, false, 0},
      {"badly through", 16, off, off, 0, 0, false, 1},
      {"guard halves", 5, off, off, 1, 0, false, 5},
      {"one boost is not enough", 5, off, off, 0, 1, false, 10},
      {"two boosts take 10 % off", 5, off, off, 0, 2, false, 9},
      {"attack raised", 5, off, 100, 0, 0, false, 25},
      {"defence doubled", 5, 1, off, 0, 0, false, 5},
      {"the equipment's guard after the defence", 5, off, off, 0, 0, true, 5},
      {"the guard stopping it exactly", 10, off, off, 0, 0, true, 0},
      {"the guard going past it", 11, off, off, 0, 0, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_Invetory->ClearAllSlots();
    if (c.monsterGuardOption) {
      const int slot = g_Invetory->InsertItem(battletest::kWeaponCodes[0], 1, 0);
      _INVENSLOT* s = g_Invetory->GetSlot(slot);
      std::fill(std::begin(s->optType), std::end(s->optType), kNoOption);
      s->optType[0] = 8;
      s->optValue[0] = 25;  // 5 off every enemy blow
      g_UnitSlot->GetSlot(g_UnitSlot->GetUnitSlot(0))->equip[2] = slot;
      ASSERT_EQ(combat::GetBonus(battle, 0).monsterGuard, 5);
    }
    _UNITDATA& h = Unit(0);
    _UNITDATA& e = Unit(enemy);
    std::fill(std::begin(h.effectTurns), std::end(h.effectTurns), kStatusOff);
    std::fill(std::begin(e.effectTurns), std::end(e.effectTurns), kStatusOff);
    h.defence = c.defence;
    if (c.defenceChange != off)
      h.effectTurns[kStatusDefence] = 1, h.effectValue[kStatusDefence] = c.defenceChange;
    if (c.attackChange != off)
      e.effectTurns[kStatusAttack] = 1, e.effectValue[kStatusAttack] = c.attackChange;
    h.guardTurns = c.guard;
    g_BuffCnt = c.buffs;
    g_BuffEffectSet[1] = 0;
    battle.SetMonsterAttack(enemy);
    EXPECT_EQ(e.totalDamage, c.damage);
    EXPECT_EQ(e.hitDamage, c.damage);
    EXPECT_EQ(g_BuffEffectSet[1], c.buffs >= 2 ? 1 : 0);
  }
}

TEST_F(CombatEnemy, AnEnemyWhoseCountdownRunsOutWalksUpStrikesAndWalksBack) {
  StartWave({0});
  const int enemy = EnemyAt(0);
  Unit(enemy).countdown = 1;
  Unit(enemy).countdownMax = 3;
  // The heroes' chain ends; at the turn change the enemy acts.
  Attack({1});
  ASSERT_GE(StepUntil([&] { return battle.playerTurn == 0; }, 400), 0);
  EXPECT_EQ(battle.phase, kPhaseAttack);
  EXPECT_EQ(Queue(enemy), (std::vector<int>{kActionMove, 9, kActionMove}));
  EXPECT_EQ(Targets(enemy), std::vector<int>{0});
  const _UNITDATA& e = Unit(enemy);
  EXPECT_EQ(e.pathX[e.pathLength - 1], 600 - 80);
  ASSERT_TRUE(FinishPhase());
  // One blow of 15 whose hit frame lands on both of its steps.
  EXPECT_EQ(g_UnitSlot->GetHP(0), battletest::kHeroHp - 30);
  EXPECT_EQ(Unit(enemy).x, 200);
  EXPECT_EQ(Unit(enemy).countdown, 3);
  EXPECT_EQ(battle.playerTurn, 1);
}

TEST_F(CombatEnemy, TheBossComboAddsABlowPerPipAndAFullGaugeUsesTheSkill) {
  // The boss's skill: attack raised by half on its own side for two turns, used in place.
  Stats boss = enemyStats;
  boss.skill[5] = kStatusAttack;
  boss.skill[6] = 1;
  boss.skill[7] = 2;
  boss.skill[8] = 50;
  WriteFighter(kEnemy, boss);
  StartWave({0});
  const int enemy = EnemyAt(0);
  g_RaidUISet = 10;
  const std::vector<int> queues[] = {{kActionMove, 9, kActionMove},
                                     {kActionMove, 9, 10, kActionMove},
                                     {kActionMove, 9, 10, 11, kActionMove}};
  for (int combo = 0; combo < 3; ++combo) {
    SCOPED_TRACE(combo);
    battle.SetMonsterAttack(enemy);
    EXPECT_EQ(Queue(enemy), queues[combo]);
    EXPECT_EQ(battle.raidCombo, combo + 1);
    EXPECT_EQ(battle.raidBlink, combo);
    EXPECT_EQ(battle.raidBlinkTimer, 4);
    // Every blow of the combo deals the whole attack.
    EXPECT_EQ(Unit(enemy).hitDamage, 15);
  }
  battle.SetMonsterAttack(enemy);
  EXPECT_EQ(battle.raidCombo, 0);
  EXPECT_EQ(Queue(enemy), (std::vector<int>{kActionMove, kActionSkill}));
  EXPECT_EQ(g_BgFadeState, 1);
  EXPECT_EQ(Unit(enemy).effectTurns[kStatusAttack], 2);
  EXPECT_EQ(Unit(enemy).effectValue[kStatusAttack], 50);
  // An enemy's own level is already in its attack: 15 x 50 %.
  EXPECT_EQ(Unit(enemy).hitDamage, 7);
}

}  // namespace
}  // namespace combattest
