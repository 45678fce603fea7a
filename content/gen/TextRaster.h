// Words in pictures: lines of UTF-8 text rasterised with SDL2_ttf over the Nanum fonts, and a
// fitted text box with outline and shadow for buttons, titles and labels.
#pragma once

#include <string>

#include "content/gen/Image.h"

namespace content {

struct TextStyle {
  std::string font = "NanumSquareRoundB";  // TTF base name inside the font folder
  int size = 20;                           // largest size; shrunk until the text fits
  int minSize = 8;
  Rgba color{255, 255, 255, 255};
  int outline = 0;  // outline width in pixels, 0 for none
  Rgba outlineColor{0, 0, 0, 255};
  int shadow = 0;  // drop shadow offset downwards, 0 for none
  Rgba shadowColor{0, 0, 0, 160};
  int align = 1;  // 0 left, 1 centre, 2 right
};

class TextRaster {
 public:
  // Opens SDL2_ttf; `fontDir` holds the TTF files. False (with a message) when it cannot start.
  static bool Init(const std::string& fontDir);
  static void Shutdown();
  static bool HasFont(const std::string& font);

  // One line, white, with the glyph coverage as alpha; empty for an empty text or a missing font.
  static Image RenderLine(const std::string& font, int sizePx, const std::string& utf8);
};

// Draws `text` (lines split at "\n") inside the box, centred vertically, aligned horizontally,
// at the largest size from style.size down to style.minSize that fits. Returns the size used.
int DrawTextBox(Image& dst, const std::string& text, float x, float y, float w, float h,
                const TextStyle& style);

}  // namespace content
