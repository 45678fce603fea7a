// The file system calls every save write goes through, so that tests can make a write run out of
// space or a sync or rename fail and check that nothing is lost or reported done.
#pragma once

#include <sys/types.h>

#include <cstddef>

struct SaveFileOps {
  int (*Open)(const char* path, int flags, mode_t mode);
  ssize_t (*Write)(int fd, const void* data, size_t size);
  int (*Fsync)(int fd);
  int (*Close)(int fd);
  int (*Rename)(const char* from, const char* to);
};

// The system's calls.
const SaveFileOps& SystemSaveFileOps();
// The calls in use; null puts the system's back.
void SetSaveFileOps(const SaveFileOps* ops);
const SaveFileOps& GetSaveFileOps();
