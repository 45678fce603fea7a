// The count-prefixed list text of the game-server bodies: "5;3;10;" is the two values 3 and 10,
// the prefix giving the characters of the values part. Values are unsigned bytes (width 1),
// signed 16-bit (width 2) or signed 32-bit (width 4) little-endian numbers.
#pragma once

#include <cstddef>

namespace proto {

// The values part of one list is built in a work buffer of this size (the terminator included).
inline constexpr int kListWorkSize = 2048;
// A prefix must end in a separator within this many characters.
inline constexpr int kListPrefixMax = 100;

inline bool ValidListWidth(int width) {
  return width == 1 || width == 2 || width == 4;
}

// Appends the list of `count` values of `width` bytes from `data` to the NUL-terminated text in
// `dst`, which holds `dstCap` bytes. Returns the characters of the values part, or -1 with `dst`
// unchanged when the width is not 1, 2 or 4, the count is negative, `dst` has no terminator within
// its bound, or the list does not fit (in the work buffer or in `dst` with its terminator).
int MergeListText(char* dst, size_t dstCap, const void* data, int count, int width);

struct ListParse {
  int consumed = 0;        // characters of the text taken by this list (prefix and values)
  int values = 0;          // values found in the list
  int written = 0;         // values written to the output (those that fit in it)
  bool malformed = false;  // no usable prefix: a single 0 byte was written, nothing consumed
};

// Reads one list from `text` (at most `textLen` characters, stopping early at a NUL) and writes
// its values, `width` bytes each, to `out`, which holds `outCap` bytes; values beyond the bound
// are read and dropped. An empty or malformed prefix, or one that claims more characters than the
// text has, writes a single 0 byte (when `outCap` allows) and consumes nothing.
ListParse ParseListText(void* out, size_t outCap, const char* text, size_t textLen, int width);

}  // namespace proto
