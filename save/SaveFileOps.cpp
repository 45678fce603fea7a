// The system's file calls behind the save seam, and the switch that replaces them in tests.
#include "save/SaveFileOps.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace {

int SystemOpen(const char* path, int flags, mode_t mode) {
  return ::open(path, flags, mode);
}

const SaveFileOps kSystemOps = {&SystemOpen, &::write, &::fsync, &::close, &std::rename};
// Read by the writer thread, switched by tests while it is idle.
std::atomic<const SaveFileOps*> g_Ops{&kSystemOps};

}  // namespace

const SaveFileOps& SystemSaveFileOps() {
  return kSystemOps;
}

void SetSaveFileOps(const SaveFileOps* ops) {
  g_Ops = ops != nullptr ? ops : &kSystemOps;
}

const SaveFileOps& GetSaveFileOps() {
  return *g_Ops.load();
}
