// Skills and passives: the status each kind gives (chill, poison, provoke, counter, the mark of
// unit 5), where the effect shows, skills on the user's own side, the walk and damage of a
// skill, passives after the finisher, withdrawing share and provoke, and the turn change of the
// statuses.
#include "battle/test_combat_util.h"

namespace combattest {
namespace {

enum SkillField {
  kPassiveKind,
  kPassiveTarget,
  kUnused,
  kPassiveTurns,
  kPassiveValue,
  kSkillKind,
  kSkillTarget,
  kSkillTurns,
  kSkillValue
};

class CombatSkill : public CombatTest {
 protected:
  // Hero 0 with this skill.
  void GiveSkill(int kind, int target, int turns, int value, int style = 0) {
    Stats s = heroStats[0];
    s.skill[kSkillKind] = kind;
    s.skill[kSkillTarget] = target;
    s.skill[kSkillTurns] = turns;
    s.skill[kSkillValue] = value;
    s.attackStyle = style;
    WriteHero(0, s);
  }
  void GivePassive(int kind, int target, int turns, int value) {
    Stats s = heroStats[0];
    s.skill[kPassiveKind] = kind;
    s.skill[kPassiveTarget] = target;
    s.skill[kPassiveTurns] = turns;
    s.skill[kPassiveValue] = value;
    WriteHero(0, s);
  }
  // The newest effect of the ring.
  const _EFFECTDATA& LastEffect() const {
    return *g_EffectCtrl->GetEffect((g_EffectCtrl->GetNextIndex() + kEffectMax - 1) % kEffectMax);
  }
};

TEST_F(CombatSkill, EachKindGivesItsStatus) {
  struct Case {
    const char* name;
    int kind, target;
    bool onUser;  // where effect 24 shows
  };
  const Case cases[] = {{"poison", kStatusPoison, 2, false},
                        {"provoke", kStatusProvoke, 2, false},
                        {"counter", kStatusCounter, 0, true},
                        {"strike boost", 5, 0, false},
                        {"lifesteal", 4, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GiveSkill(c.kind, c.target, 3, 50);
    StartWave({0});
    const int enemy = EnemyAt(0);
    battle.UseSkill(0);
    const int at = c.target == 0 ? 0 : enemy;
    const _UNITDATA& t = Unit(at);
    EXPECT_EQ(t.effectTurns[c.kind], 3);
    const int value = c.kind == kStatusPoison ? 20 + 20 * 50 / 100 : (c.kind == kStatusProvoke ? 0 : 50);
    EXPECT_EQ(t.effectValue[c.kind], value);
    const _EFFECTDATA& e = LastEffect();
    EXPECT_EQ(e.kind, kEffectStatus);
    EXPECT_EQ(static_cast<int>(e.a), c.kind);
    EXPECT_EQ(e.ex, c.onUser ? Unit(0).x : t.x);
    EXPECT_EQ(battle.phase, kPhaseAttack);
    battle.Free();
    started = false;
  }
}

TEST_F(CombatSkill, TheSecondChillFreezes) {
  GiveSkill(kStatusChill, 2, 2, 0);
  StartWave({0});
  const int enemy = EnemyAt(0);
  battle.UseSkill(0);
  EXPECT_EQ(Unit(enemy).effectTurns[kStatusChill], 0);  // one stack
  EXPECT_EQ(Unit(enemy).effectTurns[kStatusFrozen], -1);
  battle.UseSkill(0);
  EXPECT_EQ(Unit(enemy).effectTurns[kStatusChill], -1);
  EXPECT_EQ(Unit(enemy).effectTurns[kStatusFrozen], 2);
  // The stack is not a timed status: a turn change leaves a single chill where it is.
  battle.UseSkill(0);
  Unit(enemy).countdown = 99;
  battle.phase = kPhaseInput;
  battle.InitNextTurn();
  EXPECT_EQ(Unit(enemy).effectTurns[kStatusChill], 0);
  EXPECT_EQ(Unit(enemy).effectTurns[kStatusFrozen], 1);
}

TEST_F(CombatSkill, NegativeTurnsFromTheFileGiveNoStatus) {
  // A count below -1 would never run out.
  GiveSkill(kStatusAttack, 0, -5, 50);
  StartWave({0});
  battle.UseSkill(0);
  EXPECT_EQ(Unit(0).effectTurns[kStatusAttack], kStatusOff);
}

TEST_F(CombatSkill, DefenceChangeFromUnit5LightsItsMark) {
  g_UnitSlot->Insert(5);
  g_UnitSlot->DeleteParty(3);
  g_UnitSlot->InsertParty(5, 3);
  Stats s;
  s.weaponType = 4;
  s.hp = battletest::kHeroHp;
  s.skill[kSkillKind] = kStatusDefence;
  s.skill[kSkillTarget] = 1;
  s.skill[kSkillTurns] = 2;
  s.skill[kSkillValue] = 1;
  WriteFighter(5, s);
  GiveSkill(kStatusDefence, 1, 2, 1);
  StartWave({0});
  battle.UseSkill(3);
  for (int hero = 0; hero < 4; ++hero) {
    EXPECT_EQ(Unit(hero).effectTurns[kStatusDefence], 2) << hero;
    EXPECT_EQ(Unit(hero).unit5Effect, 1) << hero;
  }
  // Given again by another unit, the mark goes.
  battle.UseSkill(0);
  EXPECT_EQ(Unit(1).unit5Effect, 0);
}

TEST_F(CombatSkill, ASkillOnItsOwnSideNeverHurtsAnAlly) {
  // Hero 0 heals after its skill by status 3's value x its heal base / 100.
  GiveSkill(kStatusHealAfterSkill, 1, 2, 50);
  StartWave({0});
  Unit(EnemyAt(0)).countdown = 99;
  for (int hero = 0; hero < 4; ++hero) g_UnitSlot->SetHP(hero, 100);
  battle.UseSkill(0);
  EXPECT_EQ(Queue(0), (std::vector<int>{kActionMove, kActionSkill}));  // used in place
  EXPECT_EQ(Unit(0).targetCount, 4);
  ASSERT_GT(Unit(0).hitDamage, 0);
  ASSERT_TRUE(FinishPhase());
  for (int hero = 0; hero < 4; ++hero) EXPECT_EQ(g_UnitSlot->GetHP(hero), 100 + 50 * 10 / 100) << hero;
  EXPECT_EQ(Unit(EnemyAt(0)).hp, 500);
}

TEST_F(CombatSkill, AWalkingSkillGoesBeforeItsTargetAndHitsWithItsValue) {
  GiveSkill(kStatusPoison, 2, 2, 150);
  StartWave({0, 1});
  const int enemy = EnemyAt(0);
  const int holder = EnemyAt(1);
  Unit(holder).effectTurns[kStatusShare] = 3;
  Unit(enemy).countdown = Unit(holder).countdown = 99;
  g_BuffCnt = 3;
  g_UnitSlot->SetLevel(0, 4);
  Unit(0).attackPerLevel = 5;
  battle.UseSkill(0);
  EXPECT_EQ(Queue(0), (std::vector<int>{kActionMove, kActionSkill, kActionMove}));
  const _UNITDATA& h = Unit(0);
  EXPECT_EQ(h.pathX[h.pathLength - 1], 200 + 120);
  EXPECT_EQ(h.pathY[h.pathLength - 1], 252);  // a single target's lane
  // (20 + 10 % + 4 x 5) x 150 %, no equipment bonus.
  EXPECT_EQ(h.hitDamage, 63);
  // The share holder is the second target and got the poison too.
  EXPECT_EQ(Targets(0), (std::vector<int>{enemy, holder}));
  EXPECT_EQ(Unit(holder).effectTurns[kStatusPoison], 2);
  EXPECT_EQ(g_BgFadeState, 1);
  ASSERT_TRUE(FinishPhase(600));
  // Two steps of the hit frame, half each for the share: 2 x 31; then at the turn change the
  // poison of 20 + 150 % of 20.
  EXPECT_EQ(Unit(enemy).hp, 500 - 62 - 50);
  EXPECT_EQ(Unit(holder).hp, 500 - 62 - 50);
  EXPECT_EQ(Unit(0).x, 600);
  EXPECT_EQ(g_BgFadeState, 0);

  // Against every enemy the skill is cast from between the lanes.
  battle.Free();
  GiveSkill(kStatusPoison, 3, 2, 150);
  StartWave({0, 1});
  battle.UseSkill(0);
  EXPECT_EQ(Unit(0).pathY[Unit(0).pathLength - 1], 230);
}

TEST_F(CombatSkill, TheFinisherSetsThePassiveOff) {
  GivePassive(5, 0, 2, 30);
  StartWave({0});
  Unit(EnemyAt(0)).countdown = 99;
  Attack({0, 0, 0, 0});
  ASSERT_GE(StepUntil([&] { return IsStatusOn(Unit(0), 5); }, 400), 0);
  EXPECT_EQ(Unit(0).effectValue[5], 30);
  ASSERT_TRUE(FinishPhase());
  EXPECT_EQ(Unit(0).effectTurns[5], 1);

  // Three blows have no finisher; and the stage may switch passives off.
  Unit(0).effectTurns[5] = kStatusOff;
  Attack({0, 0, 0});
  ASSERT_TRUE(FinishPhase());
  EXPECT_FALSE(IsStatusOn(Unit(0), 5));
  g_BattleState[2] = 1;
  Attack({0, 0, 0, 0});
  ASSERT_TRUE(FinishPhase());
  EXPECT_FALSE(IsStatusOn(Unit(0), 5));
}

TEST_F(CombatSkill, APassiveReachesItsTargets) {
  struct Case {
    int target;
    std::vector<int> rows;  // who gets it; enemy rows as -(position + 1)
  };
  const Case cases[] = {{0, {0}}, {1, {0, 1, 2}}, {2, {-1}}, {3, {-1, -2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    GivePassive(kStatusPoison, c.target, 2, 50);
    StartWave({0, 1});
    g_UnitSlot->SetHP(3, 0);
    Unit(3).action = kActionDead;
    battle.GetTarget(0, false);
    Unit(0).hitDamage = 30;
    battle.RunPassive(0);
    std::vector<int> got;
    for (int row = 0; row < kBattleUnitRows; ++row)
      if (Unit(row).unitId >= 0 && IsStatusOn(Unit(row), kStatusPoison)) got.push_back(row);
    std::vector<int> want;
    for (int r : c.rows) want.push_back(r >= 0 ? r : EnemyAt(-r - 1));
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
    // A passive's poison is its value in percent of the blow.
    EXPECT_EQ(Unit(want[0]).effectValue[kStatusPoison], 15);
    battle.Free();
    started = false;
  }
}

TEST_F(CombatSkill, ADyingUnitTakesItsShareAndProvokeWithIt) {
  StartWave({0, 1});
  const int holder = EnemyAt(1);
  Unit(holder).effectTurns[kStatusShare] = 3;
  Unit(EnemyAt(0)).effectTurns[kStatusShare] = 3;
  g_ShareDemageIndex[1] = holder;
  for (int hero = 0; hero < 3; ++hero) {
    Unit(hero).effectTurns[kStatusProvoke] = 2;
    Unit(hero).effectValue[kStatusProvoke] = static_cast<int16_t>(hero == 2 ? EnemyAt(0) : holder);
  }
  battle.CheckPassiveDelete(holder);
  EXPECT_EQ(g_ShareDemageIndex[1], -1);
  EXPECT_FALSE(IsStatusOn(Unit(EnemyAt(0)), kStatusShare));
  EXPECT_FALSE(IsStatusOn(Unit(0), kStatusProvoke));
  EXPECT_FALSE(IsStatusOn(Unit(1), kStatusProvoke));
  EXPECT_TRUE(IsStatusOn(Unit(2), kStatusProvoke));  // provoked by someone else
}

TEST_F(CombatSkill, TheTurnChangePoisonsTheWaitingSideAndRunsTheStatusesDown) {
  StartWave({0});
  const int enemy = EnemyAt(0);
  _UNITDATA& e = Unit(enemy);
  e.countdown = 99;
  e.effectTurns[kStatusPoison] = 2;
  e.effectValue[kStatusPoison] = 7;
  e.effectTurns[kStatusStun] = 0;  // its last turn
  e.effectTurns[kStatusShare] = 0;
  g_ShareDemageIndex[1] = enemy;
  Unit(0).effectTurns[kStatusPoison] = 3;
  Unit(0).effectValue[kStatusPoison] = 9;
  e.action = kActionWeak;

  // The heroes have just attacked: the enemy's poison bites.
  battle.playerTurn = 1;
  battle.InitNextTurn();
  EXPECT_EQ(e.hp, 500 - 7);
  EXPECT_EQ(g_UnitSlot->GetHP(0), battletest::kHeroHp);
  EXPECT_EQ(e.effectTurns[kStatusPoison], 1);
  EXPECT_EQ(e.effectTurns[kStatusStun], -1);
  EXPECT_EQ(e.action, kActionIdle);  // freed from its stun
  EXPECT_EQ(g_ShareDemageIndex[1], -1);
  EXPECT_EQ(Unit(0).effectTurns[kStatusPoison], 2);

  // The enemies' turn is over: the hero's.
  battle.playerTurn = 0;
  battle.InitNextTurn();
  EXPECT_EQ(g_UnitSlot->GetHP(0), battletest::kHeroHp - 9);
  EXPECT_EQ(e.hp, 500 - 7);
}

}  // namespace
}  // namespace combattest
