// The field scene: exits (the arrival zone, leaving and entering again, an exit to no map, a
// map without the opposite zone), touch-to-move and its marker, the pad's dead zone and angles,
// encounters, what is drawn of the object layers, the cap of the draw list, and a frame that
// allocates nothing once the map is loaded.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/CGameBattleGlobals.h"
#include "battle/CUnitCtrl.h"
#include "data/CUnitSlot.h"
#include "data/CWorldmapInfo.h"
#include "data/DataGlobals.h"
#include "data/SaveHooks.h"
#include "field/CAStar.h"
#include "field/CGameFieldMode.h"
#include "field/CMapCtrl.h"
#include "field/CScriptManager.h"
#include "field/FieldGlobals.h"
#include "field/MapBytes.h"
#include "render/test_graphics_util.h"
#include "support/CountingAllocator.h"
#include "support/LeBytes.h"

namespace {

using maptest::Map;

struct Message {
  int type, a, b, c;
};
std::vector<Message>& Sent() {
  static std::vector<Message> sent;
  return sent;
}

// A world file: its name, the skipped text, the maps on the grid and the start cell.
std::vector<uint8_t> WorldBytes(const std::vector<std::pair<std::string, std::pair<int, int>>>& maps) {
  testsupport::LeBytes o;
  o.I16(4);
  o.Text("Test", 4);
  o.I16(0);
  o.I16(static_cast<int>(maps.size()));
  for (const auto& [name, cell] : maps) {
    o.I16(cell.first);
    o.I16(cell.second);
    o.I16(static_cast<int>(name.size()));
    o.Text(name, name.size());
  }
  o.I16(0);
  return o.b;
}

class FieldModeTest : public rendertest::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    g_PlayWorldIndex = 0;
    g_BattleProc = 0;
    UserInPos = -1;
    g_ControllerMode = 0;
    Sent().clear();
    SaveHooks hooks;
    hooks.SceneMessage = [](int type, int a, int b, int c) { Sent().push_back({type, a, b, c}); };
    SetSaveHooks(hooks);
    slots = std::make_unique<CUnitSlot>();
    slots->party[0] = 0;
    slots->partyCount = 1;
    g_UnitSlot = slots.get();
    g_WorldmapInfo = new CWorldmapInfo();
    g_UnitCtrl = new CUnitCtrl();
    g_Aster = new CAStar();
    g_MapCtrl = new CMapCtrl();
    g_Script = new CScriptManager();
  }
  void TearDown() override {
    field.reset();
    delete g_MapCtrl;
    g_MapCtrl = nullptr;
    delete g_Aster;
    g_Aster = nullptr;
    delete g_UnitCtrl;
    g_UnitCtrl = nullptr;
    delete g_Script;
    g_Script = nullptr;
    delete g_WorldmapInfo;
    g_WorldmapInfo = nullptr;
    g_UnitSlot = nullptr;
    g_BattleProc = 0;
    ResetSaveHooks();
    RenderTest::TearDown();
  }
  // A map 4 x 3 tiles with the leader at (lx, ly) and the given zones.
  static Map Plain(int lx, int ly, std::vector<maptest::Zone> zones) {
    Map m;
    m.widthMinusOne = 3;
    m.heightMinusOne = 2;
    m.units = {{0, 0, lx, ly}};
    m.zones = std::move(zones);
    return m;
  }
  void World(const std::vector<std::pair<std::string, std::pair<int, int>>>& maps) {
    package.Write("map/thema1/world1.wrd", WorldBytes(maps));
    ASSERT_GT(g_WorldmapInfo->Load("map/thema1/world1.wrd"), 0);
  }
  void PutMap(const std::string& name, const Map& m) {
    package.Write("map/thema1/" + name + ".map", m.Bytes());
  }
  void Start(const std::string& name) {
    g_MapCtrl->Load(("map/thema1/" + name + ".map").c_str());
    field = std::make_unique<CGameFieldMode>();
    field->Init();
  }
  _UNITDATA& Leader() { return g_UnitCtrl->units[0]; }
  std::unique_ptr<CUnitSlot> slots;
  std::unique_ptr<CGameFieldMode> field;
};

constexpr maptest::Zone kNone{-1, -1, -1, -1};

TEST_F(FieldModeTest, ExitsChangeMapOnlyWhenEnteredFromOutside) {
  // a (0,0) leads right to b (1,0); b's zone 2 leads back.
  World({{"a", {0, 0}}, {"b", {1, 0}}});
  PutMap("a", Plain(100, 200, {{900, 0, 1000, 735}}));
  PutMap("b", Plain(500, 500, {kNone, kNone, {-18, 0, 100, 735}}));
  Start("a");
  Leader().x = 950;
  field->CheckNextMap();
  EXPECT_STREQ(g_WorldmapInfo->GetCurMapName(), "b");
  // The party arrives beside the opposite zone, at its middle, facing into the map.
  EXPECT_EQ(Leader().x, 118);
  EXPECT_EQ(Leader().y, 367);
  EXPECT_EQ(Leader().facing, kFacingRight);
  EXPECT_EQ(UserInPos, 0);

  // Standing inside the zone it arrived through changes nothing.
  Leader().x = 50;
  field->CheckNextMap();
  EXPECT_STREQ(g_WorldmapInfo->GetCurMapName(), "b");
  // Out of every zone, then in again: back to a, beside its zone 0.
  Leader().x = 300;
  field->CheckNextMap();
  EXPECT_EQ(UserInPos, -1);
  Leader().x = 50;
  field->CheckNextMap();
  EXPECT_STREQ(g_WorldmapInfo->GetCurMapName(), "a");
  EXPECT_EQ(Leader().x, 900 - 18);
  EXPECT_EQ(Leader().facing, kFacingLeft);
}

TEST_F(FieldModeTest, AnExitToNoMapOrAMapWithoutTheOppositeZone) {
  // a's zone 3 (up) has no map above it; its zone 1 (down) leads to c, which has no zone 3.
  World({{"a", {0, 0}}, {"c", {0, 1}}});
  PutMap("a", Plain(100, 200, {kNone, {0, 700, 980, 760}, kNone, {0, -18, 980, 40}}));
  PutMap("c", Plain(444, 333, {}));
  Start("a");
  Leader().y = 10;
  field->CheckNextMap();
  EXPECT_STREQ(g_WorldmapInfo->GetCurMapName(), "a");
  EXPECT_EQ(UserInPos, 3);  // and it does not try again while the leader stays
  Leader().y = 300;
  field->CheckNextMap();
  Leader().y = 720;
  field->CheckNextMap();
  EXPECT_STREQ(g_WorldmapInfo->GetCurMapName(), "c");
  EXPECT_EQ(Leader().x, 444);
  EXPECT_EQ(Leader().y, 333);
}

TEST_F(FieldModeTest, TouchToMoveAndItsMarker) {
  World({{"a", {0, 0}}});
  Map m = Plain(36, 36, {});
  m.blocked = {{10, 11}};
  PutMap("a", m);
  Start("a");
  ASSERT_EQ(g_MapCtrl->scrollX, 0);
  // The cell under a touch is one row below the point touched.
  field->TouchIn(10 * 18 + 5, 10 * 18 + 5);
  EXPECT_EQ(field->mouseOk, 0);
  EXPECT_EQ(field->mouseFrame, 0);
  EXPECT_EQ(Leader().pathLength, 0);
  field->TouchIn(12 * 18 + 5, 10 * 18 + 5);
  EXPECT_EQ(field->mouseOk, 1);
  ASSERT_GT(Leader().pathLength, 0);
  EXPECT_EQ(Leader().pathX[Leader().pathLength - 1], 12);
  EXPECT_EQ(Leader().pathY[Leader().pathLength - 1], 11);
  // Touches during the encounter banner are ignored.
  g_BattleProc = 1;
  Leader().pathLength = 0;
  field->TouchIn(14 * 18, 10 * 18);
  EXPECT_EQ(Leader().pathLength, 0);
}

TEST_F(FieldModeTest, PadAnglesAndDeadZone) {
  struct Case {
    int angle, directions;
  };
  const Case cases[] = {{0, 1},       {22, 1},      {23, 1 | 2}, {67, 1 | 2},  {68, 2},
                        {112, 2},     {113, 4 | 2}, {180, 4},    {203, 4 | 8}, {270, 8},
                        {293, 1 | 8}, {337, 1 | 8}, {338, 1},    {359, 1}};
  for (const Case& c : cases) EXPECT_EQ(CGameFieldMode::PadDirections(c.angle), c.directions) << c.angle;

  World({{"a", {0, 0}}});
  PutMap("a", Plain(300, 300, {}));
  Start("a");
  g_ControllerMode = 1;
  field->TouchIn(101 + 20, 380);  // 20 pixels from the rest: still at rest
  field->Process();
  EXPECT_EQ(Leader().pathLength, 0);
  field->TouchMove(101 + 60, 380);
  EXPECT_EQ(field->padAngle, 0);
  field->Process();
  ASSERT_GT(Leader().pathLength, 0);
  EXPECT_EQ(Leader().pathY[Leader().pathLength - 1], 300 / 18);
  EXPECT_GT(Leader().pathX[Leader().pathLength - 1], 300 / 18);
  field->TouchOut(101 + 60, 380);
  EXPECT_EQ(field->padDistance, 0);
  EXPECT_EQ(field->padKnobX, 101);
}

TEST_F(FieldModeTest, MonstersThatMeetThePartyStartTheBattle) {
  struct Case {
    int id, kind;
    bool fights;
  };
  const Case cases[] = {{11, 1, true}, {7, 1, false}, {20, 2, false}};
  for (const Case& c : cases) {
    Sent().clear();
    World({{"a", {0, 0}}});
    Map m = Plain(300, 300, {});
    for (int k = 1; k < 4; ++k) m.units.push_back({0, -1, 0, 0});
    m.units.push_back({c.kind, c.id, 310, 300});
    PutMap("a", m);
    Start("a");
    field->Process();
    const bool started = !Sent().empty() && Sent()[0].type == 1 && Sent()[0].a == 1 && Sent()[0].b == 4;
    EXPECT_EQ(started, c.fights) << c.id;
  }
}

// The banner runs its phases and then hands over to the battle (message 7).
TEST_F(FieldModeTest, TheBannerHandsOverToTheBattle) {
  World({{"a", {0, 0}}});
  PutMap("a", Plain(300, 300, {}));
  Start("a");
  g_BattleProc = 1;
  g_BattleRectY1 = -60;
  g_BattleTextX = -350;
  g_BattleFade = 0;
  int frames = 0;
  while (g_BattleProc != 0 && frames < 100) {
    field->Process();
    ++frames;
  }
  EXPECT_EQ(g_BattleRectY1, 180);
  EXPECT_EQ(g_BattleTextX, 400);
  ASSERT_FALSE(Sent().empty());
  EXPECT_EQ(Sent().back().type, 7);
  EXPECT_LT(frames, 40);
}

TEST_F(FieldModeTest, ObjectLayerThreeIsNeverDrawnAndTheDrawListIsCapped) {
  std::vector<rendertest::AniFrame> frames;
  for (int f = 0; f < 10; ++f) frames.push_back({f * 20, 0, 2 + f, 4, 0, 0});
  for (int s = 0; s < 4; ++s) WriteSheet("map/tile/thema1/tile" + std::to_string(s + 1), frames, 200 + s, 16);
  World({{"a", {0, 0}}});
  Map m = Plain(300, 300, {});
  m.tiles.fill(-1);
  m.layers[2] = {{1003, 0, 100, 100}};
  m.layers[3] = {{1007, 0, 100, 100}};
  for (int i = 0; i < 600; ++i) m.layers[1].push_back({-1, 0, i, 10});  // codes below 0 draw nothing
  PutMap("a", m);
  Start("a");
  field->Process();
  EXPECT_EQ(field->layerCount, CGameFieldMode::kLayerListMax);
  renderer.BeginFrame();
  field->Draw();
  int layer2 = 0, layer3 = 0;
  for (const engine::DrawRecord& r : Quads()) {
    int w = 0, h = 0;
    renderer.GetTextureSize(r.quad.texture, &w, &h);
    const int frameW = static_cast<int>(std::lround(r.quad.corner[1].x - r.quad.corner[0].x));
    if (w == 201 && frameW == 5) ++layer2;
    if (w == 201 && frameW == 9) ++layer3;
  }
  EXPECT_EQ(layer2, 1);
  EXPECT_EQ(layer3, 0);
}

TEST_F(FieldModeTest, AFrameAllocatesNothingOnceTheMapIsLoaded) {
  World({{"a", {0, 0}}});
  Map m = Plain(100, 100, {});
  m.layers[1] = {{2001, 0, 200, 200}, {2001, 0, 300, 150}};
  m.units.push_back({0, 1, 120, 100});
  m.units.push_back({0, 2, 140, 100});
  m.units.push_back({0, 3, 160, 100});
  m.units.push_back({1, 11, 500, 300, 0, 0, 0, 0, {{30, 20}, {20, 20}}});
  PutMap("a", m);
  Start("a");
  field->TouchIn(400, 300);
  field->TouchOut(400, 300);
  for (int i = 0; i < 5; ++i) {
    field->Process();
    field->Draw();
  }
  testsupport::StartCountingAllocations();
  for (int i = 0; i < 120; ++i) {
    renderer.BeginFrame();
    field->Process();
    field->Draw();
    if (i == 60) field->TouchIn(200, 400);
  }
  EXPECT_EQ(testsupport::StopCountingAllocations(), 0);
  EXPECT_GT(Leader().x, 100);  // it walked meanwhile
}

}  // namespace
