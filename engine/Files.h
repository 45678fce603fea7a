// File access: the package (the content folder, read-only) and the writable folder (saves and
// downloads). Package names are relative paths such as "text/kor.lan"; writable names are fixed
// names without directories.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Files {
 public:
  static void SetPackageRoot(const std::string& dir);
  static const std::string& GetPackageRoot();
  // The writable folder is created when set; its path always ends with "/".
  static void SetWritableDir(const std::string& dir);
  static const std::string& GetWritablePath();

  // Reads a whole package file. Missing or unreadable: false and `out` emptied.
  static bool ReadPackageFile(const std::string& name, std::vector<uint8_t>* out);
  // The path of a package file; a missing file gives the joined path all the same. Names that
  // are absolute or hold a ".." part are refused everywhere here (logged; an empty path).
  static std::string LookupPath(const std::string& name);
  static bool PackageFileExists(const std::string& name);

  // The engine's popup for missing package files; on the desktop it only decides whether a miss
  // is logged.
  static void SetPopupOnMissingFile(bool on);
  static bool GetPopupOnMissingFile();
};

}  // namespace engine
