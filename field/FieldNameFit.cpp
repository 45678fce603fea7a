// Fitting a name into a narrow panel.
#include "field/FieldNameFit.h"

#include <algorithm>
#include <cstring>
#include <limits>

NameFit FitName(const char* text, float maxWidth, int size, int minSize, MeasureText measure) {
  NameFit fit;
  fit.size = size;
  if (text == nullptr) return fit;
  const int length = static_cast<int>(std::strlen(text));
  if (measure(text, length, size) <= maxWidth) return fit;
  // Two lines a step smaller: the space whose wider line is narrowest.
  const int twoLineSize = std::max(size - 1, minSize);
  float best = std::numeric_limits<float>::max();
  for (int i = 1; i + 1 < length; ++i) {
    if (text[i] != ' ') continue;
    const float wider =
        std::max(measure(text, i, twoLineSize), measure(text + i + 1, length - i - 1, twoLineSize));
    if (wider < best) best = wider, fit.breakAt = i;
  }
  if (fit.breakAt >= 0) {
    // Two lines that are still too wide get smaller, down to the floor.
    const int at = fit.breakAt;
    auto wider = [&](int sz) {
      return std::max(measure(text, at, sz), measure(text + at + 1, length - at - 1, sz));
    };
    fit.size = twoLineSize;
    while (fit.size > minSize && wider(fit.size) > maxWidth) --fit.size;
    return fit;
  }
  // One line, as large as fits.
  fit.size = size;
  while (fit.size > minSize && measure(text, length, fit.size) > maxWidth) --fit.size;
  return fit;
}
