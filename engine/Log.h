// The platform log: free-form diagnostic lines. Tests install a sink to capture them.
#pragma once

#include <functional>
#include <string_view>

namespace engine {

void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogLine(std::string_view line);

// Replaces where lines go (nullptr: back to standard error). Returns the previous sink.
using LogSink = std::function<void(std::string_view)>;
LogSink SetLogSink(LogSink sink);

}  // namespace engine
