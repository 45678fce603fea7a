// The server tests' fixture: a real game server on an ephemeral loopback port, its log lines
// captured, its store a SQLite file in a temporary folder or, in the tests run on both back ends,
// a fresh schema of the PostgreSQL test cluster.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "RawClient.h"
#include "StoreBackends.h"
#include "server/GameServer.h"
#include "server/ServerLog.h"

namespace servertest {

class ServerTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/ev_server_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
    EV_MAKE_TEST_DATABASE(database, CurrentBackend(), dir_);
    server::SetLogSink([this](std::string_view line) {
      std::lock_guard<std::mutex> lock(m_LogMutex);
      m_Log.emplace_back(line);
    });
    config.port = 0;
    StartServer();
  }
  void TearDown() override {
    server.Stop();
    server::SetLogSink(nullptr);
    std::system(("rm -rf " + dir_).c_str());
  }

  void StartServer() {
    std::string error;
    ASSERT_TRUE(server.Start(database.Db(), config, &error)) << error;
  }
  void RestartServer() {
    server.Stop();
    StartServer();
  }
  uint16_t Port() const { return server.Port(); }

  bool Logged(const std::string& text) {
    std::lock_guard<std::mutex> lock(m_LogMutex);
    for (const std::string& l : m_Log)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  // Waits in real time for a log line.
  bool WaitLogged(const std::string& text, int ms = 3000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!Logged(text)) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  TestDatabase database;
  server::ServerConfig config;
  server::LocalGameServer server;
  std::string dir_;

 private:
  std::mutex m_LogMutex;
  std::vector<std::string> m_Log;
};

}  // namespace servertest
