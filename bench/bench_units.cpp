// The units: loading a battle of 4 heroes and 36 enemies of the content pack (time and peak heap
// of the unit data, then with the sheets as well), and one frame of the action step with 8
// units acting, 40 effects and 50 projectiles live, drawn on the Recording back end, with the
// heap allocations of that frame.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "battle/CEffectCtrl.h"
#include "battle/CFireCtrl.h"
#include "battle/CUnitCtrl.h"
#include "data/DataFileCtrl.h"
#include "data/DataGlobals.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/RecordingRenderer.h"
#include "render/Graphics.h"
#include "render/Sound.h"

namespace {

std::atomic<long> g_allocations{0};
std::atomic<long> g_heapBytes{0};
std::atomic<long> g_heapPeak{0};

void Account(long delta) {
  const long now = g_heapBytes.fetch_add(delta, std::memory_order_relaxed) + delta;
  long peak = g_heapPeak.load(std::memory_order_relaxed);
  while (now > peak && !g_heapPeak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
}

}  // namespace

// Out of line, so that GCC sees malloc underneath and pairs it with the free below.
__attribute__((noinline)) void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  Account(static_cast<long>(malloc_usable_size(p)));
  return p;
}
__attribute__((noinline)) void operator delete(void* p) noexcept {
  if (p != nullptr) Account(-static_cast<long>(malloc_usable_size(p)));
  std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept {
  operator delete(p);
}

namespace {

constexpr int kHeroes = 4;
constexpr int kEnemyKinds[] = {10, 11, 12, 13, 14, 15, 31, 36};
constexpr int kActors = 8;
constexpr int kHeroX[] = {600, 533, 667, 733};
constexpr int kEnemyX[] = {200, 267, 133, 67};
constexpr int kLaneY[] = {252, 208, 208, 252};

bool UsePack() {
  static const bool ready = [] {
    engine::SetLogSink([](std::string_view) {});
    const char* dir = std::getenv("EV_CONTENT_DIR");
    engine::Files::SetPackageRoot(dir != nullptr ? dir : "build/content");
    g_Korean = 1;
    return engine::Files::PackageFileExists("unit/battle/battle0/battle_0_n.mot");
  }();
  return ready;
}

void LoadBattle(CUnitCtrl* units) {
  for (int row = 0; row < kUnitMax; ++row)
    units->LoadUnitData(row, row < kHeroes ? row : kEnemyKinds[row % 8], false);
}

size_t MotionBytes(const CUnitCtrl& units) {
  size_t bytes = 0;
  for (const _UNITDATA& u : units.units) bytes += u.motion.GetMemoryBytes();
  return bytes;
}

// The unit data alone: motion files and records, no sheets (no g_Grp).
void BM_LoadBattleUnitData(benchmark::State& state) {
  if (!UsePack()) return state.SkipWithError("the content pack has no unit files");
  ResetRenderGlobals(nullptr);
  delete g_Grp;
  g_Grp = nullptr;
  long peak = 0;
  size_t retained = 0;
  for (auto _ : state) {
    const long before = g_heapBytes.load();
    g_heapPeak = before;
    auto* units = new CUnitCtrl();
    LoadBattle(units);
    retained = sizeof(CUnitCtrl) + MotionBytes(*units);
    peak = g_heapPeak.load() - before;
    delete units;
  }
  state.counters["peak_heap_MB"] = static_cast<double>(peak) / (1 << 20);
  state.counters["unit_data_MB"] = static_cast<double>(retained) / (1 << 20);
  state.counters["motion_data_KB"] = static_cast<double>(retained - sizeof(CUnitCtrl)) / 1024;
}
BENCHMARK(BM_LoadBattleUnitData)->Unit(benchmark::kMillisecond);

// The same with every sheet decoded into the Recording renderer.
void BM_LoadBattleWithSheets(benchmark::State& state) {
  if (!UsePack()) return state.SkipWithError("the content pack has no unit files");
  engine::RecordingRenderer renderer;
  ResetRenderGlobals(&renderer);
  for (auto _ : state) {
    CUnitCtrl* units = new CUnitCtrl();
    LoadBattle(units);
    for (int row = 0; row < kHeroes; ++row) units->LoadAwakenSheets(row);
    delete units;
  }
  ResetRenderGlobals(nullptr);
}
BENCHMARK(BM_LoadBattleWithSheets)->Unit(benchmark::kMillisecond);

// Keeps the pools full: every missile and effect that ended is made again.
void RefillPools(const CUnitCtrl& units) {
  for (int i = 0; i < kFireMax; ++i) {
    if (g_FireCtrl->GetFire(i) != nullptr) continue;
    const int owner = i % kActors, target = owner < kHeroes ? owner + kHeroes : owner - kHeroes;
    g_FireCtrl->Create(kFireTypeHit, units.units[owner].x, units.units[owner].y, owner, 20,
                       units.units[target].x, units.units[target].y, 0, target);
  }
  static constexpr int kKinds[] = {kEffectNumber, kEffectHitFlash, kEffectCritNumber, kEffectHeal,
                                   kEffectStatus};
  for (int i = 0; i < kEffectMax; ++i)
    if (g_EffectCtrl->GetEffect(i) == nullptr)
      g_EffectCtrl->Create(kKinds[i % 5], 300 + i * 5, 200, static_cast<float>(100 + i), 0, 5);
}

// The sheets the effects and marks around the units draw from, and the damage number fonts.
void LoadBattleSheets() {
  static constexpr struct {
    int slot;
    const char* name;
  } kSheets[] = {{83, "hit_0"},         {84, "attk"},        {85, "ready_0"},    {86, "ready_1"},
                 {87, "battle_shadow"}, {89, "number"},      {92, "eff_awaken"}, {95, "shieldbuff1"},
                 {97, "skill_icon"},    {702, "healeffect"}, {828, "skill_font"}};
  for (const auto& s : kSheets) g_Grp->LoadSprite(s.slot, s.name);
  for (int font : {26, 2, 3, 4}) g_Grp->CreateNumber(font, 89, font == 26 ? 0 : (font == 2 ? 11 : 22), -1, 0);
}

void BM_BattleFrame(benchmark::State& state) {
  if (!UsePack()) return state.SkipWithError("the content pack has no unit files");
  engine::RecordingRenderer renderer;
  ResetRenderGlobals(&renderer);
  LoadBattleSheets();
  // The stand-in audio back end keeps a log of its calls; the game's own step plays through it.
  g_GameOption[kOptionEffects] = 0;
  g_PlayMode = 1;
  g_FireCtrl = new CFireCtrl();
  g_EffectCtrl = new CEffectCtrl();
  auto* units = new CUnitCtrl();
  for (int row = 0; row < kActors; ++row) {
    units->LoadUnitData(row, row < kHeroes ? row : kEnemyKinds[row], false);
    _UNITDATA& u = units->units[row];
    u.x = u.startX = row < kHeroes ? kHeroX[row] : kEnemyX[row - kHeroes];
    u.y = u.startY = kLaneY[row % kHeroes];
    u.targets[0] = row < kHeroes ? row + kHeroes : row - kHeroes;
    u.targetCount = 1;
  }
  auto act = [units](int row) {
    // Attack after attack: three blows and the finisher, queued again whenever the unit idles.
    _UNITDATA& u = units->units[row];
    if (u.action != kActionIdle || u.queueLength != 0) return;
    for (int a : {kActionAttack1, kActionAttack2, kActionAttack3, kActionFinisher}) units->AddMotion(row, a);
    units->ActionStart(row);
  };
  renderer.BeginFrame();
  for (int warm = 0; warm < 120; ++warm) {
    RefillPools(*units);
    for (int row = 0; row < kActors; ++row) act(row), units->Unit_BattleProc(row);
    renderer.BeginFrame();
    for (int row = 0; row < kActors; ++row) units->Unit_BattleDraw(row, row < kHeroes ? 0 : 1);
    g_EffectCtrl->Draw();
  }
  for (int row = 0; row < kActors; ++row) units->units[row].readyCount = row + 2;
  units->units[1].effectTurns[kStatusPoison] = 2;
  units->units[5].effectTurns[kStatusAttack] = 2, units->units[5].effectValue[kStatusAttack] = 10;
  long allocations = 0, frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    RefillPools(*units);
    renderer.BeginFrame();
    const long before = g_allocations.load();
    state.ResumeTiming();
    for (int row = 0; row < kActors; ++row) {
      act(row);
      units->Unit_BattleProc(row);
    }
    g_EffectCtrl->Process();
    for (int row = 0; row < kActors; ++row) units->Unit_BattleDraw(row, row < kHeroes ? 0 : 1);
    g_EffectCtrl->Draw();
    allocations += g_allocations.load() - before;
    ++frames;
  }
  state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["draw_records"] = static_cast<double>(renderer.GetLog().size());
  delete units;
  ResetUnitGlobals();
  ResetRenderGlobals(nullptr);
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
