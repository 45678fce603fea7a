// Where the HTTP service is and how far the client trusts it: the address, the scrambling key
// shared with the service, and the bounds of the picture downloads and answers. The host sets
// them once at start; the key is never logged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct HttpServiceSettings {
  std::string url;  // the service's root, "http://host:port/"; empty: no service (every request fails)
  std::string key;  // the 46-character scrambling key; empty: no request can be made
  long connectTimeoutSec = 600;
  long timeoutSec = 600;
  long downloadConnectTimeoutSec = 5;
  long downloadTimeoutSec = 15;
  size_t downloadMaxBytes = 4u << 20;
  uint32_t answerMaxBytes = 1u << 20;
};

void SetHttpServiceSettings(const HttpServiceSettings& settings);
const HttpServiceSettings& GetHttpServiceSettings();
// The address of the service's page, "main.aspx" at the root of the configured address.
std::string HttpServicePage();
