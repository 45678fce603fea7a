// A battle allocates nothing per frame once Init has run: every operator new of this test program
// is counted while a ten-wave stage is played to its result screen.
#include <atomic>
#include <cstdlib>
#include <new>

#include "battle/test_battle_util.h"

namespace {
std::atomic<bool> g_Counting{false};
std::atomic<long> g_Allocations{0};

void* CountedAlloc(std::size_t n) {
  if (g_Counting.load(std::memory_order_relaxed)) g_Allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n != 0 ? n : 1);
}
}  // namespace

// These replace the program's allocation functions, so malloc and free pair up by design. They
// are the only replacement in this test program.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  if (void* p = CountedAlloc(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  if (void* p = CountedAlloc(n)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  return CountedAlloc(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  return CountedAlloc(n);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop

namespace battletest {
namespace {

TEST_F(BattleTest, AllocatesNothingPerFrameAfterInit) {
  WriteDungeon({WavesStage(kWaveMax)});
  StartDungeon();
  // Log lines are counted, not kept, while the allocations are counted: keeping them allocates.
  int lines = 0;
  const engine::LogSink old = engine::SetLogSink([&lines](std::string_view) { ++lines; });
  g_Allocations = 0;
  g_Counting = true;
  int frames = 0;
  for (int wave = 0; wave < kWaveMax && battle.result == kResultNone; ++wave) {
    frames += StepUntil([&] { return battle.waveBanner == 0; }, 200);
    // Two turns with the enemies' answers, then the wave falls.
    for (int turn = 0; turn < 2; ++turn) {
      battle.SetAttack();
      frames += StepUntil([&] { return battle.phase == kPhaseInput; }, 100);
    }
    KillWave();
    frames += StepUntil([&] { return battle.waveIndex != wave || battle.result != kResultNone; }, 200);
  }
  Step(30);  // the result screen
  g_Counting = false;
  engine::SetLogSink(old);
  EXPECT_EQ(battle.result, kResultOver);
  EXPECT_EQ(battle.resultAlpha, kResultAlphaFull);
  EXPECT_GT(frames, 10 * 60);
  EXPECT_EQ(g_Allocations.load(), 0) << "over " << frames + 30 << " frames";
}

}  // namespace
}  // namespace battletest
