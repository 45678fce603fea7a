// Reading the package's ".fnt" font files: a bounded "key=value" text parse and a memo of the
// files read, so that naming a font every frame costs no file access.
#include "engine/FontFile.h"

#include <memory>
#include <vector>

#include "engine/Files.h"
#include "engine/Log.h"

namespace engine {

namespace {

// Counted in bytes, which equal characters here because IsFaceName lets only ASCII through.
constexpr size_t kMaxFaceBytes = 63;
// Failed reads take up entries too; at 64 a new name gets the defaults without touching the file.
constexpr size_t kMaxRemembered = 64;

// Held by pointer in the memo, so the FontFile that Load returned stays put while the vector
// grows.
struct Remembered {
  std::string path;
  FontFile file;
};

std::vector<std::unique_ptr<Remembered>>& Memo() {
  static std::vector<std::unique_ptr<Remembered>> memo;
  return memo;
}

// The '\r' is taken off the back only, which turns a "\r\n" line into a plain one.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Dots, slashes and inner spaces fail, so a value can't carry a directory or a file extension.
bool IsFaceName(std::string_view v) {
  if (v.empty() || v.size() > kMaxFaceBytes) return false;
  for (char c : v) {
    bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

// A decimal integer of at most four digits, or -1.
int ParseSmallInt(std::string_view v) {
  // Four digits keep n at 9999 or less, so the sum below can't overflow; "-5" fails at its sign.
  if (v.empty() || v.size() > 4) return -1;
  int n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

// Walks the text line by line and keeps going after a bad value, so a wrong size doesn't cost a
// good face.
bool FontFile::Parse(const uint8_t* data, size_t size, FontFile* out, std::string* problem) {
  *out = FontFile();
  // Keeps the first problem of several; this relies on `problem` being cleared before the first
  // call.
  const auto fail = [problem](const char* what) {
    if (problem && problem->empty()) *problem = what;
    return false;
  };
  if (problem) problem->clear();
  if (size > kMaxDescriptionBytes) return fail("larger than 4096 bytes");
  std::string_view text(reinterpret_cast<const char*>(data), data ? size : 0);
  // A byte order mark left in place would become part of the first key, and "face" would not
  // match.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  bool ok = true, sawKey = false;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    // The last line may lack its '\n'; the rest of the text is then dropped, which ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == '#') continue;
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view key = Trim(line.substr(0, eq));
    std::string_view value = Trim(line.substr(eq + 1));
    // A repeated key overrides the earlier one: "size=40" followed by "size=999" ends at 32 and
    // returns false.
    if (key == "face") {
      sawKey = true;
      if (IsFaceName(value)) {
        out->m_face.assign(value);
      } else {
        out->m_face.assign(kDefaultFaceName);
        ok = fail("bad face name");
      }
    } else if (key == "size") {
      sawKey = true;
      int n = ParseSmallInt(value);
      // The -1 of ParseSmallInt lies below the minimum, so unreadable and out-of-range numbers
      // share one branch.
      if (n >= kMinDesignSize && n <= kMaxDesignSize) {
        out->m_size = n;
      } else {
        out->m_size = kDefaultDesignSize;
        ok = fail("bad size");
      }
    }
  }
  if (!sawKey) return fail("no face or size");
  return ok;
}

const FontFile& FontFile::Load(std::string_view packagePath) {
  static const FontFile kDefault;
  std::vector<std::unique_ptr<Remembered>>& memo = Memo();
  // Comparing against the view builds no string, so a remembered name costs no allocation.
  for (const std::unique_ptr<Remembered>& r : memo)
    if (r->path == packagePath) return r->file;
  if (memo.size() >= kMaxRemembered) {
    Log("font file \"%.*s\": too many font files: using %s %d", static_cast<int>(packagePath.size()),
        packagePath.data(), kDefaultFaceName.data(), kDefaultDesignSize);
    return kDefault;
  }
  auto entry = std::make_unique<Remembered>();
  entry->path.assign(packagePath);
  std::vector<uint8_t> bytes;
  // Asking first keeps a missing font to the one line below.
  if (!Files::PackageFileExists(entry->path) || !Files::ReadPackageFile(entry->path, &bytes)) {
    Log("font file \"%s\" missing: using %s %d", entry->path.c_str(), kDefaultFaceName.data(),
        kDefaultDesignSize);
  } else {
    std::string problem;
    if (!Parse(bytes.data(), bytes.size(), &entry->file, &problem))
      Log("font file \"%s\": %s: %s %d stand in for it", entry->path.c_str(), problem.c_str(),
          kDefaultFaceName.data(), kDefaultDesignSize);
  }
  memo.push_back(std::move(entry));
  return memo.back()->file;
}

// References handed out by Load dangle after this, except the one to the shared default.
void FontFile::ForgetAll() {
  Memo().clear();
}

}  // namespace engine
