// The process's HTTP service settings.
#include "net/HttpServiceSettings.h"

namespace {
HttpServiceSettings& Settings() {
  static HttpServiceSettings settings;
  return settings;
}
}  // namespace

void SetHttpServiceSettings(const HttpServiceSettings& settings) {
  Settings() = settings;
}

const HttpServiceSettings& GetHttpServiceSettings() {
  return Settings();
}

// An empty address comes back empty, without the page name, so a caller can test for it. Roots
// ending in "/app" and "/app/" both give "/app/main.aspx".
std::string HttpServicePage() {
  std::string page = Settings().url;
  if (page.empty()) return page;
  if (page.back() != '/') page += '/';
  return page + "main.aspx";
}
