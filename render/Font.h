// The game's text (g_Font): immediate labels in the current font and size, the numbered texts of
// the language file, and one text field laid out character by character with inline tags, width
// wrapping and character-by-character streaming.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Label.h"

class DataFileCtrl;

constexpr int kFontCount = 10;       // a tag names a font by one digit
constexpr size_t kFontNameMax = 79;  // characters of a font name
constexpr int kFontSystem = 0;       // drawn with the engine's system-font label, by name
constexpr int kFontBitmap = 1;       // drawn with the engine's bitmap-font label from a font file
constexpr int kBitmapDesignSize = 32;
constexpr int kTextColorCount = 2;
constexpr int kTextFieldMax = 1024;  // characters of the text field
constexpr int kTextBytesMax = 1023;  // bytes of one drawn or stored text
constexpr int kTextTagMax = 19;      // characters between "<" and ">"

// The numbered texts of a language file. Text k is the k-th entry of the file.
class LanguageTable {
 public:
  // Reads an open language file (little-endian). Bad entries are logged; an entry whose length is
  // out of range keeps its number with an empty text, and reading stops where the file cannot be
  // followed any further. Returns the number of texts.
  int Read(DataFileCtrl& file);
  void Clear();
  int GetCount() const { return static_cast<int>(m_Offset.size()); }
  // The text of number `id`; "" for 0, negative numbers and numbers past the end.
  const char* Get(int id) const;

 private:
  std::vector<char> m_Bytes;  // every text with its terminating zero, one after the other
  std::vector<uint32_t> m_Offset;
};

// DrawText's `align`: the text starts, is centred or ends at x.
inline constexpr int kAlignLeft = 0;
inline constexpr int kAlignCentre = 1;
inline constexpr int kAlignRight = 2;

class Font {
 public:
  Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  void LoadTextFiled(const char* path);
  const char* GetString(int id) const { return m_Texts.Get(id); }
  int GetStringCount() const { return m_Texts.GetCount(); }

  void RegistFont(int index, const char* name, int kind);
  void SetFont(int index);
  int GetFont() const { return m_Font; }
  void SetSize(int size) { m_Size = size; }
  int GetSize() const { return m_Size; }
  void RegistColor(int index, int r, int g, int b);
  // Every text is UTF-8 already; kept for the callers that say so.
  void SetConvertUTF8(bool) {}

  void DrawText(const char* text, float x, float y, int align, int r, int g, int b, int a);
  void DrawText(int id, float x, float y, int align, int r, int g, int b, int a);
  // The width in pixels that DrawText gives `text` (its first `length` bytes, all of it when
  // negative) in the current font and size.
  float GetTextWidth(const char* text, int length = -1);

  int CreateTextFiled(const char* text, int width, int r, int g, int b, int a);
  void SetStreamText(int delay);
  // Shows only the field's first `count` characters and holds there, for a caller that types the
  // text out itself; `count` at or past the end shows it all.
  void ShowTextFiledChars(int count);
  void DrawTextFiled(int x, int y, int align);
  int GetTextFiledCount() const { return m_FieldCount; }
  int GetTextFiledShown() const { return m_FieldShown; }
  bool IsStreamText() const { return m_StreamDelay != 0; }

 private:
  // The label of the current font and size, set up to draw or measure with.
  engine::Label* CurrentLabel();
  struct FontEntry {
    char name[kFontNameMax + 1] = "";
    int kind = kFontSystem;
  };
  struct FieldChar {
    int x = 0, y = 0;  // pen position: from the field's left, and down from its first line
  };
  struct Rgb {
    int r = 255, g = 255, b = 255;
  };

  bool IsFont(int index) const;
  // Walks one tag (the bytes between "<" and ">"); false when it is not one the field knows.
  bool ApplyTag(const char* tag, int length, int* lineCount, int* penX, int* penY, int* lineHeight, int* size,
                Rgb* colour, int* systemFont);

  FontEntry m_Fonts[kFontCount];
  int m_Font = 2;
  int m_Size = 16;
  Rgb m_Colors[kTextColorCount];
  LanguageTable m_Texts;

  engine::Label m_SystemLabel{engine::Label::Kind::SystemFont};
  engine::Label m_BitmapLabel{engine::Label::Kind::BitmapFont};

  std::vector<engine::Label> m_FieldSystem;
  std::vector<engine::Label> m_FieldBitmap;
  FieldChar m_FieldChar[kTextFieldMax];
  int m_FieldCount = 0;
  int m_FieldShown = 0;
  int m_FieldFont = 2;
  int m_StreamDelay = 0;
  int m_StreamCounter = 0;
};

extern Font* g_Font;
