// A dungeon stage played headless from Init to the result screen: its waves, the enemies'
// countdowns, the rewards and clear marks, the way back to the lobby; and the turn rules around
// them (the first turn of a wave, frozen enemies, units whose motions are missing).
#include "battle/test_battle_util.h"

namespace battletest {
namespace {

class BattleFlow : public BattleTest {};

TEST_F(BattleFlow, SetsTheDungeonStageUp) {
  Stage s = WavesStage(3);
  s.monster[2][3] = kEnemyA;  // a third enemy in the last wave, at the lower back place
  s.level[2][3] = 2;
  WriteDungeon({s});
  StartDungeon();

  EXPECT_EQ(battle.waveCount, 3);
  EXPECT_EQ(battle.dungeonExp, 50);
  EXPECT_EQ(battle.dungeonGold, 120);
  EXPECT_EQ(battle.starsNeeded, 1);
  EXPECT_EQ(battle.dropChance[0], 100);
  // Enemies take rows from 4 on in reading order.
  const int rows[3][4] = {{4, 5, -1, -1}, {6, 7, -1, -1}, {8, 9, -1, 10}};
  for (int w = 0; w < 3; ++w)
    for (int p = 0; p < 4; ++p) EXPECT_EQ(battle.waveTable[w][p], rows[w][p]) << w << "," << p;
  for (int row = 4; row <= 10; ++row) {
    const _UNITDATA& u = Unit(row);
    EXPECT_GE(u.countdownMax, 3) << row;
    EXPECT_LE(u.countdownMax, 5) << row;
    EXPECT_GE(u.countdown, 1) << row;
    EXPECT_LT(u.countdown, u.countdownMax) << row;
  }
  EXPECT_EQ(Unit(10).wave, 2);
  EXPECT_EQ(Unit(10).position, 3);
  // Heroes stand on their places, in the place order {2, 0, 1, 3} by position.
  EXPECT_EQ(battle.heroPositions[0], 1);
  EXPECT_EQ(battle.heroPositions[1], 2);
  EXPECT_EQ(battle.heroPositions[2], 0);
  EXPECT_EQ(battle.heroPositions[3], 3);
  EXPECT_EQ(Unit(0).x, 600);
  EXPECT_EQ(Unit(0).y, 252);
  EXPECT_EQ(Unit(2).x, 667);
  EXPECT_EQ(battle.enemyPositions[2], 4);  // position 0
  EXPECT_EQ(battle.enemyPositions[0], 5);  // position 1
  EXPECT_EQ(Unit(5).x, 267);
  EXPECT_EQ(Unit(5).y, 208);
  // A hero's unset HP becomes its unit's; the first wave is levelled (level 0 and 0).
  EXPECT_EQ(HeroHp(0), kHeroHp);
  EXPECT_EQ(g_UnitSlot->GetOrgHP(3), kHeroHp);
  EXPECT_EQ(Unit(4).hp, kEnemyHp);
  EXPECT_EQ(battle.playerTurn, 1);
  EXPECT_EQ(battle.boardInput, 1);
  EXPECT_EQ(battle.phase, kPhaseInput);
  EXPECT_EQ(battle.waveBanner, 1);
  EXPECT_EQ(g_GameStartUP, 1);
  EXPECT_EQ(g_ChargeAttack, 1);
  for (uint8_t skill : g_SkillEable) EXPECT_EQ(skill, 1);
}

TEST_F(BattleFlow, PlaysAStageToTheResultScreenAndBackToTheLobby) {
  WriteDungeon({WavesStage(3), WavesStage(1, "s1")});
  StartDungeon();
  const int expBefore = g_UnitSlot->GetSlot(0)->exp;
  SkipBanners();

  for (int wave = 0; wave < 3; ++wave) {
    SCOPED_TRACE(wave);
    EXPECT_EQ(battle.waveIndex, wave);
    // The wave is levelled when it is placed: HP = HP + level x HP per level.
    EXPECT_EQ(Unit(battle.enemyPositions[2]).maxHp, kEnemyHp + wave * kEnemyHpPerLevel);
    KillWave();
    ASSERT_GE(StepUntil([&] { return battle.phase == kPhaseWaveClear; }, 20), 0);
    for (int row : battle.enemyPositions) {
      if (row >= 0) {
        EXPECT_EQ(Unit(row).action, kActionDead);
      }
    }
    // Sixty frames later the next wave comes in with its banner (or the battle is won).
    Step(59);
    EXPECT_EQ(battle.phase, kPhaseWaveClear);
    Step(2);
    if (wave < 2) {
      EXPECT_EQ(battle.waveBanner, 1);
      EXPECT_EQ(battle.waveFirstTurn, 0);  // InitNextTurn ran
      SkipBanners();
    }
  }
  ASSERT_EQ(battle.result, kResultOver);
  EXPECT_EQ(Gold(), 120);
  EXPECT_EQ(battle.goldGained, 120);
  for (int hero = 0; hero < 4; ++hero) EXPECT_EQ(g_UnitSlot->GetSlot(hero)->exp, expBefore + 50) << hero;
  // The drop of class 1 is one of the three weapons and is in the inventory.
  ASSERT_NE(battle.rewardItem, -1);
  EXPECT_NE(std::find(std::begin(kWeaponCodes), std::end(kWeaponCodes), battle.rewardItem),
            std::end(kWeaponCodes));
  EXPECT_EQ(g_Invetory->CheckItem(battle.rewardItem), 1);
  // Stage 0 cleared; one stage of two is not the whole page, so the next stage opens.
  EXPECT_EQ(g_DugeonClear[0], 2);
  EXPECT_EQ(g_DugeonClear[1], 1);
  EXPECT_TRUE(Logged("RegistPacket 3019"));
  EXPECT_TRUE(Logged("RegistPacket 3017"));
  EXPECT_TRUE(Logged("RegistPacket 3021 (0,"));
  EXPECT_TRUE(Logged("RegistPacket 3021 (3,"));

  // The veil grows by 15 a frame to 175; then the exit button takes the touch.
  EXPECT_EQ(battle.resultUi->GetEnable(kButtonExit), 1);
  EXPECT_EQ(battle.resultUi->GetEnable(kButtonLeave), 0);
  Step(5);
  EXPECT_LT(battle.resultAlpha, kResultAlphaFull);
  Step(10);
  EXPECT_EQ(battle.resultAlpha, kResultAlphaFull);
  if (HasSheet(68)) {
    EXPECT_EQ(QuadsOf(68, 0), 1);  // the panel
    EXPECT_EQ(QuadsOf(68, 1), 1);  // the won title
    EXPECT_EQ(QuadsOf(68, 9), 1);  // the exit button
    EXPECT_EQ(QuadsOf(68, 13), 0);
  }
  Click(kButtonExit);
  EXPECT_EQ(Captured().scenes, std::vector<int>{2});
  EXPECT_EQ(g_ShowFullBanner, 1);
  EXPECT_TRUE(Logged("INSERT SAVE -> [1] 3"));  // the level data
}

TEST_F(BattleFlow, EnemiesActWhenTheirCountdownRunsOut) {
  WriteDungeon({WavesStage(1)});
  StartDungeon();
  SkipBanners();
  _UNITDATA& a = Unit(4);
  _UNITDATA& b = Unit(5);
  a.countdown = 2;
  a.countdownMax = 4;
  b.countdown = 1;
  b.countdownMax = 3;
  b.effectTurns[kStatusStun] = 2;  // a stunned enemy neither counts nor acts

  // The first turn change after the start of the wave was the start itself; from now on every
  // end of the heroes' turn counts the enemies down.
  battle.SetAttack();
  EXPECT_EQ(a.countdown, 1);
  EXPECT_EQ(b.countdown, 1);
  EXPECT_EQ(battle.phase, kPhaseInput);
  EXPECT_EQ(battle.playerTurn, 1);

  battle.SetAttack();
  EXPECT_EQ(a.countdown, 4);  // acted, and starts again from its interval
  EXPECT_EQ(b.countdown, 1);
  EXPECT_EQ(b.effectTurns[kStatusStun], 0);
  EXPECT_EQ(battle.phase, kPhaseAttack);
  EXPECT_EQ(battle.playerTurn, 0);
  // The enemies' phase ends once everyone is idle (a real attack walks, strikes and walks back);
  // it is the heroes' turn again, uncounted.
  ASSERT_GE(StepUntil([&] { return battle.phase == kPhaseInput; }, 200), 0);
  EXPECT_EQ(battle.playerTurn, 1);
  EXPECT_EQ(a.countdown, 4);
  EXPECT_EQ(b.effectTurns[kStatusStun], -1);  // ran out at that turn change

  battle.SetAttack();
  EXPECT_EQ(b.countdown, 3);  // free again: it acted at once
  EXPECT_EQ(a.countdown, 3);
  EXPECT_EQ(battle.phase, kPhaseAttack);
}

TEST_F(BattleFlow, AnEnemyWithABadIntervalStillActs) {
  WriteDungeon({WavesStage(1)});
  StartDungeon();
  SkipBanners();
  _UNITDATA& a = Unit(4);
  a.countdown = -3;
  a.countdownMax = 0;
  battle.SetAttack();
  EXPECT_EQ(battle.phase, kPhaseAttack);
  EXPECT_EQ(a.countdown, 1);
}

TEST_F(BattleFlow, TheFirstTurnOfAWaveCountsNoEnemyDown) {
  WriteDungeon({WavesStage(2)});
  StartDungeon();
  SkipBanners();
  KillWave();
  ASSERT_GE(StepUntil([&] { return battle.waveIndex == 1; }, 100), 0);
  const int row = battle.enemyPositions[2];
  const int before = Unit(row).countdown;
  EXPECT_EQ(battle.waveFirstTurn, 0);
  battle.SetAttack();
  EXPECT_EQ(Unit(row).countdown, before - 1);
}

TEST_F(BattleFlow, UnitsWithoutMotionsDoNotHoldTheAttackPhase) {
  Stage s = WavesStage(1);
  s.monster[0][2] = 77;  // no motion file: zero stats and no motions
  WriteDungeon({s});
  StartDungeon();
  SkipBanners();
  const int row = battle.waveTable[0][2];
  ASSERT_GE(row, 4);
  EXPECT_EQ(Unit(row).maxHp, 0);
  // Its HP of 0 makes it die at the first end of an attack phase; the wave still ends.
  Unit(row).action = kActionAttack1;
  KillWave();
  ASSERT_GE(StepUntil([&] { return battle.phase == kPhaseWaveClear; }, 30), 0);
  EXPECT_EQ(Unit(row).action, kActionDead);
}

TEST_F(BattleFlow, ADefeatOffersToContinueForOneDiamond) {
  WriteDungeon({WavesStage(1)});
  StartDungeon();
  SkipBanners();
  for (int hero = 0; hero < 4; ++hero) g_UnitSlot->SetHP(hero, 0);
  battle.phase = kPhaseAttack;
  ASSERT_GE(StepUntil([&] { return battle.result == kResultDefeat; }, 20), 0);
  EXPECT_EQ(battle.phaseTimer, 0);
  EXPECT_EQ(Unit(0).action, kActionDead);
  EXPECT_EQ(battle.resultUi->GetEnable(kButtonContinue), 1);
  EXPECT_EQ(battle.resultUi->GetEnable(kButtonLeave), 1);
  Step(15);
  if (HasSheet(68)) {
    EXPECT_EQ(QuadsOf(68, 6), 1);   // the lost title
    EXPECT_EQ(QuadsOf(68, 13), 1);  // the offer
    EXPECT_EQ(QuadsOf(68, 7), 1);
    EXPECT_EQ(QuadsOf(68, 8), 1);
  }
  // Without a diamond only the offer to buy some opens; it takes the touches until it is answered
  // (the game's own offer and its button are played in tests/frame; here any touch answers it).
  BattleLinks links = GetBattleLinks();
  links.KeyPopDia = [](int, int) { g_DiaBuyPop = 0; };
  SetBattleLinks(links);
  Click(kButtonContinue);
  EXPECT_EQ(g_DiaBuyPop, 1);
  EXPECT_EQ(battle.result, kResultDefeat);
  Click(kButtonContinue);
  EXPECT_EQ(g_DiaBuyPop, 0);
  EXPECT_EQ(battle.result, kResultDefeat);

  g_Enc->SetValue(&g_Jewel, 2);
  g_UnitSlot->SetHP(1, 0);
  Click(kButtonContinue);
  EXPECT_EQ(Jewels(), 1);
  EXPECT_EQ(battle.result, kResultNone);
  EXPECT_EQ(battle.resultAlpha, 0);
  EXPECT_EQ(battle.phase, kPhaseInput);
  for (int hero = 0; hero < 4; ++hero) {
    EXPECT_EQ(HeroHp(hero), kHeroHp) << hero;
    EXPECT_EQ(Unit(hero).action, kActionIdle) << hero;
  }
  EXPECT_TRUE(Logged("RegistPacket 3037 (10026,"));
  EXPECT_EQ(battle.resultUi->GetEnable(kButtonContinue), 0);
}

TEST_F(BattleFlow, LeavingAfterADefeatGoesToTheLobby) {
  WriteDungeon({WavesStage(1)});
  StartDungeon();
  SkipBanners();
  for (int hero = 0; hero < 4; ++hero) g_UnitSlot->SetHP(hero, 0);
  battle.phase = kPhaseAttack;
  ASSERT_GE(StepUntil([&] { return battle.result == kResultDefeat; }, 20), 0);
  Step(15);
  Click(kButtonLeave);
  EXPECT_EQ(Captured().scenes, std::vector<int>{2});
  EXPECT_EQ(g_ShowFullBanner, 1);
  EXPECT_EQ(g_DugeonClear[0], 0);
}

TEST_F(BattleFlow, ThePauseMenuEndsTheBattle) {
  WriteDungeon({WavesStage(1)});
  StartDungeon();
  SkipBanners();
  battle.SendMess(15, 0, 0, 0);
  ASSERT_EQ(battle.resultUiActive, 1);
  Step();
  // Nothing behind it advances.
  const uint64_t hash = battle.GetStateHash();
  const int frames = battle.frameCounter;
  Step(60);
  EXPECT_EQ(battle.GetStateHash(), hash);
  EXPECT_EQ(battle.frameCounter, frames);
  if (HasSheet(65)) {
    EXPECT_EQ(QuadsOf(65, 2), 1);
  }
  // The popup owns the touches: a touch on the board's corner does nothing else.
  Tap(300, 300);
  EXPECT_EQ(battle.phase, kPhaseInput);
  Click(kButtonPauseResume);
  EXPECT_EQ(battle.resultUiActive, 0);
  EXPECT_EQ(battle.result, kResultOver);
  EXPECT_EQ(battle.resultUi->GetEnable(kButtonExit), 1);
  EXPECT_EQ(g_DugeonClear[0], 0);  // left, not won
  Step(15);
  Click(kButtonExit);
  EXPECT_EQ(Captured().scenes, std::vector<int>{2});
  // With a result shown the pause does not open again.
  battle.SendMess(15, 0, 0, 0);
  EXPECT_EQ(battle.resultUiActive, 0);
}

TEST_F(BattleFlow, FreeHealsTheDungeonPartyAndSavesPendingMissions) {
  WriteDungeon({WavesStage(1)});
  StartDungeon();
  g_UnitSlot->SetHP(2, 7);
  g_MissionPakcetRegist = 1;
  battle.Free();
  started = false;
  EXPECT_EQ(HeroHp(2), kHeroHp);
  EXPECT_TRUE(Logged("MSAVE_1"));
  EXPECT_TRUE(Logged("RegistPacket 3025"));
  EXPECT_EQ(g_MissionPakcetRegist, 0);
  EXPECT_EQ(battle.units, nullptr);
  EXPECT_EQ(CGameBattle::GetCurrent(), nullptr);
  EXPECT_EQ(g_Grp->GetSheet(87)->frameCount, 0);
}

// The content pack's own stage, with the motion files of its enemies standing in for the unit
// pictures the pack does not carry yet.
TEST_F(BattleFlow, PlaysAStageOfTheContentPack) {
  CDungeonInfo info;
  if (info.Load("dungeon/technical/tclist.dun") < 1 || info.LoadStage(0, kDungeonTechnical) < 2)
    GTEST_SKIP() << "the content pack has no technical dungeon";
  const _STAGEDATA stage = *info.GetStage(1);
  ASSERT_GT(stage.waveCount, 0);
  for (int w = 0; w < stage.waveCount; ++w)
    for (int id : stage.waveMonster[w])
      if (id > 0) WriteUnit(id, motiontest::Trailer());
  StartDungeon(kDungeonTechnical, 0, 1);
  EXPECT_EQ(battle.waveCount, stage.waveCount);
  while (battle.result == kResultNone) {
    SkipBanners();
    const int wave = battle.waveIndex;
    battle.SetAttack();  // a turn of the heroes, the enemies' answer
    ASSERT_GE(StepUntil([&] { return battle.phase == kPhaseInput; }, 100), 0);
    KillWave();
    ASSERT_GE(StepUntil([&] { return battle.waveIndex != wave || battle.result != kResultNone; }, 200), 0);
  }
  EXPECT_EQ(battle.result, kResultOver);
  EXPECT_EQ(Gold(), stage.stageValue2);
  EXPECT_EQ(g_UnitSlot->GetSlot(0)->exp, stage.stageValue1);
  EXPECT_EQ(g_DugeonClear[1], 2);
  if (stage.stageSet1[0] >= 30 && stage.stageSet1[0] <= 32) {
    // A potion class: potions whatever the chances.
    EXPECT_TRUE(battle.rewardItem == 2000 || battle.rewardItem == 2001) << battle.rewardItem;
    EXPECT_EQ(g_Invetory->CheckItem(battle.rewardItem), battle.rewardCount);
  }
}

}  // namespace
}  // namespace battletest
