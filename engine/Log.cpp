// The platform log: lines go to standard error with a short prefix unless a sink (a test, a host
// console) has been installed. A mutex keeps lines whole when the socket worker logs too.
#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

namespace engine {
namespace {

// Recursive so that a sink which itself logs does not deadlock the thread.
std::recursive_mutex g_logMutex;
LogSink g_logSink;

// Most lines fit here, so formatting a line costs no allocation.
constexpr size_t kLineBufferBytes = 1024;

}  // namespace

void LogLine(std::string_view line) {
  std::lock_guard<std::recursive_mutex> lock(g_logMutex);
  if (g_logSink) {
    g_logSink(line);
    return;
  }
  std::fprintf(stderr, "ev: %.*s\n", static_cast<int>(line.size()), line.data());
}

void Log(const char* format, ...) {
  char buffer[kLineBufferBytes];
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  const int length = std::vsnprintf(buffer, sizeof(buffer), format, args);
  va_end(args);
  if (length < 0) {
    va_end(copy);
    LogLine("(unformattable log line)");
    return;
  }
  if (static_cast<size_t>(length) < sizeof(buffer)) {
    va_end(copy);
    LogLine(std::string_view(buffer, static_cast<size_t>(length)));
    return;
  }
  std::string longLine(static_cast<size_t>(length) + 1, '\0');
  std::vsnprintf(longLine.data(), longLine.size(), format, copy);
  va_end(copy);
  longLine.resize(static_cast<size_t>(length));
  LogLine(longLine);
}

LogSink SetLogSink(LogSink sink) {
  std::lock_guard<std::recursive_mutex> lock(g_logMutex);
  LogSink previous = std::move(g_logSink);
  g_logSink = std::move(sink);
  return previous;
}

}  // namespace engine
