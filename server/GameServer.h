// The game server over TCP: an Asio acceptor on the configured address, one session per client
// running its Connection, an idle time-out per connection, and a clean stop that closes every
// session before the store goes away.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "server/GameStore.h"
#include "server/ServerConfig.h"

namespace server {

class GameServer {
 public:
  GameServer(IGameStore& store, ServerConfig config);
  ~GameServer();
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  // Binds and starts the I/O threads. False with `error` set when the address cannot be used.
  bool Start(std::string* error);
  // The port listened on (the one chosen when the configuration asked for any).
  uint16_t Port() const;
  // Stops accepting, closes every connection and joins the I/O threads.
  void Stop();
  // Connections open now.
  size_t Connections() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> m_Impl;
};

// A server with its own SQLite store, as the desktop host and the tests run it in-process.
class LocalGameServer {
 public:
  LocalGameServer();
  ~LocalGameServer();
  // Opens the database at `dbPath` and starts the server with `config`.
  bool Start(const std::string& dbPath, const ServerConfig& config, std::string* error);
  void Stop();
  uint16_t Port() const;
  IGameStore& Store();

 private:
  struct Impl;
  std::unique_ptr<Impl> m_Impl;
};

}  // namespace server
