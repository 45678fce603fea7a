// The raw loopback client's sockets.
#include "RawClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "proto/AccountMessages.h"
#include "proto/Messages.h"
#include "proto/Packet.h"

namespace servertest {

// Builds request packets byte by byte and exchanges them with a server over one blocking TCP
// socket. Received bytes collect in a buffer that outlives each read, and whole packets are cut
// from its front, so stream boundaries need not match packet boundaries. A request is a write
// followed by one read, and registration is such a request with its answer decoded. A negative
// descriptor means no connection, and it stops the loops for sending, reading and close detection.
Bytes Packet(int32_t code, const Bytes& body) {
  Bytes b(proto::kHeaderSize + body.size());
  proto::Header h;
  h.code = code;
  h.length = static_cast<int32_t>(body.size());
  proto::WriteHeader(b.data(), h);
  std::copy(body.begin(), body.end(), b.begin() + proto::kHeaderSize);
  return b;
}

Bytes AccountBody(uint64_t account, size_t extra) {
  Bytes b(proto::kAccountIdSize + extra, 0);
  proto::PutU64(b.data(), 0, account);
  return b;
}

RawClient::RawClient(uint16_t port) {
  m_Fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(port);
  // A failed connect leaves the descriptor at -1, so callers learn of it through Connected().
  if (m_Fd >= 0 && ::connect(m_Fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) Close();
}

RawClient::~RawClient() {
  Close();
}

void RawClient::Close() {
  if (m_Fd >= 0) ::close(m_Fd);
  m_Fd = -1;
}

bool RawClient::Write(const Bytes& bytes) {
  size_t at = 0;
  while (m_Fd >= 0 && at < bytes.size()) {
    // The kernel may take only part of the data, hence the loop. MSG_NOSIGNAL turns a write to a
    // closed peer into an error instead of a SIGPIPE that would end the test process.
    const ssize_t n = ::send(m_Fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += static_cast<size_t>(n);
  }
  return m_Fd >= 0;
}

bool RawClient::Read(Bytes* packet, int ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (m_Fd >= 0) {
    // The buffer is checked before waiting, because one recv can bring several packets and the
    // later ones must come out without new socket data.
    if (m_Buffer.size() >= static_cast<size_t>(proto::kHeaderSize)) {
      const proto::Header h = proto::ReadHeader(m_Buffer.data());
      // A negative length counts as zero; cast directly to size_t it would become a huge size that
      // is never reached.
      const size_t total = proto::kHeaderSize + static_cast<size_t>(h.length < 0 ? 0 : h.length);
      if (m_Buffer.size() >= total) {
        packet->assign(m_Buffer.begin(), m_Buffer.begin() + static_cast<long>(total));
        m_Buffer.erase(m_Buffer.begin(), m_Buffer.begin() + static_cast<long>(total));
        return true;
      }
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{m_Fd, POLLIN, 0};
    // A timeout or an interrupted poll goes back to the deadline check, which decides whether to
    // give up.
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    uint8_t chunk[65536];
    const ssize_t n = ::recv(m_Fd, chunk, sizeof chunk, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    m_Buffer.insert(m_Buffer.end(), chunk, chunk + n);
  }
  return false;
}

bool RawClient::SeesClose(int ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (m_Fd >= 0) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{m_Fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    uint8_t chunk[65536];
    const ssize_t n = ::recv(m_Fd, chunk, sizeof chunk, 0);
    if (n < 0 && errno == EINTR) continue;
    // Zero is an orderly close; an error such as a reset counts as closed too.
    if (n <= 0) return true;
  }
  return false;
}

Bytes RawClient::Call(int32_t code, const Bytes& body, int32_t* answerCode) {
  Bytes answer;
  if (!Write(Packet(code, body)) || !Read(&answer)) return {};
  // Untouched when no answer came, so a value preset by the caller tells that case from an answer
  // with an empty body.
  if (answerCode != nullptr) *answerCode = proto::ReadHeader(answer.data()).code;
  return Bytes(answer.begin() + proto::kHeaderSize, answer.end());
}

uint64_t RawClient::Register() {
  const Bytes body = Call(proto::kCodeRegistUser, Bytes(8, 0));
  // The account number takes 8 bytes from offset 4, so the body needs at least 4 + 8 = 12.
  return body.size() >= 12 ? proto::GetU64(body.data(), 4) : 0;
}

}  // namespace servertest
