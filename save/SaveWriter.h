// The one writer thread that commits the progress files in queue order, so that the fsyncs that
// make a save durable never stall a frame. The frame thread hands over finished texts; a write
// that fails is reported back by file, and the save manager queues that file's save again.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "save/SaveFileIo.h"

class SaveWriter {
 public:
  // Texts handed over and not yet committed; with all taken, handing over waits for one.
  static constexpr int kSlots = 12;
  // Each slot keeps room for the largest text, so handing one over does not allocate.
  static constexpr size_t kSlotReserve = 320 * 1024;

  SaveWriter();
  ~SaveWriter();  // commits what is queued, then stops
  SaveWriter(const SaveWriter&) = delete;
  SaveWriter& operator=(const SaveWriter&) = delete;

  // Queues the bytes of progress file `file` for the file at `path`.
  void Commit(int file, const char* path, const char* data, size_t size);
  // The files (bit n for file n) whose last commit failed and was not followed by one that
  // succeeded, with the last error; cleared by the call.
  uint32_t TakeFailures(SaveCommitError* error);
  // True while texts wait to be committed.
  bool Busy();
  // Blocks until nothing is queued (or `timeoutMs` passed); true when idle.
  bool WaitIdle(int timeoutMs);

 private:
  struct Slot {
    int file = 0;
    SavePathBuf path;
    std::string bytes;
  };
  void Run();

  std::mutex m_Mutex;
  std::condition_variable m_Wake;  // work queued, or stop
  std::condition_variable m_Idle;  // a commit finished
  Slot m_Slot[kSlots];
  int m_Head = 0;   // next slot to commit
  int m_Count = 0;  // slots queued
  uint32_t m_Failed = 0;
  SaveCommitError m_Error;
  bool m_Stop = false;
  std::thread m_Thread;
};

// The process's writer, started on first use.
SaveWriter& GetSaveWriter();
