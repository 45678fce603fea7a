// The writer thread: commits handed-over texts one by one, in the order they came. A failed
// commit is remembered for its file until a later commit of the same file succeeds.
#include "save/SaveWriter.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

constexpr unsigned kCommitFileMode = 0644;

}  // namespace

SaveWriter::SaveWriter() {
  for (Slot& s : m_Slot) {
    s.bytes.reserve(kSlotReserve);
  }
  m_Thread = std::thread([this] { Run(); });
}

SaveWriter::~SaveWriter() {
  {
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Stop = true;
  }
  m_Wake.notify_all();
  m_Thread.join();
}

void SaveWriter::Commit(int file, const char* path, const char* data, size_t size) {
  std::unique_lock<std::mutex> lock(m_Mutex);
  m_Idle.wait(lock, [this] { return m_Count < kSlots; });
  Slot& s = m_Slot[(m_Head + m_Count) % kSlots];
  s.file = file;
  std::snprintf(s.path.text, sizeof s.path.text, "%s", path);
  s.bytes.assign(data, size);
  ++m_Count;
  m_Wake.notify_one();
}

uint32_t SaveWriter::TakeFailures(SaveCommitError* error) {
  std::unique_lock<std::mutex> lock(m_Mutex);
  const uint32_t failed = m_Failed;
  if (error != nullptr) *error = m_Error;
  m_Failed = 0;
  return failed;
}

bool SaveWriter::Busy() {
  std::unique_lock<std::mutex> lock(m_Mutex);
  return m_Count > 0;
}

bool SaveWriter::WaitIdle(int timeoutMs) {
  std::unique_lock<std::mutex> lock(m_Mutex);
  return m_Idle.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_Count == 0; });
}

void SaveWriter::Run() {
  std::unique_lock<std::mutex> lock(m_Mutex);
  while (true) {
    m_Wake.wait(lock, [this] { return m_Stop || m_Count > 0; });
    if (m_Count == 0) return;  // stopping, and everything is committed
    Slot& s = m_Slot[m_Head];
    // The slot stays queued, and so untouched by the frame thread, while it is written.
    lock.unlock();
    SaveCommitError error;
    const bool ok = CommitSaveFile(s.path.text, s.bytes.data(), s.bytes.size(), kCommitFileMode, &error);
    lock.lock();
    const uint32_t bit = s.file >= 0 && s.file < 32 ? 1u << s.file : 0u;
    if (ok) {
      m_Failed &= ~bit;
    } else {
      m_Failed |= bit;
      m_Error = error;
    }
    m_Head = (m_Head + 1) % kSlots;
    --m_Count;
    m_Idle.notify_all();
  }
}

SaveWriter& GetSaveWriter() {
  // Destroyed at exit, which commits whatever is still queued. A forked child has no writer
  // thread, so it makes its own (the parent's copy is left alone, never used or joined).
  static std::unique_ptr<SaveWriter> writer;
  static pid_t owner = 0;
  if (writer == nullptr || owner != getpid()) {
    if (writer != nullptr) static_cast<void>(writer.release());
    writer = std::make_unique<SaveWriter>();
    owner = getpid();
  }
  return *writer;
}
