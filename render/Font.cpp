// The font table and immediate text: one shared label per font kind is filled, placed and
// rendered by each DrawText call.
#include "render/Font.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "engine/Log.h"
#include "render/Graphics.h"

// Draws and measures UTF-8 strings with one current entry of a small font table. DrawText and
// GetTextWidth both take their label from CurrentLabel, which applies the current font and size
// anew, so SetFont and SetSize count from the next call on. The two labels are shared and keep
// their last text, so each caller sets its own text first.
Font* g_Font = nullptr;

namespace {

// DrawText puts the text's bottom edge two pixels above the given y.
constexpr float kTextBaseline = 482.f;
// Limits in engine y, which grows upwards: a text is skipped when its given y is above 532 (482 -
// 532 = -50) or below -48 (482 + 48 = 530).
constexpr float kOffScreenBelow = -50.f;
constexpr float kOffScreenAbove = 530.f;

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

Font::Font() {
  RegistFont(1, "궁서체", kFontSystem);
  RegistFont(2, "fonts/naumgotic.fnt", kFontBitmap);
  m_FieldSystem.reserve(kTextFieldMax);
  m_FieldBitmap.reserve(kTextFieldMax);
  // Both pools are filled up front, because CreateTextFiled indexes either one by character
  // number.
  for (int i = 0; i < kTextFieldMax; ++i) {
    m_FieldSystem.emplace_back(engine::Label::Kind::SystemFont);
    m_FieldBitmap.emplace_back(engine::Label::Kind::BitmapFont);
  }
  // Must follow the registrations: SetFont refuses an entry whose name is empty.
  SetFont(2);
}

bool Font::IsFont(int index) const {
  return index >= 0 && index < kFontCount && m_Fonts[index].name[0] != '\0';
}

void Font::RegistFont(int index, const char* name, int kind) {
  if (index < 0 || index >= kFontCount || name == nullptr) {
    engine::Log("RegistFont: no font entry %d", index);
    return;
  }
  std::snprintf(m_Fonts[index].name, sizeof(m_Fonts[index].name), "%s", name);
  m_Fonts[index].kind = kind;
}

void Font::SetFont(int index) {
  if (!IsFont(index)) {
    engine::Log("SetFont: font %d is not registered", index);
    return;
  }
  m_Font = index;
  if (m_Fonts[index].kind == kFontBitmap) m_BitmapLabel.SetFontFile(m_Fonts[index].name);
}

void Font::RegistColor(int index, int r, int g, int b) {
  if (index < 0 || index >= kTextColorCount) return;
  m_Colors[index] = Rgb{r, g, b};
}

void Font::DrawText(const char* text, float x, float y, int align, int r, int g, int b, int a) {
  engine::Renderer* renderer = g_Grp != nullptr ? g_Grp->GetRenderer() : nullptr;
  if (text == nullptr || renderer == nullptr) return;
  const float engineY = kTextBaseline - y;
  if (engineY < kOffScreenBelow || engineY > kOffScreenAbove) return;

  // At most the text buffer's worth, never ending inside a character.
  size_t length = strnlen(text, kTextBytesMax + 1);
  // The count went one byte past the limit, so 1024 means too long. The cut then backs up to a
  // lead byte: a three-byte character at bytes 1022 to 1024 gives a length of 1022.
  if (length > static_cast<size_t>(kTextBytesMax)) {
    length = kTextBytesMax;
    while (length > 0 && IsContinuationByte(text[length])) --length;
  }

  engine::Label* label = CurrentLabel();
  label->SetText(std::string_view(text, length));
  label->SetColor(r, g, b);
  label->SetOpacity(a);
  label->SetAnchor(align == 1 ? 0.5f : align == 2 ? 1.f : 0.f, 0.f);
  label->SetLineAlign(align == 1 || align == 2 ? align : 0);
  label->SetPosition(x, engineY);
  label->Render(*renderer);
}

engine::Label* Font::CurrentLabel() {
  const FontEntry& font = m_Fonts[m_Font];
  engine::Label* label;
  if (font.kind == kFontBitmap) {
    label = &m_BitmapLabel;
    label->SetFontFile(font.name);
    // A bitmap font is scaled from its design size: size 16 gives 16 / 32 = 0.5.
    const float scale = static_cast<float>(m_Size) / kBitmapDesignSize;
    label->SetScale(scale, scale);
  } else {
    label = &m_SystemLabel;
    label->SetSystemFont(font.name, static_cast<float>(m_Size));
  }
  return label;
}

float Font::GetTextWidth(const char* text, int length) {
  if (text == nullptr) return 0.f;
  engine::Label* label = CurrentLabel();
  const size_t most = strnlen(text, kTextBytesMax);
  // A length past the end of the text is cut to the text, so no byte after its zero is read.
  label->SetText(std::string_view(text, length >= 0 ? std::min(most, static_cast<size_t>(length)) : most));
  return label->GetRenderedWidth();
}

void Font::DrawText(int id, float x, float y, int align, int r, int g, int b, int a) {
  DrawText(GetString(id), x, y, align, r, g, b, a);
}
