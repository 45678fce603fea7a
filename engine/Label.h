// Text labels drawn through the glyph cache. Two kinds: a system-font label (a face chosen by
// name, rendered at its font size) and a bitmap-font label (a ".fnt" font file of the package,
// designed at a fixed size and scaled). Glyphs are rasterised once into shared atlases and
// reused, so drawing the same text every frame costs no rasterising.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Renderer.h"

namespace engine {

class Label {
 public:
  enum class Kind { SystemFont, BitmapFont };

  explicit Label(Kind kind = Kind::BitmapFont) : m_kind(kind) {}
  Kind GetKind() const { return m_kind; }

  // System font: a face name (mapped to an installed TTF) and a size in pixels.
  void SetSystemFont(std::string_view faceName, float sizePx);
  // Bitmap font: a package ".fnt" file; the label's scale multiplies its design size.
  void SetFontFile(std::string_view fntPath);
  // Drops the previous glyphs and lays out the new UTF-8 text; lines break at "\n" and "\r\n".
  void SetText(std::string_view utf8);
  const std::string& GetText() const { return m_text; }
  void SetColor(int r, int g, int b) { m_r = r, m_g = g, m_b = b; }
  void SetOpacity(int opacity0to255) { m_opacity = opacity0to255; }
  void SetScale(float sx, float sy) { m_scaleX = sx, m_scaleY = sy; }
  void SetAnchor(float ax, float ay) { m_anchorX = ax, m_anchorY = ay; }
  // Engine space: design pixels, origin bottom-left, y up.
  void SetPosition(float x, float y) { m_x = x, m_y = y; }
  // Lines of a multi-line label align among themselves: 0 left, 1 centre, 2 right.
  void SetLineAlign(int align) { m_lineAlign = align; }

  // Unscaled size of the laid-out text in design pixels (system font: at its size; bitmap font:
  // at the font's design size).
  float GetContentWidth() const;
  float GetContentHeight() const;
  // Rendered size: content size times the label's scale.
  float GetRenderedWidth() const { return GetContentWidth() * m_scaleX; }
  float GetRenderedHeight() const { return GetContentHeight() * m_scaleY; }

  void Render(Renderer& renderer) const;

 private:
  void Layout() const;

  Kind m_kind;
  std::string m_face;
  float m_sizePx = 16.f;
  std::string m_text;
  int m_r = 255, m_g = 255, m_b = 255;
  int m_opacity = 255;
  float m_scaleX = 1.f, m_scaleY = 1.f;
  float m_anchorX = 0.f, m_anchorY = 0.f;
  float m_x = 0.f, m_y = 0.f;
  int m_lineAlign = 0;
  mutable bool m_dirty = true;
  mutable float m_width = 0.f, m_height = 0.f;

  // One glyph of the layout: pen position in content pixels along its line.
  struct PlacedGlyph {
    uint32_t codePoint;
    float x;
    int line;
  };
  void ResolveDefaultFont() const;
  // The face and the size the layout is measured at (system font: its size; bitmap font: the
  // font file's design size). Face -2: not chosen yet, the kind's default applies.
  mutable int m_faceId = -2;
  mutable int m_metricPx = 32;
  mutable int m_ascent = 0;
  mutable int m_lineHeight = 0;
  // Kept across frames so that a relayout reuses their capacity.
  mutable std::vector<PlacedGlyph> m_glyphs;
  mutable std::vector<float> m_lineWidths;
};

}  // namespace engine
