// The interpreter tests' field: a 4 x 3 tile map with the leader, a villager and a monster, a
// zone, the world it lies in, an inventory with a stackable item, two missions and a roster;
// scene messages, saved script numbers and server requests are recorded, log lines captured.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "battle/CEffectCtrl.h"
#include "battle/CGameBattleGlobals.h"
#include "battle/CUnitCtrl.h"
#include "data/CInventory.h"
#include "data/CMissionCtrl.h"
#include "data/CUnitSlot.h"
#include "data/CWorldmapInfo.h"
#include "data/DataFileCtrl.h"
#include "data/DataGlobals.h"
#include "data/SaveHooks.h"
#include "data/test_itemtable_util.h"
#include "engine/Log.h"
#include "field/CAStar.h"
#include "field/CFieldItem.h"
#include "field/CMapCtrl.h"
#include "field/CScriptManager.h"
#include "field/FieldGlobals.h"
#include "field/MapBytes.h"
#include "field/ScriptBytes.h"
#include "field/ScriptGlobals.h"
#include "render/CMessage.h"
#include "render/CQuestBox.h"
#include "render/test_graphics_util.h"
#include "support/LeBytes.h"

namespace scripttest {

// Builds a small field from the game's own objects, loads script events into it and runs frames
// over them. Hooks append what the script asks of the rest of the game to the Calls list, and a
// log sink fills `log`; tests read both through Called and CountLog. A test loads events with Run
// or RunOne, advances with Step or FramesToEnd, then checks the results. The objects hang on
// globals that outlive a test, so SetUp and TearDown must stay in step.
struct Call {
  std::string what;
  int a, b, c;
};
// The hooks capture nothing and can only reach static data, hence this one shared list. It
// outlives each test, so SetUp empties it.
inline std::vector<Call>& Calls() {
  static std::vector<Call> calls;
  return calls;
}

// Rows of the fixture's units.
inline constexpr int kLeaderRow = 0;
// The row and zone numbers must match the positions of the entries in FixtureMap, and the params
// the p1 values given there.
inline constexpr int kVillagerRow = 4;
inline constexpr int kMonsterRow = 5;
inline constexpr int kVillagerParam = 5, kMonsterParam = 7;
inline constexpr int kZone = 4;
inline constexpr int kStackItem = 300, kSingleItem = 100;

class ScriptTest : public rendertest::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    Calls().clear();
    m_OldSink = engine::SetLogSink([this](std::string_view l) { log.emplace_back(l); });
    g_PlayWorldIndex = 0;
    g_PlayMode = kPlayField;
    g_ScriptIndex = 0;
    g_ScriptMapLoad = 0;
    ResetScriptGlobals();
    SaveHooks hooks;
    // A Call holds three numbers, so the message's last one is dropped. The type t lands in
    // Call::a, where Called looks first.
    hooks.SceneMessage = [](int t, int a, int b, int c) {
      Calls().push_back({"mess", t, a, b});
      (void)c;
    };
    // The name becomes part of the key: a save under "x" is recorded as "sif x" with the value in
    // a.
    hooks.ScriptIdxSave = [](const char* name, int v) {
      Calls().push_back({std::string("sif ") + name, v, 0, 0});
    };
    hooks.RegistPacket = [](int key, int, int, int) { Calls().push_back({"packet", key, 0, 0}); };
    hooks.CheckLobbyMission = [](int t, int v, int) { Calls().push_back({"lobby mission", t, v, 0}); };
    SetSaveHooks(hooks);

    slots = std::make_unique<CUnitSlot>();
    slots->party[0] = 0;
    slots->partyCount = 1;
    // Borrowed: `slots` keeps ownership, unlike the globals below, which TearDown deletes.
    g_UnitSlot = slots.get();
    g_Invetory = new CInventory();
    g_Invetory->SetItemTable({itemtest::MakeItem(kSingleItem, 0, 1), itemtest::MakeItem(kStackItem, 3, 0)});
    g_Mission = new CMissionCtrl();
    // Reads into g_Mission, so it must follow the line that creates it; World likewise needs
    // g_WorldmapInfo.
    ReadMissions();
    g_Message = new CMessage();
    g_EffectCtrl = new CEffectCtrl();
    g_WorldmapInfo = new CWorldmapInfo();
    World();
    g_UnitCtrl = new CUnitCtrl();
    g_Aster = new CAStar();
    g_MapCtrl = new CMapCtrl();
    g_FieldItem = new CFieldItem();
    package.Write("map/thema1/a.map", FixtureMap().Bytes());
    // Loaded by name, so the file has to be in the package first.
    g_MapCtrl->Load("map/thema1/a.map");
    script = std::make_unique<CScriptManager>();
    g_Script = script.get();
  }
  void TearDown() override {
    // Objects go in the reverse order of their creation. g_BattleScript and g_Box are not made by
    // SetUp; where a test left them null, delete does nothing.
    g_Script = nullptr;
    script.reset();
    delete g_BattleScript;
    g_BattleScript = nullptr;
    delete g_Box;
    g_Box = nullptr;
    delete g_FieldItem;
    g_FieldItem = nullptr;
    delete g_MapCtrl;
    g_MapCtrl = nullptr;
    delete g_Aster;
    g_Aster = nullptr;
    delete g_UnitCtrl;
    g_UnitCtrl = nullptr;
    delete g_WorldmapInfo;
    g_WorldmapInfo = nullptr;
    delete g_EffectCtrl;
    g_EffectCtrl = nullptr;
    delete g_Message;
    g_Message = nullptr;
    delete g_Mission;
    g_Mission = nullptr;
    delete g_Invetory;
    g_Invetory = nullptr;
    g_UnitSlot = nullptr;
    ResetSaveHooks();
    ResetScriptGlobals();
    // The capturing sink writes into this fixture's `log`, so it has to be replaced before the
    // fixture is destroyed.
    engine::SetLogSink(m_OldSink);
    RenderTest::TearDown();
  }

  static maptest::Map FixtureMap() {
    maptest::Map m;
    // The file holds each side less one: 3 and 2 make the map 4 x 3.
    m.widthMinusOne = 3;
    m.heightMinusOne = 2;
    // Three filler rows with id -1 put the villager on row 4 and the monster on row 5.
    m.units = {{0, 0, 90, 90},
               {0, -1},
               {0, -1},
               {0, -1},
               {2, 12, 180, 90, 0, kVillagerParam, 0},
               {1, 20, 400, 300, 0, kMonsterParam, 3}};
    // Four unused zones come first so that the real one gets index 4, which is kZone.
    m.zones = {{-1, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}, {500, 100, 600, 200}};
    return m;
  }
  void World() {
    testsupport::LeBytes o;
    // Each text follows its length: 4 for "Test", 1 for "a" and "b".
    o.I16(4);
    o.Text("Test", 4);
    o.I16(0);
    o.I16(2);
    for (auto [name, col] : {std::pair<std::string, int>{"a", 0}, {"b", 1}}) {
      o.I16(col);
      o.I16(0);
      o.I16(1);
      o.Text(name, 1);
    }
    o.I16(0);
    package.Write("map/thema1/world1.wrd", o.b);
    ASSERT_GT(g_WorldmapInfo->Load("map/thema1/world1.wrd"), 0);
  }
  // Two missions: talk to the villager, reach the zone.
  static void ReadMissions() {
    testsupport::LeBytes o;
    o.I32(2);
    for (auto [type, param, text] :
         {std::tuple<int, int, std::string>{kMisTalk, kVillagerParam, "Talk to her"},
          {kMisZone, kZone, "Find the well"}}) {
      o.I16(type);
      o.I16(param);
      o.I16(type == kMisTalk ? 0 : 1);  // the villager's switch; the zone's state
      // Every reward slot is written even though all are zero, as the title comes right after
      // them.
      for (int r = 0; r < kMisRewardCount; ++r) {
        o.I16(0);
        o.I32(0);
        o.I32(0);
      }
      o.I16(5);
      o.Text("title", 5);
      o.I16(static_cast<int>(text.size()));
      o.Text(text, text.size());
    }
    DataFileCtrl f;
    f.OpenMemory(o.b.data(), o.b.size(), false);
    ASSERT_EQ(g_Mission->Read(f), 2);
  }

  // Loads a script of these events.
  void Run(const std::vector<Event>& events) {
    Script s;
    s.events = events;
    const std::vector<uint8_t> bytes = s.Bytes();
    script->LoadMemory(bytes.data(), bytes.size());
  }
  // One command in an event that fires at once.
  void RunOne(const Cmd& c) { Run({{kTrigAtOnce, 0, 0, 0, {c}}}); }
  // Frames as the field runs them: the units step, then the script.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      g_UnitCtrl->Process();
      script->Process();
      // The script may open or close a box during its step, so the pointer is looked at afresh in
      // each frame.
      if (g_Box != nullptr) g_Box->Process();
    }
  }
  // A touch as the field hands it on: a plain quest box takes it first.
  void Touch(int x, int y) {
    // During a yes/no question the script gets the touch even with a box open.
    if (g_Box != nullptr && !script->AsksYesNo())
      g_Box->TouchIn(x, y);
    else
      script->TouchIn(x, y);
  }
  // Frames until the running event ends, at most `limit`; limit + 1 when it never does.
  int FramesToEnd(int limit = 400) {
    // Steps before it looks, so a script that is already idle gives 1. With the default limit, 401
    // means it was still running after 400 frames.
    for (int f = 1; f <= limit; ++f) {
      Step();
      if (!script->isRun()) return f;
    }
    return limit + 1;
  }
  int CountLog(const std::string& part) const {
    int n = 0;
    // Counts matching lines, not matches: a line holding the part twice adds one.
    for (const std::string& l : log) n += l.find(part) != std::string::npos ? 1 : 0;
    return n;
  }
  // Leaving b at -9999 accepts any b. Call::c is not compared, so a test that cares about it has
  // to read Calls itself.
  static bool Called(const std::string& what, int a, int b = -9999) {
    for (const Call& c : Calls())
      if (c.what == what && c.a == a && (b == -9999 || c.b == b)) return true;
    return false;
  }
  _UNITDATA& Unit(int row) { return g_UnitCtrl->units[row]; }

  std::unique_ptr<CScriptManager> script;
  std::unique_ptr<CUnitSlot> slots;
  std::vector<std::string> log;
  engine::LogSink m_OldSink;
};

}  // namespace scripttest
