// The reader every data file goes through: the whole file from the package in memory, handed out
// as bytes, 16- and 32-bit numbers and blocks in sequence. File bytes are never trusted: a read
// that does not fit returns 0 and leaves the cursor where it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The language flag: 1 Korean, 0 English. Set once at start from the device language.
extern unsigned char g_Korean;

// The English twin of a language-dependent data file carries this in front of the whole path.
inline constexpr const char* kEnglishPathPrefix = "en_";

// Formats the package path of a language-dependent data file from its Korean form (a printf
// format such as "map/thema%d/world%d.wrd"), with kEnglishPathPrefix in front when g_Korean is 0.
// A path that does not fit `cap` gives an empty `out` and false, so no wrong file gets opened.
bool MakeLangPath(char* out, size_t cap, const char* format, ...) __attribute__((format(printf, 3, 4)));

class DataFileCtrl {
 public:
  // Little-endian numbers; switches the engine's popup for missing files off. 1 on success, else 0.
  int Open(const char* name);
  // Big-endian numbers (the sprite information files); leaves the popup setting alone.
  int OpenReverseEndian(const char* name);
  // Takes bytes already in memory (fuzzing, and readers of downloaded data). Always 1.
  int OpenMemory(const uint8_t* bytes, size_t len, bool bigEndianNumbers);

  // Each returns 0 and leaves the cursor when nothing is loaded or the value does not fit.
  int ReadByte();
  int ReadChar() { return ReadByte(); }
  int ReadShort();  // signed 16-bit, sign-extended
  int ReadInt();
  // Copies `len` bytes to `dst`; a block that does not fit copies nothing and leaves `dst` alone.
  void Read(char* dst, int len);

  uint32_t GetSize() const { return size; }
  uint32_t GetPosition() const { return position; }
  // The bytes between the cursor and the end (a reader sizes its record count by it).
  uint32_t GetRemaining() const { return position < size ? size - position : 0; }
  void Close();

 private:
  // True when `len` bytes lie between the cursor and the end; logs the first overrun of a file.
  bool Fits(uint32_t len, const char* what);
  uint32_t ReadNumber(uint32_t width);

  uint32_t size = 0;
  uint32_t position = 0;
  std::vector<uint8_t> data;
  uint8_t bigEndian = 0;
  std::string m_Name;
  bool m_ReportedOverrun = false;
};
