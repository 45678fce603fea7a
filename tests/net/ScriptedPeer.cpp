// The scripted peer's sockets: blocking work on the test's own thread, every wait bounded.
#include "ScriptedPeer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace nettest {

namespace {

// Plays the server's end of one connection at a time, with poll bounding the waits for a client
// and for incoming bytes. The constructor opens the listening socket, Accept takes a client from
// it, and ReadPacket cuts whole packets out of the byte stream. Bytes that arrive beyond one
// packet stay in m_Pending for the next read, and Drop discards them with the connection.
bool WaitIn(int fd, int ms) {
  pollfd p{fd, POLLIN, 0};
  int r;
  do {
    r = ::poll(&p, 1, ms);
  } while (r < 0 && errno == EINTR);
  // A hangup or an error also makes poll return a positive count, so callers go on to recv, which
  // reports the close as a result of 0 or less.
  return r > 0;
}

}  // namespace

Bytes MakeHeader(int32_t code, int32_t length) {
  Bytes b(proto::kHeaderSize, 0);
  proto::Header h;
  h.code = code;
  h.length = length;
  proto::WriteHeader(b.data(), h);
  return b;
}

Bytes MakePacket(int32_t code, int32_t length, uint8_t fill) {
  Bytes b = MakeHeader(code, length);
  b.resize(b.size() + static_cast<size_t>(length), fill);
  return b;
}

ScriptedPeer::ScriptedPeer(int backlog) {
  m_Listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port; getsockname then writes the chosen one into addr.
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (::bind(m_Listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(m_Listen, backlog) != 0 ||
      ::getsockname(m_Listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    ADD_FAILURE() << "the scripted peer cannot listen on a loopback port";
  m_Port = ntohs(addr.sin_port);
}

ScriptedPeer::~ScriptedPeer() {
  Drop();
  if (m_Listen >= 0) ::close(m_Listen);
}

bool ScriptedPeer::Accept(int ms) {
  Drop();
  if (!WaitIn(m_Listen, ms)) return false;
  m_Conn = ::accept4(m_Listen, nullptr, nullptr, SOCK_CLOEXEC);
  return m_Conn >= 0;
}

bool ScriptedPeer::ReadPacket(Bytes* packet, int ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    // Buffered bytes are tried before the socket, because one recv may have brought several
    // packets. With a 16-byte header and a length of 8, a packet is complete at 24 bytes.
    if (m_Pending.size() >= static_cast<size_t>(proto::kHeaderSize)) {
      const int32_t length = proto::ReadHeader(m_Pending.data()).length;
      // A negative length counts as an empty body, so the header alone is returned as the packet.
      const size_t total = proto::kHeaderSize + static_cast<size_t>(length < 0 ? 0 : length);
      if (m_Pending.size() >= total) {
        packet->assign(m_Pending.begin(), m_Pending.begin() + static_cast<long>(total));
        m_Pending.erase(m_Pending.begin(), m_Pending.begin() + static_cast<long>(total));
        return true;
      }
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
            .count();
    if (m_Conn < 0 || left <= 0 || !WaitIn(m_Conn, static_cast<int>(left))) return false;
    uint8_t buf[65536];
    const ssize_t n = ::recv(m_Conn, buf, sizeof buf, 0);
    if (n <= 0) return false;
    m_Pending.insert(m_Pending.end(), buf, buf + n);
  }
}

bool ScriptedPeer::SeesClose(int ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (m_Conn >= 0) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
            .count();
    if (left <= 0 || !WaitIn(m_Conn, static_cast<int>(left))) return false;
    uint8_t buf[4096];
    const ssize_t n = ::recv(m_Conn, buf, sizeof buf, 0);
    if (n <= 0) {
      Drop();
      return true;
    }
    m_Pending.insert(m_Pending.end(), buf, buf + n);
  }
  // Reached only when there was no connection to begin with, which does not count as seeing a
  // close.
  return false;
}

bool ScriptedPeer::Write(const Bytes& bytes, size_t chunk) {
  if (m_Conn < 0) return false;
  const size_t step = chunk == 0 ? bytes.size() : chunk;
  for (size_t at = 0; at < bytes.size();) {
    const size_t n = bytes.size() - at < step ? bytes.size() - at : step;
    // MSG_NOSIGNAL turns a write to a closed connection into an error result instead of a SIGPIPE
    // that would end the test program. The call may take fewer bytes than offered, so the position
    // advances by what it returned.
    const ssize_t w = ::send(m_Conn, bytes.data() + at, n, MSG_NOSIGNAL);
    if (w <= 0) return false;
    at += static_cast<size_t>(w);
    if (chunk != 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void ScriptedPeer::Drop(bool reset) {
  if (m_Conn < 0) return;
  if (reset) {
    // Lingering switched on with a time of zero makes close send a reset and throw away unsent
    // data.
    linger l{1, 0};
    ::setsockopt(m_Conn, SOL_SOCKET, SO_LINGER, &l, sizeof l);
  }
  ::close(m_Conn);
  m_Conn = -1;
  m_Pending.clear();
}

}  // namespace nettest
