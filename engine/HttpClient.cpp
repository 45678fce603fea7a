// The process's HTTP client, and the stand-in that answers every request with a failure while
// no real client is installed (so a caller's error path runs instead of waiting for ever).
#include "engine/HttpClient.h"

#include <utility>

namespace engine {
namespace {

class UnavailableHttpClient : public HttpClient {
 public:
  void Post(HttpRequest request) override { m_queue.push_back(std::move(request)); }

  void Poll() override {
    std::vector<HttpRequest> due;
    due.swap(m_queue);
    for (HttpRequest& request : due) {
      HttpResponse response;
      response.tag = request.tag;
      response.error = "no HTTP client";
      if (request.done) request.done(response);
    }
  }

  int Pending() const override { return static_cast<int>(m_queue.size()); }

 private:
  std::vector<HttpRequest> m_queue;
};

UnavailableHttpClient g_unavailableClient;
HttpClient* g_httpClient = nullptr;

}  // namespace

HttpClient& GetHttpClient() {
  return g_httpClient ? *g_httpClient : g_unavailableClient;
}

void SetHttpClient(HttpClient* client) {
  g_httpClient = client;
}

}  // namespace engine
