// Opening web pages for the stand-in host. Addresses come from the game and from the HTTP
// service, so only plain http/https addresses are opened, handed to xdg-open as one argument
// without a shell.
#pragma once

#include <sys/types.h>

#include <string_view>
#include <vector>

namespace desktop {

// An http:// or https:// address (scheme in any case) with no blank or control byte.
bool IsOpenableAddress(std::string_view address);

class LinkOpener {
 public:
  LinkOpener();
  ~LinkOpener();
  LinkOpener(const LinkOpener&) = delete;
  LinkOpener& operator=(const LinkOpener&) = delete;

  // Starts xdg-open on the address; false (and a log line) when it is not openable or the
  // program cannot be started.
  bool Open(std::string_view address);
  // Collects the xdg-open processes that have finished (no wait).
  void Reap();

 private:
  std::vector<pid_t> m_children;
};

}  // namespace desktop
