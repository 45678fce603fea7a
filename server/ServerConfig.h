// What the game server is started with: where it listens, its I/O threads, how long a silent
// connection may stay, and the notice it gives the game.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace server {

inline constexpr uint16_t kDefaultPort = 20212;

struct ServerConfig {
  std::string bindAddress = "127.0.0.1";
  uint16_t port = kDefaultPort;  // 0: any free port
  int ioThreads = 1;
  std::chrono::milliseconds idleTimeout{std::chrono::minutes(2)};
  // The notice text the version check answers with (empty: the game shows its own).
  std::string notice;
  // The seed of the arena's random material (0: one drawn from the system).
  uint64_t arenaSeed = 0;
};

}  // namespace server
