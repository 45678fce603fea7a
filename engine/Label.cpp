// Label layout and drawing: text measured with the face's metrics at the label's font size (a
// bitmap font at its design size), drawn as one quad per glyph from the renderer's glyph atlases,
// with glyphs rasterised at the size they appear on screen.
#include "engine/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/FontFile.h"
#include "engine/GlyphCache.h"

namespace engine {

namespace {

// The same value m_faceId starts with in Label.h. While it stands, the setters skip their "nothing
// changed" test and Layout falls back to the default face.
constexpr int kUnresolvedFace = -2;
constexpr float kMinVisiblePx = 0.5f;  // below this a label's glyphs would vanish anyway

// The result can differ from px through rounding or the clamp. Render makes up the difference with
// `unit`; a system font is simply measured at the clamped size.
int RoundPx(float px) {
  return std::clamp(static_cast<int>(std::lround(px)), kMinFontPx, kMaxFontPx);
}

float Channel(int value) {
  return static_cast<float>(std::clamp(value, 0, 255)) / 255.f;
}

}  // namespace

void Label::SetSystemFont(std::string_view faceName, float sizePx) {
  if (m_faceId != kUnresolvedFace && faceName == m_face && sizePx == m_sizePx) return;
  m_face.assign(faceName);
  m_sizePx = sizePx;
  m_faceId = FontFaces::FindSystemFace(faceName);
  m_metricPx = RoundPx(sizePx);
  m_dirty = true;
}

void Label::SetFontFile(std::string_view fntPath) {
  if (m_faceId != kUnresolvedFace && fntPath == m_face) return;
  m_face.assign(fntPath);
  const FontFile& file = FontFile::Load(fntPath);
  m_faceId = FontFaces::FindFace(file.GetFaceName());
  m_metricPx = file.GetDesignSize();
  m_dirty = true;
}

void Label::SetText(std::string_view utf8) {
  // Setting the same text every frame keeps the finished layout.
  if (utf8 == m_text) return;
  m_text.assign(utf8);
  m_dirty = true;
}

void Label::ResolveDefaultFont() const {
  m_faceId = FontFaces::FindFace(kDefaultFaceName);
  m_metricPx = m_kind == Kind::SystemFont ? RoundPx(m_sizePx) : FontFile::kDefaultDesignSize;
}

// Runs lazily from the size getters and Render, hence const with mutable results. Colour, scale,
// anchor and position are applied in Render, so changing them needs no relayout.
void Label::Layout() const {
  if (m_faceId == kUnresolvedFace) ResolveDefaultFont();
  m_dirty = false;
  m_glyphs.clear();
  m_lineWidths.clear();
  const FaceMetrics metrics = FontFaces::GetMetrics(m_faceId, m_metricPx);
  m_ascent = metrics.ascent;
  m_lineHeight = metrics.lineHeight;
  // Without this exit an empty text would count as one line and be a line high.
  if (m_text.empty()) {
    m_width = m_height = 0.f;
    return;
  }
  float pen = 0.f;
  int line = 0;
  const std::string_view text(m_text);
  for (size_t pos = 0; pos < text.size();) {
    // The loop has no step of its own; NextCodePoint moves pos on.
    const uint32_t cp = NextCodePoint(text, &pos);
    if (cp == '\r') continue;  // "\r\n" breaks at its "\n"; a lone "\r" is nothing
    if (cp == '\n') {
      m_lineWidths.push_back(pen);
      pen = 0.f;
      ++line;
      continue;
    }
    // Other control characters, tabs included, take no width and draw nothing.
    if (cp < 0x20 || cp == 0x7F) continue;
    m_glyphs.push_back(PlacedGlyph{cp, pen, line});
    pen += static_cast<float>(FontFaces::GetAdvance(m_faceId, m_metricPx, cp));
  }
  // The last line has no "\n" to close it. With advances of 10 and a line height of 20, "AB\nC"
  // gives widths 20 and 10, so the label is 20 by 40; a trailing "\n" adds an empty line.
  m_lineWidths.push_back(pen);
  m_width = *std::max_element(m_lineWidths.begin(), m_lineWidths.end());
  m_height = static_cast<float>(m_lineWidths.size()) * static_cast<float>(m_lineHeight);
}

float Label::GetContentWidth() const {
  if (m_dirty) Layout();
  return m_width;
}

float Label::GetContentHeight() const {
  if (m_dirty) Layout();
  return m_height;
}

void Label::Render(Renderer& renderer) const {
  if (m_dirty) Layout();
  if (m_glyphs.empty() || m_opacity <= 0 || m_faceId < 0) return;
  const float sx = m_scaleX, sy = m_scaleY;
  // Only the vertical scale picks the raster size, and a horizontal one just stretches the quads.
  // The absolute value keeps a mirrored label's size positive.
  const float screenPx = static_cast<float>(m_metricPx) * std::fabs(sy);
  if (screenPx < kMinVisiblePx) return;
  // Glyphs come from the size they cover on screen; `unit` turns their pixels into content pixels.
  const int rasterPx = RoundPx(screenPx);
  // Metric size 32 at scale 0.5 rasterises at 16 if the clamp allows it, so unit is 2 and a bitmap
  // 10 pixels wide covers 10 * 2 * 0.5 = 10.
  const float unit = static_cast<float>(m_metricPx) / static_cast<float>(rasterPx);
  GlyphCache& cache = GlyphCache::Get(renderer);

  const float width = m_width * sx, height = m_height * sy;
  const float left = m_x - m_anchorX * width;
  const float top = m_y - m_anchorY * height + height;  // engine space, y up
  // The share of a line's spare width put before it: 0, 0.5 or 1. Centred, a line of 60 under a
  // widest line of 100 moves right by 20, times sx.
  const float align = static_cast<float>(std::clamp(m_lineAlign, 0, 2)) * 0.5f;

  Quad quad;
  quad.opacity = 1.f;
  quad.color = Rgba{Channel(m_r), Channel(m_g), Channel(m_b), Channel(m_opacity)};
  for (const PlacedGlyph& g : m_glyphs) {
    const GlyphBitmap* bitmap = cache.Find(m_faceId, rasterPx, g.codePoint);
    // The layout has already advanced the pen past this glyph, so skipping it leaves its gap.
    if (!bitmap || bitmap->texture == kNoTexture) continue;
    const float lineLeft = left + (m_width - m_lineWidths[g.line]) * sx * align;
    const float baseline = top - (static_cast<float>(g.line * m_lineHeight + m_ascent)) * sy;
    const float x0 = lineLeft + (g.x + bitmap->offsetX * unit) * sx;
    const float x1 = x0 + bitmap->width * unit * sx;
    const float yTop = baseline + bitmap->top * unit * sy;
    const float yBottom = yTop - bitmap->height * unit * sy;
    // The quad's y runs down from the top of the design area, while the label's runs up.
    const float gameTop = static_cast<float>(kDesignHeight) - yTop;
    const float gameBottom = static_cast<float>(kDesignHeight) - yBottom;
    const float u0 = bitmap->atlasX, v0 = bitmap->atlasY;
    const float u1 = u0 + bitmap->width, v1 = v0 + bitmap->height;
    quad.texture = bitmap->texture;
    quad.corner[0] = QuadVertex{x0, gameTop, u0, v0};
    quad.corner[1] = QuadVertex{x1, gameTop, u1, v0};
    quad.corner[2] = QuadVertex{x1, gameBottom, u1, v1};
    quad.corner[3] = QuadVertex{x0, gameBottom, u0, v1};
    renderer.DrawQuad(quad);
  }
}

}  // namespace engine
