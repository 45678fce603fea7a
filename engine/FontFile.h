// The package's bitmap font files (".fnt"): which TrueType face a bitmap-font label draws with
// and the size its glyphs are designed at. Read once per name and kept.
//
// The format is a small UTF-8 text file of "key=value" lines ("\n" or "\r\n"), for example
//   face=NanumGothicBold
//   size=32
// face: the base name of an installed TTF (letters, digits, '-' and '_', at most 63 bytes);
// size: the design size in pixels, a decimal integer from 4 to 256. Blank lines, lines starting
// with '#' and unknown keys are skipped; spaces around keys and values are trimmed. A file over
// 4096 bytes, a bad value or a file with neither key is logged once and the defaults stand in
// (NanumGothic, 32) for what was wrong.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/GlyphCache.h"

namespace engine {

class FontFile {
 public:
  static constexpr int kDefaultDesignSize = 32;
  static constexpr int kMinDesignSize = 4;
  static constexpr int kMaxDesignSize = 256;
  static constexpr size_t kMaxDescriptionBytes = 4096;

  // Parses the bytes of a font file. False when anything was wrong; `out` then holds the defaults
  // in place of the bad parts and `problem` (if given) says what was wrong.
  static bool Parse(const uint8_t* data, size_t size, FontFile* out, std::string* problem);
  // The font file of a package path, read and parsed at its first use; a missing or bad file
  // gives the defaults with one log line. The reference stays valid until ForgetAll.
  static const FontFile& Load(std::string_view packagePath);
  // Forgets the files read so far (tests that write new ones under the same name).
  static void ForgetAll();

  const std::string& GetFaceName() const { return m_face; }
  int GetDesignSize() const { return m_size; }

 private:
  std::string m_face{kDefaultFaceName};
  int m_size = kDefaultDesignSize;
};

}  // namespace engine
