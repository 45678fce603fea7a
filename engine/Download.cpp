// The picture download on a libcurl easy handle. The address comes from the HTTP service, so the
// handle is held to http and https, follows no redirects and gives up after a while.
#include "engine/Download.h"

#include <curl/curl.h>

#include <cstdio>

#include "engine/CurlHttpClient.h"
#include "engine/Log.h"

namespace engine {
namespace {

// Fetches one address on the calling thread, which blocks until the transfer ends or times out.
// libcurl passes each block to WriteBlock, which adds it to the part file and keeps the running
// total in Target. DownloadToFile then checks the transfer, the status, the close and the rename
// in that order, and success needs all four.
struct Target {
  FILE* file;
  curl_off_t written;
  curl_off_t cap;  // a peer that keeps sending must not fill the disk
};

size_t WriteBlock(char* data, size_t size, size_t count, void* user) {
  auto* target = static_cast<Target*>(user);
  const size_t bytes = size * count;
  Log("DOWN IN61");
  if (target->written + static_cast<curl_off_t>(bytes) > target->cap) return 0;
  // A short write, as on a full disk, returns fewer bytes than offered, which makes libcurl abort
  // the transfer.
  const size_t put = std::fwrite(data, 1, bytes, target->file);
  target->written += static_cast<curl_off_t>(put);
  return put;
}

}  // namespace

bool DownloadToFile(const std::string& url, const std::string& path) {
  return DownloadToFile(url, path, DownloadLimits{});
}

bool DownloadToFile(const std::string& url, const std::string& path, const DownloadLimits& limits) {
  const std::string part = path + ".part";
  // Opening truncates whatever an earlier run left in the part file.
  FILE* file = std::fopen(part.c_str(), "wb+");
  if (!file) {
    Log("cannot open %s for a download", part.c_str());
    return false;
  }
  // The file is already open here, so this failure has to close and remove it as well.
  CURL* easy = EnsureCurlReady() ? curl_easy_init() : nullptr;
  if (!easy) {
    std::fclose(file);
    std::remove(part.c_str());
    Log("no libcurl easy handle for a download");
    return false;
  }
  Target target{file, 0, static_cast<curl_off_t>(limits.maxBytes)};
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
  set(curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT,
                       limits.connectTimeoutSec > 0 ? limits.connectTimeoutSec : 1L));
  set(curl_easy_setopt(easy, CURLOPT_TIMEOUT, limits.timeoutSec > 0 ? limits.timeoutSec : 1L));
  set(curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteBlock));
  set(curl_easy_setopt(easy, CURLOPT_WRITEDATA, &target));
  set(curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error));
  long status = 0;
  // Stands as the result when an option was refused and nothing ran, so the log line below still
  // has an error text.
  CURLcode result = CURLE_FAILED_INIT;
  if (ok) {
    result = curl_easy_perform(easy);
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  }
  curl_easy_cleanup(easy);
  // Buffered bytes may reach the disk only at the close, so a write error can first show here. It
  // must come before the rename.
  const bool closed = std::fclose(file) == 0;
  bool done = false;
  if (!ok || result != CURLE_OK) {
    Log("download of %s failed: %s", url.c_str(), error[0] ? error : curl_easy_strerror(result));
  } else if (status != 200) {
    Log("download of %s answered status %ld", url.c_str(), status);
  } else if (!closed) {
    Log("cannot finish writing %s", part.c_str());
  } else if (std::rename(part.c_str(), path.c_str()) != 0) {
    Log("cannot put the download in place as %s", path.c_str());
  } else {
    done = true;
  }
  // Each failure ends here, and a file already at the real name stays as it was.
  if (!done) std::remove(part.c_str());
  return done;
}

}  // namespace engine
