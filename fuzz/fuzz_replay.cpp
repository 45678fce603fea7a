// Fuzzes the reader of recorded touch sessions (a file the player passes on the command line).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/desktop/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<desktop::ReplayEvent> events;
  std::string error;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (desktop::ParseReplay(text, &events, &error)) {
    for (size_t i = 1; i < events.size(); ++i)
      if (events[i - 1].frame > events[i].frame) __builtin_trap();
  }
  return 0;
}
