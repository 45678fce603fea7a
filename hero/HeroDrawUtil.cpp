// Sheet frames and shadowed words for the hero screen.
#include "hero/HeroDrawUtil.h"

#include "data/DataFileCtrl.h"
#include "render/Font.h"
#include "render/Graphics.h"

namespace {

// The font draws from a little above the point it is given.
constexpr int kTextDrop = 9;

}  // namespace

void HeroText(const char* text, int x, int y0, int align, int size, int r, int g, int b) {
  if (g_Font == nullptr || text == nullptr) return;
  g_Font->SetSize(size);
  const float fx = static_cast<float>(x), fy = static_cast<float>(y0 + kTextDrop * size / 16);
  g_Font->DrawText(text, fx + 1, fy + 1, align, 0, 0, 0, 255);
  g_Font->DrawText(text, fx, fy, align, r, g, b, 255);
}

const char* HeroWord(const char* ko, const char* en) {
  return g_Korean ? ko : en;
}

void HeroFrame(int sheet, int frame, int x, int y) {
  g_Grp->SpriteBlt(sheet, frame, static_cast<float>(x), static_cast<float>(y));
}
