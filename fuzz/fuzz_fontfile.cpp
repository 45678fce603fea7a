// Fuzzes the ".fnt" parser: whatever the bytes, the face it keeps is a plain base name of at most
// 63 bytes and the design size is within its range; a refused file says why.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/FontFile.h"
#include "fuzz/support/FuzzCheck.h"

using fuzzsupport::Check;

namespace {

bool PlainName(const std::string& name) {
  if (name.empty() || name.size() > 63) return false;
  for (char c : name) {
    const bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  fuzzsupport::QuietLog();
  engine::FontFile font;
  std::string problem;
  const bool ok = engine::FontFile::Parse(bytes, size, &font, &problem);
  Check(PlainName(font.GetFaceName()));
  Check(font.GetDesignSize() >= engine::FontFile::kMinDesignSize &&
        font.GetDesignSize() <= engine::FontFile::kMaxDesignSize);
  Check(ok || !problem.empty());
  if (size > engine::FontFile::kMaxDescriptionBytes) Check(!ok);
  return 0;
}
