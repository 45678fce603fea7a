// The per-install scrambling key file.
#include "server/http/ServiceKey.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

// Printable ASCII without the space, the quote and the backslash, so the key survives any
// configuration file it is copied into.
constexpr char kKeyAlphabet[] =
    "!#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[]^_`abcdefghijklmnopqrstuvwxyz{|}~";

// Accepts exactly 46 characters from '!' to '~'. The quote and the backslash pass here, although
// MakeKey does not produce them.
bool IsKeyText(const std::string& text) {
  if (text.size() != kServiceKeyLength) return false;
  for (char c : text)
    if (c <= ' ' || c > '~') return false;
  return true;
}

bool ReadKey(const std::string& path, std::string* key, std::string* error) {
  // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link.
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    *error = "cannot read the service key " + path + ": " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  // The check uses the open descriptor, so it judges the very file that is read. Mode 0600 masked
  // with 077 gives 0 and passes; 0640 gives 040 and is refused.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 077) != 0) {
    close(fd);
    *error = "the service key " + path + " must be a file only its owner can read (mode 0600)";
    return false;
  }
  char buffer[128];
  const ssize_t n = read(fd, buffer, sizeof buffer);
  close(fd);
  // A failed or empty read becomes an empty text, which the length check then turns down.
  std::string text(buffer, n > 0 ? static_cast<size_t>(n) : 0);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  sodium_memzero(buffer, sizeof buffer);
  if (!IsKeyText(text)) {
    *error = "the service key " + path + " does not hold a key of 46 printable characters";
    return false;
  }
  *key = text;
  return true;
}

// Writes the key to a temporary file and links it to its final name only when complete, so a
// reader of that path does not meet half a key.
bool MakeKey(const std::string& path, std::string* error) {
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) {
    std::filesystem::create_directories(folder, ec);
    chmod(folder.c_str(), 0700);
  }
  if (sodium_init() < 0) {
    *error = "cannot start libsodium for the service key";
    return false;
  }
  std::string key(kServiceKeyLength, '\0');
  // Leaves out the array's terminating zero, which must not be drawn as a key character.
  const uint32_t alphabet = sizeof kKeyAlphabet - 1;
  for (char& c : key) c = kKeyAlphabet[randombytes_uniform(alphabet)];
  key += '\n';
  const std::string temporary = path + ".new";
  // Clears what an interrupted run left behind; O_EXCL would otherwise refuse to create the file.
  unlink(temporary.c_str());
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    *error = "cannot make the service key " + path + ": " + std::strerror(errno);
    return false;
  }
  const bool written =
      write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && fsync(fd) == 0;
  close(fd);
  sodium_memzero(key.data(), key.size());
  // A key another process made at the same moment wins: link refuses to replace it.
  if (!written || (link(temporary.c_str(), path.c_str()) != 0 && errno != EEXIST)) {
    unlink(temporary.c_str());
    *error = "cannot make the service key " + path + ": " + std::strerror(errno);
    return false;
  }
  // After a successful link the key lives on under its final name; only the temporary name goes.
  unlink(temporary.c_str());
  return true;
}

}  // namespace

std::string DefaultServiceKeyPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg) return std::string(xdg) + "/emberveil/service.key";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.config/emberveil/service.key";
}

// The file is read back even after MakeKey succeeds, because another process's key may have won.
// The caller then gets the key that is on disk, checked like an existing one.
bool LoadOrCreateServiceKey(const std::string& path, std::string* key, std::string* error) {
  if (access(path.c_str(), F_OK) != 0 && !MakeKey(path, error)) return false;
  return ReadKey(path, key, error);
}
