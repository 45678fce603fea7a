// Formats the server's log lines and hands them to the sink or to standard error.
#include "server/ServerLog.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace server {

namespace {

std::mutex g_LogMutex;
std::function<void(std::string_view)> g_Sink;

}  // namespace

void Log(const char* format, ...) {
  char line[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  std::lock_guard<std::mutex> lock(g_LogMutex);
  if (g_Sink) {
    g_Sink(line);
    return;
  }
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);
  std::fprintf(stderr, "%s %s\n", stamp, line);
}

void SetLogSink(std::function<void(std::string_view)> sink) {
  std::lock_guard<std::mutex> lock(g_LogMutex);
  g_Sink = std::move(sink);
}

}  // namespace server
