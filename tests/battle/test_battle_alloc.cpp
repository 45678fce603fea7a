// A battle allocates nothing per frame once Init has run: every operator new of this test program
// is counted while a ten-wave stage is played to its result screen.

#include "battle/test_battle_util.h"
#include "support/CountingAllocator.h"

namespace battletest {
namespace {

TEST_F(BattleTest, AllocatesNothingPerFrameAfterInit) {
  WriteDungeon({WavesStage(kWaveMax)});
  StartDungeon();
  // Log lines are counted, not kept, while the allocations are counted: keeping them allocates.
  int lines = 0;
  const engine::LogSink old = engine::SetLogSink([&lines](std::string_view) { ++lines; });
  testsupport::StartCountingAllocations();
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
  const long allocations = testsupport::StopCountingAllocations();
  engine::SetLogSink(old);
  EXPECT_EQ(battle.result, kResultOver);
  EXPECT_EQ(battle.resultAlpha, kResultAlphaFull);
  EXPECT_GT(frames, 10 * 60);
  EXPECT_EQ(allocations, 0) << "over " << frames + 30 << " frames";
}

}  // namespace
}  // namespace battletest
