// Write-if-changed output with a list of produced files, so stale files of removed content go.
#include "content/gen/Output.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace content {

namespace fs = std::filesystem;

namespace {

// Guards the output folder and tracks what a run leaves in it, using three files in the root: the
// names last produced, the hash of the inputs and a lock. The calls belong in the order Lock,
// IsCurrent, ForgetInputHash, the Writes, then Finish, because the stored hash vouches for
// everything written before it. Write may run on several threads and shares the set of names and
// the counters under one mutex.
constexpr const char* kProducedList = ".produced";
constexpr const char* kInputHash = ".inputs";
constexpr const char* kLockFile = ".lock";

// A missing file or a failed size query counts as different, so the caller goes on to write.
// Comparing sizes first avoids reading most changed files.
bool SameBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) != bytes.size()) return false;
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return old == bytes;
}

bool WriteWhole(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Flushing before the test brings a late write error, such as a full disk, into the stream
  // state.
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace

Output::~Output() {
  // Closing the descriptor releases the lock; -1 means none was ever opened.
  if (m_lockFd >= 0) close(m_lockFd);
}

bool Output::Lock(std::string* error) {
  std::error_code ec;
  fs::create_directories(m_root, ec);
  const std::string path = (fs::path(m_root) / kLockFile).string();
  m_lockFd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (m_lockFd < 0) {
    *error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  int rc;
  // A signal can interrupt the wait with EINTR, so only other errors end it.
  while ((rc = flock(m_lockFd, LOCK_EX)) != 0 && errno == EINTR) {
  }
  if (rc != 0) {
    *error = "cannot lock " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

// Listed files are checked for existence only, not for their contents.
bool Output::IsCurrent(const std::string& inputHash) const {
  std::ifstream hashIn(fs::path(m_root) / kInputHash);
  std::string stored;
  if (!std::getline(hashIn, stored) || stored != inputHash) return false;
  std::ifstream listIn(fs::path(m_root) / kProducedList);
  std::error_code ec;
  for (std::string line; std::getline(listIn, line);)
    if (!line.empty() && !fs::is_regular_file(fs::path(m_root) / line, ec)) return false;
  return true;
}

bool Output::ForgetInputHash() {
  std::error_code ec;
  // Removing a hash that is not there sets no error, so a first run succeeds here.
  fs::remove(fs::path(m_root) / kInputHash, ec);
  return !ec;
}

bool Output::Write(const std::string& name, const std::vector<uint8_t>& bytes) {
  fs::path path = fs::path(m_root) / name;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Claiming the name before touching the disk stops two threads from sharing one temporary
    // file; the disk work itself runs unlocked.
    if (!m_produced.insert(name).second) {
      std::fprintf(stderr, "evcontent: %s is produced twice\n", name.c_str());
      return false;
    }
  }
  if (SameBytes(path, bytes)) {
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_unchanged;
    return true;
  }
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  // Write a temporary file and rename it, so a reader never sees half a file.
  fs::path temp = path;
  // The temporary file sits beside its target, so the rename stays within one file system.
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      std::fprintf(stderr, "evcontent: cannot write %s\n", temp.c_str());
      return false;
    }
  }
  fs::rename(temp, path, ec);
  if (ec) {
    std::fprintf(stderr, "evcontent: cannot rename %s: %s\n", temp.c_str(), ec.message().c_str());
    return false;
  }
  std::lock_guard<std::mutex> lock(m_mutex);
  ++m_written;
  return true;
}

bool Output::Write(const std::string& name, const std::string& text) {
  return Write(name, std::vector<uint8_t>(text.begin(), text.end()));
}

// Reads the produced names without the mutex, so every Write must have returned.
bool Output::Finish(const std::string& inputHash) {
  fs::path listPath = fs::path(m_root) / kProducedList;
  std::ifstream in(listPath);
  std::string line;
  std::error_code ec;
  while (std::getline(in, line)) {
    if (line.empty() || m_produced.count(line)) continue;
    // Only names this generator wrote before are removed; nothing else in the folder is touched.
    if (line.find("..") != std::string::npos || line.front() == '/') continue;
    fs::remove(fs::path(m_root) / line, ec);
  }
  std::ostringstream list;
  // The set iterates in name order, so thread timing cannot change the list's bytes.
  for (const std::string& name : m_produced) list << name << '\n';
  std::string text = list.str();
  std::vector<uint8_t> bytes(text.begin(), text.end());
  fs::create_directories(m_root, ec);
  if (!SameBytes(listPath, bytes) && !WriteWhole(listPath, text)) return false;
  return WriteWhole(fs::path(m_root) / kInputHash, inputHash + "\n");
}

}  // namespace content
