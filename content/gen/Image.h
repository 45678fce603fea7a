// An RGBA picture with the drawing the generator's art needs: anti-aliased shapes from signed
// distances, gradients, compositing, outlines and glows. Straight (not premultiplied) alpha.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace content {

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 255;
};

// Mixes two colours; t = 0 gives `a`, 1 gives `b`.
Rgba Mix(Rgba a, Rgba b, float t);
// Scales the colour channels (1 keeps, below 1 darkens, above 1 lightens towards white).
Rgba Shade(Rgba c, float factor);
Rgba WithAlpha(Rgba c, int alpha);

struct Vec2 {
  float x = 0, y = 0;
};

// Signed distances (negative inside) used by the shape fills.
float SdRoundRect(float px, float py, float x, float y, float w, float h, float radius);
float SdCircle(float px, float py, float cx, float cy, float radius);
float SdSegment(float px, float py, Vec2 a, Vec2 b);
float SdPolygon(float px, float py, const std::vector<Vec2>& points);

class Image {
 public:
  Image() = default;
  Image(int width, int height);

  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  bool IsEmpty() const { return m_width == 0 || m_height == 0; }
  const std::vector<uint8_t>& GetPixels() const { return m_pixels; }

  Rgba Get(int x, int y) const;
  void Set(int x, int y, Rgba c);
  // Source-over of `c` with its alpha scaled by `coverage` (0..1).
  void Blend(int x, int y, Rgba c, float coverage);
  void Fill(Rgba c);

  // Paints every pixel of the box whose distance is below zero, with one pixel of anti-aliasing.
  using Distance = std::function<float(float, float)>;
  using Paint = std::function<Rgba(float, float)>;
  void FillShape(float x0, float y0, float x1, float y1, const Distance& distance, const Paint& paint);

  void FillRect(float x, float y, float w, float h, Rgba c);
  void FillRoundRect(float x, float y, float w, float h, float radius, Rgba c);
  void FillRoundRectGradient(float x, float y, float w, float h, float radius, Rgba top, Rgba bottom);
  void StrokeRoundRect(float x, float y, float w, float h, float radius, float width, Rgba c);
  void FillCircle(float cx, float cy, float radius, Rgba c);
  void FillCircleGradient(float cx, float cy, float radius, Rgba inner, Rgba outer);
  void StrokeCircle(float cx, float cy, float radius, float width, Rgba c);
  void FillPolygon(const std::vector<Vec2>& points, Rgba c);
  void Line(float x0, float y0, float x1, float y1, float width, Rgba c);
  // A soft round light: alpha falls off from the centre to `radius`.
  void Glow(float cx, float cy, float radius, Rgba c);

  // Composites `src` with its top-left at (dx, dy).
  void Draw(const Image& src, int dx, int dy, float opacity = 1.f);
  // Uses the alpha of `mask` as coverage for a flat colour.
  void DrawMask(const Image& mask, int dx, int dy, Rgba c);
  Image Crop(int x, int y, int w, int h) const;
  // A copy whose alpha is the maximum alpha within `radius` pixels (for text outlines).
  Image Dilate(int radius) const;
  // A box blur of the alpha, repeated `passes` times (for soft shadows and glows).
  Image BlurAlpha(int radius, int passes) const;

 private:
  int m_width = 0, m_height = 0;
  std::vector<uint8_t> m_pixels;
};

// A small deterministic random source for scattered details (embers, stars, noise).
class Rng {
 public:
  explicit Rng(uint32_t seed) : m_state(seed * 2654435761u + 1u) {}
  uint32_t Next() {
    m_state = m_state * 1664525u + 1013904223u;
    return m_state >> 8;
  }
  float Unit() { return static_cast<float>(Next() & 0xFFFF) / 65535.f; }
  float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }

 private:
  uint32_t m_state;
};

}  // namespace content
