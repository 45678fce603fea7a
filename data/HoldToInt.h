// Sums over values read from outside files, taken in 64 bits and held to the int range, so that a
// damaged file gives a large number instead of undefined behaviour.
#pragma once

#include <algorithm>
#include <climits>

inline int HoldToInt(long long v) {
  return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}
