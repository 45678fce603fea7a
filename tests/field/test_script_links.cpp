// What the battle and the data rules reach of the scripts through their hook tables: board
// clicks and chain ends into g_BattleScript, its questions, a touch taken only while a line
// waits, the battle freeing it; and the inventory's report of an inserted item.
#include <gtest/gtest.h>

#include "battle/CGameBattleLinks.h"
#include "field/CGameFieldMode.h"
#include "field/FieldScriptLinks.h"
#include "field/ScriptFixture.h"

namespace scripttest {
namespace {

TEST_F(ScriptTest, TheBattleReachesItsScriptThroughTheLinks) {
  EXPECT_FALSE(BattleScriptExists());
  EXPECT_EQ(BattleScriptAsk(kScriptAskClickMode), 0);
  g_BattleScript = new CScriptManager();
  Script s;
  s.events = {{kTrigAtOnce, 0, 0, 0, {{43, 1, 0, 0, 1, "2;1;"}, {38, 0, 0, 0, 2, "2;1;"}}},
              {kTrigClickHit, 1, 0, 0, {{1, 0, 0, 0, 0, "good"}}},
              {kTrigPuzzleHit, 4, 0, 0, {{11, 0, 1}}}};
  const std::vector<uint8_t> bytes = s.Bytes();
  g_BattleScript->LoadMemory(bytes.data(), bytes.size());
  BattleScriptProcess();
  BattleScriptProcess();
  ASSERT_TRUE(BattleScriptRunning());
  EXPECT_EQ(BattleScriptAsk(kScriptAskClickMode), 1) << "click points wait for the board";
  EXPECT_FALSE(BattleScriptTouchIn(400, 400)) << "a hand over one cell leaves the board to the player";
  BattleScriptNotify(kScriptEventRuneClick, 2, 1);
  EXPECT_EQ(g_BattleScript->clickResult, 1);
  for (int f = 0; f < 100 && g_BattleScript->curEvent != 1; ++f) BattleScriptProcess();
  BattleScriptProcess();
  ASSERT_EQ(g_BattleScript->curEvent, 1);
  EXPECT_TRUE(BattleScriptTouchIn(400, 400)) << "a waiting line takes the touch";
  // A chain that reached the multiplier ends the puzzle wait.
  g_BattleScript->puzzleTarget = 4;
  EXPECT_EQ(BattleScriptAsk(kScriptAskWaitsAttack), 1);
  BattleScriptNotify(kScriptEventAttack, 1, 0);
  EXPECT_EQ(g_BattleScript->puzzleResult, 1);
  BattleScriptFree();
  EXPECT_EQ(g_BattleScript, nullptr);
  EXPECT_FALSE(BattleScriptRunning());
}

TEST_F(ScriptTest, AnInsertedItemReachesTheMapScript) {
  Run({{kTrigItem, kStackItem, 2, 0, {{11, 0, 1}}}});
  SaveHooks hooks = GetSaveHooks();
  hooks.ScriptItem = &FieldScriptItem;
  SetSaveHooks(hooks);
  g_Invetory->InsertItem(kStackItem, 1, 0);
  Step(2);
  EXPECT_EQ(script->switches[0], 0) << "one held is not yet two";
  g_Invetory->InsertItem(kStackItem, 1, 0);
  Step(2);
  EXPECT_EQ(script->switches[0], 1);
}

TEST_F(ScriptTest, ACompletedMissionShowsItsTextUnlessABoxIsUp) {
  FieldMissionBox(1);
  ASSERT_NE(g_Box, nullptr);
  EXPECT_STREQ(g_Box->boxText, "Find the well");
  CQuestBox* first = g_Box;
  FieldMissionBox(0);
  EXPECT_EQ(g_Box, first) << "the box on screen stays";
  delete g_Box;
  g_Box = nullptr;
  FieldMissionBox(7);
  EXPECT_EQ(g_Box, nullptr) << "no such mission";
}

TEST_F(ScriptTest, AFieldButtonClickedReachesAnEventThatWaitsForIt) {
  constexpr int kClicked = 2;      // what the field's control table reports for a click
  constexpr int kPauseButton = 4;  // the field's pause button
  Run({{kTrigButton, kPauseButton, 1, 1, {{11, 0, 1}}}});
  script->SetUISwitch(kPauseButton, 1);
  CGameFieldMode field;
  Step(2);
  EXPECT_EQ(CountLog("SLOT:0"), 0);
  field.SendMess(0, kPauseButton, kClicked, 0);
  Step(2);
  EXPECT_EQ(script->switches[0], 1);
}

}  // namespace
}  // namespace scripttest
