// The stand-in saved-games folder: checked names, whole-file writes through a temporary file,
// bounded reads.
#include "host/desktop/HostCloudStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/Log.h"

namespace desktop {

namespace {

// The temporary file starts with a byte that no plain name may hold, so it never meets a real
// cloud file of the same name.
constexpr char kTempPrefix[] = "#";
constexpr char kTempSuffix[] = ".tmp";

// write may take only part of the bytes, so the view shrinks by what was taken and the loop goes
// on. A call interrupted by a signal is simply repeated.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

bool HostCloudStore::IsPlainName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  // Dots are allowed characters, so these two folder names would pass the loop below and need
  // their own test.
  if (name == "." || name == "..") return false;
  for (char c : name) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '_' || c == '.' || c == '-';
    if (!plain) return false;
  }
  return true;
}

// Does not check the name; Save and Load do that before calling. "cloud" and "cloud/" both give
// "cloud/slot1" for "slot1".
std::string HostCloudStore::PathOf(std::string_view name) const {
  std::string path = m_dir;
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  return path;
}

int HostCloudStore::Save(std::string_view name, std::string_view text) const {
  // With an empty folder setting PathOf would give a bare name, landing in the working directory,
  // so both operations refuse it.
  if (m_dir.empty() || !IsPlainName(name)) return kFailed;
  std::error_code ec;
  std::filesystem::create_directories(m_dir, ec);
  if (ec) {
    engine::Log("host: cloud folder %s cannot be made (%s)", m_dir.c_str(), ec.message().c_str());
    return kFailed;
  }
  const std::string path = PathOf(name);
  // For "slot1" this is "#slot1.tmp" in the same folder, which keeps the rename within one file
  // system, where it replaces the old file in a single step.
  const std::string temp = PathOf(std::string(kTempPrefix) + std::string(name) + kTempSuffix);
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    engine::Log("host: cloud file %s cannot be written (%s)", path.c_str(), std::strerror(errno));
    return kFailed;
  }
  // The data is flushed to disk before the rename, so the real name does not come to point at
  // contents still unwritten. The descriptor is closed whether or not this worked.
  const bool written = WriteAll(fd, text) && fsync(fd) == 0;
  const bool closed = close(fd) == 0;
  if (!written || !closed || rename(temp.c_str(), path.c_str()) != 0) {
    engine::Log("host: cloud file %s cannot be written (%s)", path.c_str(), std::strerror(errno));
    unlink(temp.c_str());
    return kFailed;
  }
  return kDone;
}

int HostCloudStore::Load(std::string_view name, std::string* text) const {
  text->clear();
  if (m_dir.empty() || !IsPlainName(name)) return kFailed;
  const std::string path = PathOf(name);
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // A missing file is an ordinary answer with its own code, so it is not logged.
    if (errno == ENOENT) return kMissing;
    engine::Log("host: cloud file %s cannot be read (%s)", path.c_str(), std::strerror(errno));
    return kFailed;
  }
  struct stat st;
  // Checked on the open descriptor, so it describes the very file that is read. The limit is
  // tested before the buffer is sized: 1024000 bytes pass, 1024001 are refused.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<size_t>(st.st_size) > kMaxStoredFileBytes) {
    engine::Log("host: cloud file %s is not a readable file of at most %zu bytes", path.c_str(),
                kMaxStoredFileBytes);
    close(fd);
    return kFailed;
  }
  text->resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  bool failed = false;
  while (got < text->size()) {
    const ssize_t n = read(fd, text->data() + got, text->size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      failed = true;
      break;
    }
    if (n == 0) break;  // the file shrank while being read: keep what is there
    got += static_cast<size_t>(n);
  }
  close(fd);
  if (failed) {
    engine::Log("host: cloud file %s cannot be read (%s)", path.c_str(), std::strerror(errno));
    text->clear();
    return kFailed;
  }
  // Trims the buffer to the bytes that really arrived.
  text->resize(got);
  return kDone;
}

}  // namespace desktop
