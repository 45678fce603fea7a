// One blow landing: the order of the rolls on the shared table, critical hits, strike and its
// boost, stun, share, frozen targets, lifesteal, missiles, and counter-attacks with the rule that
// a counter-attack's blows raise no further counter.
#include "battle/test_combat_util.h"

namespace combattest {
namespace {

// Item option types with a combat meaning, and a raw value every grade could write.
constexpr int kOptStrike = 2, kOptStun = 7, kOptCounter = 9;
constexpr int kRawOption = 25;

class CombatHit : public CombatTest {
 protected:
  // Hero 0 wears an item with these option types.
  void Equip(std::initializer_list<int> types) {
    const int slot = g_Invetory->InsertItem(battletest::kWeaponCodes[0], 1, 0);
    ASSERT_GE(slot, 0);
    _INVENSLOT* s = g_Invetory->GetSlot(slot);
    std::fill(std::begin(s->optType), std::end(s->optType), kNoOption);
    int place = 0;
    for (int t : types) {
      s->optType[place] = static_cast<uint8_t>(t);
      s->optValue[place++] = kRawOption;
    }
    g_UnitSlot->GetSlot(g_UnitSlot->GetUnitSlot(0))->equip[2] = slot;
  }
  // Hero 0 is about to land a blow of `damage` on the enemy at position 0.
  int Aim(int damage) {
    const int enemy = EnemyAt(0);
    _UNITDATA& h = Unit(0);
    std::fill(std::begin(h.targets), std::end(h.targets), -1);
    h.targets[0] = enemy;
    h.targetCount = 1;
    h.hitDamage = damage;
    return enemy;
  }
  int Rand2Drawn(int before) const {
    return (g_Util->rand2Cursor - before + kRandDrawnEntries) % kRandDrawnEntries;
  }
};

TEST_F(CombatHit, TheRollsComeInAFixedOrderAndOnlyWhenTheyCanLand) {
  StartWave({0});
  Equip({kOptStrike, kOptStun});
  const combat::CombatBonus bonus = combat::GetBonus(battle, 0);
  ASSERT_GT(bonus.strikeChance, 0);
  ASSERT_GT(bonus.stunChance, 0);
  Unit(0).critRate = 50;
  Unit(0).critDamage = 200;
  const int enemy = Aim(40);
  struct Case {
    const char* name;
    std::initializer_list<int> rolls;  // counter, strike, stun, critical
    int damage;
    int stun;  // the enemy's stun turns after the blow
  };
  const Case cases[] = {
      {"nothing lands", {99, 99, 99, 99}, 40, -1},
      {"strike", {99, 0, 99, 99}, 44, -1},
      {"stun", {99, 99, 0, 99}, 40, 1},
      {"critical", {99, 99, 99, 0}, 80, -1},
      {"critical strike", {99, 0, 99, 0}, 88, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Unit(enemy).hp = 500;
    Unit(enemy).effectTurns[kStatusStun] = kStatusOff;
    NextRand2(c.rolls);
    const int before = g_Util->rand2Cursor;
    battle.ResolveHit(0, false);
    EXPECT_EQ(Rand2Drawn(before), 4);
    EXPECT_EQ(Unit(enemy).hp, 500 - c.damage);
    EXPECT_EQ(Unit(enemy).effectTurns[kStatusStun], c.stun);
    EXPECT_EQ(Unit(enemy).pendingAction, kActionHit);
  }
  // A running stun grows by two turns.
  Unit(enemy).effectTurns[kStatusStun] = 1;
  NextRand2({99, 99, 0, 99});
  battle.ResolveHit(0, false);
  EXPECT_EQ(Unit(enemy).effectTurns[kStatusStun], 3);

  // Without the chances only the counter roll is drawn.
  g_Invetory->ClearAllSlots();
  Unit(0).critRate = 0;
  const int before = g_Util->rand2Cursor;
  battle.ResolveHit(0, false);
  EXPECT_EQ(Rand2Drawn(before), 1);
}

TEST_F(CombatHit, StrikeBoostAndTheStrikeRollAddUp) {
  StartWave({0});
  Equip({kOptStrike});
  const int enemy = Aim(100);
  Unit(0).effectTurns[combat::kStatusStrike] = 2;
  Unit(0).effectValue[combat::kStatusStrike] = 20;
  NextRand2({99, 99});  // the roll fails: the boost alone
  battle.ResolveHit(0, false);
  EXPECT_EQ(Unit(enemy).hp, 500 - 120);
  Unit(enemy).hp = 500;
  NextRand2({99, 0});  // both: 100 + 20, then 10 % of that
  battle.ResolveHit(0, false);
  EXPECT_EQ(Unit(enemy).hp, 500 - 132);
}

TEST_F(CombatHit, AFrozenTargetTakesNothingButStillShakesAndCounters) {
  StartWave({0});
  const int enemy = Aim(40);
  _UNITDATA& e = Unit(enemy);
  e.effectTurns[kStatusFrozen] = 2;
  e.effectTurns[kStatusCounter] = 2;
  battle.ResolveHit(0, false);
  EXPECT_EQ(e.hp, 500);
  EXPECT_EQ(e.pendingAction, kActionHit);
  EXPECT_EQ(g_ReattackIndex, enemy);
  EXPECT_EQ(g_ReattackTarget, 0);
}

TEST_F(CombatHit, WithAShareHolderEachTargetTakesHalf) {
  StartWave({0, 1});
  Unit(0).hitDamage = 40;
  const int holder = EnemyAt(1);
  Unit(holder).effectTurns[kStatusShare] = 2;
  battle.GetTarget(0, false);
  ASSERT_EQ(Unit(0).targetCount, 2);
  Unit(0).hitDamage = 40;
  battle.ResolveHit(0, false);
  EXPECT_EQ(Unit(EnemyAt(0)).hp, 500 - 20);
  EXPECT_EQ(Unit(holder).hp, 500 - 20);
}

TEST_F(CombatHit, LifestealTakesTheStatusAndThePositionBuff) {
  StartWave({0});
  g_UnitSlot->SetHP(0, 50);
  Unit(0).critDamage = 150;
  const int enemy = Aim(40);
  // Position buff 2 at level 10: 10 % of the damage dealt.
  g_UnitSlot->SetPositionBuff(2, 10);
  battle.ResolveHit(0, false);
  EXPECT_EQ(g_UnitSlot->GetHP(0), 50 + 4);
  // The status adds critDamage x blow x value / 10000: 150 x 40 x 50 / 10000 = 30.
  Unit(0).effectTurns[combat::kStatusLifesteal] = 2;
  Unit(0).effectValue[combat::kStatusLifesteal] = 50;
  battle.ResolveHit(0, false);
  EXPECT_EQ(g_UnitSlot->GetHP(0), 54 + 30 + 4);
  EXPECT_EQ(Unit(enemy).hp, 500 - 80);
  // An enemy heals up to its maximum only.
  const int e = EnemyAt(0);
  Unit(e).effectTurns[combat::kStatusLifesteal] = 2;
  Unit(e).effectValue[combat::kStatusLifesteal] = 100;
  Unit(e).hp = 499;
  Unit(e).hitDamage = 10;
  Unit(e).targets[0] = 1;
  Unit(e).targetCount = 1;
  battle.ResolveHit(e, false);
  EXPECT_EQ(Unit(e).hp, 500);
}

TEST_F(CombatHit, AMissileRollsOnlyItsCriticalOnTheThirdCursor) {
  StartWave({0});
  Equip({kOptStrike, kOptStun, kOptCounter});
  g_UnitSlot->SetPositionBuff(2, 10);
  g_UnitSlot->SetHP(0, 50);
  Unit(0).critRate = 50;
  Unit(0).critDamage = 200;
  const int enemy = Aim(40);
  Unit(enemy).effectTurns[kStatusCounter] = 2;
  NextRand3({0});
  const int before2 = g_Util->rand2Cursor;
  const int before3 = g_Util->rand3Cursor;
  battle.ResolveHit(0, true);
  EXPECT_EQ(g_Util->rand2Cursor, before2);
  EXPECT_EQ((before3 - g_Util->rand3Cursor + kRandDrawnEntries) % kRandDrawnEntries, 1);
  EXPECT_EQ(Unit(enemy).hp, 500 - 80);
  EXPECT_EQ(g_ReattackIndex, -1);       // no counter from a missile
  EXPECT_EQ(g_UnitSlot->GetHP(0), 50);  // and no lifesteal
}

TEST_F(CombatHit, AHeroCountersByItsChanceAndTheCounterIsOneBlowThroughDefence) {
  StartWave({0});
  const int enemy = EnemyAt(0);
  Equip({kOptCounter});
  ASSERT_GT(combat::GetBonus(battle, 0).counterChance, 0);
  _UNITDATA& e = Unit(enemy);
  e.hitDamage = 5;
  e.targets[0] = 0;
  e.targetCount = 1;
  NextRand2({99});
  battle.ResolveHit(enemy, false);
  EXPECT_EQ(g_ReattackIndex, -1);
  NextRand2({0});
  battle.ResolveHit(enemy, false);
  EXPECT_EQ(g_ReattackIndex, 0);
  EXPECT_EQ(g_ReattackTarget, enemy);

  // The counter: one blow of the hero's attack, no defence, halved by a guard on the target.
  e.defence = 1000;
  e.guardTurns = 1;
  ASSERT_TRUE(battle.SetReAttack());
  EXPECT_EQ(Targets(0), std::vector<int>{enemy});
  EXPECT_EQ(Unit(0).hitDamage, 10);
  EXPECT_EQ(Unit(0).totalDamage, 10);
  EXPECT_EQ(Queue(0), (std::vector<int>{kActionMove, 9, kActionMove}));
  EXPECT_EQ(battle.counterRow, 0);
  // Dropped when either side of it is down.
  e.hp = 0;
  EXPECT_FALSE(battle.SetReAttack());
}

TEST_F(CombatHit, TwoCounteringUnitsExchangeOneCounterAndTheTurnGoesOn) {
  StartWave({0});
  const int enemy = EnemyAt(0);
  Unit(enemy).countdown = 99;
  Unit(enemy).effectTurns[kStatusCounter] = 3;
  Unit(0).effectTurns[kStatusCounter] = 3;
  Attack({0});
  // The hero's blow raises the enemy's counter, which the end of the phase sets going.
  ASSERT_GE(StepUntil([&] { return battle.counterRow == enemy; }, 400), 0);
  EXPECT_EQ(battle.phase, kPhaseAttack);
  EXPECT_EQ(g_ReattackIndex, -1);
  // The counter-attack's blows raise none, though the hero has counter status too.
  ASSERT_TRUE(FinishPhase());
  EXPECT_EQ(battle.phase, kPhaseInput);
  EXPECT_EQ(g_ReattackIndex, -1);
  EXPECT_EQ(battle.counterRow, -1);
  // Hero 0 took the counter's two steps of 15; the statuses counted down at the turn change.
  EXPECT_EQ(g_UnitSlot->GetHP(0), battletest::kHeroHp - 30);
  EXPECT_EQ(Unit(0).effectTurns[kStatusCounter], 2);
  EXPECT_EQ(Unit(enemy).effectTurns[kStatusCounter], 2);
}

TEST_F(CombatHit, AFrozenUnitCannotCarryItsCounterOut) {
  StartWave({0});
  const int enemy = EnemyAt(0);
  g_ReattackIndex = enemy;
  g_ReattackTarget = 0;
  Unit(enemy).effectTurns[kStatusFrozen] = 1;
  EXPECT_FALSE(battle.SetReAttack());
  EXPECT_EQ(Unit(enemy).queueLength, 0);
}

}  // namespace
}  // namespace combattest
