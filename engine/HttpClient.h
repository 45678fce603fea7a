// The engine's asynchronous HTTP client: a POST with a completion callback. Completions are
// delivered from Poll, which the frame loop calls once per frame, so they run on the frame thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct HttpResponse {
  std::string tag;         // the request's tag
  bool succeeded = false;  // the transfer completed and the status was 200
  long status = 0;         // 0 when no answer arrived
  std::string error;       // why it did not succeed; empty when it did
  std::vector<uint8_t> body;
};

struct HttpRequest {
  std::string url;
  std::string body;  // sent as is, as a form body
  std::string tag;
  long connectTimeoutSec = 600;
  long timeoutSec = 600;
  std::function<void(const HttpResponse&)> done;
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // Queues the request; its completion never runs from inside Post.
  virtual void Post(HttpRequest request) = 0;
  // Moves the transfers on without blocking and delivers the finished ones.
  virtual void Poll() = 0;
  // Requests posted and not yet delivered.
  virtual int Pending() const = 0;
};

// The process's client. Until one is installed, every request fails at the next Poll with
// "no HTTP client". Setting nullptr goes back to that.
HttpClient& GetHttpClient();
void SetHttpClient(HttpClient* client);

}  // namespace engine
