// The real emberveil-server program as a child process: started on any free port with the
// database given, its log read from standard error (the port from its "listening on" line),
// and ended by a signal.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace servertest {

// The program under test, started with its stderr read for the port it listens on.
class ServerProcess {
 public:
  // `httpDb`: the HTTP service's SQLite file (needed beside a PostgreSQL database).
  explicit ServerProcess(const std::string& db, const std::string& httpDb = "") {
    int fds[2];
    if (pipe(fds) != 0) return;
    m_Pid = fork();
    if (m_Pid == 0) {
      dup2(fds[1], 2);
      close(fds[0]);
      close(fds[1]);
      if (httpDb.empty())
        execl(EV_SERVER_PROGRAM, EV_SERVER_PROGRAM, "--port", "0", "--db", db.c_str(),
              static_cast<char*>(nullptr));
      else
        execl(EV_SERVER_PROGRAM, EV_SERVER_PROGRAM, "--port", "0", "--db", db.c_str(), "--http-db",
              httpDb.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    m_Fd = fds[0];
    // The port from "listening on 127.0.0.1:PORT".
    std::string text;
    char buf[256];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (m_Port == 0 && std::chrono::steady_clock::now() < deadline) {
      const ssize_t n = read(m_Fd, buf, sizeof buf);
      if (n <= 0) break;
      text.append(buf, static_cast<size_t>(n));
      const size_t at = text.find("listening on 127.0.0.1:");
      if (at != std::string::npos && text.find(' ', at + 23) != std::string::npos)
        m_Port = static_cast<uint16_t>(std::atoi(text.c_str() + at + 23));
    }
    m_Log = text;
    // The rest of its log is drained so the program never blocks on a full pipe.
    m_Drain = std::thread([this] {
      char b[4096];
      ssize_t n;
      while ((n = read(m_Fd, b, sizeof b)) > 0) {
        std::lock_guard<std::mutex> lock(m_LogMutex);
        m_Log.append(b, static_cast<size_t>(n));
      }
    });
  }
  ~ServerProcess() {
    if (m_Pid > 0 && !m_Reaped) Signal(SIGKILL);
    if (m_Drain.joinable()) m_Drain.join();
    if (m_Fd >= 0) close(m_Fd);
  }
  uint16_t Port() const { return m_Port; }
  // Sends `sig` and waits for the end; the exit status.
  int Signal(int sig) {
    kill(m_Pid, sig);
    int status = 0;
    waitpid(m_Pid, &status, 0);
    m_Reaped = true;
    if (m_Drain.joinable()) m_Drain.join();
    return status;
  }
  pid_t Pid() const { return m_Pid; }
  std::string Log() const {
    std::lock_guard<std::mutex> lock(m_LogMutex);
    return m_Log;
  }

 private:
  pid_t m_Pid = -1;
  int m_Fd = -1;
  uint16_t m_Port = 0;
  bool m_Reaped = false;
  mutable std::mutex m_LogMutex;
  std::string m_Log;
  std::thread m_Drain;
};

}  // namespace servertest
