// Checking a save folder: the progress files through the loaders' own checks of their entries,
// the small files through the checks of their sizes and numbers, nothing applied or moved.
#include "save/SaveCheck.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "engine/Files.h"
#include "save/CFileManager.h"
#include "save/SaveEntries.h"
#include "save/SaveFileIo.h"
#include "save/SaveLayouts.h"
#include "save/SaveRawFiles.h"

namespace {

// The small files every game writes under a fixed name.
constexpr const char* kFixedRawFiles[] = {"option", "firststory", "faget", "login", "smscnt"};

// Scratch table that CheckTextFile hands to the parser for one text file after another. Like
// g_GoogleLoadBuffer it is shared, so two checks must not run at the same time.
SaveEntries g_CheckEntries;

// Absence is tested before the problem text, because the checkers return null both for a good file
// and for a missing one. Each call raises exactly one counter and adds one line.
void Add(SaveCheckResult* r, const std::string& name, const char* problem, bool present) {
  if (!present) {
    ++r->missing;
    r->lines.push_back(name + ": missing");
  } else if (problem != nullptr) {
    ++r->bad;
    r->lines.push_back(name + ": bad: " + problem);
  } else {
    ++r->ok;
    r->lines.push_back(name + ": ok");
  }
}

// Returns the reason a file is bad, or null. A file that is too large or unreadable still sets
// *present, so it counts as bad and not as missing.
const char* CheckTextFile(int file, bool* present) {
  size_t size = 0;
  const SaveReadResult read =
      ReadSaveFile(GetSaveFileName(file), g_GoogleLoadBuffer, kGoogleLoadBufferSize, &size);
  *present = read != SaveReadResult::kMissing;
  if (read == SaveReadResult::kTooLarge) return "larger than the load buffer";
  if (read == SaveReadResult::kError) return "cannot be read";
  if (read == SaveReadResult::kMissing) return nullptr;
  ParseSaveEntries(g_GoogleLoadBuffer, size, &g_CheckEntries);
  // The day file is judged by its entry count alone: fewer than the layout asks for is bad, more
  // is accepted.
  if (file == kFileDay)
    return g_CheckEntries.count < GetSaveLayoutEntries(kFileDay) ? "too few entries" : nullptr;
  return CheckSaveEntries(file, g_CheckEntries);
}

// A numbered name needs at least one digit after its prefix and nothing else: "stage12" passes,
// "stage" does not. "stageprogress3" fails the "stage" test at its "p", so it needs a prefix of
// its own. The map names need more than 13 characters, 9 for the prefix and 4 for the ending, so
// "map_thema.sif" is refused.
bool IsRawFileName(const std::string& n) {
  auto numbered = [&n](const std::string& prefix) {
    return n.size() > prefix.size() && n.compare(0, prefix.size(), prefix) == 0 &&
           std::all_of(n.begin() + static_cast<long>(prefix.size()), n.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
  };
  return numbered("stage") || numbered("stageprogress") || numbered("maskinfo") ||
         (n.compare(0, 9, "map_thema") == 0 && n.size() > 13 && n.compare(n.size() - 4, 4, ".sif") == 0);
}

const char* CheckRawFile(const std::string& name, bool* present) {
  size_t size = 0;
  static char bytes[4096];
  const SaveReadResult read = ReadSaveFile(name.c_str(), bytes, sizeof bytes - 1, &size);
  *present = read != SaveReadResult::kMissing;
  if (read == SaveReadResult::kMissing) return nullptr;
  if (read == SaveReadResult::kTooLarge) return "too long";
  if (read == SaveReadResult::kError) return "cannot be read";
  return CheckRawFileBytes(name.c_str(), reinterpret_cast<const uint8_t*>(bytes), size);
}

}  // namespace

bool CheckSaveFolder(const std::string& dir, SaveCheckResult* result, std::string* error) {
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    *error = "not a folder: " + dir;
    return false;
  }
  // The reads below pass bare file names, so the folder has to be set before the first of them. It
  // is not set back on return.
  engine::Files::SetWritableDir(dir);
  *result = SaveCheckResult{};
  for (int file = kFileStageOpen; file <= kLastLocalFile; ++file) {
    if (file == kFileArenaIn) continue;  // holds nothing, never written
    bool present = false;
    const char* problem = CheckTextFile(file, &present);
    Add(result, GetSaveFileName(file), problem, present);
  }
  for (const char* name : kFixedRawFiles) {
    bool present = false;
    const char* problem = CheckRawFile(name, &present);
    Add(result, name, problem, present);
  }
  // These files are found by listing the folder, so an absent number gives no "missing" line,
  // unlike the fixed names above.
  std::vector<std::string> numbered;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file(ec) && IsRawFileName(name)) numbered.push_back(name);
  }
  // Directory order is unspecified; sorting makes the report repeatable. The order is by text, so
  // "stage10" comes before "stage2".
  std::sort(numbered.begin(), numbered.end());
  for (const std::string& name : numbered) {
    bool present = false;
    const char* problem = CheckRawFile(name, &present);
    Add(result, name, problem, present);
  }
  result->lines.push_back("saves: " + std::to_string(result->ok) + " ok, " + std::to_string(result->missing) +
                          " missing, " + std::to_string(result->bad) + " bad");
  // True says only that the folder was checked. Whether the saves are good is told by the counters
  // in the result.
  return true;
}
