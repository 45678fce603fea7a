// A synchronous download of one address into one file, for the promotional pictures.
#pragma once

#include <string>

namespace engine {

// Writes what `url` answers into `path` (opened "wb+", each received block written as it comes).
// Only http and https, no redirects, at most kDownloadTimeoutSec. True when the transfer
// completed with status 200; the file is left as written either way.
constexpr long kDownloadTimeoutSec = 30;
bool DownloadToFile(const std::string& url, const std::string& path);

}  // namespace engine
