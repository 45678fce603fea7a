// The client socket: connect with its time-out, the worker's read loop and packet assembly, the
// whole-packet send, and the one place where the descriptor is closed (the owner's thread).
#include "net/CClientSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

#include "proto/FrameAssembler.h"

namespace {

// Runs one TCP connection with a worker thread that reads and an owner thread that connects, sends
// and closes. Open prepares the descriptor, publishes it and starts the worker, which assembles
// received bytes into packets and hands them to OnRecvComplete. The threads share the atomic
// state, stop flag and descriptor. When the worker ends by itself it only marks the socket closed;
// the descriptor and the thread are released by the owner's next Close or Open.
thread_local bool t_OnWorker = false;

constexpr int kThreadTries = 3;
// The worker looks at its stop flag at least this often while the peer is silent.
constexpr int kWorkerPollMs = 100;
// The error code the worker reports for a header no packet can have.
constexpr int kBadHeaderError = EPROTO;

// Waits for `events` on `fd` for at most `ms`; >0 ready, 0 timed out, <0 error.
int WaitFor(int fd, short events, int ms) {
  pollfd p{fd, events, 0};
  for (;;) {
    const int r = ::poll(&p, 1, ms);
    // A signal is no failure; the wait starts over with the full time.
    if (r < 0 && errno == EINTR) continue;
    return r;
  }
}

}  // namespace

CClientSocket::CClientSocket() = default;

CClientSocket::~CClientSocket() {
  Close();
  CloseThread();
}

bool CClientSocket::OnWorkerThread() {
  return t_OnWorker;
}

int CClientSocket::Connect(const char* host, int port) {
  if (m_State.load() != kSocketClosed) return 1;
  // The length must stay below the buffer size to leave room for the terminator. Open accepts only
  // a numeric IPv4 address, as no name is looked up.
  if (host == nullptr || std::strlen(host) >= sizeof m_Host) return -1;
  std::memset(m_Host, 0, sizeof m_Host);
  std::strcpy(m_Host, host);
  m_Port = port;
  return Open();
}

int CClientSocket::Open() {
  int expected = kSocketClosed;
  // Only one caller can move the state from closed to connecting; any other gets 1.
  if (!m_State.compare_exchange_strong(expected, kSocketConnecting)) return 1;
  // A worker that ended by itself is still joinable and its descriptor still open. Without this,
  // OpenThread would take the old thread for a running one.
  CloseThread();

  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  // Until m_Socket holds the descriptor, CloseThread cannot close it, so each failure closes it
  // here and frees the state for another try.
  auto fail = [&] {
    if (fd >= 0) ::close(fd);
    m_State.store(kSocketClosed);
    return -1;
  };
  if (fd < 0) return fail();
  const int one = 1;
  if (::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &m_SocketBufferSize, sizeof m_SocketBufferSize) != 0 ||
      ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &m_SocketBufferSize, sizeof m_SocketBufferSize) != 0 ||
      ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0)
    return fail();
  // Non-blocking mode is what lets connect and send be limited by a time-out.
  const int flags = ::fcntl(fd, F_GETFL, 0);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) return fail();

  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(m_Port));
  if (::inet_pton(AF_INET, m_Host, &addr.sin_addr) != 1) return fail();
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
    if (errno != EINPROGRESS) return fail();
    // A connection still under way when the wait ends is not open: it has failed.
    if (WaitFor(fd, POLLOUT, m_ConnectWaitMs) <= 0) return fail();
    // A refused connection also ends the wait, so SO_ERROR has to tell success from failure.
    int error = 0;
    socklen_t len = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0 || error != 0) return fail();
  }

  // The worker reads both at its start, and CloseThread leaves the stop flag set, so they must be
  // in place before the thread exists.
  m_Socket.store(fd);
  m_Stop.store(false);
  m_Generation.fetch_add(1);
  // Open before the worker starts, so that a connection the peer ends at once stays ended.
  m_State.store(kSocketOpen);
  if (OpenThread() == 0) {
    Close();
    return -1;
  }
  if (OnConnectComplete != nullptr) OnConnectComplete(this);
  return 0;
}

// Joins the worker, so it must not be called from the worker's callbacks; those can use
// RequestStop. The exchange shows whether the connection was already marked closed, in which case
// OnDisconnect is not called here.
void CClientSocket::Close() {
  const int was = m_State.exchange(kSocketClosed);
  CloseThread();
  if (was != kSocketClosed && OnDisconnect != nullptr) OnDisconnect(this);
}

// Returns the full wire size, 0 when the socket is not open, or -1 after a failure. A failure
// closes the connection, because a packet cut off midway would leave the peer out of step with the
// packet borders. As it may call Close, it belongs on the owner's thread.
int CClientSocket::Send(_TPacket& packet) {
  if (m_State.load() != kSocketOpen) return 0;
  const int fd = m_Socket.load();
  const int size = proto::WireSize(packet);
  const char* bytes = reinterpret_cast<const char*>(&packet);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_SendWaitMs);
  int sent = 0;
  while (sent < size) {
    // MSG_NOSIGNAL turns a broken connection into an error instead of a SIGPIPE that would end the
    // process.
    const ssize_t n = ::send(fd, bytes + sent, static_cast<size_t>(size - sent), MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<int>(n);
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
      // One deadline covers the whole packet: with 1000 ms allowed and 400 used, the next wait
      // gets at most 600.
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() > 0 && WaitFor(fd, POLLOUT, static_cast<int>(left.count())) > 0) continue;
    }
    Close();
    return -1;
  }
  return sent;
}

int CClientSocket::OpenThread() {
  if (m_Thread.joinable()) return 1;
  // std::thread throws when the system cannot start a thread, so that is tried again before giving
  // up.
  for (int i = 0; i < kThreadTries; ++i) {
    try {
      m_Thread = std::thread(&CClientSocket::WorkerClientSocket, this);
      return 1;
    } catch (const std::system_error&) {
    }
  }
  return 0;
}

int CClientSocket::CloseThread() {
  const bool running = m_Thread.joinable();
  const int fd = m_Socket.load();
  if (running) {
    m_Stop.store(true);
    // Shutdown wakes a worker waiting in poll. The close comes only after the join, or the number
    // could be reused for another descriptor while the worker still reads from it.
    if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
    m_Thread.join();
    m_Cond.notify_all();
  }
  if (fd >= 0) {
    ::close(fd);
    m_Socket.store(-1);
  }
  return running ? 1 : 0;
}

// Neither joins nor closes, so a callback on the worker may call it; the owner still has to
// release the thread and descriptor.
void CClientSocket::RequestStop() {
  m_Stop.store(true);
  const int fd = m_Socket.load();
  if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
}

void CClientSocket::WorkerClientSocket(CClientSocket* socket) {
  t_OnWorker = true;
  socket->Worker();
}

int CClientSocket::Worker() {
  const int fd = m_Socket.load();
  proto::FrameAssembler frames;
  int error = 0;
  auto deliver = [this](const uint8_t* packet, size_t size) {
    if (OnRecvComplete != nullptr)
      OnRecvComplete(this, reinterpret_cast<char*>(const_cast<uint8_t*>(packet)), static_cast<int>(size));
    // Tells the assembler whether a stop was requested, perhaps by the callback just run.
    return !m_Stop.load();
  };
  for (;;) {
    if (m_Stop.load()) break;
    const int ready = WaitFor(fd, POLLIN, kWorkerPollMs);
    if (ready < 0) {
      error = errno;
      break;
    }
    if (ready == 0) continue;
    size_t room = frames.Room();
    // A positive m_UserBufferSize caps one read; zero or less leaves the assembler's room as the
    // limit.
    if (m_UserBufferSize > 0 && room > static_cast<size_t>(m_UserBufferSize))
      room = static_cast<size_t>(m_UserBufferSize);
    const ssize_t n = ::recv(fd, frames.Space(), room, 0);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
    // Zero bytes means the peer ended the connection in order, reported as error 0.
    if (n <= 0) {
      error = n < 0 ? errno : 0;
      break;
    }
    if (frames.Commit(static_cast<size_t>(n), deliver) == proto::FrameAssembler::Status::kBadHeader) {
      error = kBadHeaderError;
      break;
    }
  }
  // Set before the callbacks, so they already see the socket closed. OnError is called after an
  // orderly end or a requested stop too.
  m_State.store(kSocketClosed);
  if (OnError != nullptr) OnError(this, 1, error);
  if (OnDisconnect != nullptr) OnDisconnect(this);
  return 1;
}
