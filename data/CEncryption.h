// Guarded numbers: gold and diamonds are held as substituted digit codes, so a memory scanner
// looking for the displayed value does not find it. All reads and writes go through CEncryption.
#pragma once

#include <cstdint>

inline constexpr int kGuardedDigits = 10;

struct _ENUMBER {
  // Decimal digits of the magnitude, most significant first, each replaced by its code; 0 after.
  uint8_t digits[kGuardedDigits];
  uint8_t negative;  // 1 when the value is negative
  int32_t plain;     // the value as last stored
};

class CEncryption {
 public:
  void SetValue(_ENUMBER* n, int v);
  int GetValue(const _ENUMBER* n);
  // Adds `delta` (spending passes it negative), saturating at the int range, then asks for an
  // inventory save when the field is on screen.
  void _ADD(_ENUMBER* n, int delta);
};

extern CEncryption* g_Enc;
extern _ENUMBER g_GOLD;   // gold
extern _ENUMBER g_Jewel;  // diamonds
