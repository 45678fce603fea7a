// The game server's log: one line per event (a connection, a refused request, a start or stop),
// to standard error with the time unless a sink takes them (tests, the in-process server).
#pragma once

#include <functional>
#include <string_view>

namespace server {

void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Replaces where lines go; an empty function restores standard error.
void SetLogSink(std::function<void(std::string_view)> sink);

}  // namespace server
