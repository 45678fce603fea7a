// A few worker threads for load-time work that touches no game state: every task writes only
// into buffers of its own, and the caller waits for the whole batch before it uses a result.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// The CPUs of the process's affinity mask (a `taskset` or a container's cpuset narrows it, the
// machine's core count does not), at least 1.
int UsableCpuCount();

class WorkerPool {
 public:
  // Decoding a sheet is memory-bound: more than four threads gain nothing on a phone or a PC.
  static constexpr int kMaxThreads = 4;

  // The pool shared by the loaders: UsableCpuCount() threads at most kMaxThreads, the calling
  // thread counted as one. Its workers start on first use.
  static WorkerPool& Shared();

  // `threads` counts the caller, which always works too: 1 runs everything on the caller.
  explicit WorkerPool(int threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Calls task(context, i) for every i in [0, count), spread over the workers and the calling
  // thread, and returns when every call has returned. Tasks must not call Run themselves.
  using Task = void (*)(void* context, size_t index);
  void Run(size_t count, Task task, void* context);

  int GetThreadCount() const { return static_cast<int>(m_workers.size()) + 1; }

 private:
  void WorkerLoop();
  // Takes and runs indices of the current batch until none is left.
  void Drain(std::unique_lock<std::mutex>& lock);

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::condition_variable m_done;
  std::vector<std::thread> m_workers;
  Task m_task = nullptr;
  void* m_context = nullptr;
  size_t m_count = 0;
  size_t m_next = 0;
  size_t m_running = 0;
  bool m_stop = false;
};

}  // namespace engine
