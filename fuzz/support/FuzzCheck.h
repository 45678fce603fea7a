// What every fuzz target shares: a check that stops the run on a broken promise (so the fuzzer
// keeps the input), and a quiet log, since readers log every bad byte they meet.
#pragma once

#include <cstdlib>
#include <string_view>

#include "engine/Log.h"

namespace fuzzsupport {

inline void Check(bool ok) {
  if (!ok) std::abort();
}

// Sends the log nowhere, once per process.
inline void QuietLog() {
  static const bool quiet = [] {
    engine::SetLogSink([](std::string_view) {});
    return true;
  }();
  (void)quiet;
}

}  // namespace fuzzsupport
