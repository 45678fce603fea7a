// Fuzzes the ".ani" frame-table reader: whatever the bytes, the reader stays inside them, never
// allocates for frames the file cannot hold, and reports exactly the frames it kept.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "data/DataFileCtrl.h"
#include "engine/Log.h"
#include "fuzz/support/FuzzCheck.h"
#include "render/Graphics.h"

using fuzzsupport::Check;

namespace {

constexpr size_t kMinEntryBytes = 13;  // flags and six numbers

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  fuzzsupport::QuietLog();
  DataFileCtrl file;
  file.OpenMemory(bytes, size, true);
  std::vector<SpriteFrame> frames;
  const int count = ReadAniFrames(file, &frames);
  Check(count >= 0);
  Check(frames.size() == static_cast<size_t>(count));
  Check(count == 0 || static_cast<size_t>(count) <= (size - 2) / kMinEntryBytes);
  Check(file.GetPosition() <= file.GetSize());
  file.Close();
  return 0;
}
