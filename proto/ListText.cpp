// Writing and reading the count-prefixed list text, always inside the given bounds.
#include "proto/ListText.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace proto {

namespace {

// Appends number lists to a text and parses them back. A list is the character count of its
// values, a separator, then each value with its own separator: 5 and -3 become 5;5;-3; because
// "5;-3;" has five characters. MergeListText adds a list at the terminator of dst, and
// ParseListText reads one list and reports in consumed where the next would start. ReadValue and
// WriteValue hold the little-endian element layout for the two.
bool IsSeparator(char c) {
  return c == ';' || c == ',';
}

// Width 1 is unsigned and the others are signed: one byte 0xff reads as 255, two of them as -1.
long long ReadValue(const uint8_t* data, int index, int width) {
  const uint8_t* p = data + static_cast<size_t>(index) * static_cast<size_t>(width);
  switch (width) {
    case 1:
      return p[0];
    case 2:
      return static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
    default:
      return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                  static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
  }
}

void WriteValue(uint8_t* out, int index, int width, long long v) {
  uint8_t* p = out + static_cast<size_t>(index) * static_cast<size_t>(width);
  const auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < width; ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
}

ListParse Malformed(void* out, size_t outCap) {
  if (outCap > 0) *static_cast<uint8_t*>(out) = 0;
  ListParse r;
  r.malformed = true;
  return r;
}

}  // namespace

int MergeListText(char* dst, size_t dstCap, const void* data, int count, int width) {
  if (dst == nullptr || !ValidListWidth(width) || count < 0 || (count > 0 && data == nullptr)) return -1;
  const void* end = std::memchr(dst, '\0', dstCap);
  if (end == nullptr) return -1;
  const size_t used = static_cast<size_t>(static_cast<const char*>(end) - dst);

  // The values are built aside because the prefix needs their length first; a failure therefore
  // leaves dst unchanged.
  char work[kListWorkSize];
  size_t n = 0;
  for (int i = 0; i < count; ++i) {
    char one[16];
    const int len =
        std::snprintf(one, sizeof one, "%lld;", ReadValue(static_cast<const uint8_t*>(data), i, width));
    if (n + static_cast<size_t>(len) >= sizeof work) return -1;
    std::memcpy(work + n, one, static_cast<size_t>(len));
    n += static_cast<size_t>(len);
  }
  char prefix[16];
  const int prefixLen = std::snprintf(prefix, sizeof prefix, "%zu;", n);
  if (used + static_cast<size_t>(prefixLen) + n + 1 > dstCap) return -1;
  std::memcpy(dst + used, prefix, static_cast<size_t>(prefixLen));
  std::memcpy(dst + used + prefixLen, work, n);
  dst[used + static_cast<size_t>(prefixLen) + n] = '\0';
  return static_cast<int>(n);
}

ListParse ParseListText(void* out, size_t outCap, const char* text, size_t textLen, int width) {
  if (text == nullptr || !ValidListWidth(width)) return Malformed(out, outCap);
  const size_t len = strnlen(text, textLen);

  // The prefix: decimal digits, then a separator within the first kListPrefixMax characters.
  size_t p = 0;
  long long claimed = 0;
  while (p < len && p < static_cast<size_t>(kListPrefixMax) && !IsSeparator(text[p])) {
    if (text[p] < '0' || text[p] > '9') return Malformed(out, outCap);
    // Stops growing once past len, so a long run of digits cannot overflow and is still refused
    // below.
    if (claimed <= static_cast<long long>(len)) claimed = claimed * 10 + (text[p] - '0');
    ++p;
  }
  if (p == 0 || p >= len || !IsSeparator(text[p])) return Malformed(out, outCap);
  const size_t valuesAt = p + 1;
  if (claimed > static_cast<long long>(len - valuesAt)) return Malformed(out, outCap);
  const size_t valuesEnd = valuesAt + static_cast<size_t>(claimed);

  ListParse r;
  auto* bytes = static_cast<uint8_t*>(out);
  long long value = 0;
  bool negative = false;
  for (size_t i = valuesAt; i < valuesEnd; ++i) {
    const char c = text[i];
    if (IsSeparator(c)) {
      // A null out or a full buffer stops the writing but not the counting, so values above
      // written tells the caller that entries were left out.
      if (out != nullptr && static_cast<size_t>(r.values + 1) * static_cast<size_t>(width) <= outCap) {
        WriteValue(bytes, r.values, width, negative ? -value : value);
        ++r.written;
      }
      ++r.values;
      value = 0;
      negative = false;
    } else if (c == '-' && value == 0) {
      negative = true;
    } else if (c >= '0' && c <= '9' && value < (1LL << 40)) {
      // The 2^40 limit checked before each step keeps value within long long; digits after that
      // are ignored.
      value = value * 10 + (c - '0');
    }
  }
  // For 5;5;-3; this is 7: two prefix characters and the five claimed ones.
  r.consumed = static_cast<int>(valuesEnd);
  return r;
}

}  // namespace proto
