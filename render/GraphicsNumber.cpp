// Image numbers: values drawn from the digit frames of a sheet, with one-shot zero filling and
// thousands separators, and the two ends of the number drawn last for placing what follows it.
#include <cstdio>

#include "engine/Log.h"
#include "render/Graphics.h"

namespace {

constexpr int kSeparator = 10;  // index of the separator frame after the ten digits
constexpr int kDigitsMax = 32;  // the widest zero fill a number is padded to
constexpr int kDigitGroup = 3;

enum VerticalMode { kCentred = 0, kTopAtY = 1, kBottomAtY = 2, kOriginAtY = 3 };

// Where a character's origin goes relative to its place in the run and to the y of the call.
void CharacterOffset(const ImageNumber& n, const Graphics& grp, int frame, int* ox, int* oy) {
  const int cx = grp.GetSpriteCenterX(n.sheet, frame), cy = grp.GetSpriteCenterY(n.sheet, frame);
  const int h = grp.GetSpriteSizeY(n.sheet, frame);
  *ox = (n.verticalMode >= kOriginAtY && n.advance != -1) ? 0 : cx;
  *oy = 0;
  if (n.verticalMode == kTopAtY) *oy = cy;
  if (n.verticalMode == kBottomAtY) *oy = cy - h;
  if (n.verticalMode == kCentred) *oy = cy - h / 2;
}

// How far a character moves the run on; the separator always takes its frame's width.
int CharacterAdvance(const ImageNumber& n, const Graphics& grp, int index) {
  return (index == kSeparator || n.advance == -1) ? grp.GetSpriteSizeX(n.sheet, n.firstFrame + index)
                                                  : n.advance;
}

}  // namespace

void Graphics::CreateNumber(int id, int sheet, int firstFrame, int advance, int verticalMode) {
  if (id < 0 || id >= kImageNumberCount) {
    engine::Log("CreateNumber: no record %d", id);
    return;
  }
  ImageNumber& n = m_Numbers[id];
  n.sheet = static_cast<int16_t>(sheet);
  n.firstFrame = static_cast<int16_t>(firstFrame);
  n.advance = static_cast<int16_t>(advance);
  n.verticalMode = static_cast<int16_t>(verticalMode);
}

void Graphics::SetFillZeroNumber(int width) {
  m_FillZeroWidth = width;
}

void Graphics::SetComma(int dx, int dy) {
  m_Comma = true;
  m_CommaX = dx;
  m_CommaY = dy;
}

void Graphics::TakeNumberText(int value, NumberText* text) {
  // The minus sign has no frame: a negative value is drawn by its digits alone.
  char digits[kDigitsMax + 1];
  const unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  int count = std::snprintf(digits, sizeof(digits), "%u", magnitude);
  int fill = m_FillZeroWidth < kDigitsMax ? m_FillZeroWidth : kDigitsMax;
  const int zeros = fill > count ? fill - count : 0;
  text->count = 0;
  for (int i = 0; i < zeros + count; ++i) {
    text->index[text->count++] = static_cast<uint8_t>(i < zeros ? 0 : digits[i - zeros] - '0');
    const int remaining = zeros + count - 1 - i;
    if (m_Comma && remaining > 0 && remaining % kDigitGroup == 0) text->index[text->count++] = kSeparator;
  }
  m_FillZeroWidth = 0;
  m_Comma = false;
}

void Graphics::DrawImageNumber(int id, int value, int x, int y, int align) {
  NumberText text;
  const int commaX = m_CommaX, commaY = m_CommaY;
  TakeNumberText(value, &text);
  m_CommaX = m_CommaY = 0;
  if (id < 0 || id >= kImageNumberCount) {
    m_NumberFront = m_NumberBack = x;
    return;
  }
  const ImageNumber& n = m_Numbers[id];

  int width = 0;
  for (int i = 0; i < text.count; ++i) width += CharacterAdvance(n, *this, text.index[i]);
  if (align == 1) x -= width / 2;
  if (align == 2) x -= width;

  int run = 0;
  for (int i = 0; i < text.count; ++i) {
    const int k = text.index[i];
    int ox, oy;
    CharacterOffset(n, *this, n.firstFrame + k, &ox, &oy);
    int px = x + run + ox, py = y + oy;
    if (k == kSeparator) px += commaX, py += commaY;
    SpriteBlt(n.sheet, n.firstFrame + k, static_cast<float>(px), static_cast<float>(py), 0);
    run += CharacterAdvance(n, *this, k);
  }
  m_NumberFront = x;
  m_NumberBack = x + width;
}

int Graphics::DrawImageNumber(int id, int value, int x, int y, int alpha, int effect, int colour,
                              float scaleX, float scaleY, int align) {
  NumberText text;
  const int commaX = m_CommaX, commaY = m_CommaY;
  TakeNumberText(value, &text);
  m_CommaX = m_CommaY = 0;
  if (id < 0 || id >= kImageNumberCount) {
    m_NumberFront = m_NumberBack = x;
    return x;
  }
  const ImageNumber& n = m_Numbers[id];

  float width = 0.f;
  for (int i = 0; i < text.count; ++i) width += scaleX * CharacterAdvance(n, *this, text.index[i]);
  float left = static_cast<float>(x);
  if (align == 1) left -= width / 2.f;
  if (align == 2) left -= width;

  float run = 0.f;
  for (int i = 0; i < text.count; ++i) {
    const int k = text.index[i];
    int ox, oy;
    CharacterOffset(n, *this, n.firstFrame + k, &ox, &oy);
    float px = left + run + ox, py = static_cast<float>(y + oy);
    // Scaled numbers lift their separator instead of lowering it.
    if (k == kSeparator) px += commaX * scaleX, py -= commaY * scaleY;
    SpriteBlt3(n.sheet, n.firstFrame + k, static_cast<int>(px), static_cast<int>(py), scaleX, scaleY, alpha,
               effect, colour, 0);
    run += scaleX * CharacterAdvance(n, *this, k);
  }
  m_NumberFront = static_cast<int>(left);
  m_NumberBack = static_cast<int>(left + width);
  return m_NumberBack;
}
