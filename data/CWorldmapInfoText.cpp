// Reading and cutting the length-prefixed texts of the world and mission files.
#include "data/CWorldmapInfoText.h"

#include <algorithm>
#include <cstring>

#include "data/DataFileCtrl.h"
#include "engine/Log.h"

uint32_t RemainingBytes(const DataFileCtrl& file) {
  return file.GetPosition() < file.GetSize() ? file.GetSize() - file.GetPosition() : 0;
}

bool ReadCountedText(DataFileCtrl& file, char* dst, int cap, const char* what) {
  std::memset(dst, 0, static_cast<size_t>(cap));
  if (RemainingBytes(file) < 2) {
    engine::Log("the file ends before the length of the %s", what);
    return false;
  }
  int len = file.ReadShort();
  if (len < 0) {
    engine::Log("the %s has a length of %d; read as empty", what, len);
    return true;
  }
  if (static_cast<uint32_t>(len) > RemainingBytes(file)) {
    engine::Log("the %s of %d bytes runs past the end of the file", what, len);
    return false;
  }
  const int kept = std::min(len, cap - 1);
  if (kept < len) engine::Log("the %s is %d bytes; kept %d", what, len, kept);
  file.Read(dst, kept);
  // The reader only moves forward, so the dropped bytes are read through a scratch buffer.
  char scratch[64];
  for (int left = len - kept; left > 0;) {
    const int step = std::min(left, static_cast<int>(sizeof scratch));
    file.Read(scratch, step);
    left -= step;
  }
  return true;
}
