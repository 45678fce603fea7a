// The package folder and the writable folder. Some package names are built from data (map and
// sheet names), so a name that is absolute or climbs out with ".." is refused.
#include "engine/Files.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/Log.h"

namespace engine {
namespace {

// Maps package names to paths under one root and reads those files whole, and keeps the path of
// the writable folder. The roots and the missing-file switch are shared by the whole process, so a
// change affects the calls that follow. ReadPackageFile and LookupPath put a name through
// CheckPackageName before joining it to the root, while PackageFileExists makes the same test
// without logging.
std::string g_packageRoot = ".";
std::string g_writablePath = "./";
bool g_popupOnMissingFile = true;

constexpr size_t kReadBlockBytes = 64 * 1024;

bool IsSafePackageName(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  size_t start = 0;
  // Compares whole segments, so "maps/../a.png" is refused but "a..b.png" passes. With a trailing
  // slash the last round sees an empty segment at the end of the name, which substr allows.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

bool CheckPackageName(const std::string& name) {
  if (IsSafePackageName(name)) return true;
  Log("refused package file name: %s", name.c_str());
  return false;
}

std::string JoinPackagePath(const std::string& name) {
  if (g_packageRoot.back() == '/') return g_packageRoot + name;
  return g_packageRoot + "/" + name;
}

void ReportMissing(const std::string& name) {
  if (g_popupOnMissingFile) Log("missing package file: %s", name.c_str());
}

}  // namespace

void Files::SetPackageRoot(const std::string& dir) {
  // The root is never left empty, because JoinPackagePath looks at its last character.
  g_packageRoot = dir.empty() ? "." : dir;
}

const std::string& Files::GetPackageRoot() {
  return g_packageRoot;
}

void Files::SetWritableDir(const std::string& dir) {
  g_writablePath = dir.empty() ? "./" : dir;
  // The path ends in a slash, so a file name can be appended directly: "save" becomes "save/". The
  // new path is kept even when the folder cannot be created.
  if (g_writablePath.back() != '/') g_writablePath += '/';
  std::error_code error;
  std::filesystem::create_directories(g_writablePath, error);
  if (error) Log("cannot create writable folder %s: %s", g_writablePath.c_str(), error.message().c_str());
}

const std::string& Files::GetWritablePath() {
  return g_writablePath;
}

bool Files::ReadPackageFile(const std::string& name, std::vector<uint8_t>* out) {
  out->clear();
  if (!CheckPackageName(name)) return false;
  const std::string path = JoinPackagePath(name);
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    ReportMissing(name);
    return false;
  }
  size_t used = 0;
  while (true) {
    // Grows by one block per read until a short one. A file of 150000 bytes reads as 65536, 65536
    // and 18928, and the buffer of 196608 is trimmed to 150000 at the end.
    out->resize(used + kReadBlockBytes);
    const size_t got = std::fread(out->data() + used, 1, kReadBlockBytes, file);
    used += got;
    if (got < kReadBlockBytes) break;
  }
  // A short read can mean the end or an error, and only ferror tells them apart. An empty file
  // succeeds with an empty buffer.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    Log("cannot read package file: %s", name.c_str());
    out->clear();
    return false;
  }
  out->resize(used);
  return true;
}

// Does not look at the disk: the path may name no file. An empty string means the name was
// refused.
std::string Files::LookupPath(const std::string& name) {
  if (!CheckPackageName(name)) return std::string();
  return JoinPackagePath(name);
}

bool Files::PackageFileExists(const std::string& name) {
  if (!IsSafePackageName(name)) return false;
  struct stat info;
  // A folder of that name does not count, only a regular file.
  return stat(JoinPackagePath(name).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void Files::SetPopupOnMissingFile(bool on) {
  g_popupOnMissingFile = on;
}

bool Files::GetPopupOnMissingFile() {
  return g_popupOnMissingFile;
}

}  // namespace engine
