// The battle's message table (the effects' switches, the side menu, the enemy place query, the
// boss gauge, the battle script's commands on units), and the developer's start of a dungeon
// battle from the command line.
#include "battle/CGameBattleDevStart.h"
#include "battle/test_battle_util.h"

namespace battletest {
namespace {

class BattleMess : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    WriteDungeon({WavesStage(1)});
    StartDungeon();
  }
};

TEST_F(BattleMess, AnswersAndSwitches) {
  // 22: the row at an enemy position of the current wave.
  EXPECT_EQ(battle.SendMess(22, 0, 0, 0), 4);
  EXPECT_EQ(battle.SendMess(22, 1, 0, 0), 5);
  EXPECT_EQ(battle.SendMess(22, 2, 0, 0), -1);
  EXPECT_EQ(battle.SendMess(22, 4, 0, 0), -1);
  EXPECT_EQ(battle.SendMess(22, -1, 0, 0), -1);
  // 27: the boss gauge's totals.
  battle.raidCombo = 2;
  battle.SendMess(27, 0, 0, 0);
  EXPECT_EQ(battle.raidCombo, 0);
  EXPECT_EQ(battle.enemyMaxHpTotal, 2 * kEnemyHp);
  EXPECT_EQ(battle.heroMaxHpTotal, 4 * kHeroHp);
  // 5: the awakening ends at the next Draw and its timer is cleared now; 6: the effect is gone.
  Unit(2).awakenTimer = 300;
  Unit(2).effectHandle = 7;
  battle.SendMess(5, 2, 0, 0);
  battle.SendMess(4, 1, 0, 0);
  battle.SendMess(6, 2, 0, 0);
  EXPECT_EQ(Unit(2).awakenTimer, 0);
  EXPECT_EQ(Unit(2).effectHandle, -1);
  EXPECT_EQ(battle.awakenChange[2], 2);
  EXPECT_EQ(battle.awakenChange[1], 1);
  Step();
  EXPECT_EQ(battle.awakenChange[1], 0);
  EXPECT_EQ(battle.awakenChange[2], 0);
  for (int bad : {-1, kBattleUnitRows}) {
    battle.SendMess(4, bad, 0, 0);
    battle.SendMess(6, bad, 0, 0);
  }
  // 35 opens the side menu with its three buttons, only when it is shut; button 5 toggles it.
  battle.SendMess(35, 0, 0, 0);
  EXPECT_EQ(battle.menuOpen, 1);
  EXPECT_EQ(g_UICtrl->GetEnable(7), 1);
  battle.SendMess(35, 0, 0, 0);
  EXPECT_EQ(battle.menuOpen, 1);
  battle.SendMess(0, 5, kEventClick, 0);
  EXPECT_EQ(battle.menuOpen, 0);
  EXPECT_EQ(g_UICtrl->GetEnable(7), 0);
  // A message box's opening is no click.
  battle.SendMess(0, 5, kEventBoxOpened, 0);
  EXPECT_EQ(battle.menuOpen, 0);
  // 6: giving up goes to the lobby.
  battle.SendMess(0, kButtonGiveUp, kEventClick, 0);
  EXPECT_EQ(Captured().scenes, std::vector<int>{2});
  EXPECT_EQ(g_ShowFullBanner, 1);
  // Unknown types change nothing.
  for (int type : {1, 2, 3, 7, 14, 16, 100, 200}) EXPECT_EQ(battle.SendMess(type, 1, 2, 3), 0) << type;
}

TEST_F(BattleMess, ScriptCommandsFindUnitsByUnitId) {
  battle.SendMess(117, 2, 9, 0);  // awakening count of hero 2, at most 8
  EXPECT_EQ(g_UnitSlot->GetAwakenCount(2), 8);
  battle.SendMess(141, 1, 37, 0);  // HP
  EXPECT_EQ(HeroHp(1), 37);
  battle.SendMess(141, kEnemyB, 999, 0);  // an enemy's HP, at most its maximum
  EXPECT_EQ(Unit(5).hp, kEnemyHp);
  battle.SendMess(145, 3, 2, 0);  // guard turns
  EXPECT_EQ(Unit(3).guardTurns, 2);
  battle.SendMess(146, kEnemyA, 1, 0);  // the revive flag
  EXPECT_EQ(Unit(4).reviveFlag, 1);
  Unit(4).effectTurns[kStatusPoison] = 3;
  battle.SendMess(147, kEnemyA, 0, 0);  // every status off
  EXPECT_EQ(Unit(4).effectTurns[kStatusPoison], kStatusOff);
  battle.SendMess(131, 3, 7, 0);  // hide hero 3, then show it again
  EXPECT_EQ(g_BattleSlot[3], 1);
  battle.SendMess(131, 3, 8, 0);
  EXPECT_EQ(g_BattleSlot[3], 0);
  battle.SendMess(142, 4, 102, 0);  // board cell 4
  EXPECT_EQ(battle.board[4].kind, 2);
  battle.SendMess(142, 30, 1, 0);  // no such cell
  battle.SendMess(141, 55, 1, 0);  // nobody has unit id 55
  EXPECT_EQ(HeroHp(0), kHeroHp);

  // A revived enemy comes back to full HP once instead of dying.
  SkipBanners();
  KillWave();
  ASSERT_GE(StepUntil([&] { return Unit(5).action == kActionDead; }, 10), 0);
  EXPECT_EQ(Unit(4).hp, kEnemyHp);
  EXPECT_EQ(Unit(4).reviveFlag, 0);
  EXPECT_NE(Unit(4).action, kActionDead);
}

TEST(BattleDevStart, ReadsTypeDungeonAndStage) {
  struct Case {
    const char* text;
    bool ok;
    int type = -1, dungeon = -1, stage = -1;
  } cases[] = {
      {"0:1:2", true, 0, 1, 2},
      {"2:0:9", true, 2, 0, 9},
      {"1:12:0", true, 1, 12, 0},
      {"3:0:0", false},
      {"-1:0:0", false},
      {"0:1", false},
      {"0:1:2:3", false},
      {"a:b:c", false},
      {"0:1:x", false},
      {"", false},
      {"0::1", false},
      {"0:99999999999:1", false},
  };
  for (const Case& c : cases) {
    int type = -7, dungeon = -7, stage = -7;
    EXPECT_EQ(ParseBattleStart(c.text, &type, &dungeon, &stage), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(type, c.type) << c.text;
      EXPECT_EQ(dungeon, c.dungeon) << c.text;
      EXPECT_EQ(stage, c.stage) << c.text;
    } else {
      EXPECT_EQ(type, -7) << c.text;
    }
  }
  int t = 0;
  EXPECT_FALSE(ParseBattleStart(nullptr, &t, &t, &t));
}

TEST_F(BattleTest, TheDevStartSetsThePlayGlobalsAndANewPlayersParty) {
  delete g_UnitSlot;
  g_UnitSlot = new CUnitSlot();
  g_FirstStart = 1;
  EXPECT_FALSE(SetupDungeonBattleStart("9:0:0"));
  EXPECT_EQ(g_Dungeon, 0);
  ASSERT_TRUE(SetupDungeonBattleStart("1:2:3"));
  EXPECT_EQ(g_Dungeon, kBattleDungeon);
  EXPECT_EQ(g_DungeonType, 1);
  EXPECT_EQ(g_DungeonPage, 2);
  EXPECT_EQ(g_DungeonIdx, 3);
  EXPECT_EQ(g_FirstStart, 0);
  for (int i = 0; i < kPartyMax; ++i) EXPECT_EQ(g_UnitSlot->party[i], i);
  // A party already there is kept.
  g_UnitSlot->DeleteParty(2);
  g_UnitSlot->Insert(6);
  g_UnitSlot->InsertParty(6, 2);
  ASSERT_TRUE(SetupDungeonBattleStart("0:0:0"));
  EXPECT_EQ(g_UnitSlot->party[2], 6);
  delete g_UnitSlot;
  g_UnitSlot = nullptr;
  EXPECT_FALSE(SetupDungeonBattleStart("0:0:0"));
}

}  // namespace
}  // namespace battletest
