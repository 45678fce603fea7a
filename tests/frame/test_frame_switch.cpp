// Scene switching: a request takes effect at the end of the frame, the loading scene's steps for
// the lobby and the game, the game's start on the field or straight into a battle, and the two
// loading screens.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameTestUtil.h"
#include "battle/CUnitCtrl.h"
#include "data/CUnitSlotGlobals.h"
#include "engine/RecordingRenderer.h"
#include "field/CMapCtrl.h"
#include "field/CScriptManager.h"
#include "field/FieldGlobals.h"
#include "frame/CGameManager.h"
#include "frame/CLoadManager.h"
#include "frame/CTitle.h"
#include "lobby/CGameLobby.h"
#include "render/CUICtrl.h"
#include "save/CFileManager.h"

namespace frametest {
namespace {

class FrameSwitch : public FrameTest {
 protected:
  void SetUp() override {
    LaunchReady();
    ASSERT_GT(StepUntil<CTitle>(), 0);
    scene = InstallRecordingScene();
  }

  // The first record of the last frame's draw log.
  engine::DrawRecord FirstDraw() { return app->Recording()->GetLog().at(0); }

  RecordingScene* scene = nullptr;
};

TEST_F(FrameSwitch, SceneAskingInProcessStillDrawsAndIsFreedInThatFrame) {
  scene->requestInProcess = kSceneLobby;
  app->Step();
  EXPECT_EQ(calls, (std::vector<SceneCall>{{"Process"}, {"Draw"}, {"Free"}}));
  EXPECT_EQ(g_ProcState, kSceneLobby);
  auto* load = dynamic_cast<CLoadManager*>(g_Proc);
  ASSERT_NE(load, nullptr);
  EXPECT_EQ(load->GetStep(), 0);
  EXPECT_FALSE(load->IsDone());
}

TEST_F(FrameSwitch, OnlyTheLastRequestOfAFrameCounts) {
  SetProcess(kSceneGame);
  SetProcess(kSceneLobby);
  app->Step();
  EXPECT_EQ(g_ProcState, kSceneLobby);
  EXPECT_EQ(NextState, kNoNextState);
  EXPECT_EQ(CallsOf(calls, "Free").size(), 1u);
}

TEST_F(FrameSwitch, LobbyLoadTakes17FramesAndGameLoad5) {
  SetProcess(kSceneLobby);
  app->Step();  // the switch to the loading scene
  EXPECT_EQ(StepUntil<CGameLobby>(), 17);
  EXPECT_NE(g_FriendCtrl, nullptr);

  CGameManager::SetSubSceneFactory(&MakeRecordingSub);
  g_Dungeon = 1;
  SetProcess(kSceneGame);
  app->Step();
  EXPECT_EQ(StepUntil<CGameManager>(), 5);
}

TEST_F(FrameSwitch, ArenaGameStartsTheBattleWithNoFieldObjects) {
  g_ModesMade.clear();
  CGameManager::SetSubSceneFactory(&MakeRecordingSub);
  g_Dungeon = 2;
  SetProcess(kSceneGame);
  app->Step();
  ASSERT_EQ(StepUntil<CGameManager>(), 5);
  EXPECT_EQ(g_ModesMade, std::vector<int>{1});
  EXPECT_EQ(g_PlayMode, 1);
  EXPECT_EQ(g_UnitCtrl, nullptr);
  EXPECT_EQ(g_MapCtrl, nullptr);
  EXPECT_EQ(g_Script, nullptr);
  EXPECT_FALSE(app->LogContains(".map"));
  EXPECT_TRUE(app->LogContains("DETA5"));
}

TEST_F(FrameSwitch, StoryGameLoadsTheWorldMapAndScriptThenStartsOnTheField) {
  struct Case {
    int world;
    int dungeonAfter;
    const char* map;
    const char* script;
  };
  const Case cases[] = {{0, 0, "map/thema1/", "map/thema1/"}, {-1, 3, "map/thema0/", "map/thema0/"}};
  for (const Case& c : cases) {
    g_ModesMade.clear();
    CGameManager::SetSubSceneFactory(&MakeRecordingSub);
    g_Dungeon = 0;
    g_PlayWorldIndex = c.world;
    g_LoadX = 55;  // a saved position is replaced by what the world's start gives
    app->ClearLog();
    SetProcess(kSceneGame);
    app->Step();
    ASSERT_EQ(StepUntil<CGameManager>(), 5) << c.world;
    EXPECT_EQ(g_ModesMade, std::vector<int>{0}) << c.world;
    EXPECT_EQ(g_Dungeon, c.dungeonAfter) << c.world;
    EXPECT_EQ(g_LoadX, kNoLoadPos) << c.world;
    ASSERT_NE(g_UnitCtrl, nullptr);
    ASSERT_NE(g_MapCtrl, nullptr);
    ASSERT_NE(g_Script, nullptr);
    for (int i = 0; i < kTrailLength; ++i) ASSERT_EQ(g_UnitCtrl->trailX[i], -1);
    EXPECT_TRUE(app->LogContains(std::string("map ") + c.map)) << c.world;
    EXPECT_TRUE(app->LogContains(std::string("script ") + c.script)) << c.world;
    // Leaving the game takes the field objects down with it.
    SetProcess(kSceneLobby);
    app->Step();
    EXPECT_EQ(g_UnitCtrl, nullptr);
    EXPECT_EQ(g_MapCtrl, nullptr);
    EXPECT_EQ(g_Script, nullptr);
  }
}

TEST_F(FrameSwitch, LoadingScreensOfTheTitleAndOfTheOtherScenes) {
  // The intro and title screen: the dark blue fill behind the title picture.
  g_ProcState = kSceneTitle;
  SetProcess(kSceneTitle);
  app->Step();
  app->Step();
  engine::DrawRecord fill = FirstDraw();
  EXPECT_EQ(fill.kind, engine::DrawKind::kFillRect);
  EXPECT_FLOAT_EQ(fill.color.r * 255.f, 13.f);
  EXPECT_FLOAT_EQ(fill.color.g * 255.f, 39.f);
  EXPECT_FLOAT_EQ(fill.color.b * 255.f, 54.f);
  ASSERT_GT(StepUntil<CTitle>(), 0);

  // The lobby screen: black, then the tip.
  InstallRecordingScene();
  SetProcess(kSceneLobby);
  app->Step();
  app->Step();
  fill = FirstDraw();
  EXPECT_EQ(fill.kind, engine::DrawKind::kFillRect);
  EXPECT_EQ(fill.color.r + fill.color.g + fill.color.b, 0.f);
  auto* load = dynamic_cast<CLoadManager*>(g_Proc);
  ASSERT_NE(load, nullptr);
  EXPECT_GE(load->GetTipIndex(), 0);
  EXPECT_LT(load->GetTipIndex(), kTipCount);
}

TEST(LoadStatus, CountsTheStepAndCutsLongTextsOnACharacterBoundary) {
  char out[kLoadStatusSize];
  FormatLoadStatus(out, "Loading", 3);
  EXPECT_STREQ(out, "Loading (3/10)");
  FormatLoadStatus(out, nullptr, 10);
  EXPECT_STREQ(out, " (10/10)");

  std::string longText;
  while (longText.size() + 3 <= 1023) longText += "가";  // three bytes each
  FormatLoadStatus(out, longText.c_str(), 7);
  const size_t n = std::strlen(out);
  EXPECT_LE(n, static_cast<size_t>(kLoadStatusSize - 1));
  EXPECT_EQ(n % 3, 0u) << "cut inside a character";
  EXPECT_EQ(std::string(out), longText.substr(0, n));
}

}  // namespace
}  // namespace frametest
