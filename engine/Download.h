// A synchronous download of one address into one file, for the promotional pictures.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

constexpr long kDownloadTimeoutSec = 30;

struct DownloadLimits {
  long connectTimeoutSec = 10;
  long timeoutSec = kDownloadTimeoutSec;
  size_t maxBytes = 16u << 20;
};

// Writes what `url` answers into `path`: the blocks go to "<path>.part" (opened "wb+") as they
// come, and only a transfer that completed with status 200 within the limits is renamed to
// `path`, so a cut or refused download never leaves a partial file under the real name. Only
// http and https, no redirects.
bool DownloadToFile(const std::string& url, const std::string& path, const DownloadLimits& limits);
bool DownloadToFile(const std::string& url, const std::string& path);

}  // namespace engine
