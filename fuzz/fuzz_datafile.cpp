// Fuzzes the data file reader: the first byte picks the byte order and the number of steps, the
// next bytes are the steps (which read of which width), the rest is the file. Every read must
// stay inside the file and a read that does not fit must leave the cursor alone.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "data/DataFileCtrl.h"
#include "engine/Log.h"
#include "fuzz/support/FuzzCheck.h"

using fuzzsupport::Check;

namespace {

constexpr size_t kMaxSteps = 64;
constexpr int kBigBlockStep = 9000;
constexpr size_t kMaxBigBlock = 31 * kBigBlockStep;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  fuzzsupport::QuietLog();
  if (size == 0) {
    DataFileCtrl empty;
    Check(empty.ReadInt() == 0 && empty.ReadByte() == 0);
    return 0;
  }
  const bool big = (bytes[0] & 0x80) != 0;
  size_t steps = bytes[0] & 0x3F;
  if (steps > kMaxSteps) steps = kMaxSteps;
  if (steps > size - 1) steps = size - 1;
  const uint8_t* program = bytes + 1;
  const uint8_t* file = program + steps;
  const size_t fileLen = size - 1 - steps;

  DataFileCtrl reader;
  reader.OpenMemory(file, fileLen, big);
  Check(reader.GetSize() == fileLen);
  char block[256];
  static char bigBlock[kMaxBigBlock];
  for (size_t i = 0; i < steps; ++i) {
    const uint32_t before = reader.GetPosition();
    const uint32_t left = reader.GetSize() - before;
    const uint8_t op = program[i];
    uint32_t width = 0;
    int value = 0;
    switch (op & 3) {
      case 0:
        width = 1;
        value = (op & 4) ? reader.ReadChar() : reader.ReadByte();
        Check(value >= 0 && value <= 255);
        break;
      case 1:
        width = 2;
        value = reader.ReadShort();
        Check(value >= -32768 && value <= 32767);
        break;
      case 2:
        width = 4;
        value = reader.ReadInt();
        break;
      default: {
        // Small blocks mostly, now and then one far beyond any file.
        const int len = (op & 4) ? (op >> 3) * kBigBlockStep - kBigBlockStep : (op >> 3);
        width = len > 0 ? static_cast<uint32_t>(len) : 0;
        reader.Read(len <= static_cast<int>(sizeof block) ? block : bigBlock, len);
        break;
      }
    }
    const uint32_t after = reader.GetPosition();
    if (width == 0 || width > left) {
      Check(after == before);
      if (width != 0 && (op & 3) != 3) Check(value == 0);
    } else {
      Check(after == before + width);
    }
    Check(after <= reader.GetSize());
  }
  reader.Close();
  Check(reader.GetSize() == 0 && reader.ReadShort() == 0);
  return 0;
}
