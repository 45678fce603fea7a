// The text field: a text with inline tags (<C0> colour, <R> line break, <F1> font, <S20> size)
// laid out as one label per character, wrapped at a width, and shown all at once or one
// character after another.
#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

#include "engine/Log.h"
#include "render/Font.h"
#include "render/Graphics.h"

namespace {

constexpr int kForcedBreakGap = 2;  // a <R> break leaves two more pixels than a wrap
// Sizes come from texts of the language file; a size beyond any screen's use would have the
// glyph cache rasterise enormous glyphs.
constexpr int kTagSizeMax = 128;

bool IsContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// Bytes of the character at `s`: a well-formed UTF-8 sequence is one character, any other byte a
// character by itself.
int CharacterBytes(const char* s, size_t left) {
  const unsigned char lead = static_cast<unsigned char>(s[0]);
  int n = 1;
  if (lead >= 0xC2 && lead <= 0xDF) n = 2;
  if (lead >= 0xE0 && lead <= 0xEF) n = 3;
  if (lead >= 0xF0 && lead <= 0xF4) n = 4;
  if (static_cast<size_t>(n) > left) return 1;
  for (int i = 1; i < n; ++i)
    if (!IsContinuation(static_cast<unsigned char>(s[i]))) return 1;
  return n;
}

// A tag's number: the decimal digits after its letter, capped so that no digit string overflows.
bool TagNumber(const char* digits, int length, int* value) {
  if (length <= 0) return false;
  int v = 0;
  for (int i = 0; i < length; ++i) {
    if (digits[i] < '0' || digits[i] > '9') return false;
    v = std::min(v * 10 + (digits[i] - '0'), 1000000);
  }
  *value = v;
  return true;
}

}  // namespace

bool Font::ApplyTag(const char* tag, int length, int* lineCount, int* penX, int* penY, int* lineHeight,
                    int* size, Rgb* colour, int* systemFont) {
  int number = 0;
  switch (tag[0]) {
    case 'R':
      if (length != 1) return false;
      *penY += *lineHeight + kForcedBreakGap;
      ++*lineCount;
      *penX = 0;
      *lineHeight = 0;
      return true;
    case 'C':
      if (!TagNumber(tag + 1, length - 1, &number)) return false;
      if (number < kTextColorCount) *colour = m_Colors[number];
      return true;
    case 'F':
      if (!TagNumber(tag + 1, length - 1, &number)) return false;
      if (number < kFontCount && IsFont(number)) *systemFont = number;
      return true;
    case 'S':
      if (!TagNumber(tag + 1, length - 1, &number)) return false;
      *size = std::min(number, kTagSizeMax);
      return true;
    default:
      return false;
  }
}

int Font::CreateTextFiled(const char* text, int width, int r, int g, int b, int a) {
  (void)a;  // the field is always drawn opaque
  m_FieldCount = 0;
  m_FieldShown = 0;
  m_StreamDelay = 0;
  m_StreamCounter = 0;
  m_FieldFont = m_Font;
  if (text == nullptr) return 0;

  const bool bitmap = m_Fonts[m_FieldFont].kind == kFontBitmap;
  int lineCount = 0, penX = 0, penY = 0, lineHeight = 0;
  int size = m_Size;
  int systemFont = m_FieldFont;
  Rgb colour{r, g, b};
  const size_t length = std::strlen(text);
  size_t i = 0;
  while (i < length && m_FieldCount < kTextFieldMax) {
    if (text[i] == '<') {
      // A tag needs at least one character before its ">"; without one the rest is swallowed.
      const char* close =
          i + 2 < length ? static_cast<const char*>(std::memchr(text + i + 2, '>', length - i - 2)) : nullptr;
      if (close == nullptr) break;
      const int tagLength = static_cast<int>(close - (text + i + 1));
      if (tagLength <= kTextTagMax && ApplyTag(text + i + 1, tagLength, &lineCount, &penX, &penY, &lineHeight,
                                               &size, &colour, &systemFont)) {
        i = static_cast<size_t>(close - text) + 1;
        continue;
      }
      // An unknown tag is skipped, but its ">" is laid out as a character.
      i = static_cast<size_t>(close - text);
    }
    const int bytes = CharacterBytes(text + i, length - i);
    const std::string_view character(text + i, bytes);
    i += bytes;

    const int k = m_FieldCount++;
    engine::Label& label = bitmap ? m_FieldBitmap[k] : m_FieldSystem[k];
    float w, h;
    if (bitmap) {
      const float scale = static_cast<float>(size) / kBitmapDesignSize;
      label.SetFontFile(m_Fonts[m_FieldFont].name);
      label.SetScale(scale, scale);
      label.SetAnchor(0.f, 0.f);
      label.SetText(character);
      w = label.GetContentWidth() * scale;
      h = label.GetContentHeight() * scale;
    } else {
      label.SetSystemFont(m_Fonts[systemFont].name, static_cast<float>(size));
      label.SetText(character);
      w = label.GetRenderedWidth();
      h = label.GetRenderedHeight();
    }
    label.SetColor(colour.r, colour.g, colour.b);
    label.SetOpacity(kOpaque);
    m_FieldChar[k] = FieldChar{penX, penY};

    penX += static_cast<int>(w);
    lineHeight = std::max(lineHeight, static_cast<int>(h));
    // The character that passes the width stays at the end of its line.
    if (penX > width) {
      penY += lineHeight;
      ++lineCount;
      penX = 0;
      lineHeight = 0;
    }
  }
  return lineCount;
}

void Font::SetStreamText(int delay) {
  m_StreamDelay = delay;
  m_StreamCounter = 0;
  m_FieldShown = 0;
}

void Font::ShowTextFiledChars(int count) {
  m_StreamCounter = 0;
  m_FieldShown = std::clamp(count, 0, m_FieldCount);
  // A delay that is never reached holds the shown count where it is.
  m_StreamDelay = m_FieldShown < m_FieldCount ? std::numeric_limits<int>::max() : 0;
}

void Font::DrawTextFiled(int x, int y, int align) {
  if (m_StreamDelay != 0) {
    if (++m_StreamCounter > m_StreamDelay) {
      m_StreamCounter = 0;
      if (m_FieldShown < m_FieldCount) ++m_FieldShown;
    }
    if (m_FieldShown >= m_FieldCount) m_StreamDelay = 0;
  }
  if (m_StreamDelay == 0) m_FieldShown = m_FieldCount;

  engine::Renderer* renderer = g_Grp != nullptr ? g_Grp->GetRenderer() : nullptr;
  if (renderer == nullptr) return;
  float ax = 0.f, ay = 0.f;
  GetAlignAnchor(align, &ax, &ay);
  const bool bitmap = m_Fonts[m_FieldFont].kind == kFontBitmap;
  for (int i = 0; i < m_FieldShown; ++i) {
    engine::Label& label = bitmap ? m_FieldBitmap[i] : m_FieldSystem[i];
    label.SetAnchor(ax, ay);
    label.SetPosition(static_cast<float>(x + m_FieldChar[i].x), kScreenHeight - (y + m_FieldChar[i].y));
    label.Render(*renderer);
  }
}
