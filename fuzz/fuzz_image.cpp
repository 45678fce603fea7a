// Fuzzes the picture decoder (sheets of the package, and pictures downloaded from the service):
// whatever the bytes, it stays inside them, refuses sizes past the limit before allocating for
// them, and a success gives exactly width x height straight RGBA pixels.
#include <cstdint>
#include <vector>

#include "engine/Image.h"
#include "fuzz/support/FuzzCheck.h"

using fuzzsupport::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  fuzzsupport::QuietLog();
  std::vector<uint8_t> rgba;
  int width = -1, height = -1;
  if (engine::DecodeImage(bytes, size, &rgba, &width, &height)) {
    Check(width >= 1 && height >= 1 && width <= engine::kMaxImageSide && height <= engine::kMaxImageSide);
    Check(rgba.size() == static_cast<size_t>(width) * height * 4);
  } else {
    Check(rgba.empty() && width == 0 && height == 0);
  }
  return 0;
}
