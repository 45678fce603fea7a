// The field's overlays and party panel: the quest list's paging and closing, the pause panel's
// buttons, the screens other folders open over the field, the hit points a hero that never fought gets, the
// panel's bars, and fitting a long world name into the mini-map panel.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "battle/CGameBattleGlobals.h"
#include "battle/CUnitCtrl.h"
#include "data/CMissionCtrl.h"
#include "data/CUnitSlot.h"
#include "data/DataGlobals.h"
#include "engine/Log.h"
#include "field/CAStar.h"
#include "field/CGameFieldMode.h"
#include "field/CMapCtrl.h"
#include "field/CScriptManager.h"
#include "field/FieldGlobals.h"
#include "field/FieldNameFit.h"
#include "field/FieldScreens.h"
#include "field/MapBytes.h"
#include "render/CUICtrl.h"
#include "render/test_graphics_util.h"
#include "tests/battle/test_motion_util.h"

namespace {

// A ".mis" file of `n` talk missions, each with one reward of nothing.
std::vector<uint8_t> TalkMissions(int n) {
  testsupport::LeBytes o;
  o.I32(n);
  for (int m = 0; m < n; ++m) {
    for (int v : {kMisTalk, m, 0}) o.I16(v);
    for (int r = 0; r < kMisRewardCount; ++r) {
      o.I16(0);
      o.I32(0);
      o.I32(0);
    }
    for (const std::string& s : {std::string("title"), std::string("text")}) {
      o.I16(static_cast<int>(s.size()));
      o.Text(s, s.size());
    }
  }
  return o.b;
}

class FieldPanelTest : public rendertest::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    g_PlayWorldIndex = 0;
    g_BattleProc = 0;
    g_ControllerMode = 0;
    slots = std::make_unique<CUnitSlot>();
    g_UnitSlot = slots.get();
    slots->Insert(0);
    slots->InsertParty(0, 0);
    g_UnitCtrl = new CUnitCtrl();
    g_Aster = new CAStar();
    g_MapCtrl = new CMapCtrl();
    g_Script = new CScriptManager();
    g_Mission = new CMissionCtrl();
    maptest::Map m;
    m.units = {{0, 0, 200, 200}};
    package.Write("map/thema1/a.map", m.Bytes());
    g_MapCtrl->Load("map/thema1/a.map");
  }
  void TearDown() override {
    field.reset();
    delete g_Mission;
    g_Mission = nullptr;
    delete g_MapCtrl;
    g_MapCtrl = nullptr;
    delete g_Aster;
    g_Aster = nullptr;
    delete g_UnitCtrl;
    g_UnitCtrl = nullptr;
    delete g_Script;
    g_Script = nullptr;
    g_UnitSlot = nullptr;
    g_FieldQuest = 0;
    RenderTest::TearDown();
  }
  void Start() {
    field = std::make_unique<CGameFieldMode>();
    field->Init();
  }
  void GiveQuests(int given) {
    package.Write("mis.mis", TalkMissions(5));
    ASSERT_EQ(g_Mission->Load("mis.mis"), 5);
    for (int m = 0; m < given; ++m) g_Mission->Insert(m);
  }
  void Tap(int x, int y) {
    field->TouchIn(x, y);
    field->TouchOut(x, y);
  }
  std::unique_ptr<CUnitSlot> slots;
  std::unique_ptr<CGameFieldMode> field;
};

constexpr int kClick = 2;
constexpr int kQuestButton = 1403;

TEST_F(FieldPanelTest, TheQuestListOpensAtTheLastQuestAndPagesWithinTheQuests) {
  GiveQuests(3);
  Start();
  field->SendMess(0, kQuestButton, kClick, 0);
  EXPECT_EQ(g_FieldQuest, 1);
  EXPECT_EQ(g_QuestIndex, 2);
  struct Step {
    int x, y, index;
  };
  const Step steps[] = {
      {640, 230, 2},                 // no quest after the last
      {170, 230, 1},                 // left arrow
      {170, 199, 1},                 // above the arrows: nothing
      {170, 270, 1},                 // below the arrow
      {170, 269, 0}, {170, 200, 0},  // no quest before the first
      {619, 200, 1}, {659, 269, 2}, {660, 230, 2},
  };
  for (const Step& s : steps) {
    Tap(s.x, s.y);
    EXPECT_EQ(g_QuestIndex, s.index) << s.x << "," << s.y;
    EXPECT_EQ(g_FieldQuest, 1) << s.x << "," << s.y;
  }
  // While the list is open a touch on the map does not walk the leader.
  Tap(300, 300);
  EXPECT_EQ(g_UnitCtrl->units[0].pathLength, 0);
  EXPECT_EQ(field->mouseFrame, -1);
  Tap(355, 390);
  EXPECT_EQ(g_FieldQuest, 1);
  Tap(439, 409);
  EXPECT_EQ(g_FieldQuest, 0);
  // Closed, the touch walks again.
  Tap(300, 300);
  EXPECT_EQ(field->mouseFrame, 0);
}

TEST_F(FieldPanelTest, WithNoQuestTheListOpensAtTheFirstPlaceAndItsArrowsDoNothing) {
  Start();
  field->SendMess(0, kQuestButton, kClick, 0);
  EXPECT_EQ(g_QuestIndex, 0);
  Tap(640, 230);
  Tap(170, 230);
  EXPECT_EQ(g_QuestIndex, 0);
  // Drawing the empty list is safe and leaves it open.
  field->Draw();
  EXPECT_EQ(g_FieldQuest, 1);
}

TEST_F(FieldPanelTest, ThePauseRequestShowsThePauseButtonsAndCancelResumes) {
  CUICtrl ui;
  g_UICtrl = &ui;
  for (int id : {4, 5, 6, 7}) ui.Create(kUITypeButton, id, 400, 240, 10, 10);
  Start();
  EXPECT_EQ(ui.GetEnable(5), 0);
  field->SendMess(35, 0, 0, 0);
  EXPECT_EQ(field->paused, 1);
  for (int id : {5, 6, 7}) EXPECT_EQ(ui.GetEnable(id), 1) << id;
  field->SendMess(0, 7, kClick, 0);
  EXPECT_EQ(field->paused, 0);
  for (int id : {5, 6, 7}) EXPECT_EQ(ui.GetEnable(id), 0) << id;
  // The pause button pauses and the resume button resumes.
  field->SendMess(0, 4, kClick, 0);
  EXPECT_EQ(field->paused, 1);
  field->SendMess(0, 5, kClick, 0);
  EXPECT_EQ(field->paused, 0);
  g_UICtrl = nullptr;
}

int g_OptionsOpened = 0;

TEST_F(FieldPanelTest, AButtonWhoseScreenIsNotInstalledSaysSoOnceAndAnInstalledOneOpens) {
  std::vector<std::string> lines;
  const engine::LogSink previous =
      engine::SetLogSink([&lines](std::string_view l) { lines.emplace_back(l); });
  const FieldScreens installed = GetFieldScreens();
  SetFieldScreens(FieldScreens{});
  Start();
  for (int twice = 0; twice < 2; ++twice)
    for (int id : {1400, 1401, 1402, 1117}) field->SendMess(0, id, kClick, 0);
  int said = 0;
  for (const std::string& l : lines) said += l.find("is not built yet") != std::string::npos ? 1 : 0;
  EXPECT_EQ(said, 4);
  EXPECT_EQ(field->optionTab, -1);

  FieldScreens screens;
  screens.OpenOptions = [] { ++g_OptionsOpened; };
  SetFieldScreens(screens);
  field->SendMess(0, 1402, kClick, 0);
  EXPECT_EQ(g_OptionsOpened, 1);
  EXPECT_EQ(field->optionTab, 0);
  SetFieldScreens(installed);
  engine::SetLogSink(previous);
}

TEST_F(FieldPanelTest, HeroesWhoseHitPointsWereNeverSetGetThoseOfTheirLevel) {
  motiontest::Trailer t;
  t.hp = 100;
  t.ints[3] = 30;  // hit points a level
  for (int hero : {0, 1})
    package.Write("unit/battle/battle" + std::to_string(hero) + "/battle_" + std::to_string(hero) + "_n.mot",
                  motiontest::MotionFileBytes({}, 0, t));
  slots->Insert(1);
  slots->Insert(2);  // no unit file
  slots->SetLevel(0, 3);
  _UNITSLOT* leader = slots->GetSlot(slots->GetUnitSlot(0));
  _UNITSLOT* fought = slots->GetSlot(slots->GetUnitSlot(1));
  fought->hp = 50;
  fought->maxHp = 80;
  Start();
  EXPECT_EQ(leader->hp, 160);
  EXPECT_EQ(leader->maxHp, 160);
  EXPECT_EQ(fought->hp, 50);
  EXPECT_EQ(fought->maxHp, 80);
  const _UNITSLOT* unknown = slots->GetSlot(slots->GetUnitSlot(2));
  EXPECT_EQ(unknown->hp, -1);
  EXPECT_EQ(unknown->maxHp, -1);
}

TEST_F(FieldPanelTest, BarsFollowTheirValuesAndVanishWithoutAMaximum) {
  struct Case {
    int value, maximum, full, width;
  };
  for (const Case& c :
       {Case{50, 100, 94, 47}, Case{150, 100, 94, 94}, Case{-5, 100, 47, 0}, Case{100, 100, 47, 47},
        Case{10, 0, 94, -1}, Case{10, -1, 47, -1}, Case{2000000000, 2000000000, 94, 94}})
    EXPECT_EQ(CGameFieldMode::BarWidth(c.value, c.maximum, c.full), c.width) << c.value << "/" << c.maximum;

  const int h1 = slots->GetLevelExp(0, 1), h2 = slots->GetLevelExp(0, 2);
  ASSERT_GT(h2, h1);
  EXPECT_EQ(CGameFieldMode::ExpBarWidth(0, 1, 94), 0);
  EXPECT_EQ(CGameFieldMode::ExpBarWidth(h1 / 2, 1, 94), 94 * (h1 / 2) / h1);
  // The bar shows the progress through the level, not the total.
  EXPECT_EQ(CGameFieldMode::ExpBarWidth(h1, 2, 94), 0);
  EXPECT_EQ(CGameFieldMode::ExpBarWidth(h1 + (h2 - h1) / 2, 2, 94), 94 * ((h2 - h1) / 2) / (h2 - h1));
  EXPECT_EQ(CGameFieldMode::ExpBarWidth(h2 + 5, 2, 47), 47);
}

// Seven pixels a byte at size 13, proportionally at other sizes.
float FakeWidth(const char*, int length, int size) {
  return static_cast<float>(length) * 7.f * static_cast<float>(size) / 13.f;
}

TEST(FieldNameFit, ANameStaysOnOneLineBreaksAtTheBalancedSpaceOrShrinks) {
  struct Case {
    const char* name;
    int size, breakAt;
  };
  const Case cases[] = {
      {"Ashen Wood", 13, -1},                         // 70 pixels: as it is
      {"Chapter 1: Ashen Wood", 12, 10},              // "Chapter 1:" / "Ashen Wood"
      {"A Very Long Name Of A Place", 11, 11},        // the space leaving the narrower wider line
      {"Sixteencharacter Sixteencharacter", 11, 16},  // two lines, still a little smaller
      {"Frostmountainpass", 10, -1},                  // no space: smaller until it fits
      {"Averyveryverylongnamewithoutspaces", 9, -1},  // never below the floor
  };
  for (const Case& c : cases) {
    const NameFit fit = FitName(c.name, 96.f, 13, 9, FakeWidth);
    EXPECT_EQ(fit.size, c.size) << c.name;
    EXPECT_EQ(fit.breakAt, c.breakAt) << c.name;
    if (fit.breakAt >= 0) {
      EXPECT_EQ(c.name[fit.breakAt], ' ') << c.name;
    }
  }
}

}  // namespace
