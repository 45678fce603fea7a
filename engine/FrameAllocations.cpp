// The frame thread's allocation counter and the scene-work mark of the current frame.
#include "engine/FrameAllocations.h"

namespace engine {

namespace {
// Thread-local so that the socket worker's and the mixer's allocations never reach the count.
thread_local bool t_counting = false;
thread_local long t_allocations = 0;
bool g_sceneWork = false;
}  // namespace

void CountAllocation() {
  if (t_counting) ++t_allocations;
}

void SetAllocationCounting(bool on) {
  t_counting = on;
}

long GetAllocationCount() {
  return t_allocations;
}

void MarkSceneWork() {
  g_sceneWork = true;
}

bool TakeSceneWork() {
  const bool marked = g_sceneWork;
  g_sceneWork = false;
  return marked;
}

}  // namespace engine
