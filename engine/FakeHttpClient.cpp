// The scripted HTTP client's answers.
#include "engine/FakeHttpClient.h"

#include <utility>

namespace engine {

void FakeHttpClient::Post(HttpRequest request) {
  m_requests.push_back(request);
  m_waiting.push_back(std::move(request));
}

void FakeHttpClient::Poll() {
  // Requests that a completion posts wait for the next Poll, as they would on a real client.
  size_t due = m_waiting.size();
  while (due > 0 && !m_waiting.empty()) {
    HttpResponse response;
    if (!m_responses.empty()) {
      response = std::move(m_responses.front());
      m_responses.pop_front();
    } else if (m_responder) {
      response = m_responder(m_waiting.front());
    } else {
      return;
    }
    --due;
    HttpRequest request = std::move(m_waiting.front());
    m_waiting.pop_front();
    if (response.tag.empty()) response.tag = request.tag;
    if (request.done) request.done(response);
  }
}

HttpResponse FakeHttpClient::Answer(const std::string& body) {
  HttpResponse response;
  response.succeeded = true;
  response.status = 200;
  response.body.assign(body.begin(), body.end());
  return response;
}

HttpResponse FakeHttpClient::Failure(long status, const std::string& error) {
  HttpResponse response;
  response.status = status;
  response.error = error;
  return response;
}

}  // namespace engine
