// A battle's frames on the Recording back end: a ten-wave dungeon stage of four enemies a wave
// played through the board's touches as the recorded battle plays it (whenever the board waits,
// a chain drawn across the next row), seeded so that every run plays the same battles, with the
// cost of Process plus Draw per frame (mean and 99th percentile), whole battles per second, and
// the time of Init for that stage, the largest a stage file can describe.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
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

// Monster kinds of the content pack, with their real motions and sheets.
constexpr int kEnemyIds[] = {10, 11, 12, 13};
constexpr int kHeroes = 4;
constexpr int kHeroLevel = 30;
constexpr int kResultFrames = 30;  // frames of the result screen before the next battle
// The rule rolls of every battle start from this seed, so each run plays the same battles.
constexpr long kBattleSeed = 20261225;
// A battle that has not ended after this many frames is started again (none does so far).
constexpr int kBattleFramesMax = 60000;
// The board's cell centres, as the recorded battle touches them.
constexpr int kCellLeft = 124;
constexpr int kCellTop = 322;
constexpr int kCellPitch = 61;
constexpr int kFramesPerCell = 2;

// --- Files, little-endian as the readers take them ---

using Bytes = testsupport::LeBytes;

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

// A copy of the content pack (when it is there) with the bench's stage list and stage written
// over it: the copy is the bench's own, so nothing it writes can reach the pack.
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
        fs::copy_file(e.path(), to, fs::copy_options::overwrite_existing, ec);
      }
    }
    Write("dungeon/technical/tclist.dun", ListFile());
    Write("dungeon/technical/bench.btl", StageFile());
  }
  ~BenchPackage() {
    std::error_code ec;
    if (!m_root.empty()) std::filesystem::remove_all(m_root, ec);
  }
  const std::string& Root() const { return m_root; }

 private:
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path path = std::filesystem::path(m_root) / name;
    std::error_code ec;
    std::filesystem::remove(path, ec);
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }

  std::string m_root;
};

// One copy of the pack for the whole run.
const BenchPackage& Package() {
  static const BenchPackage package;
  return package;
}

// Every singleton a battle talks to, over a Recording renderer; the party of four heroes. A
// world serves one battle: what a battle leaves behind (experience, drops, progress) would make
// the next one differ.
class BattleWorld {
 public:
  BattleWorld() {
    engine::SetLogSink([](std::string_view) {});
    engine::SetAudio(&m_audio);
    engine::Files::SetPackageRoot(Package().Root());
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
      // A party grown enough to clear the ten waves, so a battle plays every wave to its end.
      g_UnitSlot->SetLevel(hero, kHeroLevel);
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
    srand48(kBattleSeed);
    g_ProcTimer = 0;
    g_Dungeon = kBattleDungeon;
    g_DungeonType = g_DungeonPage = g_DungeonIdx = 0;
    // Every battle starts from the same party: a won battle's experience and a filled awakening
    // gauge would otherwise make the next one shorter.
    for (int hero = 0; hero < kHeroes; ++hero) {
      g_UnitSlot->SetLevel(hero, kHeroLevel);
      if (_UNITSLOT* slot = g_UnitSlot->GetSlot(g_UnitSlot->GetUnitSlot(hero))) slot->exp = 0;
      g_UnitSlot->SetAwakenCount(hero, 0);
      g_UnitSlot->SetHP(hero, g_UnitSlot->GetOrgHP(hero));
    }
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
  engine::RecordingRenderer m_renderer;
  engine::NullAudio m_audio;
};

// The player of a battle: whenever the board waits for input, a finger goes down on the first
// cell of the next row, moves one cell every two frames to the last and lifts; the chain's runes
// then become the heroes' attacks under the real rules. Returns false once the result screen has
// been shown long enough.
class BattleScript {
 public:
  bool BeforeFrame(CGameBattle& b) {
    if (b.result != kResultNone) {
      if (m_resultFrames == 0) m_won = b.result == kResultOver;
      return ++m_resultFrames <= kResultFrames;
    }
    if (++m_frames > kBattleFramesMax) return false;
    if (m_step < 0) {
      if (b.waveBanner != 0 || b.phase != kPhaseInput) return true;
      m_step = 0;
    }
    const int y = kCellTop + kCellPitch * m_row;
    const int col = m_step / kFramesPerCell;
    if (m_step == 0) {
      b.TouchIn(kCellLeft, y);
    } else if (col < kBoardCols) {
      if (m_step % kFramesPerCell == 0) b.TouchMove(kCellLeft + kCellPitch * col, y);
    } else {
      b.TouchOut(kCellLeft + kCellPitch * (kBoardCols - 1), y);
      m_step = -1;
      m_row = (m_row + 1) % kBoardRows;
      ++m_chains;
      return true;
    }
    ++m_step;
    return true;
  }
  int Chains() const { return m_chains; }
  bool Won() const { return m_won; }

 private:
  int m_step = -1;  // -1: no finger down
  int m_row = 0;
  int m_chains = 0;
  int m_frames = 0;
  int m_resultFrames = 0;
  bool m_won = false;
};

void BM_BattleFrame(benchmark::State& state) {
  auto world = std::make_unique<BattleWorld>();
  CGameBattle* battle = new CGameBattle();
  world->Start(*battle);
  BattleScript script;
  std::vector<double> times;
  times.reserve(1 << 20);
  long quads = 0, frames = 0, chains = 0, battles = 0;
  for (auto _ : state) {
    if (!script.BeforeFrame(*battle)) {
      state.PauseTiming();
      chains += script.Chains();
      ++battles;
      battle->Free();
      delete battle;
      world.reset();
      world = std::make_unique<BattleWorld>();
      battle = new CGameBattle();
      world->Start(*battle);
      script = BattleScript();
      state.ResumeTiming();
    }
    const auto t0 = std::chrono::steady_clock::now();
    world->Frame(*battle);
    const auto t1 = std::chrono::steady_clock::now();
    if (times.size() < times.capacity())
      times.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    quads += world->QuadsLastFrame();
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
  state.counters["chains_per_battle"] = battles > 0 ? static_cast<double>(chains) / battles : 0;
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_BattlesPerSecond(benchmark::State& state) {
  long frames = 0, chains = 0, wins = 0, waves = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<BattleWorld>();
    state.ResumeTiming();
    CGameBattle battle;
    world->Start(battle);
    BattleScript script;
    while (script.BeforeFrame(battle)) {
      world->Frame(battle);
      ++frames;
    }
    chains += script.Chains();
    wins += script.Won() ? 1 : 0;
    waves += battle.waveIndex + 1;
    battle.Free();
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  const double battles = static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations());
  state.counters["frames_per_battle"] = static_cast<double>(frames) / battles;
  state.counters["chains_per_battle"] = static_cast<double>(chains) / battles;
  state.counters["won_share"] = static_cast<double>(wins) / battles;
  state.counters["waves_reached"] = static_cast<double>(waves) / battles;
}
BENCHMARK(BM_BattlesPerSecond)->Unit(benchmark::kMillisecond);

void BM_InitLargestStage(benchmark::State& state) {
  for (auto _ : state) {
    // A fresh world each time, so that every Init finds none of its sheets loaded.
    state.PauseTiming();
    auto world = std::make_unique<BattleWorld>();
    CGameBattle battle;
    state.ResumeTiming();
    world->Start(battle);
    state.PauseTiming();
    battle.Free();
    world.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_InitLargestStage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
