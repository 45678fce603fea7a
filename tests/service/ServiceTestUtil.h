// Fixtures of the HTTP service tests: the real service on 127.0.0.1 with a fresh store and a
// test key, a scripted hostile service beside it that can answer wrongly in every way that must
// be survived (or pass the request on to the real one), and the game on the headless harness
// talking to either through the real libcurl client.
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/CurlHttpClient.h"
#include "engine/HttpClient.h"
#include "frame/CTitle.h"
#include "frame/FrameTestUtil.h"
#include "net/CHttpCtrl2.h"
#include "net/HttpServiceSettings.h"
#include "proto/HttpAnswer.h"
#include "server/http/HttpService.h"

namespace servicetest {

// Test-only key: the real one is made per install and never kept in the tree.
inline const std::string kTestKey = "TestOnly-Key-For-The-Loopback-Service-0123456";

inline std::string PictureDir() {
  const char* content = std::getenv("EV_CONTENT_DIR");
  return std::string(content ? content : "build/content") + "/promo";
}

// What the hostile service answers on "main.aspx".
enum class Fault {
  kPass,          // the real service's answer
  kStatus500,     // an internal error page
  kCutHead,       // three bytes: not even the head
  kBadLzf,        // a head over bytes that are not LZF
  kNotJson,       // a packed text that is not JSON
  kObjectResult,  // a packed envelope whose "result" is an object
  kNewerBuild,    // the real answer with a newer build number
};

class HostileService {
 public:
  explicit HostileService(HttpService* real) : m_real(real) {
    m_server.Post("/main.aspx", [this](const httplib::Request& req, httplib::Response& res) {
      std::string answer;
      switch (fault.load()) {
        case Fault::kStatus500:
          res.status = 500;
          res.set_content("busy", "text/plain");
          return;
        case Fault::kCutHead:
          res.set_content(std::string("\x20\0\0", 3), "application/octet-stream");
          return;
        case Fault::kBadLzf:
          res.set_content(std::string("\x40\0\0\0\x04\0\0\0\xff\xff\xff\xff", 12),
                          "application/octet-stream");
          return;
        case Fault::kNotJson:
          res.set_content(EncodeHttpAnswer("<html>maintenance</html>"), "application/octet-stream");
          return;
        case Fault::kObjectResult:
          res.set_content(EncodeHttpAnswer("{\"protocol\":\"1\",\"result\":{\"UID\":\"77\"}}"),
                          "application/octet-stream");
          return;
        case Fault::kNewerBuild:
          res.set_content(EncodeHttpAnswer("{\"protocol\":\"1\",\"result\":\"{\\\"Result\\\": \\\"1\\\", "
                                           "\\\"UID\\\": \\\"5\\\", \\\"nVer\\\": \\\"9\\\"}\"}"),
                          "application/octet-stream");
          return;
        case Fault::kPass:
          res.status = m_real->Answer(req.body, &answer);
          res.set_content(answer, "application/octet-stream");
          return;
      }
    });
    m_server.set_keep_alive_max_count(1);
    m_port = m_server.bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    while (!m_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~HostileService() {
    m_server.stop();
    if (m_thread.joinable()) m_thread.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }

  std::atomic<Fault> fault{Fault::kPass};

 private:
  HttpService* m_real;
  httplib::Server m_server;
  std::thread m_thread;
  int m_port = 0;
};

// Accepts every connection and resets it at once (SO_LINGER 0): the client sees a reset peer.
class ResettingPeer {
 public:
  ResettingPeer() {
    m_listen = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(m_listen, 4);
    getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] {
      while (!m_stop) {
        const int fd = accept(m_listen, nullptr, nullptr);
        if (fd < 0) break;
        char buffer[4096];
        (void)!recv(fd, buffer, sizeof buffer, 0);
        linger hard{1, 0};
        setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        close(fd);
      }
    });
  }
  ~ResettingPeer() {
    m_stop = true;
    shutdown(m_listen, SHUT_RDWR);
    close(m_listen);
    if (m_thread.joinable()) m_thread.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }

 private:
  int m_listen = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

class ServiceTest : public frametest::FrameTest {
 protected:
  void SetUp() override {
    m_dir = std::filesystem::temp_directory_path() /
            ("ev-service-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(m_dir);
    config.key = kTestKey;
    config.storePath = (m_dir / "service.db").string();
    config.pictureDir = PictureDir();
    StartService();
    m_curl = engine::CurlHttpClient::Create();
    ASSERT_NE(m_curl, nullptr);
  }
  void TearDown() override {
    engine::SetHttpClient(nullptr);
    SetHttpServiceSettings(HttpServiceSettings{});
    service.Stop();
    std::filesystem::remove_all(m_dir);
  }

  void StartService() {
    std::string error;
    ASSERT_TRUE(service.Start(config, "127.0.0.1", 0, &error)) << error;
  }

  // Points the client at `url` with the test key and short picture time-outs.
  void UseService(const std::string& url) {
    HttpServiceSettings settings;
    settings.url = url;
    settings.key = kTestKey;
    settings.connectTimeoutSec = 5;
    settings.timeoutSec = 5;
    settings.downloadConnectTimeoutSec = 1;
    settings.downloadTimeoutSec = 1;
    SetHttpServiceSettings(settings);
  }

  // The game up to its title, with the real HTTP client installed.
  void LaunchToTitle(const std::string& url) {
    UseService(url);
    LaunchReady();
    engine::SetHttpClient(m_curl.get());
    // The title's load waits for the save files' writes, which take real time on a busy machine.
    ASSERT_TRUE(StepWhile([] { return dynamic_cast<CTitle*>(g_Proc) != nullptr; }));
  }

  // Steps frames (with a little real time for the transfers) until `done` or about 8 s.
  template <class Done>
  bool StepWhile(Done done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    while (std::chrono::steady_clock::now() < end) {
      if (done()) return true;
      app->Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

  void SignIn(const std::string& account) {
    app->Host().Post("SendGooglInfo",
                     {engine::HostValue::Bytes(account), engine::HostValue::Bytes("Tester")});
    app->Host().Post("SetLoadBanner", {engine::HostValue::Int(1)});
  }

  HttpServiceConfig config;
  HttpService service;
  std::unique_ptr<engine::CurlHttpClient> m_curl;
  std::filesystem::path m_dir;
};

}  // namespace servicetest
