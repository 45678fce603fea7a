// A battle's frames on the Recording back end: a ten-wave dungeon stage of four enemies a wave
// played by a script (each wave: a turn of the heroes, the enemies' answer, then the wave falls),
// with the cost of Process plus Draw per frame (mean and 99th percentile), whole battles per
// second, and the time of Init for that stage, the largest a stage file can describe.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "battle/CEffectCtrl.h"
#include "battle/CFireCtrl.h"
#include "battle/CGameBattle.h"
#include "battle/CGameBattleGlobals.h"
#include "battle/CGameBattleLinks.h"
#include "battle/CUnitCtrl.h"
#include "data/CDungeonInfo.h"
#include "data/CEncryption.h"
#include "data/CInventory.h"
#include "data/CMissionCtrl.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "data/CUtil.h"
#include "data/DataFileCtrl.h"
#include "data/DataGlobals.h"
#include "engine/Files.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/NullAudio.h"
#include "engine/RecordingRenderer.h"
#include "net/CNetWorkCtrl.h"
#include "render/CMessage.h"
#include "render/CUICtrl.h"
#include "render/Graphics.h"
#include "save/CFileManager.h"
#include "tests/support/LeBytes.h"

namespace {

constexpr int kEnemyIds[] = {20, 21, 22, 23};
constexpr int kHeroes = 4;
constexpr int kMotionFrames = 6;  // frames of every motion
constexpr int kMotionLayers = 6;  // sprite pieces of every frame
constexpr int kUnitSheetFrames = 16;
constexpr int kResultFrames = 30;  // frames of the result screen before the next battle

// --- Files, little-endian as the readers take them ---

using Bytes = testsupport::LeBytes;

std::vector<uint8_t> MotionFile(int unitId, int weaponType, int hp) {
  Bytes out;
  const int actions[] = {kActionIdle, kActionWeak, kActionMove, kActionDead, kActionHit, kActionAttack1};
  out.I16(static_cast<int>(std::size(actions)));
  out.I16(0);  // effect sheets
  for (int action : actions) {
    out.I16(action + kActionMotionOffset);
    out.I16(kMotionFrames - 1);
    for (int f = 0; f < kMotionFrames; ++f) {
      out.I16(kMotionLayers);
      for (int l = 0; l < kMotionLayers; ++l) {
        const int child = l + 1 < kMotionLayers && l % 3 == 0 ? 1 : 0;
        for (int v : {(l + f) % kUnitSheetFrames, l * 6 - 18, -40 + l * 9 + kMotionLayerYOffset, 0, 0, 0, 0})
          out.I16(v);
        out.I16(child);
        if (child) out.I16(l + 1);
        out.I16(4);
        out.I16(-4);
      }
      for (int v : {0, 0, 0, 0, 0, 1}) out.I16(v);  // no movement, hit, missile or sound; 3 steps
    }
  }
  for (int v : {unitId, weaponType, 0, 0}) out.I16(v);
  for (int v : {hp, 30, 10, 5, 10, 3, 2, 1, 10, 150, 0}) out.I32(v);
  out.Text("unit", 40);
  out.I16(90);
  out.I16(100);
  for (int i = 0; i < 10; ++i) out.I16(0);
  out.I16(0);
  out.I16(0);
  return out.b;
}

std::vector<uint8_t> StageFile() {
  Bytes out;
  out.Text("bench", kStageNameSize);
  for (int v : {50, 120, 3, 0}) out.I32(v);
  for (int v : {1, 0, 0, 0}) out.I16(v);
  for (int v : {100, 0, 0, 0}) out.I16(v);
  for (int w = 0; w < kWaveMax; ++w)
    for (int p = 0; p < kWavePlaces; ++p) out.I16(kEnemyIds[(w + p) % 4]);
  for (int w = 0; w < kWaveMax; ++w)
    for (int p = 0; p < kWavePlaces; ++p) out.I16(w);
  out.I16(kWaveMax);
  out.I16(2);
  return out.b;
}

std::vector<uint8_t> ListFile() {
  Bytes out;
  out.I32(1);
  out.Text("bench", kDunNameSize);
  out.I32(0);
  out.I32(1);
  for (int i = 0; i < kDunStageMax; ++i) out.Text(i == 0 ? "bench" : "", kStageFileNameSize);
  out.Text("", kDunTagBytes);
  return out.b;
}

// A unit's body sheet: 16 frames of 48 x 64 in a 256 x 256 picture.
void WriteUnitSheet(const std::string& base) {
  std::vector<uint8_t> ani;
  auto be16 = [&](int v) {
    ani.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    ani.push_back(static_cast<uint8_t>(v & 0xFF));
  };
  be16(kUnitSheetFrames);
  for (int f = 0; f < kUnitSheetFrames; ++f) {
    ani.push_back(0);
    for (int v : {(f % 4) * 64, (f / 4) * 64, 48, 64, 24, 64}) be16(v);
  }
  std::ofstream(base + ".ani", std::ios::binary).write(reinterpret_cast<const char*>(ani.data()), ani.size());
  std::vector<uint8_t> rgba(256 * 256 * 4, 200);
  engine::WritePng((base + ".png").c_str(), rgba.data(), 256, 256);
}

// The content pack's pictures (when it is there) with the bench's stage and units beside them.
class BenchPackage {
 public:
  BenchPackage() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ev_bench_battle_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    m_root = pattern;
    namespace fs = std::filesystem;
    const char* content = std::getenv("EV_CONTENT_DIR");
    const std::string dir = content != nullptr ? content : "build/content";
    std::error_code ec;
    if (fs::is_directory(dir)) {
      for (const auto& e : fs::recursive_directory_iterator(dir, ec)) {
        if (!e.is_regular_file()) continue;
        const fs::path to = fs::path(m_root) / fs::relative(e.path(), dir);
        fs::create_directories(to.parent_path(), ec);
        fs::create_symlink(fs::absolute(e.path()), to, ec);
      }
    }
    Write("dungeon/technical/tclist.dun", ListFile());
    Write("dungeon/technical/bench.btl", StageFile());
    for (int hero = 0; hero < kHeroes; ++hero) WriteUnit(hero, hero + 1, 400);
    for (int id : kEnemyIds) WriteUnit(id, 1, 60);
  }
  ~BenchPackage() {
    std::error_code ec;
    if (!m_root.empty()) std::filesystem::remove_all(m_root, ec);
  }
  const std::string& Root() const { return m_root; }

 private:
  // Never through a link into the content pack.
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path path = std::filesystem::path(m_root) / name;
    std::error_code ec;
    std::filesystem::remove(path, ec);
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  void WriteUnit(int id, int weaponType, int hp) {
    const std::string folder = "unit/battle/battle" + std::to_string(id) + "/";
    const std::string base = folder + "battle_" + std::to_string(id) + "_n";
    Write(base + ".mot", MotionFile(id, weaponType, hp));
    std::filesystem::create_directories(m_root + "/" + folder);
    WriteUnitSheet(m_root + "/" + base);
  }

  std::string m_root;
};

// Every singleton a battle talks to, over a Recording renderer; the party of four heroes.
class BattleWorld {
 public:
  BattleWorld() {
    engine::SetLogSink([](std::string_view) {});
    engine::SetAudio(&m_audio);
    engine::Files::SetPackageRoot(m_package.Root());
    g_Korean = 1;
    ResetRenderGlobals(&m_renderer);
    ResetDataGlobals();
    g_Util = new CUtil();
    g_Enc = new CEncryption();
    g_Invetory = new CInventory();
    std::vector<_ITEMDATA> table(4);
    for (int i = 0; i < 4; ++i) {
      table[i] = {};
      table[i].code = static_cast<int16_t>(100 + i);
      table[i].kind = 1;
      table[i].dropClass = 1;
    }
    g_Invetory->SetItemTable(table);
    g_UnitSlot = new CUnitSlot();
    for (int hero = 0; hero < kHeroes; ++hero) {
      g_UnitSlot->Insert(hero);
      g_UnitSlot->InsertParty(hero, hero);
    }
    g_Mission = new CMissionCtrl();
    g_UICtrl = new CUICtrl();
    g_FireCtrl = new CFireCtrl();
    g_EffectCtrl = new CEffectCtrl();
    g_FileManager = new CFileManager();
    g_FileManager->Init();
    g_NetWorkCtrl = new CNetWorkCtrl();
    g_FirstStart = 0;
    g_PlayMode = 1;
    for (const auto& [slot, name] : {std::pair{65, "pause"},
                                     {68, "result"},
                                     {69, "battleitem"},
                                     {79, "battleui"},
                                     {88, "battle_life"},
                                     {89, "number"},
                                     {90, "battleicon"},
                                     {96, "targeting"}})
      g_Grp->LoadSprite(slot, name);
    SaveHooks hooks;
    hooks.SceneMessage = [](int type, int a, int b, int c) {
      if (CGameBattle* battle = CGameBattle::GetCurrent(); battle != nullptr && type != 1)
        battle->SendMess(type, a, b, c);
    };
    SetSaveHooks(hooks);
  }
  ~BattleWorld() {
    ResetSaveHooks();
    delete g_FileManager;
    g_FileManager = nullptr;
    delete g_NetWorkCtrl;
    g_NetWorkCtrl = nullptr;
    ResetBattleLinks();
    ResetBattleGlobals();
    ResetUnitGlobals();
    ResetUIGlobals();
    ResetMissionGlobals();
    ResetItemRosterGlobals();
    ResetDataGlobals();
    ResetRenderGlobals(nullptr);
    engine::SetAudio(nullptr);
    engine::SetLogSink(nullptr);
  }

  void Start(CGameBattle& battle) {
    g_Dungeon = kBattleDungeon;
    g_DungeonType = g_DungeonPage = g_DungeonIdx = 0;
    for (int hero = 0; hero < kHeroes; ++hero) g_UnitSlot->SetHP(hero, g_UnitSlot->GetOrgHP(hero));
    battle.Init();
  }
  void Frame(CGameBattle& battle) {
    m_renderer.BeginFrame();
    battle.Process();
    battle.Draw();
    g_ProcTimer = (g_ProcTimer + 1) % 65536;
  }
  int QuadsLastFrame() const { return static_cast<int>(m_renderer.GetLog().size()); }

 private:
  BenchPackage m_package;
  engine::RecordingRenderer m_renderer;
  engine::NullAudio m_audio;
};

// The script of a battle: what the player does before each frame. Returns false once the
// result screen has been shown long enough.
class BattleScript {
 public:
  bool BeforeFrame(CGameBattle& b) {
    if (b.result != kResultNone) return ++m_resultFrames <= kResultFrames;
    if (b.waveBanner != 0 || b.phase != kPhaseInput) return true;
    if (m_turns < 2) {
      ++m_turns;
      b.SetAttack();  // a chain ends: the heroes' turn, then the enemies answer
      return true;
    }
    // The heroes' attack brought the wave down.
    for (int row : b.enemyPositions)
      if (_UNITDATA* u = b.units->GetUnit(row)) u->hp = 0;
    b.phase = kPhaseAttack;
    m_turns = 0;
    return true;
  }

 private:
  int m_turns = 0;
  int m_resultFrames = 0;
};

void BM_BattleFrame(benchmark::State& state) {
  BattleWorld world;
  CGameBattle* battle = new CGameBattle();
  world.Start(*battle);
  BattleScript script;
  std::vector<double> times;
  times.reserve(1 << 20);
  long quads = 0, frames = 0;
  for (auto _ : state) {
    if (!script.BeforeFrame(*battle)) {
      state.PauseTiming();
      battle->Free();
      delete battle;
      battle = new CGameBattle();
      world.Start(*battle);
      script = BattleScript();
      state.ResumeTiming();
    }
    const auto t0 = std::chrono::steady_clock::now();
    world.Frame(*battle);
    const auto t1 = std::chrono::steady_clock::now();
    if (times.size() < times.capacity())
      times.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    quads += world.QuadsLastFrame();
    ++frames;
  }
  battle->Free();
  delete battle;
  if (!times.empty()) {
    double sum = 0;
    for (double t : times) sum += t;
    std::sort(times.begin(), times.end());
    state.counters["mean_us"] = sum / static_cast<double>(times.size());
    state.counters["p99_us"] = times[std::min(times.size() - 1, times.size() * 99 / 100)];
  }
  state.counters["draws_per_frame"] = frames > 0 ? static_cast<double>(quads) / frames : 0;
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_BattlesPerSecond(benchmark::State& state) {
  BattleWorld world;
  long frames = 0;
  for (auto _ : state) {
    CGameBattle battle;
    world.Start(battle);
    BattleScript script;
    while (script.BeforeFrame(battle)) {
      world.Frame(battle);
      ++frames;
    }
    battle.Free();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["frames_per_battle"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BattlesPerSecond)->Unit(benchmark::kMillisecond);

void BM_InitLargestStage(benchmark::State& state) {
  BattleWorld world;
  for (auto _ : state) {
    CGameBattle battle;
    world.Start(battle);
    state.PauseTiming();
    battle.Free();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_InitLargestStage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
