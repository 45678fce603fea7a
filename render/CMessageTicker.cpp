// The ticker: up to ten one-line notices that each stay about 100 frames, drawn as yellow lines
// on dark strips at the left edge; and the UTF-8-safe cut that every stored text goes through.
#include <cstring>

#include "render/CMessage.h"
#include "render/Font.h"
#include "render/Graphics.h"

namespace {

constexpr int kStripX = 10, kStripY = 108, kStripW = 150, kLineH = 16;
constexpr int kStripAlpha = 170;
constexpr int kTextX = 20, kTextBottom = 124;
constexpr int kTickerFontSize = 12;
constexpr int kDefaultFontSize = 16;

bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

void CopyTextCut(char* dst, size_t maxBytes, const char* src) {
  if (dst == nullptr) return;
  if (src == nullptr) {
    dst[0] = '\0';
    return;
  }
  size_t length = strnlen(src, maxBytes + 1);
  if (length > maxBytes) {
    length = maxBytes;
    while (length > 0 && IsContinuation(src[length])) --length;
  }
  std::memmove(dst, src, length);
  dst[length] = '\0';
}

CMessage::CMessage() {
  for (Notice& n : m_Ticker) {
    n.text[0] = '\0';
    n.age = 0;
  }
}

void CMessage::InsertMessage(const char* text) {
  if (text == nullptr) return;
  for (Notice& n : m_Ticker) {
    if (n.age == 0) {
      CopyTextCut(n.text, kTickerTextMax, text);
      n.age = 1;
      return;
    }
  }
}

const char* CMessage::GetTickerText(int slot) const {
  if (slot < 0 || slot >= kTickerSlots || m_Ticker[slot].age == 0) return "";
  return m_Ticker[slot].text;
}

void CMessage::Process() {
  int i = 0;
  while (i < kTickerSlots) {
    Notice& n = m_Ticker[i];
    if (n.age <= 0 || ++n.age <= kTickerLifeFrames) {
      ++i;
      continue;
    }
    // Expired: the later notices move up a line, and the one now in this slot still ages this
    // frame.
    for (int j = i; j + 1 < kTickerSlots; ++j) m_Ticker[j] = m_Ticker[j + 1];
    m_Ticker[kTickerSlots - 1].text[0] = '\0';
    m_Ticker[kTickerSlots - 1].age = 0;
  }
}

void CMessage::Draw() {
  if (g_Grp == nullptr || g_Font == nullptr) return;
  g_Font->SetSize(kTickerFontSize);
  for (int i = 0; i < kTickerSlots; ++i) {
    if (m_Ticker[i].age <= 0) continue;
    g_Grp->FillRect(kStripX, kStripY + kLineH * i, kStripW, kLineH, 0, 0, 0, kStripAlpha);
    g_Font->DrawText(m_Ticker[i].text, kTextX, kTextBottom + kLineH * i, 0, 255, 255, 0, 255);
  }
  g_Font->SetSize(kDefaultFontSize);
}
