// Writing and splitting the semicolon texts of the progress files.
#include "save/SaveEntries.h"

#include <charconv>
#include <climits>

void SaveTextWriter::Put(int64_t value) {
  if (m_Overflow) return;
  char digits[24];
  const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, value);
  const size_t n = static_cast<size_t>(r.ptr - digits);
  // Room for the number, its ';' and the terminating NUL.
  if (m_Length + n + 2 > m_Capacity) {
    m_Overflow = true;
    return;
  }
  for (size_t i = 0; i < n; ++i) m_Buffer[m_Length + i] = digits[i];
  m_Length += n;
  m_Buffer[m_Length++] = ';';
  m_Buffer[m_Length] = '\0';
}

namespace {

// The leading number of a token, read as the C library's atoll reads it but never overflowing.
int64_t TokenValue(const char* p, const char* end) {
  while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')) ++p;
  bool negative = false;
  if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
  uint64_t magnitude = 0;
  bool saturated = false;
  for (; p < end && *p >= '0' && *p <= '9'; ++p) {
    const uint64_t digit = static_cast<uint64_t>(*p - '0');
    if (magnitude > (static_cast<uint64_t>(LLONG_MAX) + 1 - digit) / 10) {
      saturated = true;
      break;
    }
    magnitude = magnitude * 10 + digit;
  }
  if (saturated) return negative ? LLONG_MIN : LLONG_MAX;
  if (negative)
    return magnitude > static_cast<uint64_t>(LLONG_MAX) ? LLONG_MIN : -static_cast<int64_t>(magnitude);
  return magnitude > static_cast<uint64_t>(LLONG_MAX) ? LLONG_MAX : static_cast<int64_t>(magnitude);
}

}  // namespace

void ParseSaveEntries(const char* text, size_t size, SaveEntries* out) {
  out->count = 0;
  if (text == nullptr) return;
  const char* tokenStart = text;
  const char* end = text + size;
  for (const char* p = text; p < end; ++p) {
    if (*p != ';') continue;
    if (out->count < kSaveEntriesMax) out->value[out->count] = TokenValue(tokenStart, p);
    if (out->count < INT_MAX) ++out->count;
    tokenStart = p + 1;
  }
}
