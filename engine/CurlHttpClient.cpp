// libcurl multi transfers for the HTTP client. Only http and https are allowed, redirects are not
// followed and signals are never used (the socket worker and SDL run threads). A transfer counts
// as succeeded only when it completed with status 200.
#include "engine/CurlHttpClient.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>

#include "engine/Log.h"

namespace engine {

// Runs HTTP posts side by side on one libcurl multi handle, with one heap object per request that
// owns the easy handle and the buffers libcurl writes into. Post fills that object and puts it in
// m_running, or in m_failed when it cannot start. Poll moves the transfers on, takes the finished
// ones out and only then runs their callbacks. Settle drives the same transfers but leaves the
// delivery to Poll. The two vectors have no lock, so the calls belong on one thread.
struct CurlHttpClient::Transfer {
  HttpRequest request;
  CURL* easy = nullptr;
  std::vector<uint8_t> body;
  long status = 0;
  bool done = false;  // the transfer itself completed (whatever the status)
  char error[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    // Frees the handle before the members go, so the body and error buffers still exist while
    // libcurl closes. A handle that was added to the multi handle must be out of it by now.
    if (easy) curl_easy_cleanup(easy);
  }
};

namespace {

// libcurl hands over the answer in pieces and aborts with a write error when the return value
// differs from the bytes offered. A body of exactly 16777216 bytes still fits; the piece that
// would pass that is dropped whole.
size_t CollectBody(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<std::vector<uint8_t>*>(user);
  const size_t bytes = size * count;
  if (body->size() + bytes > CurlHttpClient::kMaxBodyBytes) return 0;  // fails the transfer
  body->insert(body->end(), data, data + bytes);
  return bytes;
}

}  // namespace

bool EnsureCurlReady() {
  static std::once_flag once;
  static bool ready = false;
  // Callers that arrive together wait for one setup. The result sticks: after a failure, later
  // calls return false without trying again.
  std::call_once(once, [] {
    const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
    ready = result == CURLE_OK;
    if (!ready) Log("cannot set up libcurl: %s", curl_easy_strerror(result));
  });
  return ready;
}

std::unique_ptr<CurlHttpClient> CurlHttpClient::Create() {
  if (!EnsureCurlReady()) return nullptr;
  CURLM* multi = curl_multi_init();
  if (!multi) {
    Log("cannot make a libcurl multi handle");
    return nullptr;
  }
  return std::unique_ptr<CurlHttpClient>(new CurlHttpClient(multi));
}

CurlHttpClient::CurlHttpClient(CURLM* multi) : m_multi(multi) {}

CurlHttpClient::~CurlHttpClient() {
  // The order matters to libcurl: take the easy handles out, free them by clearing the vectors,
  // then free the multi handle.
  for (auto& transfer : m_running) curl_multi_remove_handle(m_multi, transfer->easy);
  m_running.clear();
  m_failed.clear();
  curl_multi_cleanup(m_multi);
}

// Keeps callbacks out of Post: the request waits in m_failed until the next Poll. Its done stays
// false and its status 0, so it is reported as not succeeded.
void CurlHttpClient::Fail(std::unique_ptr<Transfer> transfer, const char* error) {
  Log("HTTP request to %s not started: %s", transfer->request.url.c_str(), error);
  std::snprintf(transfer->error, sizeof(transfer->error), "%s", error);
  m_failed.push_back(std::move(transfer));
}

void CurlHttpClient::Post(HttpRequest request) {
  // libcurl keeps bare pointers to the post body, the answer buffer and the error array. The
  // object stays at one heap address while its unique_ptr moves between vectors, so they hold
  // until the easy handle is freed.
  auto transfer = std::make_unique<Transfer>();
  transfer->request = std::move(request);
  transfer->easy = curl_easy_init();
  if (!transfer->easy) return Fail(std::move(transfer), "no libcurl easy handle");
  CURL* easy = transfer->easy;
  const HttpRequest& sent = transfer->request;
  bool ok = true;
  // One refused option is enough to clear ok, so a transfer never starts with, say, its protocol
  // limit or timeout unset.
  auto set = [&ok](CURLcode result) { ok = ok && result == CURLE_OK; };
  set(curl_easy_setopt(easy, CURLOPT_URL, sent.url.c_str()));
#if LIBCURL_VERSION_NUM >= 0x075500
  set(curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https"));
#else
  set(curl_easy_setopt(easy, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS)));
#endif
  set(curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L));
  set(curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L));
  set(curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, std::max(sent.connectTimeoutSec, 1L)));
  set(curl_easy_setopt(easy, CURLOPT_TIMEOUT, std::max(sent.timeoutSec, 1L)));
  set(curl_easy_setopt(easy, CURLOPT_POST, 1L));
  set(curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(sent.body.size())));
  set(curl_easy_setopt(easy, CURLOPT_POSTFIELDS, sent.body.c_str()));
  set(curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, CollectBody));
  set(curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->body));
  set(curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error));
  set(curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get()));
  if (!ok) return Fail(std::move(transfer), "libcurl refused an option");
  if (curl_multi_add_handle(m_multi, easy) != CURLM_OK)
    return Fail(std::move(transfer), "libcurl refused the transfer");
  m_running.push_back(std::move(transfer));
}

void CurlHttpClient::Poll() {
  if (m_running.empty() && m_failed.empty()) return;
  std::vector<std::unique_ptr<Transfer>> finished;
  // Requests that could not start lead the batch. The swap empties m_failed, so one that a
  // callback adds below waits for the next Poll.
  finished.swap(m_failed);
  if (!m_running.empty()) {
    int stillRunning = 0;
    curl_multi_perform(m_multi, &stillRunning);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(m_multi, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      // The message is no longer valid once the handle is removed, so the handle and the result
      // are copied out first.
      CURL* easy = message->easy_handle;
      const CURLcode result = message->data.result;
      curl_multi_remove_handle(m_multi, easy);
      auto found = std::find_if(m_running.begin(), m_running.end(),
                                [easy](const std::unique_ptr<Transfer>& t) { return t->easy == easy; });
      if (found == m_running.end()) continue;
      std::unique_ptr<Transfer> transfer = std::move(*found);
      m_running.erase(found);
      // The error buffer may hold a more detailed text; the general one fills in only when it is
      // empty.
      if (result != CURLE_OK && transfer->error[0] == '\0') {
        std::snprintf(transfer->error, sizeof(transfer->error), "%s", curl_easy_strerror(result));
      }
      if (result == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        transfer->status = status;
      }
      transfer->done = result == CURLE_OK;
      finished.push_back(std::move(transfer));
    }
  }
  // Callbacks run last, so one that posts again finds the client in order.
  for (auto& transfer : finished) {
    HttpResponse response;
    response.tag = transfer->request.tag;
    response.status = transfer->status;
    // A completed transfer with status 404 has done set but is not succeeded; with an empty error
    // buffer its error reads "HTTP status 404". The body is handed over either way.
    response.succeeded = transfer->done && transfer->status == 200;
    if (!response.succeeded) {
      response.error =
          transfer->error[0] ? transfer->error : "HTTP status " + std::to_string(transfer->status);
    }
    response.body = std::move(transfer->body);
    if (transfer->request.done) transfer->request.done(response);
  }
}

void CurlHttpClient::Settle(int timeoutMs) {
  if (m_running.empty()) return;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  int stillRunning = static_cast<int>(m_running.size());
  // Finished transfers stay in m_running, and their messages in the multi handle, until Poll reads
  // them. Each wait is at most 10 ms, so the deadline is checked often; a timeout of 0 runs
  // nothing.
  while (stillRunning > 0 && std::chrono::steady_clock::now() < end) {
    curl_multi_perform(m_multi, &stillRunning);
    if (stillRunning > 0) curl_multi_poll(m_multi, nullptr, 0, 10, nullptr);
  }
}

int CurlHttpClient::Pending() const {
  // Transfers finished by Settle still count until Poll takes them. Inside a callback the whole
  // batch being delivered is already out of the count.
  return static_cast<int>(m_running.size() + m_failed.size());
}

}  // namespace engine
