// The local folder that stands in for the phone's saved-games service: one file per cloud file
// name. Names come from the game and are checked, so a name can never leave the folder.
#pragma once

#include <string>
#include <string_view>

namespace desktop {

class HostCloudStore {
 public:
  // The result codes of the saved-games callbacks.
  static constexpr int kFailed = 0;
  static constexpr int kDone = 1;     // stored, or found
  static constexpr int kMissing = 2;  // no such file
  // The game's load buffer holds this much; a larger stored file is refused rather than cut.
  static constexpr size_t kMaxStoredFileBytes = 1024000;
  static constexpr size_t kMaxNameLength = 255;

  explicit HostCloudStore(std::string dir) : m_dir(std::move(dir)) {}
  const std::string& GetDir() const { return m_dir; }

  // A plain file name: 1 to kMaxNameLength bytes of [A-Za-z0-9_.-], and not "." or "..".
  static bool IsPlainName(std::string_view name);

  // Writes the whole text under `name` (a temporary file first, then renamed over the old one).
  // Returns kDone or kFailed.
  int Save(std::string_view name, std::string_view text) const;
  // Reads the file `name` into `text` (emptied on anything but kDone). Returns kDone, kMissing
  // or kFailed.
  int Load(std::string_view name, std::string* text) const;

 private:
  std::string PathOf(std::string_view name) const;

  std::string m_dir;
};

}  // namespace desktop
