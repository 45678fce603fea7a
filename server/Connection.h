// One client connection's requests, apart from the sockets: the received bytes cut into packets
// with the shared framing and bounds, each request checked against the account the connection
// is bound to, served through the message table, and its answers appended to an output buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "server/ArenaHub.h"
#include "server/GameStore.h"
#include "server/ServerConfig.h"

namespace server {

class Connection {
 public:
  Connection(IGameStore& store, const ServerConfig& config, std::string peer);

  // Takes received bytes in any chunking; answers are appended to `out`. False when the
  // connection must be closed (a bad header, or a request that was refused); what was answered
  // before stays in `out`.
  bool Receive(const uint8_t* data, size_t n, std::vector<uint8_t>* out);

  // The arena this connection's arena requests go to, and where its messages to the connection
  // go; without one, arena requests are logged and dropped.
  void SetArena(ArenaHub* hub, std::weak_ptr<ArenaPeer> peer);
  // The connection has ended: the arena hears of it (a match it was in is lost).
  void Closed();

  uint64_t Account() const { return m_Account; }
  const std::string& Peer() const { return m_Peer; }
  size_t Served() const { return m_Served; }

 private:
  bool Serve(const uint8_t* packet, size_t size, std::vector<uint8_t>* out);
  bool Refuse(int32_t code, const char* why, uint64_t named);

  IGameStore& m_Store;
  const ServerConfig& m_Config;
  std::string m_Peer;
  uint64_t m_Account = 0;
  size_t m_Served = 0;
  // Received bytes not yet framed: at most one header and its body.
  std::vector<uint8_t> m_Pending;
  bool m_Closed = false;
  ArenaHub* m_Arena = nullptr;
  std::weak_ptr<ArenaPeer> m_ArenaPeer;
};

}  // namespace server
