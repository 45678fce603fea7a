// The picture download on a libcurl easy handle. The address comes from the HTTP service, so the
// handle is held to http and https, follows no redirects and gives up after a while.
#include "engine/Download.h"

#include <curl/curl.h>

#include <cstdio>

#include "engine/CurlHttpClient.h"
#include "engine/Log.h"

namespace engine {
namespace {

// A picture is far smaller; a peer that keeps sending must not fill the disk.
constexpr curl_off_t kMaxDownloadBytes = 16 << 20;

struct Target {
  FILE* file;
  curl_off_t written;
};

size_t WriteBlock(char* data, size_t size, size_t count, void* user) {
  auto* target = static_cast<Target*>(user);
  const size_t bytes = size * count;
  Log("DOWN IN61");
  if (target->written + static_cast<curl_off_t>(bytes) > kMaxDownloadBytes) return 0;
  const size_t put = std::fwrite(data, 1, bytes, target->file);
  target->written += static_cast<curl_off_t>(put);
  return put;
}

}  // namespace

bool DownloadToFile(const std::string& url, const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "wb+");
  if (!file) {
    Log("cannot open %s for a download", path.c_str());
    return false;
  }
  CURL* easy = EnsureCurlReady() ? curl_easy_init() : nullptr;
  if (!easy) {
    std::fclose(file);
    Log("no libcurl easy handle for a download");
    return false;
  }
  Target target{file, 0};
  char error[CURL_ERROR_SIZE] = {};
  bool ok = true;
  auto set = [&ok](CURLcode result) { ok = ok && result == CURLE_OK; };
  set(curl_easy_setopt(easy, CURLOPT_URL, url.c_str()));
#if LIBCURL_VERSION_NUM >= 0x075500
  set(curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https"));
#else
  set(curl_easy_setopt(easy, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS)));
#endif
  set(curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L));
  set(curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L));
  set(curl_easy_setopt(easy, CURLOPT_TIMEOUT, kDownloadTimeoutSec));
  set(curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteBlock));
  set(curl_easy_setopt(easy, CURLOPT_WRITEDATA, &target));
  set(curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error));
  long status = 0;
  CURLcode result = CURLE_FAILED_INIT;
  if (ok) {
    result = curl_easy_perform(easy);
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  }
  curl_easy_cleanup(easy);
  const bool closed = std::fclose(file) == 0;
  if (!ok || result != CURLE_OK) {
    Log("download of %s failed: %s", url.c_str(), error[0] ? error : curl_easy_strerror(result));
    return false;
  }
  if (status != 200) {
    Log("download of %s answered status %ld", url.c_str(), status);
    return false;
  }
  if (!closed) {
    Log("cannot finish writing %s", path.c_str());
    return false;
  }
  return true;
}

}  // namespace engine
