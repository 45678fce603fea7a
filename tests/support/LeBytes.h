// Little-endian record bytes for fixtures, written as the game's readers take them: 16- and
// 32-bit numbers and fixed text fields padded with zeros (a text of the full size has no NUL).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct LeBytes {
  std::vector<uint8_t> b;
  void I16(int v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
  }
  void I32(int v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
  }
  void Text(const std::string& s, size_t size) {
    for (size_t i = 0; i < size; ++i) b.push_back(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
  }
};

}  // namespace testsupport
