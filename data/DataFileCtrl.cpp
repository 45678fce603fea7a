// The data file reader: loading from the package and the bounds-checked sequential reads.
#include "data/DataFileCtrl.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/Files.h"
#include "engine/Log.h"

// Builds language-dependent package paths and serves a file held whole in memory as a sequence of
// numbers and blocks. Opening drops the old contents, fills the buffer and sets size and cursor;
// each read then passes one bounds check before it touches the buffer and moves the cursor on. A
// refused read returns 0 just like a stored zero, so a caller that must tell them apart compares
// the remaining bytes first.
unsigned char g_Korean = 1;

bool MakeLangPath(char* out, size_t cap, const char* format, ...) {
  if (out == nullptr || cap == 0) return false;
  size_t used = 0;
  if (g_Korean == 0) {
    used = std::strlen(kEnglishPathPrefix);
    if (used >= cap) {
      out[0] = '\0';
      return false;
    }
    std::memcpy(out, kEnglishPathPrefix, used);
  }
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(out + used, cap - used, format, args);
  va_end(args);
  // vsnprintf returns the length the full text needs without its NUL, so a result equal to the
  // room left already means a cut. With a cap of 16 and the 3-byte prefix, 12 characters fit and
  // 13 do not.
  if (n < 0 || static_cast<size_t>(n) >= cap - used) {
    engine::Log("MakeLangPath: path from \"%s\" does not fit %zu bytes", format, cap);
    out[0] = '\0';
    return false;
  }
  return true;
}

namespace {

bool LoadPackageFile(const char* name, std::vector<uint8_t>* out) {
  if (name == nullptr) return false;
  if (!engine::Files::ReadPackageFile(name, out)) {
    engine::Log("DataFileCtrl: cannot read \"%s\"", name);
    return false;
  }
  if (out->size() > std::numeric_limits<uint32_t>::max()) {
    engine::Log("DataFileCtrl: \"%s\" is too large", name);
    out->clear();
    return false;
  }
  return true;
}

}  // namespace

int DataFileCtrl::Open(const char* name) {
  Close();
  bigEndian = 0;
  engine::Files::SetPopupOnMissingFile(false);
  m_Name = name != nullptr ? name : "";
  if (!LoadPackageFile(name, &data)) {
    Close();
    return 0;
  }
  size = static_cast<uint32_t>(data.size());
  position = 0;
  return 1;
}

int DataFileCtrl::OpenReverseEndian(const char* name) {
  Close();
  bigEndian = 1;
  m_Name = name != nullptr ? name : "";
  if (!LoadPackageFile(name, &data)) {
    Close();
    return 0;
  }
  size = static_cast<uint32_t>(data.size());
  position = 0;
  return 1;
}

int DataFileCtrl::OpenMemory(const uint8_t* bytes, size_t len, bool bigEndianNumbers) {
  Close();
  bigEndian = bigEndianNumbers ? 1 : 0;
  m_Name = "(memory)";
  if (bytes != nullptr && len > 0) {
    if (len > std::numeric_limits<uint32_t>::max()) len = std::numeric_limits<uint32_t>::max();
    // The bytes are copied, so the caller may release its buffer after the call.
    data.assign(bytes, bytes + len);
  }
  size = static_cast<uint32_t>(data.size());
  position = 0;
  return 1;
}

void DataFileCtrl::Close() {
  size = 0;
  position = 0;
  data.clear();
  data.shrink_to_fit();
  // Opening goes through here too, so each newly opened file gets its own single overrun report.
  m_ReportedOverrun = false;
}

bool DataFileCtrl::Fits(uint32_t len, const char* what) {
  if (size == 0) return false;
  // Subtracting from size, instead of adding len to position, avoids 32-bit wraparound; testing
  // position first keeps the subtraction from going below zero.
  if (position < size && len <= size - position) return true;
  if (!m_ReportedOverrun) {
    m_ReportedOverrun = true;
    engine::Log("DataFileCtrl: %s of %u bytes at %u runs past the end of \"%s\" (%u bytes)", what, len,
                position, m_Name.c_str(), size);
  }
  return false;
}

// Needs a successful Fits for the same width, as it checks nothing itself.
uint32_t DataFileCtrl::ReadNumber(uint32_t width) {
  uint32_t value = 0;
  const uint8_t* p = data.data() + position;
  for (uint32_t i = 0; i < width; ++i) {
    // Bytes 12 34 (hex) give 0x1234 big-endian and 0x3412 little-endian, whatever the byte order
    // of the device.
    const uint32_t shift = bigEndian ? 8 * (width - 1 - i) : 8 * i;
    value |= static_cast<uint32_t>(p[i]) << shift;
  }
  position += width;
  return value;
}

int DataFileCtrl::ReadByte() {
  if (!Fits(1, "byte read")) return 0;
  return static_cast<int>(ReadNumber(1));
}

int DataFileCtrl::ReadShort() {
  if (!Fits(2, "short read")) return 0;
  // The step through int16_t makes FFFF come out as -1; without it the result would be 65535.
  return static_cast<int16_t>(ReadNumber(2));
}

int DataFileCtrl::ReadInt() {
  if (!Fits(4, "int read")) return 0;
  return static_cast<int32_t>(ReadNumber(4));
}

void DataFileCtrl::Read(char* dst, int len) {
  if (dst == nullptr || len <= 0) return;
  if (!Fits(static_cast<uint32_t>(len), "block read")) return;
  std::memcpy(dst, data.data() + position, static_cast<size_t>(len));
  position += static_cast<uint32_t>(len);
}
