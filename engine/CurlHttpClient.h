// The desktop HTTP client on a libcurl multi handle. Poll moves every transfer on without
// blocking and runs the finished requests' callbacks, so they run on the thread that polls.
#pragma once

#include <curl/curl.h>

#include <memory>
#include <vector>

#include "engine/HttpClient.h"

namespace engine {

// Sets libcurl up once for the process; false when it cannot be.
bool EnsureCurlReady();

class CurlHttpClient : public HttpClient {
 public:
  // An answer body larger than this fails the transfer: the service's answers are small.
  static constexpr size_t kMaxBodyBytes = 16u << 20;

  // nullptr and a log line when libcurl cannot be set up.
  static std::unique_ptr<CurlHttpClient> Create();
  // Transfers still running are dropped without their callbacks.
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  void Post(HttpRequest request) override;
  void Poll() override;
  int Pending() const override;
  // Runs the transfers until every one has finished or `timeoutMs` has passed, without
  // delivering them: the next Poll does. A headless run calls it so that an answer always comes
  // one frame after its request, whatever the machine's speed.
  void Settle(int timeoutMs);

 private:
  struct Transfer;

  explicit CurlHttpClient(CURLM* multi);
  void Fail(std::unique_ptr<Transfer> transfer, const char* error);

  CURLM* m_multi;
  std::vector<std::unique_ptr<Transfer>> m_running;
  std::vector<std::unique_ptr<Transfer>> m_failed;  // could not start; reported at the next Poll
};

}  // namespace engine
