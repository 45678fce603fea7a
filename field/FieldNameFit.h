// How a name is fitted into a narrow panel: on one line at its size when it fits, else broken
// at the space that leaves both lines narrowest at a size a step smaller, else on one line at
// the largest size that fits (never below a floor, where it is cut to the width).
#pragma once

struct NameFit {
  int size = 0;
  // Byte offset of the space where the second line starts after it; -1 for one line.
  int breakAt = -1;
};

// `measure(text, length, size)` is the width of the first `length` bytes of `text` at `size`.
using MeasureText = float (*)(const char* text, int length, int size);

NameFit FitName(const char* text, float maxWidth, int size, int minSize, MeasureText measure);
