// A little-endian byte writer for the game's binary files (stage lists, dungeon texts, event
// scripts): numbers, fixed and counted texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace content {

class Bytes {
 public:
  void U8(int v) { m_Bytes.push_back(static_cast<uint8_t>(v)); }
  void I16(int v) {
    for (int i = 0; i < 2; ++i) m_Bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
  }
  void I32(int v) {
    for (int i = 0; i < 4; ++i) m_Bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
  }
  // A fixed field: the text and zeros up to `size` (the caller checked that a NUL fits).
  void Fixed(const std::string& text, size_t size) {
    m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
    m_Bytes.insert(m_Bytes.end(), size - text.size(), 0);
  }
  // A signed 16-bit length, then the bytes.
  void Counted(const std::string& text) {
    I16(static_cast<int>(text.size()));
    m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
  }
  void Raw(const std::vector<uint8_t>& bytes) { m_Bytes.insert(m_Bytes.end(), bytes.begin(), bytes.end()); }
  size_t Size() const { return m_Bytes.size(); }
  const std::vector<uint8_t>& Get() const { return m_Bytes; }

 private:
  std::vector<uint8_t> m_Bytes;
};

}  // namespace content
