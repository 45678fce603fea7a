// A scripted game-server peer on 127.0.0.1 (an ephemeral port) for the network tests: it accepts
// the client's connections, reads whole packets, and writes whatever bytes a test asks for, in
// any chunking, then drops the connection when told to.
#pragma once

#include <cstdint>
#include <vector>

#include "proto/Packet.h"

namespace nettest {

using Bytes = std::vector<uint8_t>;

// A packet of `code` whose body is `length` bytes of `fill`.
Bytes MakePacket(int32_t code, int32_t length, uint8_t fill = 0);
// Just a header claiming `length` body bytes.
Bytes MakeHeader(int32_t code, int32_t length);

class ScriptedPeer {
 public:
  explicit ScriptedPeer(int backlog = 8);
  ~ScriptedPeer();
  ScriptedPeer(const ScriptedPeer&) = delete;
  ScriptedPeer& operator=(const ScriptedPeer&) = delete;

  int Port() const { return m_Port; }
  // Takes the next connection (dropping the current one); false after `ms` without one.
  bool Accept(int ms = 3000);
  bool Connected() const { return m_Conn >= 0; }
  // One whole packet from the connection; false on silence for `ms`, or a close.
  bool ReadPacket(Bytes* packet, int ms = 3000);
  // True once the client has closed its side (within `ms`); the connection is then dropped.
  bool SeesClose(int ms = 3000);
  // Writes all of `bytes`, `chunk` at a time with a short pause between chunks (0: at once).
  bool Write(const Bytes& bytes, size_t chunk = 0);
  // Closes the connection (with a reset when `reset`).
  void Drop(bool reset = false);

 private:
  int m_Listen = -1;
  int m_Conn = -1;
  int m_Port = 0;
  Bytes m_Pending;
};

}  // namespace nettest
