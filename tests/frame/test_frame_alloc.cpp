// The frame step allocates nothing once a scene is loaded: every operator new of this test
// program is counted while a window of frames runs.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "FrameTestUtil.h"
#include "engine/Log.h"
#include "frame/CTitle.h"
#include "lobby/CGameLobby.h"
#include "save/CFileManager.h"

namespace {
std::atomic<bool> g_Counting{false};
std::atomic<long> g_Allocations{0};

void* CountedAlloc(std::size_t n) {
  if (g_Counting.load(std::memory_order_relaxed)) g_Allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n != 0 ? n : 1);
}
}  // namespace

// These replace the program's allocation functions, so malloc and free pair up by design.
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

namespace frametest {
namespace {

class FrameAlloc : public FrameTest {
 protected:
  // Runs `frames` frames (with a tap now and then) and returns the allocations they made.
  long CountFrames(int frames) {
    // Lines go nowhere while counting: the harness's own capture would allocate.
    engine::LogSink previous = engine::SetLogSink([](std::string_view) {});
    g_Allocations = 0;
    g_Counting = true;
    for (int i = 0; i < frames; ++i) {
      if (i % 50 == 10) app->TouchDown(0, 300, 200);
      if (i % 50 == 14) app->TouchUp(0, 300, 200);
      app->Step();
    }
    g_Counting = false;
    engine::SetLogSink(std::move(previous));
    return g_Allocations.load();
  }

  void WarmUp() {
    app->Step(150);
    // The host bridge's call log keeps its records' storage once each ring slot has been used;
    // the frame step's host calls (the advertisement requests) then record without allocating.
    for (size_t i = 0; i < engine::HostBridge::kCallLogCapacity; ++i)
      app->Host().Call("warm", "(I)V", {engine::HostValue::Int(0)});
  }
};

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
