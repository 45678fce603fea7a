// Address check and the xdg-open launcher of the stand-in host.
#include "host/desktop/HostLinks.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "engine/Log.h"

// Hands web addresses to xdg-open in a child process, without waiting for it, and keeps the
// child's id until it has ended. Finished children are collected at the next Open or on
// destruction, so the list also limits how many run at once.
extern char** environ;

namespace desktop {

namespace {

constexpr size_t kMaxOpenedChildren = 16;

// Only `text` is lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool IsOpenableAddress(std::string_view address) {
  std::string_view rest;
  if (StartsWithNoCase(address, "https://")) {
    rest = address.substr(8);
  } else if (StartsWithNoCase(address, "http://")) {
    rest = address.substr(7);
  } else {
    return false;
  }
  if (rest.empty()) return false;
  for (char c : address) {
    // Unsigned, so bytes from 0x80 up are not taken for control characters where char is signed.
    const unsigned char u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  return true;
}

LinkOpener::LinkOpener() {
  // Room for the full limit up front, so storing a child's id never has to allocate after the
  // child has started.
  m_children.reserve(kMaxOpenedChildren);
}

LinkOpener::~LinkOpener() {
  Reap();
}

bool LinkOpener::Open(std::string_view address) {
  if (!IsOpenableAddress(address)) {
    engine::Log("host: not an http/https address, not opened");
    return false;
  }
  Reap();
  if (m_children.size() >= kMaxOpenedChildren) {
    engine::Log("host: too many pages still opening, not opened");
    return false;
  }
  std::string arg(address);
  char program[] = "xdg-open";
  char* argv[] = {program, arg.data(), nullptr};
  pid_t pid = 0;
  // Returns the error number itself instead of setting errno. The address is a single argument
  // with no shell to interpret it.
  const int err = posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
  if (err != 0) {
    engine::Log("host: xdg-open cannot be started (%s)", std::strerror(err));
    return false;
  }
  m_children.push_back(pid);
  return true;
}

void LinkOpener::Reap() {
  for (size_t i = 0; i < m_children.size();) {
    int status = 0;
    const pid_t done = waitpid(m_children[i], &status, WNOHANG);
    // A result of 0 means still running. ECHILD means there is nothing left to wait for, so the id
    // is dropped too.
    if (done == m_children[i] || (done < 0 && errno == ECHILD)) {
      // The last id fills the gap and `i` stays put, so that id is checked next.
      m_children[i] = m_children.back();
      m_children.pop_back();
    } else {
      ++i;
    }
  }
}

}  // namespace desktop
