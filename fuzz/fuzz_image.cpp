// Fuzzes the picture decoder: whatever the bytes, it either gives straight RGBA8 of a size within
// the side and pixel limits, exactly width x height x 4 bytes, or refuses with nothing kept.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/Image.h"
#include "engine/Log.h"
#include "fuzz/support/FuzzCheck.h"

using fuzzsupport::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  fuzzsupport::QuietLog();
  // A small cap keeps each input fast; the limit's logic is the same at any value.
  static const bool capped = [] {
    engine::SetMaxImagePixels(1024 * 1024);
    return true;
  }();
  (void)capped;
  std::vector<uint8_t> rgba;
  int width = -1, height = -1;
  if (engine::DecodeImage(bytes, size, &rgba, &width, &height)) {
    Check(width >= 1 && height >= 1 && width <= engine::kMaxImageSide && height <= engine::kMaxImageSide);
    Check(static_cast<long>(width) * height <= engine::GetMaxImagePixels());
    Check(rgba.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  } else {
    Check(rgba.empty() && width == 0 && height == 0);
  }
  return 0;
}
