// The load-time worker pool: every index of a batch runs exactly once whatever the pool's size,
// Run returns only when all have, and the pool's size follows the CPU affinity mask.
#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/WorkerPool.h"

namespace {

struct Counts {
  std::vector<std::atomic<int>> runs;
  std::atomic<int> finished{0};
  explicit Counts(size_t n) : runs(n) {}
};

TEST(WorkerPool, RunsEveryIndexOnceAndWaitsForAll) {
  for (int threads : {1, 2, 4}) {
    SCOPED_TRACE(threads);
    engine::WorkerPool pool(threads);
    EXPECT_EQ(pool.GetThreadCount(), threads);
    // Batches of several sizes in a row on the same workers, including empty and single ones.
    for (size_t count : {0u, 1u, 3u, 257u, 1000u}) {
      Counts counts(count);
      pool.Run(
          count,
          [](void* context, size_t i) {
            auto* c = static_cast<Counts*>(context);
            // Uneven work, so the indices finish out of order.
            if (i % 7 == 0) std::this_thread::yield();
            c->runs[i].fetch_add(1);
            c->finished.fetch_add(1);
          },
          &counts);
      EXPECT_EQ(counts.finished.load(), static_cast<int>(count));
      for (size_t i = 0; i < count; ++i) ASSERT_EQ(counts.runs[i].load(), 1) << i;
    }
  }
}

TEST(WorkerPool, SharedPoolFollowsTheAffinityMask) {
  cpu_set_t saved;
  ASSERT_EQ(sched_getaffinity(0, sizeof(saved), &saved), 0);
  const int all = CPU_COUNT(&saved);
  EXPECT_EQ(engine::UsableCpuCount(), all);
  int first = 0;
  while (!CPU_ISSET(first, &saved)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
  EXPECT_EQ(engine::UsableCpuCount(), 1);
  ASSERT_EQ(sched_setaffinity(0, sizeof(saved), &saved), 0);
  const int shared = engine::WorkerPool::Shared().GetThreadCount();
  EXPECT_GE(shared, 1);
  EXPECT_LE(shared, engine::WorkerPool::kMaxThreads);
  EXPECT_LE(shared, all);
}

}  // namespace
