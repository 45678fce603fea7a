// Every op of the command table run once against the fixture's field: what it changes and the
// frame its event ends on (frame 1 fires the event, so an op that completes at once ends on 2),
// and the parameters that name nothing, which complete without touching anything.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "field/ScriptFixture.h"
#include "save/SaveState.h"

namespace scripttest {
namespace {

// Also the bar for the cases that give no exact length: RunCase wants them to end later than this
// frame.
constexpr int kAtOnce = 2;
// Frames from the start of a command that waits, to the end of its event.
constexpr int kEmoticonFrames = 1 + 1 + 32, kScreenFrames = 1 + 1 + 10, kDelayFrames = 1 + 60;
// The hand over one point comes to 92 frames and the red frame to 34. The hand's figure holds only
// when nobody touches the screen: the two-point case below is touched on frame 5 and ends on that
// very frame.
constexpr int kHandFrames = 1 + 1 + 3 * 30, kRectFrames = 1 + 1 + 32;

// Frames count from 1, as in RunCase, and the touch is given before that frame's step, so the
// script meets it within the frame named here.
struct TouchAt {
  int frame, x, y;
};

// The last two members have defaults, so a case can stop after its check; a case that needs a
// setup but no touches writes an empty list in between.
struct OpCase {
  const char* what;
  std::vector<Cmd> cmds;
  int frames;  // the frame the event ends on; 0: later than one frame, within 400
  std::function<void()> check;
  std::vector<TouchAt> touches = {};
  // An empty function body rather than an empty std::function: RunCase calls it without asking,
  // and calling an empty std::function would throw.
  std::function<void()> before = [] {};
};

class ScriptOpTest : public ScriptTest {
 protected:
  // Runs the commands as one event that fires at once, steps until the script stops, then compares
  // the frame it stopped on and lets the case check what changed. The resets come before the
  // case's own setup, so that the setup has the last word over what loading the map puts in place,
  // such as the scroll.
  void RunCase(const OpCase& c) {
    // All cases fail on the same lines, so the trace is what names the case, also for a failure
    // inside its check.
    SCOPED_TRACE(c.what);
    Calls().clear();
    // Each case on the fixture's field as it was loaded.
    g_MapCtrl->Load("map/thema1/a.map");
    // Op 16 moves the world's position to map b and raises g_ScriptMapLoad. Without these two
    // resets the cases after it would start from the wrong map, and a map the world lacks could
    // not be told from one found earlier.
    g_WorldmapInfo->SetCurPos(0);
    g_ScriptMapLoad = 0;
    // Must come before Run: op 37 reads a script file that its case writes into the package here.
    c.before();
    Run({{kTrigAtOnce, 0, 0, 0, c.cmds}});
    // Doubles as the loop's stop flag. It stays 0 if the script still runs after 400 frames, and 0
    // fails both comparisons below, so an event that never ends cannot pass.
    int ended = 0;
    for (int f = 1; f <= 400 && ended == 0; ++f) {
      for (const TouchAt& t : c.touches)
        if (t.frame == f) Touch(t.x, t.y);
      // The touches of frame f have gone in already, and isRun is asked only after the step, so a
      // touch that finishes a command counts as ending on its own frame.
      Step();
      if (!script->isRun()) ended = f;
    }
    if (c.frames > 0)
      EXPECT_EQ(ended, c.frames);
    else
      EXPECT_GT(ended, kAtOnce);
    // Runs with no further step, so it sees the state exactly as the ending frame left it.
    c.check();
  }
};

// The cases run in table order on one fixture object. Whatever a case needs beyond the resets in
// RunCase belongs in its setup, as op 51 does when it puts the skill switch at 1 before turning it
// off.
TEST_F(ScriptOpTest, EachOpOnce) {
  const OpCase cases[] = {
      {"1 a conversation line",
       {{1, 2, 0, 0, 0, "Hello"}},
       4,
       [this] {
         // The touch on frame 3 does not yet end the event; the one on frame 4 does. Speaker and
         // text can still be read after the line is gone.
         EXPECT_EQ(script->speaker, 2);
         EXPECT_STREQ(script->line, "Hello");
       },
       {{3, 400, 100}, {4, 400, 100}}},
      {"2 an emoticon",
       {{2, kVillagerParam, 2, 1}},
       kEmoticonFrames,
       [this] { EXPECT_EQ(script->unitState[kVillagerRow].emoticon, 3); }},
      {"2 clearing it",
       {{2, kVillagerParam, 2, 1}, {2, kVillagerParam, 0, 0}},
       kEmoticonFrames + 1 + 10,
       [this] { EXPECT_EQ(script->unitState[kVillagerRow].emoticon, 0); }},
      {"3 a walk",
       {{3, 0, 2, 1}},
       0,
       [this] {
         // A cell is 18 pixels, so the walk ends on cell 7, 6. The parameters 2, 1 are therefore
         // not the target cell itself, which would be 36, 18.
         EXPECT_EQ(Unit(kLeaderRow).x, 126);
         EXPECT_EQ(Unit(kLeaderRow).y, 108);
       }},
      {"4 a facing (3 is right)",
       {{4, kVillagerParam, 3}},
       kAtOnce,
       [this] { EXPECT_EQ(Unit(kVillagerRow).facing, kFacingRight); }},
      {"5 music",
       {{5, 0, 1, 4}},
       kAtOnce,
       [] { EXPECT_NE(g_Sound->GetPath(0).find("snd_4"), std::string::npos); }},
      {"6 an item",
       {{6, kSingleItem, 2}},
       kAtOnce,
       [] {
         // An exact count, so it holds only while no earlier case has left this item in the
         // inventory.
         EXPECT_EQ(g_Invetory->CheckItem(kSingleItem), 2);
         EXPECT_STREQ(g_Message->GetTickerText(0), "item100 X 2");
       }},
      {"7 a camera scroll",
       {{7, 1, 2}},
       1 + 4,
       [] { EXPECT_EQ(g_MapCtrl->scrollX, -36); },
       {},
       [] { g_MapCtrl->scrollX = 0; }},
      {"8 a unit's state",
       {{8, kVillagerParam, 1}},
       kAtOnce,
       [this] { EXPECT_EQ(Unit(kVillagerRow).active, 1); }},
      {"9 a delay", {{9, 1}}, kDelayFrames, [] {}},
      {"10 a fade to black",
       {{10, 1}},
       kScreenFrames,
       [this] { EXPECT_EQ(script->screenEffect, kScreenBlack); }},
      {"10 black at once", {{10, 2}}, kAtOnce, [this] { EXPECT_EQ(script->screenEffect, kScreenBlack); }},
      {"10 the special mode",
       {{10, 7}},
       kScreenFrames,
       [this] {
         // Effect 7 leaves nothing behind when its event ends on frame 12, while effects 1 and 2
         // above leave the screen black.
         EXPECT_EQ(script->specialMode, 0);
         EXPECT_EQ(script->screenEffect, kScreenNone);
       }},
      {"11 a game switch", {{11, 3, 7}}, kAtOnce, [this] { EXPECT_EQ(script->switches[3], 7); }},
      {"12 a unit switch",
       {{12, kVillagerParam, 4}},
       kAtOnce,
       [this] { EXPECT_EQ(Unit(kVillagerRow).param2, 4); }},
      {"13 a zone's state", {{13, kZone, 1}}, kAtOnce, [] { EXPECT_EQ(g_MapCtrl->zoneState[kZone], 1); }},
      {"14 a unit's place",
       {{14, kVillagerParam, 3, 4}},
       kAtOnce,
       [this] {
         // Here the parameters are the cell itself: 3 x 18 = 54 and 4 x 18 = 72.
         EXPECT_EQ(Unit(kVillagerRow).x, 54);
         EXPECT_EQ(Unit(kVillagerRow).y, 72);
       }},
      {"15 the camera",
       {{15, -10, -20}},
       kAtOnce,
       [] {
         // Op 15 takes pixels as they are, unlike op 7, where a distance of 2 moves the scroll by
         // 36.
         EXPECT_EQ(g_MapCtrl->scrollX, -10);
         EXPECT_EQ(g_MapCtrl->scrollY, -20);
       }},
      {"16 the next map",
       {{16, 1}},
       kAtOnce,
       [] {
         EXPECT_EQ(g_ScriptMapLoad, 1);
         EXPECT_STREQ(g_WorldmapInfo->GetCurMapName(), "b");
       }},
      {"16 leaving the story",
       {{16, 1779}},
       kAtOnce,
       [] {
         // 1779 is handled apart from map numbers: it raises the load flag as a map does, whereas
         // 9999, which the world lacks, leaves the flag at 0.
         EXPECT_EQ(g_SetTitle, 1);
         EXPECT_EQ(g_ScriptMapLoad, 1);
       }},
      {"17 an item dropped",
       {{17, kStackItem, 3, 4}},
       kAtOnce,
       [] {
         EXPECT_EQ(g_FieldItem->items[0].fiCode, kStackItem);
         EXPECT_EQ(g_FieldItem->items[0].fiX, 54);
       }},
      {"18 a quest",
       {{18, 1}},
       0,
       [] {
         // The touch on frame 30 puts the box away, and the mission is active by the time the
         // event ends.
         EXPECT_EQ(g_Box, nullptr);
         EXPECT_NE(g_Mission->FindActive(1), nullptr);
       },
       {{30, 400, 325}}},
      {"19 a script number", {{19, 2, -1}}, kAtOnce, [] { EXPECT_TRUE(Called("sif map_thema1_a.sif", 2)); }},
      {"25 the camera lock", {{25, 1}}, kAtOnce, [] { EXPECT_EQ(g_MapCtrl->cameraLock, 1); }},
      {"31 hiding", {{31, kVillagerParam, 1}}, kAtOnce, [this] { EXPECT_EQ(Unit(kVillagerRow).hidden, 1); }},
      {"31 removing, by parameter 2",
       {{31, 1003, 6}},
       kAtOnce,
       [this] { EXPECT_EQ(Unit(kMonsterRow).unitId, -1); }},
      {"31 telling the scene", {{31, 9, 7}}, kAtOnce, [] { EXPECT_TRUE(Called("mess", 131, 9)); }},
      {"32 following",
       {{32, kVillagerParam, 0}},
       kAtOnce,
       [] { EXPECT_EQ(g_UnitCtrl->noFollow[kVillagerRow], 1); }},
      {"33 the battle state",
       {{33, kMonsterParam, 2}},
       kAtOnce,
       [this] { EXPECT_EQ(script->unitState[kMonsterRow].battleState, 2); }},
      {"34 a battle", {{34, kMonsterParam, 1}}, kAtOnce, [] { EXPECT_TRUE(Called("mess", 1, kPlayBattle)); }},
      {"35 a hero joins", {{35, 5, 1}}, kAtOnce, [this] { EXPECT_GE(slots->GetPartyPlace(5), 0); }},
      {"36 an effect mark",
       {{36, kMonsterParam}},
       kAtOnce,
       [this] { EXPECT_EQ(script->unitState[kMonsterRow].effect, 1); }},
      {"37 the battle script",
       {{37, 3}},
       kAtOnce,
       [] {
         // An assert, because the next line reads through the pointer; it leaves only this lambda,
         // and the remaining cases still run.
         ASSERT_NE(g_BattleScript, nullptr);
         EXPECT_EQ(g_BattleScript->data->eventCount, 1);
         // Only the total of the three slots is checked, not how it is shared among them.
         EXPECT_EQ(g_BattleSlot[1] + g_BattleSlot[2] + g_BattleSlot[3], 3);
       },
       {},
       [this] {
         // The 3 in the file name is the op's parameter, and its single event is the one counted
         // in the check.
         Script b;
         b.events = {{kTrigAtOnce, 0, 0, 0, {{11, 0, 1}}}};
         package.Write("map/thema1/b3.sct", b.Bytes());
       }},
      {"38 the hand over one point",
       {{38, 0, 0, 0, 0, "2;3;"}},
       kHandFrames,
       [this] { EXPECT_EQ(script->pointCount, 0); }},
      {"38 the hand over two points, touched", {{38, 0, 0, 0, 0, "2;3;4;3;"}}, 5, [] {}, {{5, 10, 10}}},
      {"39 the red frame",
       {{39, 0, 0, 0, 0, "10;20;100;50;"}},
       kRectFrames,
       [this] {
         // The width is the third of the four values. With only three values, as in the next test,
         // the op completes at once.
         EXPECT_EQ(script->rectW, 100);
         EXPECT_EQ(script->rectCount, -1);
       }},
      {"40 the SP", {{40, 12}}, kAtOnce, [] { EXPECT_EQ(g_MP, 12); }},
      {"41 a battle message", {{41, 4, 5}}, kAtOnce, [] { EXPECT_TRUE(Called("mess", 141, 4)); }},
      {"42 the board's cells",
       {{42, 0, 0, 0, 0, "3;104;"}},
       kAtOnce,
       [] {
         // One message goes out per value, with the cell's index as its argument, so two values
         // make two calls, for cells 0 and 1.
         EXPECT_TRUE(Called("mess", 142, 0));
         EXPECT_EQ(Calls().size(), 2u) << "a fixed value of 100 or more: no random cells";
       }},
      {"43 click points",
       {{43, 6, 0, 0, 0, "2;3;"}},
       kAtOnce,
       [this] {
         // The event has ended, yet the points stay armed: the click made here, on the one point
         // 2, 3, still sets the result.
         EXPECT_EQ(script->clickId, 6);
         script->ClickIn(2, 3);
         EXPECT_EQ(script->clickResult, 1);
       }},
      {"44 the puzzle wait", {{44, 2}}, kAtOnce, [this] { EXPECT_EQ(script->puzzleTarget, 2); }},
      {"45 a battle message", {{45, 1, 2}}, kAtOnce, [] { EXPECT_TRUE(Called("mess", 145, 1)); }},
      {"46 a battle message", {{46, 1, 2}}, kAtOnce, [] { EXPECT_TRUE(Called("mess", 146, 1)); }},
      {"47 a battle message", {{47, 1, 2}}, kAtOnce, [] { EXPECT_TRUE(Called("mess", 147, 1)); }},
      {"48 a tutorial picture, put away",
       {{48, 3, 1}, {48, 3, 0}},
       5,
       [this] { EXPECT_EQ(script->tutoPicture, -1); },
       {{5, 400, 240}}},
      {"48 the shop scroll", {{48, 1779, 1}}, kAtOnce, [] { EXPECT_EQ(g_ShopScriptScroll, 1); }},
      {"49 the charge attack", {{49, 1}}, kAtOnce, [] { EXPECT_EQ(g_ChargeAttack, 1); }},
      {"50 an effect",
       {{50, 6, 1}},
       kAtOnce,
       [] {
         const _EFFECTDATA* e = g_EffectCtrl->GetEffect(0);
         ASSERT_NE(e, nullptr);
         // The stored kind is not the parameter itself: 6 comes out as 8.
         EXPECT_EQ(e->kind, 8);
         EXPECT_EQ(e->ex, 267);
       }},
      {"51 a skill switch",
       {{51, 2, 0}},
       kAtOnce,
       [] { EXPECT_EQ(g_SkillEable[2], 0); },
       {},
       [] { g_SkillEable[2] = 1; }},
      {"52 the UI switch",
       {{52, 1400, 1}},
       kAtOnce,
       [] {
         EXPECT_EQ(g_CheckButtonID, 1400);
         EXPECT_EQ(g_CheckButtonSwitch, 1);
       }},
      {"53 a scene message", {{53, 8, 9}}, kAtOnce, [] { EXPECT_TRUE(Called("mess", 117, 8)); }},
      {"54 the touch stop", {{54, 1}}, kAtOnce, [] { EXPECT_EQ(g_TouchStop, 1); }},
      {"55 gathering the party", {{55, 1}}, kAtOnce, [] { EXPECT_EQ(g_UnitCtrl->trailX[0], -1); }},
      {"56 the unit masks", {{56, 1}}, kAtOnce, [] { EXPECT_EQ(g_UseMask, 1); }},
      {"57 the next chapter",
       {{57, 1}},
       kAtOnce,
       [] {
         EXPECT_EQ(g_StoryModeOpen[1], 1);
         EXPECT_TRUE(Called("packet", 3019));
         EXPECT_TRUE(Called("lobby mission", 15, 1));
       }},
      {"58 the raid intro",
       {{58, 2}},
       3,
       [] {
         // Ends on frame 3, one frame later than the ops that complete at once.
         EXPECT_EQ(g_RaidUIProc, 1);
         EXPECT_EQ(g_RaidUISet, 2);
         EXPECT_TRUE(Called("mess", 27));
       }},
  };
  for (const OpCase& c : cases) RunCase(c);
}

TEST_F(ScriptOpTest, ParametersThatNameNothingCompleteAndChangeNothing) {
  // Where the check is empty, the case shows only that the op completed on frame 2. The scroll of
  // -2 is the exception in this table: its sign is dropped, so it runs like a scroll of 2 and ends
  // at -36 on frame 5.
  const OpCase cases[] = {
      {"a negative unit", {{8, -1, 5}}, kAtOnce, [this] { EXPECT_EQ(Unit(kLeaderRow).active, 1); }},
      {"a walk of no unit", {{3, -4, 2, 0}}, kAtOnce, [] {}},
      {"a walk into a wall", {{3, 0, -9, 0}}, kAtOnce, [this] { EXPECT_EQ(Unit(kLeaderRow).pathLength, 0); }},
      {"switch 10", {{11, 10, 5}}, kAtOnce, [this] { EXPECT_EQ(script->switches[9], 0); }},
      {"zone 50", {{13, 50, 5}}, kAtOnce, [] {}},
      {"a mission not in the world", {{18, 9}}, kAtOnce, [] { EXPECT_EQ(g_Box, nullptr); }},
      {"skill 4", {{51, 4, 1}}, kAtOnce, [] {}},
      {"an effect place 4",
       {{50, 1, 4}},
       kAtOnce,
       [] {
         const _EFFECTDATA* e = g_EffectCtrl->GetEffect(0);
         // No effect at all and a slot of kind -1 both count as nothing shown.
         EXPECT_TRUE(e == nullptr || e->kind == -1);
       }},
      {"a red frame of three values", {{39, 0, 0, 0, 0, "1;2;3;"}}, kAtOnce, [] {}},
      {"a hand with no points", {{38, 0, 0, 0, 0, ""}}, kAtOnce, [] {}},
      {"a map the world lacks", {{16, 9999}}, kAtOnce, [] { EXPECT_EQ(g_ScriptMapLoad, 0); }},
      {"a scroll of no distance",
       {{7, 1, 0}},
       kAtOnce,
       [] { EXPECT_EQ(g_MapCtrl->scrollX, 0); },
       {},
       [] { g_MapCtrl->scrollX = 0; }},
      {"a scroll the wrong way round",
       {{7, 2, -2}},
       1 + 4,
       [] { EXPECT_EQ(g_MapCtrl->scrollY, -36); },
       {},
       [] { g_MapCtrl->scrollY = 0; }},
      {"a scroll in no direction", {{7, 4, 3}}, kAtOnce, [] {}},
      {"a delay of no time", {{9, 0}}, kAtOnce, [] {}},
      {"a screen effect 8", {{10, 8}}, kAtOnce, [this] { EXPECT_EQ(script->screenEffect, kScreenBlack); }},
  };
  for (const OpCase& c : cases) RunCase(c);
  // 30 cells at most: the board's message 142 never names cell 30.
  Calls().clear();
  std::string many;
  // Values of 100 or more are fixed, so each cell taken gives exactly one message and the number
  // of calls is the number of cells.
  for (int i = 0; i < 40; ++i) many += "101;";
  RunCase({"forty board values", {{42, 0, 0, 0, 0, many}}, kAtOnce, [] {
             // Cells 0 to 29 are sent; the last ten of the forty values are dropped.
             EXPECT_EQ(Calls().size(), 30u);
             EXPECT_FALSE(Called("mess", 142, 30));
           }});
}

// The first event asks the question; the second waits for switch 9 to become 1, so it tells the
// two answers apart.
TEST_F(ScriptOpTest, AYesNoQuestAnswersThroughTheSwitchesAndTheEvents) {
  for (int yes : {1, 0}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    Run({{kTrigAtOnce, 0, 0, 0, {{18, 27712}, {18, 0}}}, {kTrigSwitch, 9, 1, 0, {{11, 0, 1}}}});
    Step(3);
    ASSERT_NE(g_Box, nullptr);
    EXPECT_TRUE(script->AsksYesNo());
    // Gives the box time to open before its buttons are drawn and touched.
    Step(30);
    // The open box shows its two answers where their touches land.
    renderer.BeginFrame();
    // Called directly after a new frame has begun, so the log holds the buttons' own drawing and
    // not that of the steps before.
    script->DrawAnswerButtons();
    int buttons = 0;
    // The buttons are known by their shape alone: filled rectangles 24 high whose left edges are
    // at 309 and 409.
    for (const engine::DrawRecord& r : renderer.GetLog())
      if (r.kind == engine::DrawKind::kFillRect && r.height == 24 && (r.x == 309 || r.x == 409)) ++buttons;
    EXPECT_EQ(buttons, 2);
    // Each touch lands 31 pixels inside its button: 309 + 31 = 340 for yes, 409 + 31 = 440 for no.
    Touch(yes ? 340 : 440, 310);
    for (int f = 0; f < 60 && script->isRun(); ++f) Step();
    EXPECT_FALSE(script->isRun());
    EXPECT_EQ(script->switches[9], yes);
    // A no marks the waiting event as done, so it will not run; a yes leaves it open for switch 9
    // to fire.
    EXPECT_EQ(script->data->events[1].evDone, yes ? 0 : 1);
  }
}

}  // namespace
}  // namespace scripttest
