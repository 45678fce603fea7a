// The libcurl HTTP client and the download against a small HTTP server on 127.0.0.1 that the
// test runs in a thread of its own: answers, failures, a silent peer and a refused connection.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/CurlHttpClient.h"
#include "engine/Download.h"
#include "engine/Log.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// Serves one canned reply per connection until stopped, or until its lifetime is over so that a
// failing test can never leave it running.
class TinyHttpServer {
 public:
  static constexpr auto kLifetime = 30s;
  static constexpr size_t kMaxRequestBytes = 64 * 1024;

  // Port 0 lets the system pick a free port, and getsockname reads back which one it chose. If any
  // step fails, the port stays 0 and no thread starts; the fixtures assert on that value. The
  // thread starts last, when the listening socket is ready for it.
  TinyHttpServer() {
    m_listen = socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(m_listen, 8) != 0 ||
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      return;
    }
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Serve(); });
  }
  // The flag is raised first, the thread is joined next, and the listening socket is closed last,
  // so Serve never waits on a closed descriptor. Its polls last 20 ms, which keeps an idle stop
  // short.
  ~TinyHttpServer() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    close(m_listen);
  }

  int Port() const { return m_port; }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
  }
  // The reply: status line code, extra header lines ("Location: /x\r\n") and body.
  void SetReply(int status, const std::string& headers, const std::string& body) {
    // The test changes the reply while the server thread may be copying it. A new reply applies to
    // connections whose request is read after this point.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_reply = "HTTP/1.1 " + std::to_string(status) + " Canned\r\n" + headers +
              "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
  }
  // Accepts, reads the request and never answers.
  void SetSilent() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Nothing sets this back, so a server made silent stays silent for the rest of its life.
    m_silent = true;
  }
  std::vector<std::string> Requests() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
  }

 private:
  // Handles one connection at a time on the server thread: wait, accept, read the request, record
  // it, then answer or hold. The short poll lets the loop notice the stop flag and the deadline
  // even when no client comes.
  void Serve() {
    const auto deadline = std::chrono::steady_clock::now() + kLifetime;
    // Silent connections are kept open until the end. Closing one would give the client an
    // immediate failure instead of the wait that the time-out tests need.
    std::vector<int> held;
    while (!m_stop && std::chrono::steady_clock::now() < deadline) {
      pollfd ready{m_listen, POLLIN, 0};
      if (poll(&ready, 1, 20) <= 0) continue;
      const int connection = accept(m_listen, nullptr, nullptr);
      if (connection < 0) continue;
      const std::string request = ReadRequest(connection, deadline);
      std::string reply;
      bool silent;
      {
        // The request is recorded before any reply is sent, so a test that has its answer will
        // find the request in the list. The lock covers just these copies and not the sending,
        // which may block.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(request);
        reply = m_reply;
        silent = m_silent;
      }
      if (silent) {
        held.push_back(connection);
        continue;
      }
      size_t sent = 0;
      // send may take part of the data, so the loop goes on from where it stopped. MSG_NOSIGNAL
      // turns a client that has hung up into an error return instead of a SIGPIPE that would end
      // the test program.
      while (sent < reply.size()) {
        const ssize_t put = send(connection, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
        if (put <= 0) break;
        sent += static_cast<size_t>(put);
      }
      close(connection);
    }
    for (int connection : held) close(connection);
  }

  // Headers, then as many body bytes as Content-Length says.
  std::string ReadRequest(int connection, std::chrono::steady_clock::time_point deadline) {
    std::string request;
    char block[4096];
    while (!m_stop && std::chrono::steady_clock::now() < deadline && request.size() < kMaxRequestBytes) {
      // A request can arrive in pieces split anywhere, so the end of the headers is searched for
      // again in all bytes gathered so far.
      const size_t headEnd = request.find("\r\n\r\n");
      if (headEnd != std::string::npos) {
        size_t bodyBytes = 0;
        const size_t field = request.find("Content-Length: ");
        // The field counts only when it lies before the end of the headers, so the same words
        // inside a body are ignored. The 16 skips the length of "Content-Length: ". Without the
        // field the body counts as empty, which lets a GET finish at its blank line.
        if (field != std::string::npos && field < headEnd)
          bodyBytes = std::strtoul(request.c_str() + field + 16, nullptr, 10);
        // The 4 is the blank line's own length. For a body of 14 bytes, reading goes on until 18
        // bytes follow headEnd.
        if (request.size() >= headEnd + 4 + bodyBytes) break;
      }
      pollfd ready{connection, POLLIN, 0};
      if (poll(&ready, 1, 20) <= 0) continue;
      const ssize_t got = recv(connection, block, sizeof(block), 0);
      // Zero means that the peer closed its side, a negative value means an error; neither can
      // bring more data.
      if (got <= 0) break;
      request.append(block, static_cast<size_t>(got));
    }
    return request;
  }

  int m_listen = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
  // Guards the reply, the silent flag and the request list, which the test thread and the server
  // thread share. The stop flag is atomic and needs no lock.
  std::mutex m_mutex;
  std::string m_reply;
  bool m_silent = false;
  std::vector<std::string> m_requests;
};

// A loopback port with nothing listening on it (bound, so no one else takes it meanwhile).
class RefusingPort {
 public:
  RefusingPort() {
    m_socket = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // bind without listen is what makes connections fail here: the port is taken, but TCP refuses
    // whoever tries it. The failure is reported with ADD_FAILURE because the fatal ASSERT macros
    // cannot be used in a constructor.
    if (bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      ADD_FAILURE() << "cannot take a loopback port";
    m_port = ntohs(address.sin_port);
  }
  ~RefusingPort() { close(m_socket); }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/main.aspx"; }

 private:
  int m_socket = -1;
  int m_port = 0;
};

class CurlHttpClientTest : public ::testing::Test {
 protected:
  static constexpr int kMaxPolls = 1500;  // 15 s at most, far above any answer here

  void SetUp() override {
    // Swallows the engine's log lines, as many of these requests fail on purpose.
    m_savedSink = SetLogSink([](std::string_view) {});
    m_client = CurlHttpClient::Create();
    ASSERT_NE(m_client, nullptr);
    ASSERT_NE(m_server.Port(), 0);
  }
  void TearDown() override { SetLogSink(std::move(m_savedSink)); }

  // Posts one request and polls until its completion arrives.
  HttpResponse Exchange(const std::string& url, long timeoutSec = 10) {
    HttpRequest request;
    request.url = url;
    // The body contains '+', '/' and '=', characters that form encoding would rewrite, so any
    // change made on the way shows up.
    request.body = "param=QUJD+/==";
    request.tag = "4242ul";
    request.connectTimeoutSec = timeoutSec;
    request.timeoutSec = timeoutSec;
    bool done = false;
    HttpResponse answer;
    request.done = [&](const HttpResponse& response) {
      EXPECT_EQ(std::this_thread::get_id(), m_testThread) << "completions run on the polling thread";
      // The response is copied, since the reference is given for the length of the callback.
      answer = response;
      done = true;
    };
    m_client->Post(std::move(request));
    // This holds for bad addresses too: even a request that fails at once reports through Poll, so
    // callers never see their callback run inside Post.
    EXPECT_FALSE(done);
    EXPECT_EQ(m_client->Pending(), 1);
    for (int i = 0; i < kMaxPolls && !done; ++i) {
      m_client->Poll();
      // Sleeping between polls avoids a busy loop while curl waits on the network.
      if (!done) std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(done) << "no completion for " << url;
    EXPECT_EQ(m_client->Pending(), 0);
    return answer;
  }

  // Declared before the client, so it is destroyed after it and the client's connections end while
  // the server still exists.
  TinyHttpServer m_server;
  std::unique_ptr<CurlHttpClient> m_client;
  std::thread::id m_testThread = std::this_thread::get_id();

 private:
  LogSink m_savedSink;
};

TEST_F(CurlHttpClientTest, AnAnswerArrivesThroughPoll) {
  // The length 11 is given explicitly because the text contains zero bytes: eight bytes of escapes
  // and three letters. A plain C string would stop after the first byte.
  const std::string body("\x1a\x00\x00\x00\x10\x00\x00\x00lzf", 11);
  m_server.SetReply(200, "", body);
  const HttpResponse response = Exchange(m_server.Url("/main.aspx"));
  EXPECT_TRUE(response.succeeded);
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.tag, "4242ul");
  EXPECT_EQ(response.error, "");
  EXPECT_EQ(std::string(response.body.begin(), response.body.end()), body);

  const std::vector<std::string> requests = m_server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  const std::string& sent = requests[0];
  // rfind with position 0 can match at the start alone, so this is a prefix test.
  EXPECT_EQ(sent.rfind("POST /main.aspx HTTP/1.1\r\n", 0), 0u) << sent;
  EXPECT_NE(sent.find("\r\nContent-Type: application/x-www-form-urlencoded\r\n"), std::string::npos) << sent;
  // "param=" has 6 characters and "QUJD+/==" has 8, which makes 14.
  EXPECT_NE(sent.find("\r\nContent-Length: 14\r\n"), std::string::npos) << sent;
  EXPECT_EQ(sent.substr(sent.find("\r\n\r\n") + 4), "param=QUJD+/==");  // sent as is, not encoded
}

TEST_F(CurlHttpClientTest, FailuresAreReportedNotSucceeded) {
  struct Case {
    const char* what;
    int status;  // the server's reply
    const char* headers;
    long expectStatus;
    // The server keeps its list over all rows, so this is a running total. A client that followed
    // the redirect would send one request more and make the second row 3 instead of 2.
    size_t expectRequests;
  };
  const Case cases[] = {
      {"server error", 500, "", 500, 1},
      {"redirect is not followed", 302, "Location: /other.aspx\r\n", 302, 2},
      {"not found", 404, "", 404, 3},
  };
  for (const Case& c : cases) {
    m_server.SetReply(c.status, c.headers, "oops");
    const HttpResponse response = Exchange(m_server.Url("/main.aspx"));
    EXPECT_FALSE(response.succeeded) << c.what;
    EXPECT_EQ(response.status, c.expectStatus) << c.what;
    // An HTTP status of 302 or above still arrives with its number, yet counts as failed and
    // carries an error text. Callers can therefore test succeeded without looking at the status.
    EXPECT_FALSE(response.error.empty()) << c.what;
    EXPECT_EQ(m_server.Requests().size(), c.expectRequests) << c.what;
  }
}

TEST_F(CurlHttpClientTest, UnreachableOrForbiddenAddressesFail) {
  RefusingPort refusing;
  // The ftp address points at the running test server on purpose: had the client opened a
  // connection, the server would have recorded it.
  const std::string urls[] = {refusing.Url(), "file:///etc/hostname",
                              "ftp://127.0.0.1:" + std::to_string(m_server.Port()) + "/x"};
  for (const std::string& url : urls) {
    const HttpResponse response = Exchange(url);
    EXPECT_FALSE(response.succeeded) << url;
    // Status 0 means that no HTTP answer was received at all, in contrast to the 404 and 500 cases
    // above.
    EXPECT_EQ(response.status, 0) << url;
    EXPECT_FALSE(response.error.empty()) << url;
    EXPECT_TRUE(response.body.empty()) << url;
  }
  EXPECT_TRUE(m_server.Requests().empty());  // the ftp attempt never reached the server
}

TEST_F(CurlHttpClientTest, ASilentPeerTimesOut) {
  m_server.SetSilent();
  // One second for both time limits, so the test ends soon after the peer's silence begins.
  const HttpResponse response = Exchange(m_server.Url("/main.aspx"), 1);
  EXPECT_FALSE(response.succeeded);
  EXPECT_EQ(response.status, 0);
  EXPECT_NE(response.error.find("timed out"), std::string::npos) << response.error;
  // The request did reach the server, so the time ran out while waiting for the answer and not
  // while connecting.
  EXPECT_EQ(m_server.Requests().size(), 1u);
}

class DownloadTest : public ::testing::Test {
 protected:
  // Gives each test a folder of its own for the downloaded files and collects log lines, which one
  // of the tests compares.
  void SetUp() override {
    char pattern[] = "/tmp/ev_download_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_dir = pattern;
    m_savedSink = SetLogSink([this](std::string_view line) { m_lines.emplace_back(line); });
    ASSERT_NE(m_server.Port(), 0);
  }
  void TearDown() override {
    SetLogSink(std::move(m_savedSink));
    std::filesystem::remove_all(m_dir);
  }
  // A file that cannot be opened reads as "(none)", so the tests can tell a missing file from an
  // empty one.
  std::string ReadFile(const std::string& path) {
    std::string bytes;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return "(none)";
    char block[4096];
    size_t got;
    while ((got = std::fread(block, 1, sizeof(block), file)) > 0) bytes.append(block, got);
    std::fclose(file);
    return bytes;
  }

  TinyHttpServer m_server;
  std::string m_dir;
  std::vector<std::string> m_lines;

 private:
  LogSink m_savedSink;
};

TEST_F(DownloadTest, WritesTheAnswerIntoTheFile) {
  std::string picture("\x89PNG\r\n\x1a\n", 8);
  // With the 8 bytes before it the body is 100008 bytes long, more than arrives in one piece.
  // Comparing the whole content catches lost or reordered blocks.
  picture.append(100000, '\x42');  // several blocks
  m_server.SetReply(200, "", picture);
  const std::string path = m_dir + "/app0";
  ASSERT_TRUE(DownloadToFile(m_server.Url("/banner.png"), path));
  EXPECT_EQ(ReadFile(path), picture);
  // at() throws if the server saw no request, where plain indexing would read past the end.
  EXPECT_EQ(m_server.Requests().at(0).rfind("GET /banner.png HTTP/1.1\r\n", 0), 0u);
  EXPECT_EQ(m_lines.front(), "DOWN IN61");
}

TEST_F(DownloadTest, FailedTransfersReportFalse) {
  m_server.SetReply(404, "", "gone");
  RefusingPort refusing;
  const std::string path = m_dir + "/app1";
  EXPECT_FALSE(DownloadToFile(m_server.Url("/missing.png"), path));
  // The new reply applies to the next request. An empty redirect answer must fail as well, rather
  // than leave an empty file that looks like a finished download.
  m_server.SetReply(302, "Location: /elsewhere.png\r\n", "");
  EXPECT_FALSE(DownloadToFile(m_server.Url("/moved.png"), path));
  EXPECT_EQ(m_server.Requests().size(), 2u);  // the redirect was not followed
  EXPECT_FALSE(DownloadToFile(refusing.Url(), path));
  // A local file address is refused, even though the file may well exist on the machine running
  // the test.
  EXPECT_FALSE(DownloadToFile("file:///etc/hostname", path));
  EXPECT_EQ(ReadFile(path), "(none)");  // nothing, from the local file or any other, reached the target
  // The parent folders do not exist and are not created, so the download fails although the server
  // would answer.
  EXPECT_FALSE(DownloadToFile(m_server.Url("/x.png"), m_dir + "/no/such/folder/app2"));
}

}  // namespace
// Runs three kinds of failure against one target path, then a success on the same path. The path
// ends in ".part" for the unfinished file, so both names are checked after each transfer.
TEST_F(DownloadTest, AFailedOrOversizedDownloadLeavesNoFileUnderEitherName) {
  const std::string path = m_dir + "/app3";
  DownloadLimits small;
  // The 5000-byte answer exceeds this cap even though its status is 200, while the final 900-byte
  // answer fits.
  small.maxBytes = 1000;
  small.timeoutSec = 1;
  struct Case {
    const char* what;
    int status;
    std::string body;
    bool silent;
  };
  const Case cases[] = {
      {"status 404", 404, "gone", false},
      {"over the size cap", 200, std::string(5000, 'x'), false},
      {"a silent peer past the time-out", 200, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh server for each row, because silence cannot be switched off again. Its destructor
    // joins the thread before the next row begins.
    TinyHttpServer server;
    if (c.silent)
      server.SetSilent();
    else
      server.SetReply(c.status, "", c.body);
    EXPECT_FALSE(DownloadToFile(server.Url("/p.png"), path, small));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
  }
  // Within the cap the file is put in place and no part is left.
  TinyHttpServer server;
  // Reusing the path shows that the earlier failures left nothing behind that blocks a later
  // download.
  server.SetReply(200, "", std::string(900, 'y'));
  EXPECT_TRUE(DownloadToFile(server.Url("/p.png"), path, small));
  EXPECT_EQ(ReadFile(path), std::string(900, 'y'));
  EXPECT_FALSE(std::filesystem::exists(path + ".part"));
}

}  // namespace engine
