// The Asio side of the game server: accepting, reading into each session's Connection, writing
// its answers in order, closing silent connections, and stopping cleanly.
#include "server/GameServer.h"

#include <asio.hpp>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "server/Connection.h"
#include "server/ServerLog.h"
#include "server/StoreSelect.h"

namespace server {

namespace {

// Runs the TCP server on a pool of threads sharing one io_context. Accept makes a Session per
// socket, puts it in the shared set and starts it; the session then loops between reading, feeding
// its Connection and writing what that produced. A session's handlers run on its strand, so its
// buffers and flags need no lock, while the session set has a mutex because several threads reach
// it. Arena messages and shutdown requests enter a session by being posted to that strand. Stop
// closes the sessions and joins the threads before the store may be released.
constexpr size_t kReadChunk = 16384;

// Uses the error-code form because the client may already be gone, in which case the name is "?"
// and nothing is thrown.
std::string PeerName(const asio::ip::tcp::socket& s) {
  asio::error_code ec;
  const auto ep = s.remote_endpoint(ec);
  if (ec) return "?";
  return ep.address().to_string() + ":" + std::to_string(ep.port());
}

}  // namespace

class Session;

// The member order matters: `arena` reads its seed from `config` and `acceptor` needs `io`, so
// both must be declared after what they use. On destruction `io` goes before `arena`, so handlers
// still queued release their sessions while the arena exists.
struct GameServer::Impl {
  Impl(IGameStore& s, ServerConfig c)
      : store(s), config(std::move(c)), arena(s, config.arenaSeed), acceptor(io) {}

  IGameStore& store;
  ServerConfig config;
  ArenaHub arena;
  asio::io_context io;
  asio::ip::tcp::acceptor acceptor;
  std::vector<std::thread> threads;
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
  mutable std::mutex sessionsMutex;
  std::set<std::shared_ptr<Session>> sessions;
  std::atomic<bool> running{false};

  void Accept();
  void Forget(const std::shared_ptr<Session>& s) {
    std::lock_guard<std::mutex> lock(sessionsMutex);
    sessions.erase(s);
  }
};

// One client: reads feed the Connection, answers are written in order, silence closes it.
class Session : public std::enable_shared_from_this<Session>, public ArenaPeer {
 public:
  // Members are initialised in declaration order: m_Strand takes the executor before the socket is
  // moved from, and PeerName must read m_Socket, as the parameter is empty by then.
  Session(GameServer::Impl& owner, asio::ip::tcp::socket socket)
      : m_Owner(owner),
        m_Strand(socket.get_executor()),
        m_Socket(std::move(socket)),
        m_Timer(m_Strand),
        m_Conn(owner.store, owner.config, PeerName(m_Socket)) {}

  // Kept apart from the constructor because shared_from_this needs an owning shared_ptr. Read
  // comes last, since its handler may run on another thread as soon as it is queued.
  void Start() {
    Log("%s: connected", m_Conn.Peer().c_str());
    asio::error_code ec;
    m_Socket.set_option(asio::ip::tcp::no_delay(true), ec);
    m_Conn.SetArena(&m_Owner.arena, std::weak_ptr<ArenaPeer>(shared_from_this()));
    ArmTimer();
    Read();
  }

  // From any thread: the arena's message is written after everything queued before it.
  void Deliver(std::vector<uint8_t> packet) override {
    // Post never runs the handler inside this call, so a message sent while this session is still
    // in Receive lands after the answers of that Receive. The captured pointer keeps the session
    // alive until then.
    asio::post(m_Strand, [self = shared_from_this(), packet = std::move(packet)] {
      if (self->m_Closed) return;
      self->m_Out.insert(self->m_Out.end(), packet.begin(), packet.end());
      // When a write is under way, OnWrite finds these bytes in m_Out and sends them next.
      if (!self->m_Writing) self->Write();
    });
  }

  // From any thread: ends the session on its strand.
  void Shutdown() {
    asio::post(m_Strand, [self = shared_from_this()] { self->Close("server stopping"); });
  }

 private:
  void ArmTimer() {
    // Setting a new expiry cancels the pending wait, whose handler then gets an error and does
    // nothing. Received data thus restarts the idle time; sending does not.
    m_Timer.expires_after(m_Owner.config.idleTimeout);
    m_Timer.async_wait([self = shared_from_this()](const asio::error_code& ec) {
      if (!ec) self->Close("idle time-out");
    });
  }

  void Read() {
    m_Socket.async_read_some(
        asio::buffer(m_In),
        asio::bind_executor(m_Strand, [self = shared_from_this()](const asio::error_code& ec, size_t n) {
          self->OnRead(ec, n);
        }));
  }

  void OnRead(const asio::error_code& ec, size_t n) {
    if (m_Closed) return;
    if (ec) {
      Close(ec == asio::error::eof ? "closed by the client" : ec.message().c_str());
      return;
    }
    ArmTimer();
    // m_Out may already hold bytes waiting behind a running write, so growth is measured rather
    // than emptiness.
    const size_t before = m_Out.size();
    const bool keep = m_Conn.Receive(m_In.data(), n, &m_Out);
    if (m_Out.size() > before && !m_Writing) Write();
    // No further read is queued after a refusal. Answers to earlier requests in the same chunk are
    // still sent: if Write has just begun, OnWrite closes once m_Out is drained; with nothing in
    // flight the session closes now.
    if (!keep) {
      m_CloseAfterWrite = true;
      if (!m_Writing) Close("refused");
      return;
    }
    Read();
  }

  // Call only when no write is running: async_write sends in several steps, and two at once could
  // mix their bytes. The swap gives the running write a buffer nobody touches, while new answers
  // gather in m_Out.
  void Write() {
    m_Writing = true;
    m_Sending.swap(m_Out);
    m_Out.clear();
    asio::async_write(
        m_Socket, asio::buffer(m_Sending),
        asio::bind_executor(m_Strand, [self = shared_from_this()](const asio::error_code& ec, size_t) {
          self->OnWrite(ec);
        }));
  }

  void OnWrite(const asio::error_code& ec) {
    m_Writing = false;
    m_Sending.clear();
    if (m_Closed) return;
    if (ec) {
      Close(ec.message().c_str());
      return;
    }
    if (!m_Out.empty()) {
      Write();
      return;
    }
    if (m_CloseAfterWrite) Close("refused");
  }

  // Several paths can lead here, so the flag makes the first one win and the arena hears of the
  // end once. Closing the socket makes pending operations finish with an error, and their handlers
  // see m_Closed. The caller's own shared pointer keeps the object alive after Forget drops the
  // set's.
  void Close(const char* why) {
    if (m_Closed) return;
    m_Closed = true;
    asio::error_code ec;
    m_Timer.cancel();
    m_Socket.shutdown(asio::ip::tcp::socket::shutdown_both, ec);
    m_Socket.close(ec);
    Log("%s: disconnected (%s) after %zu requests", m_Conn.Peer().c_str(), why, m_Conn.Served());
    m_Conn.Closed();
    m_Owner.Forget(shared_from_this());
  }

  GameServer::Impl& m_Owner;
  asio::strand<asio::any_io_executor> m_Strand;
  asio::ip::tcp::socket m_Socket;
  asio::steady_timer m_Timer;
  Connection m_Conn;
  std::array<uint8_t, kReadChunk> m_In{};
  std::vector<uint8_t> m_Out;
  std::vector<uint8_t> m_Sending;
  bool m_Writing = false;
  bool m_CloseAfterWrite = false;
  bool m_Closed = false;
};

void GameServer::Impl::Accept() {
  // Gives the new socket a strand as its executor, so sessions can run in parallel on different
  // threads.
  acceptor.async_accept(asio::make_strand(io),
                        [this](const asio::error_code& ec, asio::ip::tcp::socket socket) {
                          // Closing the acceptor also completes this wait; returning without
                          // another Accept lets the I/O threads run out of work.
                          if (!running) return;
                          if (!ec) {
                            auto s = std::make_shared<Session>(*this, std::move(socket));
                            {
                              std::lock_guard<std::mutex> lock(sessionsMutex);
                              // Inserted before Start so that an early Close finds the entry to
                              // remove.
                              sessions.insert(s);
                            }
                            s->Start();
                          } else {
                            Log("accept failed: %s", ec.message().c_str());
                          }
                          // One accept is pending at a time, and a failed one does not end the
                          // loop.
                          Accept();
                        });
}

GameServer::GameServer(IGameStore& store, ServerConfig config)
    : m_Impl(std::make_unique<Impl>(store, std::move(config))) {}

GameServer::~GameServer() {
  Stop();
}

bool GameServer::Start(std::string* error) {
  Impl& d = *m_Impl;
  if (d.running) return true;
  asio::error_code ec;
  const asio::ip::address address = asio::ip::make_address(d.config.bindAddress, ec);
  if (ec) {
    *error = "bad listen address " + d.config.bindAddress;
    return false;
  }
  const asio::ip::tcp::endpoint endpoint(address, d.config.port);
  d.acceptor.open(endpoint.protocol(), ec);
  // Each step runs only if the one before succeeded, so `ec` keeps the first failure for the
  // message.
  if (!ec) d.acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true), ec);
  if (!ec) d.acceptor.bind(endpoint, ec);
  if (!ec) d.acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    *error = "cannot listen on " + d.config.bindAddress + ":" + std::to_string(d.config.port) + ": " +
             ec.message();
    // This overwrites `ec`, so the message has to be built first. Closing lets a later Start open
    // the acceptor again.
    d.acceptor.close(ec);
    return false;
  }
  // Set before Accept, whose handler gives up when it finds this false.
  d.running = true;
  // Keeps run() from returning while there is nothing to do.
  d.work.emplace(d.io.get_executor());
  d.Accept();
  // Zero or a negative setting still gives one thread.
  const int threads = d.config.ioThreads > 0 ? d.config.ioThreads : 1;
  for (int i = 0; i < threads; ++i) d.threads.emplace_back([&d] { d.io.run(); });
  Log("listening on %s:%u with %d I/O thread%s", d.config.bindAddress.c_str(), Port(), threads,
      threads == 1 ? "" : "s");
  return true;
}

uint16_t GameServer::Port() const {
  asio::error_code ec;
  const auto ep = m_Impl->acceptor.local_endpoint(ec);
  return ec ? 0 : ep.port();
}

void GameServer::Stop() {
  Impl& d = *m_Impl;
  // The exchange lets one caller through, so the destructor does nothing after an explicit Stop.
  // Stop must not be called from an I/O thread, which would then join itself.
  if (!d.running.exchange(false)) return;
  asio::post(d.io, [&d] {
    asio::error_code ec;
    d.acceptor.close(ec);
  });
  std::vector<std::shared_ptr<Session>> open;
  {
    // Copied under the lock because closing sessions erase themselves from the set on other
    // threads.
    std::lock_guard<std::mutex> lock(d.sessionsMutex);
    open.assign(d.sessions.begin(), d.sessions.end());
  }
  for (const auto& s : open) s->Shutdown();
  // Without the guard, run() returns on each thread once the posted closes and cancelled
  // operations are finished, and the joins below can complete.
  d.work.reset();
  for (std::thread& t : d.threads) t.join();
  d.threads.clear();
  {
    std::lock_guard<std::mutex> lock(d.sessionsMutex);
    d.sessions.clear();
  }
  // An io_context that ran out of work stays stopped until restarted; this allows another Start.
  d.io.restart();
  Log("stopped");
}

size_t GameServer::Connections() const {
  std::lock_guard<std::mutex> lock(m_Impl->sessionsMutex);
  return m_Impl->sessions.size();
}

// The server holds a reference to the store, so it is declared second and destroyed first.
struct LocalGameServer::Impl {
  OpenedStore store;
  std::unique_ptr<GameServer> server;
};

LocalGameServer::LocalGameServer() : m_Impl(std::make_unique<Impl>()) {}

LocalGameServer::~LocalGameServer() {
  Stop();
}

bool LocalGameServer::Start(const std::string& dbPath, const ServerConfig& config, std::string* error) {
  if (m_Impl->server != nullptr) return true;
  if (!OpenGameStore(dbPath, config.ioThreads, &m_Impl->store, error)) return false;
  m_Impl->server = std::make_unique<GameServer>(*m_Impl->store.store, config);
  if (!m_Impl->server->Start(error)) {
    // Released in the same order as in Stop. With `server` null again, a later Start can try
    // afresh.
    m_Impl->server.reset();
    m_Impl->store.store.reset();
    return false;
  }
  return true;
}

void LocalGameServer::Stop() {
  if (m_Impl->server == nullptr) return;
  m_Impl->server->Stop();
  m_Impl->server.reset();
  m_Impl->store.store.reset();
}

uint16_t LocalGameServer::Port() const {
  return m_Impl->server != nullptr ? m_Impl->server->Port() : 0;
}

// Valid only between a successful Start and Stop; outside that there is no store to refer to.
IGameStore& LocalGameServer::Store() {
  return *m_Impl->store.store;
}

}  // namespace server
