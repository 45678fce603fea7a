// PNG writing: signature, IHDR, one IDAT and IEND; each row takes, among the filters that decode
// fast, the one with the smallest sum of absolute residuals, the usual heuristic that keeps flat
// art small.
#include "content/gen/Png.h"

#include <zlib.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

namespace content {

namespace {

constexpr int kBytesPerPixel = 4;
constexpr int kFilterCount = 5;
// None, Sub and Up only: Average and Paeth make every byte wait on the bytes to its left, above
// and above-left, which decodes several times slower, and decoding the sheets is most of the
// game's start. Measured over the whole pack (bench_startup's BM_DecodePack).
constexpr int kFastFilters = 3;
// Measured over the whole pack (bench_pack_deflate): level 6 writes 6 % more bytes than 9 in a
// tenth of the time, while 7 to 9 cost 1.3 to 10 times as long for at most 6 % less.
constexpr int kDeflateLevel = 6;

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 24));
  out.push_back(static_cast<uint8_t>(v >> 16));
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  PutU32(out, static_cast<uint32_t>(data.size()));
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, out.data() + start, static_cast<uInt>(out.size() - start));
  PutU32(out, static_cast<uint32_t>(crc));
}

uint8_t Paeth(int a, int b, int c) {
  int p = a + b - c;
  int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
  if (pb <= pc) return static_cast<uint8_t>(b);
  return static_cast<uint8_t>(c);
}

// Filters one row with filter `type` into `out` (without the filter byte).
void FilterRow(int type, const uint8_t* row, const uint8_t* prev, size_t len, uint8_t* out) {
  for (size_t i = 0; i < len; ++i) {
    int a = i >= kBytesPerPixel ? row[i - kBytesPerPixel] : 0;
    int b = prev ? prev[i] : 0;
    int c = (prev && i >= kBytesPerPixel) ? prev[i - kBytesPerPixel] : 0;
    int x = row[i];
    switch (type) {
      case 0:
        out[i] = static_cast<uint8_t>(x);
        break;
      case 1:
        out[i] = static_cast<uint8_t>(x - a);
        break;
      case 2:
        out[i] = static_cast<uint8_t>(x - b);
        break;
      case 3:
        out[i] = static_cast<uint8_t>(x - ((a + b) >> 1));
        break;
      default:
        out[i] = static_cast<uint8_t>(x - Paeth(a, b, c));
        break;
    }
  }
}

}  // namespace

std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgba) {
  const size_t rowLen = static_cast<size_t>(width) * kBytesPerPixel;
  std::vector<uint8_t> filtered;
  filtered.reserve((rowLen + 1) * static_cast<size_t>(height));
  std::array<std::vector<uint8_t>, kFilterCount> trial;
  for (auto& t : trial) t.resize(rowLen);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = rgba.data() + rowLen * static_cast<size_t>(y);
    const uint8_t* prev = y > 0 ? row - rowLen : nullptr;
    int best = 0;
    uint64_t bestSum = UINT64_MAX;
    for (int f = 0; f < kFastFilters; ++f) {
      FilterRow(f, row, prev, rowLen, trial[f].data());
      uint64_t sum = 0;
      for (uint8_t v : trial[f]) sum += v < 128 ? v : 256 - v;
      if (sum < bestSum) bestSum = sum, best = f;
    }
    filtered.push_back(static_cast<uint8_t>(best));
    filtered.insert(filtered.end(), trial[best].begin(), trial[best].end());
  }

  uLongf packedLen = compressBound(static_cast<uLong>(filtered.size()));
  std::vector<uint8_t> packed(packedLen);
  compress2(packed.data(), &packedLen, filtered.data(), static_cast<uLong>(filtered.size()), kDeflateLevel);
  packed.resize(packedLen);

  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutU32(header, static_cast<uint32_t>(width));
  PutU32(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive, no interlace
  PutChunk(out, "IHDR", header);
  PutChunk(out, "IDAT", packed);
  PutChunk(out, "IEND", {});
  return out;
}

}  // namespace content
