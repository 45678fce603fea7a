// Awakening: the skill button awakening a hero whose gauge is full and, half a second later,
// using its skill; what keeps the button from working; the zoomed buttons; the switch of motion
// files; and the buttons on screen.
#include "battle/test_combat_util.h"

namespace combattest {
namespace {

constexpr int kButtonTopY = 23;  // the buttons' top row, clear of the heroes

class CombatAwaken : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    // Hero 0's skill raises the attack of its side by half for two turns, in place.
    Stats s = heroStats[0];
    s.skill[5] = kStatusAttack;
    s.skill[6] = 1;
    s.skill[7] = 2;
    s.skill[8] = 50;
    WriteHero(0, s);
  }
  void StartReady() {
    StartWave({0});
    Unit(EnemyAt(0)).countdown = 99;
    g_UnitSlot->SetAwakenCount(0, kAwakenMax);
  }
  void Press(int hero = 0, int y = kButtonTopY) { Tap(kButtonX + kButtonPitch * hero, y); }
};

TEST_F(CombatAwaken, TheButtonAwakensTheHeroThenUsesItsSkill) {
  StartReady();
  Press();
  _UNITDATA& h = Unit(0);
  EXPECT_EQ(h.awakenTimer, 600);
  EXPECT_NE(h.effectHandle, -1);
  EXPECT_EQ(h.awakened, 0);
  // The awakening effect switches the form when it is 15 frames old.
  ASSERT_GE(StepUntil([&] { return h.awakened != 0; }, 30), 14);
  // The skill waits for half a second of the awakening.
  Press();
  EXPECT_EQ(battle.phase, kPhaseInput);
  Step(31);
  Press();
  EXPECT_EQ(battle.phase, kPhaseAttack);
  EXPECT_EQ(g_UnitSlot->GetAwakenCount(0), 0);
  EXPECT_EQ(Queue(0), (std::vector<int>{kActionMove, kActionSkill}));
  EXPECT_EQ(Unit(1).effectTurns[kStatusAttack], 2);
  // Having used its skill, the hero's awakening ends with its action.
  ASSERT_TRUE(FinishPhase());
  ASSERT_GE(StepUntil([&] { return h.awakened == 0; }, 60), 0);
  EXPECT_EQ(h.awakenTimer, 0);
}

TEST_F(CombatAwaken, TheButtonDoesNothingWhenItCannotWork) {
  struct Case {
    const char* name;
    void (*set)(CGameBattle&);
  };
  const Case cases[] = {
      {"gauge not full", [](CGameBattle&) { g_UnitSlot->SetAwakenCount(0, 7); }},
      {"hero down", [](CGameBattle&) { g_UnitSlot->SetHP(0, 0); }},
      {"button switched off", [](CGameBattle&) { g_SkillEable[0] = 0; }},
      {"not the player's turn", [](CGameBattle& b) { b.playerTurn = 0; }},
      {"attacks running", [](CGameBattle& b) { b.phase = kPhaseAttack; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartReady();
    c.set(battle);
    Press();
    EXPECT_EQ(Unit(0).awakenTimer, 0);
    EXPECT_EQ(Unit(0).effectHandle, -1);
    battle.Free();
    started = false;
  }
  // Awakened, a frozen hero and a stage without skills keep the skill back.
  const Case awake[] = {
      {"frozen", [](CGameBattle& b) { b.units->GetUnit(0)->effectTurns[kStatusFrozen] = 2; }},
      {"no skills on this stage", [](CGameBattle&) { g_BattleState[3] = 1; }},
  };
  for (const Case& c : awake) {
    SCOPED_TRACE(c.name);
    StartReady();
    Unit(0).awakened = 1;
    Unit(0).awakenTimer = 100;
    c.set(battle);
    Press();
    EXPECT_EQ(battle.phase, kPhaseInput);
    EXPECT_EQ(g_UnitSlot->GetAwakenCount(0), kAwakenMax);
    battle.Free();
    started = false;
    g_BattleState[3] = 0;
  }
}

TEST_F(CombatAwaken, TheAwakeningTimeOptionLengthensIt) {
  StartReady();
  const int slot = g_Invetory->InsertItem(battletest::kWeaponCodes[0], 1, 0);
  _INVENSLOT* s = g_Invetory->GetSlot(slot);
  std::fill(std::begin(s->optType), std::end(s->optType), kNoOption);
  s->optType[0] = 6;
  s->optValue[0] = 25;
  g_UnitSlot->GetSlot(g_UnitSlot->GetUnitSlot(0))->equip[2] = slot;
  const int seconds = combat::GetBonus(battle, 0).awakenSeconds;
  ASSERT_GT(seconds, 0);
  Press();
  EXPECT_EQ(Unit(0).awakenTimer, 600 + 60 * seconds);
}

TEST_F(CombatAwaken, TheButtonsStayInTheTopRowWhenTheBoardIsZoomed) {
  StartReady();
  g_Zoom = 1;
  ASSERT_TRUE(battle.CheckZoom());
  // Where they stood before, over the heroes' legs (or bodies, zoomed), they take no touch.
  EXPECT_FALSE(battle.SkillTouchIn(kButtonX, 245));
  EXPECT_FALSE(battle.SkillTouchIn(kButtonX, 195));
  EXPECT_TRUE(battle.SkillTouchIn(kButtonX, kButtonTopY));
  EXPECT_EQ(Unit(0).awakenTimer, 600);
  // Between two buttons there is nothing.
  g_Zoom = 0;
  EXPECT_FALSE(battle.SkillTouchIn(553 + 43, kButtonTopY));
}

TEST_F(CombatAwaken, AnAwakenedFormBringsItsOwnMotions) {
  Stats s = heroStats[0];
  s.hasAwakenedForm = 1;
  WriteHero(0, s);
  // The awakened file has one motion more: a second idle pose the normal file lacks.
  std::vector<motiontest::Motion> motions = FighterMotions();
  motions.push_back(motiontest::SimpleMotion(kActionStand, 1, 1));
  Write("unit/battle/battle0/battle_0_s.mot", motiontest::MotionFileBytes(motions, 0, TrailerOf(0, s)));
  StartReady();
  const int normal = Unit(0).motion.GetMotionCount();
  Unit(0).action = kActionAttack1;
  battle.SetAwakening(0, true);
  EXPECT_EQ(Unit(0).motion.GetMotionCount(), normal + 1);
  EXPECT_EQ(Unit(0).awakened, 1);
  EXPECT_EQ(Unit(0).action, kActionIdle);
  EXPECT_EQ(g_UnitSlot->GetAwakenCount(0), kAwakenMax);
  battle.SetAwakening(0, false);
  EXPECT_EQ(Unit(0).motion.GetMotionCount(), normal);
  EXPECT_EQ(g_UnitSlot->GetAwakenCount(0), 0);
  // A hero without an awakened form keeps its motions.
  const int other = Unit(1).motion.GetMotionCount();
  battle.SetAwakening(1, true);
  EXPECT_EQ(Unit(1).motion.GetMotionCount(), other);
  // In the arena a unit whose HP is gone falls when its form changes back.
  g_Dungeon = kBattleArena;
  g_UnitSlot->SetHP(1, 0);
  battle.SetAwakening(1, false);
  EXPECT_EQ(Unit(1).action, kActionDead);
  g_Dungeon = kBattleDungeon;
}

TEST_F(CombatAwaken, TheButtonsShowWhoIsReady) {
  if (!HasSheet(79)) GTEST_SKIP() << "the content pack (EV_CONTENT_DIR) holds the HUD sheet";
  StartReady();
  Step();
  EXPECT_EQ(QuadsOf(79, 5), 1);  // hero 0's full gauge
  EXPECT_EQ(QuadsOf(79, 4), 3);
  g_BattleSlot[3] = 1;  // kept out: no button
  Step();
  EXPECT_EQ(QuadsOf(79, 4), 2);
}

}  // namespace
}  // namespace combattest
