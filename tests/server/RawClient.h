// A blocking loopback client for the server tests: writes whatever bytes a test gives it and
// reads whole answer packets, every wait bounded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace servertest {

using Bytes = std::vector<uint8_t>;

// A request packet: header and body.
Bytes Packet(int32_t code, const Bytes& body);
// A body that starts with the account number, `extra` zero bytes after it.
Bytes AccountBody(uint64_t account, size_t extra = 0);

class RawClient {
 public:
  explicit RawClient(uint16_t port);
  ~RawClient();
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool Connected() const { return m_Fd >= 0; }
  bool Write(const Bytes& bytes);
  // The next whole packet, or false after `ms` or when the server closed first.
  bool Read(Bytes* packet, int ms = 3000);
  // True when the server closes the connection within `ms` (answers before it are skipped).
  bool SeesClose(int ms = 3000);
  void Close();
  // Sends `request` and reads its answer; the answer's body, or empty when none came.
  Bytes Call(int32_t code, const Bytes& body, int32_t* answerCode = nullptr);
  // RegistUser: the new account number (0 when it failed).
  uint64_t Register();

 private:
  int m_Fd = -1;
  Bytes m_Buffer;
};

}  // namespace servertest
