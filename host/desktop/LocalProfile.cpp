// The local profile file.
#include "host/desktop/LocalProfile.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace desktop {

namespace {

// Eight random bytes print as 16 hex digits, so a whole id is 6 + 16 = 22 characters long.
constexpr size_t kIdBytes = 8;
constexpr size_t kNameMax = 40;

// Keeps only letters and digits, at most kNameMax of them, so the name fits on one line of the
// profile: "anna.b-2" becomes "Annab2". A missing USER, or one with nothing left, gives "Player".
std::string UserName() {
  const char* user = std::getenv("USER");
  std::string name;
  for (const char* c = user ? user : ""; *c != '\0' && name.size() < kNameMax; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  if (name.empty() || name == "root") return "Player";
  name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

// The length test comes before the loop, so exactly 16 characters after the prefix are checked.
bool IsProfileId(const std::string& id) {
  if (id.rfind("local-", 0) != 0 || id.size() != 6 + 2 * kIdBytes) return false;
  for (size_t i = 6; i < id.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(id[i]))) return false;
  return true;
}

}  // namespace

std::string DefaultConfigDir() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // A variable that is set but empty counts as unset, otherwise the path would begin at the root
  // folder.
  if (xdg && *xdg) return std::string(xdg) + "/emberveil";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.config/emberveil";
}

bool LoadOrCreateProfile(const std::string& dir, LocalProfile* profile, bool* created, std::string* error) {
  const std::string path = dir + "/profile";
  *created = false;
  std::ifstream in(path);
  if (in) {
    std::getline(in, profile->id);
    std::getline(in, profile->name);
    // A file without a valid id is reported, not overwritten, so an existing account is not
    // silently replaced. A missing name is filled in for this run only.
    if (IsProfileId(profile->id)) {
      if (profile->name.empty()) profile->name = UserName();
      return true;
    }
    *error = "the profile " + path + " holds no profile id; remove it to make a new one";
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // sodium_init returns 1 when the library is already running, so only a negative value is a
  // failure.
  if (sodium_init() < 0) {
    *error = "cannot start libsodium for the profile id";
    return false;
  }
  unsigned char bytes[kIdBytes];
  randombytes_buf(bytes, sizeof bytes);
  // One byte more than the digits, for the terminating zero that sodium_bin2hex writes.
  char hex[2 * kIdBytes + 1];
  sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
  profile->id = std::string("local-") + hex;
  profile->name = UserName();
  const std::string text = profile->id + "\n" + profile->name + "\n";
  const std::string temporary = path + ".new";
  // A leftover from an interrupted run would make the O_EXCL open below fail.
  unlink(temporary.c_str());
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  bool ok =
      fd >= 0 && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && fsync(fd) == 0;
  if (fd >= 0) close(fd);
  // The rename comes after the data is written and synced, so the profile path never names a
  // half-written file.
  ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) {
    unlink(temporary.c_str());
    *error = "cannot write the profile " + path + ": " + std::strerror(errno);
    return false;
  }
  *created = true;
  return true;
}

}  // namespace desktop
