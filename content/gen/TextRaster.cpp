// SDL2_ttf is not safe to call from several threads at once, so every call goes through one lock;
// opened fonts are kept per (face, size) for the whole run.
#include "content/gen/TextRaster.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <sstream>
#include <utility>
#include <vector>

namespace content {

namespace {

// Held throughout Init, Shutdown and RenderLine.
std::mutex g_ttfMutex;
std::string g_fontDir;
bool g_ttfReady = false;
std::map<std::pair<std::string, int>, TTF_Font*> g_fonts;

// The caller must hold g_ttfMutex, since this reads and changes g_fonts.
TTF_Font* OpenFont(const std::string& font, int size) {
  auto key = std::make_pair(font, size);
  auto it = g_fonts.find(key);
  if (it != g_fonts.end()) return it->second;
  std::string path = g_fontDir + "/" + font + ".ttf";
  TTF_Font* f = TTF_OpenFont(path.c_str(), size);
  if (!f)
    std::fprintf(stderr, "evcontent: cannot open font %s: %s\n", path.c_str(), TTF_GetError());
  else
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  // A failed open is stored as null too, so the message appears once per face and size and the
  // file is not tried again.
  g_fonts[key] = f;
  return f;
}

// A trailing newline adds no line, "a\n\nb" gives three, and an empty text gives one empty line.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  if (lines.empty()) lines.emplace_back();
  return lines;
}

}  // namespace

bool TextRaster::Init(const std::string& fontDir) {
  std::lock_guard<std::mutex> lock(g_ttfMutex);
  g_fontDir = fontDir;
  // A second Init only changes the font directory; SDL2_ttf is started once.
  if (!g_ttfReady && TTF_Init() != 0) {
    std::fprintf(stderr, "evcontent: SDL2_ttf does not start: %s\n", TTF_GetError());
    return false;
  }
  g_ttfReady = true;
  return true;
}

void TextRaster::Shutdown() {
  std::lock_guard<std::mutex> lock(g_ttfMutex);
  // Fonts have to be closed before TTF_Quit. Clearing the map then leaves no dangling pointers for
  // a later Init.
  for (auto& [key, font] : g_fonts)
    if (font) TTF_CloseFont(font);
  g_fonts.clear();
  if (g_ttfReady) TTF_Quit();
  g_ttfReady = false;
}

bool TextRaster::HasFont(const std::string& font) {
  std::error_code ec;
  // The error_code overload returns false for an unreadable path instead of throwing.
  return std::filesystem::is_regular_file(g_fontDir + "/" + font + ".ttf", ec);
}

// Gives a white image whose alpha is the glyph coverage, so one mask serves for fill, outline and
// shadow in any colour. Empty text and every failure give an empty Image.
Image TextRaster::RenderLine(const std::string& font, int sizePx, const std::string& utf8) {
  std::lock_guard<std::mutex> lock(g_ttfMutex);
  if (utf8.empty() || !g_ttfReady) return Image();
  TTF_Font* f = OpenFont(font, sizePx);
  if (!f) return Image();
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
  if (!rendered) return Image();
  // On little-endian machines this format lies in memory as R, G, B, A, which is why alpha is read
  // from byte 3 below.
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(rendered);
  if (!surface) return Image();
  Image out(surface->w, surface->h);
  SDL_LockSurface(surface);
  for (int y = 0; y < surface->h; ++y) {
    // Rows are stepped by pitch, as SDL may pad them beyond width * 4 bytes.
    const uint8_t* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < surface->w; ++x) out.Set(x, y, {255, 255, 255, row[x * 4 + 3]});
  }
  SDL_UnlockSurface(surface);
  SDL_FreeSurface(surface);
  return out;
}

// Tries sizes downwards from style.size and draws at the first that fits, returning it. Returns 0
// with nothing drawn if style.size is below minSize.
int DrawTextBox(Image& dst, const std::string& text, float x, float y, float w, float h,
                const TextStyle& style) {
  std::vector<std::string> lines = SplitLines(text);
  int pad = style.outline + (style.shadow > 0 ? style.shadow : 0);
  for (int size = style.size; size >= style.minSize; --size) {
    std::vector<Image> rendered;
    int totalH = 0, maxW = 0;
    for (const std::string& line : lines) {
      rendered.push_back(TextRaster::RenderLine(style.font, size, line));
      // Empty lines keep their height so blank lines in a label still space the text.
      int lineH = rendered.back().IsEmpty() ? size : rendered.back().GetHeight();
      totalH += lineH;
      maxW = std::max(maxW, rendered.back().GetWidth());
    }
    // Padding counts on both sides: with pad 3, a box 100 wide takes text up to 94 pixels. The
    // half pixel forgives fractional box sizes.
    bool fits = maxW + 2 * pad <= w + 0.5f && totalH + 2 * pad <= h + 0.5f;
    // At minSize the text is drawn even if it overflows the box.
    if (!fits && size > style.minSize) continue;
    float penY = y + (h - totalH) * 0.5f;
    for (const Image& mask : rendered) {
      int lineH = mask.IsEmpty() ? size : mask.GetHeight();
      if (!mask.IsEmpty()) {
        float left = style.align == 0   ? x + pad
                     : style.align == 2 ? x + w - pad - mask.GetWidth()
                                        : x + (w - mask.GetWidth()) * 0.5f;
        int lx = static_cast<int>(std::lround(left)), ly = static_cast<int>(std::lround(penY));
        int grow = style.outline;
        // Work on a padded copy so outlines and shadows are not cut at the glyph box.
        Image padded(mask.GetWidth() + 2 * grow, mask.GetHeight() + 2 * grow);
        padded.Draw(mask, grow, grow);
        // Painted from back to front: shadow, outline, fill. The shadow is cast by the outlined
        // shape, so it is grown by the same amount, and it falls straight down.
        if (style.shadow > 0) {
          Image shadowMask = grow > 0 ? padded.Dilate(grow) : padded;
          dst.DrawMask(shadowMask, lx - grow, ly - grow + style.shadow, style.shadowColor);
        }
        // The padded copy begins `grow` pixels up and left of the glyphs, so it is drawn that much
        // earlier to line up with the fill.
        if (grow > 0) dst.DrawMask(padded.Dilate(grow), lx - grow, ly - grow, style.outlineColor);
        dst.DrawMask(mask, lx, ly, style.color);
      }
      penY += lineH;
    }
    return size;
  }
  return 0;
}

}  // namespace content
