// The game container: which sub-scene it starts, the routing of the game's messages, the switch
// between field and battle at the end of a Draw, and the field unit a battle defeated.
#include <gtest/gtest.h>

#include "FrameTestUtil.h"
#include "battle/CGameBattleGlobals.h"
#include "battle/CUnitCtrl.h"
#include "data/CMissionCtrlGlobals.h"
#include "data/CUnitSlotGlobals.h"
#include "field/FieldGlobals.h"
#include "frame/CGameManager.h"
#include "frame/CTitle.h"
#include "save/CFileManager.h"

namespace frametest {
namespace {

// Runs a CGameManager of the fixture's own, with recording sub-scenes in place of the real field
// and battle. SetUp steps the app to the title, clears the two shared logs and installs the
// factory, which has to be in place before a test calls Init. Afterwards g_SubCalls holds the
// calls a sub-scene received and g_ModesMade the modes it was built for. SendMess only requests a
// change of mode; the tests call Draw themselves to make it happen.
class GameManagerTest : public FrameTest {
 protected:
  void SetUp() override {
    LaunchReady();
    ASSERT_GT(StepUntil<CTitle>(), 0);
    g_SubCalls.clear();
    g_ModesMade.clear();
    CGameManager::SetSubSceneFactory(&MakeRecordingSub);
  }

  // A container started for g_Dungeon `dungeon`, with the sub-scene's start calls cleared.
  void Start(int dungeon) {
    // Init chooses the sub-scene from g_Dungeon, so the value is set first. g_ModesMade is not
    // cleared here and keeps the starting mode.
    g_Dungeon = dungeon;
    manager.Init();
    g_SubCalls.clear();
  }

  CGameManager manager;
};

TEST_F(GameManagerTest, StartsTheBattleForDungeonAndArenaElseTheField) {
  for (int dungeon : {0, 1, 2, 3}) {
    g_ModesMade.clear();
    g_Dungeon = dungeon;
    manager.Init();
    const int mode = dungeon == 1 || dungeon == 2 ? kPlayBattle : kPlayField;
    EXPECT_EQ(g_ModesMade, std::vector<int>{mode}) << dungeon;
    EXPECT_EQ(g_PlayMode, mode) << dungeon;
  }
  // Each Init freed the sub-scene before it.
  EXPECT_EQ(CallsOf(g_SubCalls, "Free").size(), 3u);
}

TEST_F(GameManagerTest, RoutesMessagesToTheSubSceneInTheirCutForms) {
  Start(1);
  struct Case {
    int type;
    bool passed;
    int a, b, c;  // what the sub-scene gets for SendMess(type, 1, 2, 3)
  };
  // Arguments a message does not use arrive as 0: type 4 passes (1, 0, 0), type 10 passes (1, 2,
  // 0) and type 13 passes none. Type 100 is dropped, while 101 and 200 go through whole.
  const Case cases[] = {
      {0, true, 1, 2, 3},   {24, true, 1, 2, 3},  {35, true, 1, 2, 3},   {4, true, 1, 0, 0},
      {5, true, 1, 0, 0},   {6, true, 1, 0, 0},   {8, true, 1, 0, 0},    {9, true, 1, 0, 0},
      {11, true, 1, 0, 0},  {12, true, 1, 0, 0},  {10, true, 1, 2, 0},   {27, true, 1, 2, 0},
      {13, true, 0, 0, 0},  {15, true, 0, 0, 0},  {2, false, 0, 0, 0},   {16, false, 0, 0, 0},
      {25, false, 0, 0, 0}, {26, false, 0, 0, 0}, {100, false, 0, 0, 0}, {-4, false, 0, 0, 0},
      {101, true, 1, 2, 3}, {200, true, 1, 2, 3},
  };
  for (const Case& c : cases) {
    g_SubCalls.clear();
    // The result is 0 whether the message was passed on or dropped.
    EXPECT_EQ(manager.SendMess(c.type, 1, 2, 3), 0) << c.type;
    const std::vector<SceneCall> expected =
        c.passed ? std::vector<SceneCall>{{"SendMess", c.type, c.a, c.b, c.c}} : std::vector<SceneCall>{};
    EXPECT_EQ(g_SubCalls, expected) << c.type;
  }
  EXPECT_EQ(manager.GetNextMode(), kNoNextMode);
}

TEST_F(GameManagerTest, FieldBattleStartSetsTheBannerAndOnlyPlayModesSwitch) {
  Start(0);
  // With 1 as its first argument, message 1 only prepares the banner and stores 7 as the battle
  // index. The battle mode itself is requested later, by message 7.
  manager.SendMess(1, 1, 7, 0);
  EXPECT_EQ(g_BattleProc, 1);
  EXPECT_EQ(g_BattleIndx, 7);
  EXPECT_EQ(g_BattleRectY1, -60);
  EXPECT_EQ(g_BattleFade, 0);
  EXPECT_EQ(g_BattleTextX, -350);
  EXPECT_EQ(manager.GetNextMode(), kNoNextMode);

  manager.SendMess(1, 5, 0, 0);
  EXPECT_EQ(manager.GetNextMode(), kNoNextMode);
  EXPECT_TRUE(app->LogContains("no such play mode"));
  manager.SendMess(7, 0, 0, 0);
  EXPECT_EQ(manager.GetNextMode(), kPlayBattle);
  // No Draw came between, so this request simply replaces the pending battle.
  manager.SendMess(1, 0, 0, 0);
  EXPECT_EQ(manager.GetNextMode(), kPlayField);
  EXPECT_TRUE(g_SubCalls.empty());
}

TEST_F(GameManagerTest, ChangedMissionsAreSavedAndSentWithAModeMessage) {
  Start(0);
  g_MissionPakcetRegist = 1;
  app->ClearLog();
  manager.SendMess(1, 0, 0, 0);
  EXPECT_EQ(g_MissionPakcetRegist, 0);
  EXPECT_TRUE(app->LogContains("MSAVE_4"));
  // The save is one queued job, and the flag is back at 0, so the next mode message does not
  // repeat it.
  ASSERT_EQ(g_FileManager->m_JobCnt, 1);
  EXPECT_EQ(g_FileManager->m_JobOp[0], kJobSave);
  EXPECT_EQ(g_FileManager->m_JobFile[0], kFileMission);
  EXPECT_TRUE(app->LogContains("RegistPacket 3025"));
}

TEST_F(GameManagerTest, ModeSwitchHappensAtTheEndOfDrawWithTheNewSubSceneStarted) {
  Start(0);
  manager.SendMess(7, 0, 0, 0);
  manager.Draw();
  // The old sub-scene draws its last frame and is freed before the new one is initialised.
  EXPECT_EQ(g_SubCalls, (std::vector<SceneCall>{{"Draw"}, {"Free"}, {"Init"}}));
  EXPECT_EQ(g_ModesMade, (std::vector<int>{kPlayField, kPlayBattle}));
  EXPECT_EQ(g_PlayMode, kPlayBattle);
  EXPECT_EQ(manager.GetNextMode(), kNoNextMode);
}

TEST_F(GameManagerTest, BackOnTheFieldTheTouchedUnitIsDefeatedAndLeaves) {
  struct Case {
    int dungeon;
    int battleIndx;
    bool marked;
    int world = 0;
  };
  // World -1 is the prologue, played as kind 3, whose beaten monsters stay beaten too.
  for (const Case& c : {Case{0, 5, true}, Case{0, 40, false}, Case{1, 5, false}, Case{3, 5, true, -1}}) {
    Start(c.dungeon);
    delete g_UnitCtrl;
    // A fresh controller for each case keeps a unit defeated in one case from showing up in the
    // next.
    g_UnitCtrl = new CUnitCtrl();
    g_UnitCtrl->units[5].unitId = 42;
    g_PlayWorldIndex = c.world;
    g_BattleIndx = c.battleIndx;
    manager.SendMess(1, 0, 0, 0);
    // The defeat is applied during this Draw, as part of the switch back to the field.
    manager.Draw();
    EXPECT_EQ(g_UnitCtrl->units[5].defeated, c.marked ? 1 : 0) << c.battleIndx;
    EXPECT_EQ(g_UnitCtrl->units[5].unitId, c.marked ? -1 : 42) << c.battleIndx;
    // A dungeon battle leaves the index alone; a field battle always clears it.
    EXPECT_EQ(g_BattleIndx, c.dungeon == 1 ? c.battleIndx : -1) << c.battleIndx;
  }
}

TEST_F(GameManagerTest, ProjectileMessageChecksTheProjectileNumber) {
  Start(1);
  // These are the values just outside the accepted range of 0 to 49.
  for (int a : {-1, 50}) {
    app->ClearLog();
    manager.SendMess(3, a, 4, 0);
    EXPECT_TRUE(app->LogContains("no such projectile")) << a;
  }
  app->ClearLog();
  manager.SendMess(3, 49, 4, 0);
  EXPECT_FALSE(app->LogContains("no such projectile"));
  EXPECT_TRUE(g_SubCalls.empty());
}

TEST_F(GameManagerTest, FreeTakesTheFieldObjectsDown) {
  Start(0);
  g_UnitCtrl = new CUnitCtrl();
  manager.Free();
  EXPECT_EQ(g_UnitCtrl, nullptr);
  EXPECT_EQ(manager.GetSubScene(), nullptr);
  // Start cleared the log, so this one Free comes from manager.Free.
  EXPECT_EQ(CallsOf(g_SubCalls, "Free").size(), 1u);
}

}  // namespace
}  // namespace frametest
