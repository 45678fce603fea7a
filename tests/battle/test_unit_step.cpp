// The battle action step: queued actions with walks there and back, motions the file lacks,
// frame timing and melee hits, the full queue, death, weakness, missiles, and what a skill's
// end leads to.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/CUnitSlot.h"
#include "data/DataTestUtil.h"
#include "test_motion_util.h"

namespace {

using motiontest::CountEvents;
using motiontest::Frame;
using motiontest::Layer;
using motiontest::Motion;
using motiontest::SimpleMotion;
using motiontest::UnitTest;

// The actions as they followed one another, repeats folded.
std::vector<int> Runs(const std::vector<int>& actions) {
  std::vector<int> runs;
  for (int a : actions)
    if (runs.empty() || runs.back() != a) runs.push_back(a);
  return runs;
}

class UnitStepTest : public UnitTest {
 protected:
  void Place(int row, int id, const std::vector<Motion>& motions, int x, int y) {
    WriteUnit(id, motions);
    units.LoadUnitData(row, id, false);
    _UNITDATA& u = units.units[row];
    u.x = u.startX = x;
    u.y = u.startY = y;
  }
};

TEST_F(UnitStepTest, QueuedActionsRunInOrderAndMissingMotionsAreSkipped) {
  // Idle 9, move 12, attacks 15 and 17; the second attack (motion 16) is not in the file.
  Place(0, 21, {SimpleMotion(9, 2), SimpleMotion(12, 1), SimpleMotion(15, 2, 1), SimpleMotion(17, 1)}, 600,
        252);
  Place(4, 30, {SimpleMotion(9, 1)}, 200, 252);
  for (int a : {kActionMove, kActionAttack1, kActionAttack2, kActionAttack3, kActionMove})
    units.AddMotion(0, a);
  units.SetWalkPath(0, 280, 252, 32);
  units.ActionStart(0);

  const std::vector<int> seen = StepActions(0, 200);
  EXPECT_EQ(Runs(seen),
            (std::vector<int>{kActionMove, kActionAttack1, kActionAttack3, kActionMove, kActionIdle}));
  EXPECT_EQ(std::count(seen.begin(), seen.end(), kActionAttack2), 0);
  const _UNITDATA& u = units.units[0];
  EXPECT_EQ(u.x, 600);  // walked back to where it started
  EXPECT_EQ(u.y, 252);
  EXPECT_EQ(u.queueLength, 0);
  EXPECT_EQ(u.pathLength, 0);
  // The attack frames played for their whole length: 2 frames of 1 + 2 steps each.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), kActionAttack1), 6);

  // A pending action without a motion is not switched to either.
  units.units[0].pendingAction = kActionHit;
  units.Unit_BattleProc(0);
  EXPECT_EQ(units.units[0].action, kActionIdle);
  // Without any motion the unit still runs through its queue, and ends idle.
  Place(1, 22, {}, 533, 208);
  for (int a : {kActionMove, kActionAttack1, kActionMove}) units.AddMotion(1, a);
  units.ActionStart(1);
  EXPECT_EQ(Runs(StepActions(1, 5)), (std::vector<int>{kActionIdle}));
  EXPECT_EQ(units.GetMotionSlot(1), -1);
  EXPECT_EQ(units.GetMotionField(1), nullptr);
}

TEST_F(UnitStepTest, AFrameOfDurationZeroLastsTwoStepsAndItsHitLandsOnBoth) {
  Motion attack = SimpleMotion(15, 2, 5);
  attack.frames[0].duration = 0;
  attack.frames[0].hitMark = 1;
  Place(0, 21, {SimpleMotion(9, 1), attack}, 600, 252);
  units.AddMotion(0, kActionAttack1);
  units.ActionStart(0);
  std::vector<int> frames;
  for (int i = 0; i < 4; ++i) {
    units.Unit_BattleProc(0);
    frames.push_back(units.units[0].frameIndex);
  }
  EXPECT_EQ(CountEvents(0, kUnitEventMeleeHit), 2);
  EXPECT_EQ(frames, (std::vector<int>{0, 1, 1, 1}));

  // With no battle running the units, a hit does nothing and says so once.
  SetUnitEventHook(nullptr);
  LogCapture capture;
  units.ResetMotionBuffer(0);
  units.AddMotion(0, kActionAttack1);
  units.units[0].action = kActionIdle;
  units.ActionStart(0);
  StepActions(0, 4);
  EXPECT_EQ(std::count_if(capture.lines.begin(), capture.lines.end(),
                          [](const std::string& l) { return l.find("unit event 0") != std::string::npos; }),
            1);
}

TEST_F(UnitStepTest, TheQueueTakesNoMoreThanForty) {
  Place(0, 21, {SimpleMotion(9, 1)}, 600, 252);
  for (int i = 0; i < kUnitQueueMax + 5; ++i)
    units.AddMotion(0, i % 2 == 0 ? kActionAttack1 : kActionAttack2);
  EXPECT_EQ(units.units[0].queueLength, kUnitQueueMax);
  EXPECT_EQ(units.units[0].actionQueue[kUnitQueueMax - 1], kActionAttack2);
}

TEST_F(UnitStepTest, TheDeadStopOnTheirLastFrameAndEnemiesFade) {
  for (int row : {0, 4}) {
    Place(row, 21 + row, {SimpleMotion(9, 1), SimpleMotion(13, 3)}, 300, 252);
    units.units[row].pendingAction = kActionDead;
    units.units[row].effectTurns[kStatusPoison] = 2;
    std::vector<int> alpha;
    for (int i = 0; i < 20; ++i) {
      units.Unit_BattleProc(row);
      alpha.push_back(units.units[row].deathAlpha);
    }
    const _UNITDATA& u = units.units[row];
    EXPECT_EQ(u.action, kActionDead);
    EXPECT_EQ(u.frameIndex, 2);
    EXPECT_EQ(u.effectTurns[kStatusPoison], kStatusOff);
    EXPECT_EQ(CountEvents(row, kUnitEventDeathDone), 1);
    if (row == 0) {
      EXPECT_EQ(alpha.back(), 255);  // heroes do not fade
    } else {
      // Three frames of two steps, then 25 less per step.
      EXPECT_EQ(alpha[4], 255);
      EXPECT_EQ(alpha[5], 230);
      EXPECT_EQ(alpha[6], 205);
      EXPECT_EQ(alpha.back(), 0);
    }
  }
}

TEST_F(UnitStepTest, WeakHeroesAndDisabledUnitsRestInTheirWeakIdle) {
  g_UnitSlot = new CUnitSlot();
  g_UnitSlot->Insert(21);
  _UNITSLOT* hero = g_UnitSlot->GetSlot(0);
  hero->maxHp = 90;
  Place(0, 21, {SimpleMotion(9, 1), SimpleMotion(11, 1)}, 600, 252);
  struct Case {
    int hp, action;
  };
  for (const Case& c : {Case{31, kActionIdle}, Case{30, kActionWeak}, Case{0, kActionWeak}}) {
    hero->hp = c.hp;
    units.units[0].action = kActionIdle;
    units.Unit_BattleProc(0);
    EXPECT_EQ(units.units[0].action, c.action) << c.hp;
  }
  // Frozen or stunned enemies rest too; so does nobody in the field.
  Place(4, 30, {SimpleMotion(9, 1), SimpleMotion(11, 1)}, 200, 252);
  units.units[4].effectTurns[kStatusStun] = 1;
  units.Unit_BattleProc(4);
  EXPECT_EQ(units.units[4].action, kActionWeak);
  g_PlayMode = 0;
  units.units[4].action = kActionIdle;
  units.Unit_BattleProc(4);
  EXPECT_EQ(units.units[4].action, kActionIdle);
}

TEST_F(UnitStepTest, AMissileFliesToTheFirstTargetAndHitsOnce) {
  Motion shoot = SimpleMotion(15, 2, 1);
  shoot.frames[1].projectile = 6;
  shoot.frames[1].sound = 3;
  Motion arrow = SimpleMotion(20, 3);
  arrow.frames[0].hitMark = kFirePathLine;
  arrow.frames[0].duration = 10;
  arrow.frames[0].dy = -40;  // from the chest
  arrow.frames[1].dx = 50;   // the hit box
  arrow.frames[1].dy = 120;
  Place(0, 21, {SimpleMotion(9, 1), shoot, arrow}, 600, 252);
  Place(4, 30, {SimpleMotion(9, 1)}, 200, 252);
  units.units[0].targets[0] = 4;
  units.units[0].targetCount = 1;
  package.Write("sound/eff3.mp3", std::string_view("mp3"));
  g_Sound->Load(12, "eff3");
  audio.ClearCalls();
  units.AddMotion(0, kActionAttack1);
  units.ActionStart(0);

  int launchedAt = -1;
  for (int i = 0; i < 60; ++i) {
    units.Unit_BattleProc(0);
    if (launchedAt < 0 && !g_FireCtrl->FireEnd()) launchedAt = i;
  }
  EXPECT_EQ(launchedAt, 3);  // the first step of the second frame
  EXPECT_TRUE(g_FireCtrl->FireEnd());
  EXPECT_EQ(CountEvents(0, kUnitEventMissileHit), 1);
  EXPECT_EQ(CountEvents(0, kUnitEventMeleeHit), 0);
  EXPECT_EQ(units.units[0].action, kActionIdle);
  // The frame's sound 3 is sound slot 12.
  EXPECT_EQ(audio.CountCalls("PlayEffect"), 1);
  EXPECT_NE(audio.Calls().back().path.find("eff3"), std::string::npos);
}

TEST_F(UnitStepTest, ASkillHealsUnderItsStatusAndAnUsedAwakeningEnds) {
  g_UnitSlot = new CUnitSlot();
  g_UnitSlot->Insert(21);
  g_UnitSlot->Insert(22);
  _UNITSLOT* second = g_UnitSlot->GetSlot(1);
  second->hp = 10;
  second->maxHp = 100;
  Place(0, 21, {SimpleMotion(9, 1), SimpleMotion(19, 2)}, 600, 252);
  Place(1, 22, {SimpleMotion(9, 1)}, 533, 208);
  Place(4, 30, {SimpleMotion(9, 1)}, 200, 252);
  _UNITDATA& u = units.units[0];
  u.healBase = 40;
  u.effectTurns[kStatusHealAfterSkill] = 2;
  u.effectValue[kStatusHealAfterSkill] = 50;  // 50 % of the heal base: 20
  u.targets[0] = 1;
  u.targets[1] = 4;
  u.targetCount = 2;
  u.awakened = 1;
  units.units[4].hp = 95;
  units.units[4].maxHp = 100;
  units.AddMotion(0, kActionSkill);
  units.ActionStart(0);
  StepActions(0, 10);

  EXPECT_EQ(g_UnitSlot->GetHP(22), 30);
  EXPECT_EQ(units.units[4].hp, 100);  // capped at its maximum
  EXPECT_EQ(CountEvents(0, kUnitEventSkillEnd), 1);
  // The skill spent the awakening count (0): the end effect runs, once.
  ASSERT_NE(u.effectHandle, -1);
  const _EFFECTDATA* end = g_EffectCtrl->GetEffect(u.effectHandle);
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->kind, kEffectAwakenEnd);
  EXPECT_EQ(static_cast<int>(end->a), 0);
  int ends = 0;
  for (int i = 0; i < kEffectMax; ++i) {
    const _EFFECTDATA* e = g_EffectCtrl->GetEffect(i);
    ends += e != nullptr && e->kind == kEffectAwakenEnd ? 1 : 0;
  }
  EXPECT_EQ(ends, 1);
}

}  // namespace
