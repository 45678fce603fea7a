// The frame step allocates nothing once a scene is loaded: every operator new of this test
// program is counted while a window of frames runs.
#include <gtest/gtest.h>

#include "FrameTestUtil.h"
#include "engine/Log.h"
#include "frame/CTitle.h"
#include "lobby/CGameLobby.h"
#include "save/CFileManager.h"
#include "support/CountingAllocator.h"

namespace frametest {
namespace {

class FrameAlloc : public FrameTest {
 protected:
  // Runs `frames` frames (with a tap now and then) and returns the allocations they made.
  long CountFrames(int frames) {
    // Lines go nowhere while counting: the harness's own capture would allocate.
    engine::LogSink previous = engine::SetLogSink([](std::string_view) {});
    testsupport::StartCountingAllocations();
    for (int i = 0; i < frames; ++i) {
      if (i % 50 == 10) app->TouchDown(0, 300, 200);
      if (i % 50 == 14) app->TouchUp(0, 300, 200);
      app->Step();
    }
    const long allocations = testsupport::StopCountingAllocations();
    engine::SetLogSink(std::move(previous));
    return allocations;
  }

  void WarmUp() {
    app->Step(150);
    // The host bridge's call log keeps its records' storage once each ring slot has been used;
    // the frame step's host calls (the advertisement requests) then record without allocating.
    for (size_t i = 0; i < engine::HostBridge::kCallLogCapacity; ++i)
      app->Host().Call("warm", "(I)V", {engine::HostValue::Int(0)});
  }
};

TEST(CountingAllocator, SeesTheProgramsAllocations) {
  // Held through a volatile pointer so the compiler cannot leave the allocation out.
  static int* volatile probe = nullptr;
  testsupport::StartCountingAllocations();
  probe = new int(7);
  const long counted = testsupport::StopCountingAllocations();
  delete probe;
  EXPECT_EQ(counted, 1);
}

TEST_F(FrameAlloc, TitleAndLobbyFramesAllocateNothing) {
  LaunchReady();
  ASSERT_GT(StepUntil<CTitle>(), 0);
  WarmUp();
  EXPECT_EQ(CountFrames(300), 0);

  // The lobby also ticks every timer each frame.
  SetProcess(kSceneLobby);
  ASSERT_GT(StepUntil<CGameLobby>(), 0);
  g_FileManager->m_bTimeLoaded = 1;
  WarmUp();
  EXPECT_EQ(CountFrames(300), 0);
}

}  // namespace
}  // namespace frametest
