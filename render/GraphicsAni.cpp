// The ".ani" frame table of a sprite sheet: a big-endian frame count, then one entry per frame
// with a flags byte, six numbers and up to two optional groups of four numbers.
#include <vector>

#include "data/DataFileCtrl.h"
#include "engine/Log.h"
#include "render/Graphics.h"

namespace {

constexpr uint32_t kAniCountBytes = 2;
constexpr uint32_t kFlagsBytes = 1;
constexpr uint32_t kBaseBytes = 12;
constexpr uint32_t kGroupBytes = 8;

int16_t Short(DataFileCtrl& file) {
  return static_cast<int16_t>(file.ReadShort());
}

}  // namespace

int ReadAniFrames(DataFileCtrl& file, std::vector<SpriteFrame>* frames) {
  frames->clear();
  const uint32_t size = file.GetSize();
  if (size < kAniCountBytes) return 0;
  const int count = file.ReadShort();
  if (count <= 0) {
    if (count < 0) engine::Log("ani: negative frame count %d", count);
    return 0;
  }
  // Every entry takes at least its flags and six numbers, so a count the file cannot hold is
  // refused before anything is allocated for it.
  if ((size - kAniCountBytes) / (kFlagsBytes + kBaseBytes) < static_cast<uint32_t>(count)) {
    engine::Log("ani: %d frames do not fit %u bytes", count, size);
    return 0;
  }
  frames->resize(count);
  for (int i = 0; i < count; ++i) {
    SpriteFrame& f = (*frames)[i];
    if (size - file.GetPosition() < kFlagsBytes) {
      engine::Log("ani: table ends before frame %d of %d", i, count);
      frames->clear();
      return 0;
    }
    const int flags = file.ReadByte();
    const uint32_t need = kBaseBytes + ((flags & kFlagRotateGroup) ? kGroupBytes : 0) +
                          ((flags & kFlagSecondGroup) ? kGroupBytes : 0);
    if (size - file.GetPosition() < need) {
      engine::Log("ani: table ends inside frame %d of %d", i, count);
      frames->clear();
      return 0;
    }
    f.x = Short(file);
    f.y = Short(file);
    f.width = Short(file);
    f.height = Short(file);
    f.centerX = Short(file);
    f.centerY = Short(file);
    if (flags & kFlagRotateGroup) {
      f.rotateX = Short(file);
      f.rotateY = Short(file);
      f.group1[0] = Short(file);
      f.group1[1] = Short(file);
    }
    if (flags & kFlagSecondGroup)
      for (int16_t& v : f.group2) v = Short(file);
  }
  return count;
}
