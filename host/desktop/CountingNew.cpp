// The program's allocation functions: plain malloc and free, each operator new also reported to
// the frame thread's allocation counter, which EV_COUNT_ALLOCS=1 turns on for the summary line.
#include <cstdlib>
#include <new>

#include "engine/FrameAllocations.h"

namespace {
void* CountedAlloc(std::size_t n) {
  engine::CountAllocation();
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
