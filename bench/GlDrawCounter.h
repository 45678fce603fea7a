// Counts the draw calls a GL context makes, from outside the code that makes them: the draw
// entries of the context's dispatch table in Mesa's GL API library are swapped for counting
// ones, so even a renderer whose GL calls we cannot see (SDL's) is counted like our own.
#pragma once

#include <GLES2/gl2.h>
#include <dlfcn.h>

namespace benchgl {

struct DrawCounter {
  long drawArrays = 0;
  long drawElements = 0;
  long Total() const { return drawArrays + drawElements; }
};

namespace detail {
using DrawArraysFn = void (*)(GLenum, GLint, GLsizei);
using DrawElementsFn = void (*)(GLenum, GLsizei, GLenum, const void*);
// One counted context is enough for the benchmark: the other side counts its own calls.
inline DrawCounter g_counter;
inline DrawArraysFn g_drawArrays = nullptr;
inline DrawElementsFn g_drawElements = nullptr;
inline void CountedDrawArrays(GLenum mode, GLint first, GLsizei count) {
  ++g_counter.drawArrays;
  g_drawArrays(mode, first, count);
}
inline void CountedDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
  ++g_counter.drawElements;
  g_drawElements(mode, count, type, indices);
}
}  // namespace detail

// Installs the counters in the dispatch table of the context current now. False when the GL
// library is not Mesa's (no table to reach): the count is then unknown, not zero.
inline bool CountDrawsOfCurrentContext() {
  void* glapi = dlopen("libglapi.so.0", RTLD_NOW | RTLD_NOLOAD);
  if (glapi == nullptr) return false;
  using GetDispatch = void** (*)();
  using GetOffset = int (*)(const char*);
  auto getDispatch = reinterpret_cast<GetDispatch>(dlsym(glapi, "_glapi_get_dispatch"));
  auto getOffset = reinterpret_cast<GetOffset>(dlsym(glapi, "_glapi_get_proc_offset"));
  if (getDispatch == nullptr || getOffset == nullptr) return false;
  void** table = getDispatch();
  const int arrays = getOffset("glDrawArrays");
  const int elements = getOffset("glDrawElements");
  if (table == nullptr || arrays < 0 || elements < 0) return false;
  detail::g_drawArrays = reinterpret_cast<detail::DrawArraysFn>(table[arrays]);
  detail::g_drawElements = reinterpret_cast<detail::DrawElementsFn>(table[elements]);
  table[arrays] = reinterpret_cast<void*>(&detail::CountedDrawArrays);
  table[elements] = reinterpret_cast<void*>(&detail::CountedDrawElements);
  return true;
}

inline const DrawCounter& Counted() {
  return detail::g_counter;
}
inline void ResetCount() {
  detail::g_counter = DrawCounter{};
}

}  // namespace benchgl
