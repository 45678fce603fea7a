// A scripted HTTP client for tests: it keeps every posted request and answers at the next Poll,
// from a queue of responses or from a function.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "engine/HttpClient.h"

namespace engine {

class FakeHttpClient : public HttpClient {
 public:
  using Responder = std::function<HttpResponse(const HttpRequest&)>;

  void Post(HttpRequest request) override;
  // Answers the requests posted before this call: queued responses first, in order, then the
  // responder. A request with neither stays pending until one is given. A response without a
  // tag gets the request's tag; one with a tag keeps it (to play an answer to an older request).
  void Poll() override;
  int Pending() const override { return static_cast<int>(m_waiting.size()); }

  void QueueResponse(HttpResponse response) { m_responses.push_back(std::move(response)); }
  void SetResponder(Responder responder) { m_responder = std::move(responder); }

  // Every request ever posted, in order.
  const std::vector<HttpRequest>& Requests() const { return m_requests; }

  // A response that succeeded with status 200 and this body.
  static HttpResponse Answer(const std::string& body);
  // A response that failed with this status (0: no answer at all) and error text.
  static HttpResponse Failure(long status, const std::string& error);

 private:
  std::vector<HttpRequest> m_requests;
  std::deque<HttpRequest> m_waiting;
  std::deque<HttpResponse> m_responses;
  Responder m_responder;
};

}  // namespace engine
