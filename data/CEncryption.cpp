// Guarded numbers: the digit substitution, decoding and the saturating add.
#include "data/CEncryption.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "data/DataGlobals.h"

CEncryption* g_Enc = nullptr;
_ENUMBER g_GOLD = {};
_ENUMBER g_Jewel = {};

namespace {

// The code of each decimal digit 0..9: distinct and non-zero, so 0 marks the unused tail.
constexpr uint8_t kDigitCode[10] = {0x5A, 0xC3, 0x17, 0x8E, 0x21, 0xF4, 0x6B, 0x39, 0xD2, 0xA7};

int DigitOfCode(uint8_t code) {
  for (int d = 0; d < 10; ++d)
    if (kDigitCode[d] == code) return d;
  return -1;
}

}  // namespace

void CEncryption::SetValue(_ENUMBER* n, int v) {
  if (n == nullptr) return;
  n->plain = v;
  std::memset(n->digits, 0, sizeof n->digits);
  n->negative = v < 0 ? 1 : 0;
  // The magnitude as unsigned: INT_MIN's 2147483648 has no int form but fits the ten digits.
  const unsigned magnitude = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
  char text[kGuardedDigits + 2];
  std::snprintf(text, sizeof text, "%u", magnitude);
  for (int i = 0; i < kGuardedDigits && text[i] != '\0'; ++i) n->digits[i] = kDigitCode[text[i] - '0'];
}

int CEncryption::GetValue(const _ENUMBER* n) {
  if (n == nullptr) return 0;
  int last = kGuardedDigits - 1;
  while (last >= 0 && n->digits[last] == 0) --last;
  long long sum = 0;
  long long place = 1;
  for (int i = last; i >= 0; --i) {
    const int d = DigitOfCode(n->digits[i]);
    if (d < 0) continue;  // a damaged byte is skipped without moving the place
    sum += d * place;
    place *= 10;
  }
  if (n->negative == 1) sum = -sum;
  // Ten digits can spell more than an int holds; a damaged number reads as the nearest bound.
  if (sum > INT_MAX) return INT_MAX;
  if (sum < INT_MIN) return INT_MIN;
  return static_cast<int>(sum);
}

void CEncryption::_ADD(_ENUMBER* n, int delta) {
  if (n == nullptr) return;
  long long sum = static_cast<long long>(GetValue(n)) + delta;
  if (sum > INT_MAX) sum = INT_MAX;
  if (sum < INT_MIN) sum = INT_MIN;
  SetValue(n, static_cast<int>(sum));
  CheckFieldSave();
}
