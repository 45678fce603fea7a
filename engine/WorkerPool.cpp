// The load-time worker pool: a batch of indexed tasks handed out one index at a time under one
// mutex (the tasks are whole pictures, so the lock is taken a few hundred times per load).
#include "engine/WorkerPool.h"

#include <sched.h>

#include <algorithm>

namespace engine {

int UsableCpuCount() {
  int cpus = 0;
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) cpus = CPU_COUNT(&set);
  // A mask larger than cpu_set_t makes the call fail; the core count is then the best guess.
  if (cpus <= 0) cpus = static_cast<int>(std::thread::hardware_concurrency());
  return std::max(cpus, 1);
}

WorkerPool& WorkerPool::Shared() {
  static WorkerPool pool(std::min(UsableCpuCount(), kMaxThreads));
  return pool;
}

WorkerPool::WorkerPool(int threads) {
  const int workers = std::max(threads, 1) - 1;
  m_workers.reserve(static_cast<size_t>(workers));
  for (int i = 0; i < workers; ++i) m_workers.emplace_back([this] { WorkerLoop(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = true;
  }
  m_wake.notify_all();
  for (std::thread& t : m_workers) t.join();
}

void WorkerPool::Drain(std::unique_lock<std::mutex>& lock) {
  while (m_next < m_count) {
    const size_t index = m_next++;
    ++m_running;
    const Task task = m_task;
    void* const context = m_context;
    lock.unlock();
    task(context, index);
    lock.lock();
    --m_running;
  }
  if (m_running == 0) m_done.notify_all();
}

void WorkerPool::WorkerLoop() {
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    m_wake.wait(lock, [this] { return m_stop || m_next < m_count; });
    if (m_stop) return;
    Drain(lock);
  }
}

void WorkerPool::Run(size_t count, Task task, void* context) {
  if (count == 0 || task == nullptr) return;
  if (m_workers.empty() || count == 1) {
    for (size_t i = 0; i < count; ++i) task(context, i);
    return;
  }
  std::unique_lock<std::mutex> lock(m_mutex);
  m_task = task;
  m_context = context;
  m_count = count;
  m_next = 0;
  m_running = 0;
  m_wake.notify_all();
  Drain(lock);
  m_done.wait(lock, [this] { return m_next >= m_count && m_running == 0; });
  // No worker can take an index of the finished batch now.
  m_count = m_next = 0;
  m_task = nullptr;
  m_context = nullptr;
}

}  // namespace engine
