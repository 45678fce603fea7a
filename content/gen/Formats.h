// The byte layouts the game reads: the ".ani" frame table (big-endian), the ".lan" language file
// (little-endian) and semicolon list files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content {

struct AniFrame {
  int x = 0, y = 0, width = 0, height = 0;
  int centerX = 0, centerY = 0;
  bool hasRotate = false;
  int rotateX = 0, rotateY = 0;
};

// Frame count, then per frame a flags byte and six int16 (plus the optional rotation group).
std::vector<uint8_t> EncodeAni(const std::vector<AniFrame>& frames);

// Entry count, then per entry its id (the position, from 1), its byte length and the bytes.
std::vector<uint8_t> EncodeLan(const std::vector<std::string>& texts);

// Every entry followed by ";"; nothing else, since line breaks would become part of an entry.
std::string EncodeList(const std::vector<std::string>& entries);

// The file limits of the readers: list files hold at most 1024 bytes and an entry 99.
constexpr size_t kListFileMax = 1024;
constexpr size_t kListEntryMax = 99;
constexpr size_t kLanTextMax = 1023;

}  // namespace content
