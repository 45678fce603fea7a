// The interpreter's flow: one-shot and level triggers, chained groups and where a group ends,
// typing and touching through a conversation, the skip button, ops without an action, and the
// triggers that the battle, the inventory, the missions and the UI feed.
#include <gtest/gtest.h>

#include <functional>

#include "field/ScriptFixture.h"
#include "support/CountingAllocator.h"

namespace scripttest {
namespace {

constexpr int kSkipX = 60, kSkipY = 320;
constexpr int kMoveOp = 3, kTalkOp = 1, kSwitchOp = 11, kDelayOp = 9;

TEST_F(ScriptTest, AnAtOnceEventStartsOnTheFirstFrameAndNeverAgain) {
  Run({{kTrigAtOnce, 0, 0, 0, {{kSwitchOp, 0, 1}}}});
  Step();
  EXPECT_TRUE(script->isRun()) << "started on the first frame, its commands run from the next";
  EXPECT_EQ(script->GetCurExecuteIdx(), 0);
  Step();
  EXPECT_EQ(script->switches[0], 1);
  EXPECT_FALSE(script->isRun());
  script->switches[0] = 0;
  Step(5);
  EXPECT_EQ(script->switches[0], 0);
  EXPECT_EQ(CountLog("SLOT:0"), 1);
}

TEST_F(ScriptTest, TheScreenStaysBlackOnlyForAnOpeningEventToLiftIt) {
  Run({{kTrigAtOnce, 0, 0, 0, {{kSwitchOp, 0, 1}}}});
  EXPECT_EQ(script->screenEffect, kScreenBlack) << "the opening event fades the map in";
  // Without an event that fires at once, or without a script at all, nothing would ever lift
  // the black: the map shows from the start.
  Run({{kTrigTalk, 8, 0, 0, {{kSwitchOp, 0, 1}}}, {kTrigNever, 0, 0, 0, {{kSwitchOp, 1, 1}}}});
  EXPECT_EQ(script->screenEffect, kScreenNone);
  EXPECT_EQ(script->Load("map/thema1/none_0.sct"), 0);
  EXPECT_EQ(script->screenEffect, kScreenNone);
}

TEST_F(ScriptTest, ChainedCommandsRunTogetherAndTheNextWaitsForAllOfThem) {
  Run({{kTrigAtOnce,
        0,
        0,
        0,
        {{kDelayOp, 1, 0, 0, 1}, {kSwitchOp, 1, 1, 0, 1}, {kSwitchOp, 2, 1, 0, 2}, {kSwitchOp, 3, 1}}}});
  Step(2);
  EXPECT_EQ(script->switches[1], 1);
  EXPECT_EQ(script->switches[2], 1);
  EXPECT_EQ(script->groupSize, 3);
  Step(58);
  EXPECT_EQ(script->switches[3], 0) << "the delay of one second still runs";
  Step(2);
  EXPECT_EQ(script->switches[3], 1);
  EXPECT_FALSE(script->isRun());
}

TEST_F(ScriptTest, AGroupThatIsNeverClosedEndsWithItsEvent) {
  // The second event's command follows in the file; the open chain must not take it in.
  Run({{kTrigAtOnce, 0, 0, 0, {{kSwitchOp, 0, 1, 0, 1}, {kSwitchOp, 1, 1, 0, 1}}},
       {kTrigNever, 0, 0, 0, {{kSwitchOp, 2, 1, 0, 1}}}});
  Step(2);
  EXPECT_EQ(script->switches[0], 1);
  EXPECT_EQ(script->switches[1], 1);
  EXPECT_EQ(script->switches[2], 0);
  EXPECT_FALSE(script->isRun());
}

TEST_F(ScriptTest, TheFirstTouchFinishesTheTypingAndTheSecondCompletesTheLine) {
  Run({{kTrigAtOnce, 0, 0, 0, {{kTalkOp, 0, 0, 0, 0, "가나다라"}, {kSwitchOp, 0, 1}}}});
  Step(4);
  EXPECT_EQ(script->waitClick, 1);
  EXPECT_EQ(script->typed, 6) << "a character a frame after the line is shown";
  EXPECT_TRUE(script->TouchIn(400, 200));
  EXPECT_EQ(script->typed, script->lineLength);
  EXPECT_EQ(script->waitClick, 1);
  Step();
  EXPECT_EQ(script->switches[0], 0);
  script->TouchIn(400, 200);
  Step();
  EXPECT_EQ(script->switches[0], 1);
  EXPECT_EQ(script->speaker, 0);
}

TEST_F(ScriptTest, SkipCompletesTheFollowingLinesButNotAFollowingMove) {
  Run({{kTrigAtOnce,
        0,
        0,
        0,
        {{kTalkOp, 0, 0, 0, 0, "one"},
         {kTalkOp, 1, 0, 0, 0, "two"},
         {kTalkOp, 0, 0, 0, 0, "three"},
         {kMoveOp, 0, 2, 0},
         {kTalkOp, 1, 0, 0, 0, "after"}}}});
  Step(2);
  ASSERT_EQ(script->waitClick, 1);
  script->TouchIn(kSkipX, kSkipY);
  EXPECT_EQ(script->curCmd, 3);
  EXPECT_EQ(script->waitClick, 0);
  Step();
  EXPECT_GT(Unit(kLeaderRow).pathLength, 0) << "the move runs";
  int frames = 0;
  while (!script->waitClick && frames < 200) Step(), ++frames;
  EXPECT_EQ(script->curCmd, 4) << "the line after the move waits once the leader has arrived";
  EXPECT_EQ(Unit(kLeaderRow).x, 126);
}

TEST_F(ScriptTest, AZoneEventFiresEveryFrameTheLeaderStandsInItAndAgainOnReentry) {
  Run({{kTrigZone, kZone, 0, 0, {{kSwitchOp, 0, 1}}}});
  // Each firing runs its one command the next frame; then the zone fires again.
  Unit(kLeaderRow).x = 550;
  Unit(kLeaderRow).y = 150;
  Step(6);
  EXPECT_EQ(CountLog("SLOT:0"), 3);
  Unit(kLeaderRow).x = 90;
  Step(4);
  EXPECT_EQ(CountLog("SLOT:0"), 3);
  Unit(kLeaderRow).x = 560;
  Step();
  EXPECT_EQ(CountLog("SLOT:0"), 4);
  Step();
  // On the edge is not inside, and a zone in another state does not fire.
  Unit(kLeaderRow).x = 500;
  Step(2);
  g_MapCtrl->zoneState[kZone] = 1;
  Unit(kLeaderRow).x = 560;
  Step(2);
  EXPECT_EQ(CountLog("SLOT:0"), 4);
}

TEST_F(ScriptTest, RemovingTwoOfAStackableItemTakesOne) {
  g_Invetory->InsertItem(kStackItem, 3, 0);
  RunOne({6, kStackItem, -2});
  Step(2);
  EXPECT_EQ(g_Invetory->CheckItem(kStackItem), 2);
  EXPECT_STREQ(g_Message->GetTickerText(0), "item300 X -2");
}

TEST_F(ScriptTest, OpsWithoutAnActionCompleteAtOnceAndAreLoggedOnce) {
  for (int op : {0, 20, 24, 26, 30, 59, 255}) {
    log.clear();
    Run({{kTrigAtOnce, 0, 0, 0, {{op}, {op}, {kSwitchOp, 0, 1}}}});
    EXPECT_EQ(FramesToEnd(5), 4) << "op " << op;
    EXPECT_EQ(script->switches[0], 1) << "op " << op;
    EXPECT_EQ(CountLog("op " + std::to_string(op) + " has no action"), 1) << "op " << op;
  }
}

TEST_F(ScriptTest, TalkingToACharacterTurnsBothAndGivesBackItsFacingAfterwards) {
  Run({{kTrigTalk, kVillagerParam, 0, 0, {{kTalkOp, 0, 0, 0, 0, "hi"}}}});
  Unit(kVillagerRow).facing = kFacingDown;
  // Too far first, then beside the leader on the right.
  g_TalkUnitIndex = kVillagerRow;
  Step();
  EXPECT_FALSE(script->isRun());
  Unit(kVillagerRow).x = 140;
  g_TalkUnitIndex = kVillagerRow;
  Step();
  ASSERT_TRUE(script->isRun());
  EXPECT_EQ(Unit(kVillagerRow).facing, kFacingLeft);
  EXPECT_EQ(Unit(kLeaderRow).facing, kFacingRight);
  Step();
  script->TouchIn(400, 200);
  script->TouchIn(400, 200);
  EXPECT_FALSE(script->isRun());
  EXPECT_EQ(Unit(kVillagerRow).facing, kFacingDown);
  EXPECT_EQ(g_TalkUnitIndex, -1);
  // The talk counted for the mission that asks for it.
  g_Mission->Insert(0);
  g_TalkUnitIndex = kVillagerRow;
  Step();
  EXPECT_EQ(g_Mission->FindActive(0)->state, kMisCompleted);
}

TEST_F(ScriptTest, TriggersFedByTheRestOfTheGame) {
  struct Case {
    const char* what;
    Event event;
    std::function<void(CScriptManager&)> feed;
    bool again;  // fires again once fed again
  };
  const Case cases[] = {
      {"a defeated unit",
       {kTrigDefeat, kMonsterParam, 3},
       [](CScriptManager&) { g_UnitCtrl->units[kMonsterRow].defeated = 1; },
       false},
      {"an item held",
       {kTrigItem, kStackItem, 2},
       [](CScriptManager& s) { s.ItemInserted(kStackItem, 2); },
       false},
      {"a game switch", {kTrigSwitch, 4, 9}, [](CScriptManager& s) { s.switches[4] = 9; }, false},
      {"a board click on a point",
       {kTrigClickHit, 6},
       [](CScriptManager& s) { s.clickId = 6, s.clickResult = 1; },
       true},
      {"a board click elsewhere",
       {kTrigClickMiss, 6},
       [](CScriptManager& s) { s.clickId = 6, s.clickResult = 0; },
       true},
      {"a puzzle solved",
       {kTrigPuzzleHit, 2},
       [](CScriptManager& s) { s.puzzleTarget = 2, s.PuzzleDone(2, 1); },
       true},
      {"a puzzle failed",
       {kTrigPuzzleMiss, 2},
       [](CScriptManager& s) { s.puzzleTarget = 2, s.PuzzleDone(2, 0); },
       true},
      {"a completed mission",
       {kTrigMission, 1},
       [](CScriptManager&) { g_Mission->Insert(1), g_Mission->CheckMission(kMisZone, kZone, 1); },
       false},
      {"a UI switch", {kTrigUiFlag, 3, 1}, [](CScriptManager& s) { s.SetUISwitch(3, 1); }, false},
      {"the awaited button",
       {kTrigButton, 1400, 1, 1},
       [](CScriptManager& s) { s.SetUISwitch(1400, 1), s.ButtonPressed(1400); },
       true},
      {"another button",
       {kTrigButton, 1400, 1, 0},
       [](CScriptManager& s) { s.SetUISwitch(1400, 1), s.ButtonPressed(1401); },
       true},
  };
  for (const Case& c : cases) {
    log.clear();
    Event e = c.event;
    e.cmds = {{kSwitchOp, 0, 1}};
    Run({e});
    Step(2);
    EXPECT_EQ(CountLog("SLOT:0"), 0) << c.what << " fired before it was fed";
    c.feed(*script);
    Step(2);
    EXPECT_EQ(CountLog("SLOT:0"), 1) << c.what;
    c.feed(*script);
    Step(2);
    EXPECT_EQ(CountLog("SLOT:0"), c.again ? 2 : 1) << c.what;
    g_UnitCtrl->units[kMonsterRow].defeated = 0;
  }
}

TEST_F(ScriptTest, RunningAndDrawingALineAllocatesNothingOnceItIsShown) {
  const char* text = "가나다라마바사아자차카타파하";
  Run({{kTrigAtOnce, 0, 0, 0, {{kTalkOp, 0, 0, 0, 0, text}, {kTalkOp, 0, 0, 0, 0, text}, {kDelayOp, 2}}}});
  // The first line rasterises the glyphs the font has not drawn before, and a line's start
  // loads its face and lays out its text: those frames may allocate.
  for (int f = 0; f < 30; ++f) {
    renderer.BeginFrame();
    Step();
    script->Draw();
  }
  script->TouchIn(400, 200);
  Step();
  script->Draw();
  testsupport::StartCountingAllocations();
  for (int f = 0; f < 120; ++f) {
    renderer.BeginFrame();
    Step();
    script->Draw();
    // Typed out by frame 15; the line ends at frame 60 and the delay runs on.
    if (f == 60) script->TouchIn(400, 200);
  }
  EXPECT_EQ(testsupport::StopCountingAllocations(), 0);
  EXPECT_EQ(script->waitClick, 0);
  EXPECT_TRUE(script->isRun()) << "the delay after the line still runs";
}

}  // namespace
}  // namespace scripttest
