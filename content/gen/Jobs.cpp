// The thread count from the scheduler's affinity mask, and the pool that runs the tasks.
#include "content/gen/Jobs.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

namespace content {

namespace {

constexpr int kMaxJobs = 8;
std::atomic<int> g_jobs{0};

}  // namespace

int DefaultJobCount() {
  int cpus = 0;
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) cpus = CPU_COUNT(&set);
  // A mask larger than cpu_set_t makes the call fail; the core count is then the best guess.
  if (cpus <= 0) cpus = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cpus, 1, kMaxJobs);
}

int JobCount() {
  int jobs = g_jobs.load();
  return jobs > 0 ? jobs : DefaultJobCount();
}

void SetJobCount(int jobs) {
  g_jobs = std::max(jobs, 0);
}

bool RunTasks(const std::vector<Task>& tasks, std::string* error) {
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex errorMutex;
  auto worker = [&] {
    for (size_t i = 0; !failed && (i = next++) < tasks.size();) {
      std::string message;
      bool done = false;
      try {
        done = tasks[i](&message);
      } catch (const std::exception& e) {
        message = std::string("description error: ") + e.what();
      }
      if (!done) {
        std::lock_guard<std::mutex> lock(errorMutex);
        if (!failed.exchange(true)) *error = message;
      }
    }
  };
  const int jobs = std::min<int>(JobCount(), static_cast<int>(std::max<size_t>(tasks.size(), 1)));
  std::vector<std::thread> threads;
  threads.reserve(static_cast<size_t>(jobs));
  for (int t = 0; t < jobs; ++t) threads.emplace_back(worker);
  for (std::thread& t : threads) t.join();
  return !failed;
}

}  // namespace content
