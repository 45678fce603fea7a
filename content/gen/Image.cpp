// Pixel work for the generator's pictures; everything is float maths on the pixel centres, so the
// same description always paints the same pixels.
#include "content/gen/Image.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {

// Clamping happens before the cast, so 300 becomes 255 and -4 becomes 0 instead of wrapping round.
// The limits are long to match what lround returns.
uint8_t ToByte(float v) {
  return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// Turns a signed distance, negative inside, into a soft edge one pixel wide: an edge through the
// pixel centre gives 0.5, half a pixel inside gives 1 and half a pixel outside gives 0.
float Coverage(float distance) {
  return std::clamp(0.5f - distance, 0.f, 1.f);
}

}  // namespace

// Alpha is mixed like the colours. Since t is clamped, callers such as the gradients may pass
// values slightly outside 0 to 1 and get the end colours.
Rgba Mix(Rgba a, Rgba b, float t) {
  t = std::clamp(t, 0.f, 1.f);
  return {ToByte(a.r + (b.r - a.r) * t), ToByte(a.g + (b.g - a.g) * t), ToByte(a.b + (b.b - a.b) * t),
          ToByte(a.a + (b.a - a.a) * t)};
}

// Up to 1 the factor scales towards black; above 1 the excess is the share of the way to white. A
// channel of 200 becomes 60 at 0.3 and 214 at 1.25, and from 2 on the colour is white. Alpha is
// kept.
Rgba Shade(Rgba c, float factor) {
  if (factor <= 1.f) return {ToByte(c.r * factor), ToByte(c.g * factor), ToByte(c.b * factor), c.a};
  float t = std::min(factor - 1.f, 1.f);
  return {ToByte(c.r + (255 - c.r) * t), ToByte(c.g + (255 - c.g) * t), ToByte(c.b + (255 - c.b) * t), c.a};
}

Rgba WithAlpha(Rgba c, int alpha) {
  c.a = static_cast<uint8_t>(std::clamp(alpha, 0, 255));
  return c;
}

// Measures to a box shrunk by the radius, then takes the radius off again, which rounds the
// corners. The radius is capped at half the shorter side, so 20 x 10 with radius 8 becomes a pill
// of radius 5.
float SdRoundRect(float px, float py, float x, float y, float w, float h, float radius) {
  float hw = w * 0.5f, hh = h * 0.5f;
  radius = std::min({radius, hw, hh});
  float qx = std::fabs(px - (x + hw)) - (hw - radius);
  float qy = std::fabs(py - (y + hh)) - (hh - radius);
  float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
  // The first term counts outside the shrunk box, the second inside it. In a 20 x 10 box with
  // radius 2 the centre gives 0 - 3 - 2 = -5, the distance to the nearest side.
  return outside + std::min(std::max(qx, qy), 0.f) - radius;
}

float SdCircle(float px, float py, float cx, float cy, float radius) {
  return std::hypot(px - cx, py - cy) - radius;
}

// The nearest point is the projection onto the segment, held between its ends. The result is never
// negative; Line subtracts half its width to get an inside. A segment of zero length counts as a
// point.
float SdSegment(float px, float py, Vec2 a, Vec2 b) {
  float bax = b.x - a.x, bay = b.y - a.y;
  float pax = px - a.x, pay = py - a.y;
  float len2 = bax * bax + bay * bay;
  float h = len2 > 0 ? std::clamp((pax * bax + pay * bay) / len2, 0.f, 1.f) : 0.f;
  return std::hypot(pax - bax * h, pay - bay * h);
}

// The distance comes from the nearest edge and the sign from counting edge crossings, so the
// winding direction of the points does not matter. Until the final root, d holds a squared
// distance.
float SdPolygon(float px, float py, const std::vector<Vec2>& v) {
  size_t n = v.size();
  if (n < 3) return 1e9f;
  float d = (px - v[0].x) * (px - v[0].x) + (py - v[0].y) * (py - v[0].y);
  float s = 1.f;
  // Starting j at the last point closes the outline without repeating the first one.
  for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
    float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
    float wx = px - v[i].x, wy = py - v[i].y;
    float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.f, 1.f);
    float bx = wx - ex * t, by = wy - ey * t;
    d = std::min(d, bx * bx + by * by);
    // An edge counts as crossed when py lies between its ends, the smaller y included and the
    // larger excluded, so a corner shared by two edges running on past it is not counted twice.
    // All three tests true or all three false are the two directions of a crossing.
    bool c1 = py >= v[i].y, c2 = py<v[j].y, c3 = ex * wy> ey * wx;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

// Negative sizes become 0 and the picture starts fully transparent. The buffer is sized from the
// clamped members, so the class must declare them ahead of m_pixels.
Image::Image(int width, int height)
    : m_width(std::max(width, 0)),
      m_height(std::max(height, 0)),
      m_pixels(static_cast<size_t>(m_width) * m_height * 4, 0) {}

// Reading outside gives transparent black, which Crop and Dilate rely on at the borders.
Rgba Image::Get(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return {0, 0, 0, 0};
  const uint8_t* p = &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// Replaces the pixel, alpha included, without blending.
void Image::Set(int x, int y, Rgba c) {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
  uint8_t* p = &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4];
  p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
}

// Paints c over the pixel with colours that are not multiplied by alpha. Hence the division by oa:
// opaque white at half coverage on an empty pixel stays 255 in colour with alpha 128, instead of
// turning grey. The early return on sa keeps oa above zero.
void Image::Blend(int x, int y, Rgba c, float coverage) {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height || coverage <= 0.f) return;
  uint8_t* p = &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4];
  float sa = c.a / 255.f * std::min(coverage, 1.f);
  if (sa <= 0.f) return;
  float da = p[3] / 255.f;
  float oa = sa + da * (1.f - sa);
  float keep = da * (1.f - sa);
  p[0] = ToByte((c.r * sa + p[0] * keep) / oa);
  p[1] = ToByte((c.g * sa + p[1] * keep) / oa);
  p[2] = ToByte((c.b * sa + p[2] * keep) / oa);
  p[3] = ToByte(oa * 255.f);
}

void Image::Fill(Rgba c) {
  for (int y = 0; y < m_height; ++y)
    for (int x = 0; x < m_width; ++x) Set(x, y, c);
}

// The shape helpers pass through here. The box has to enclose the shape, since nothing outside it
// is tested; the extra pixel on each side leaves room for the soft edge. Distance and paint are
// both taken at pixel centres, and paint is asked only where something is covered.
void Image::FillShape(float x0, float y0, float x1, float y1, const Distance& distance, const Paint& paint) {
  int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
  int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
  int ix1 = std::min(m_width, static_cast<int>(std::ceil(x1)) + 1);
  int iy1 = std::min(m_height, static_cast<int>(std::ceil(y1)) + 1);
  for (int y = iy0; y < iy1; ++y) {
    for (int x = ix0; x < ix1; ++x) {
      float px = x + 0.5f, py = y + 0.5f;
      float cover = Coverage(distance(px, py));
      if (cover > 0.f) Blend(x, y, paint(px, py), cover);
    }
  }
}

void Image::FillRect(float x, float y, float w, float h, Rgba c) {
  FillShape(
      x, y, x + w, y + h,
      [=](float px, float py) {
        // The largest of the four side distances decides. A left side at 10.25 lies 0.25 before
        // the centre of pixel 10, which therefore gets 0.75 coverage.
        return std::max(std::max(x - px, px - (x + w)), std::max(y - py, py - (y + h)));
      },
      [=](float, float) { return c; });
}

void Image::FillRoundRect(float x, float y, float w, float h, float radius, Rgba c) {
  FillShape(
      x, y, x + w, y + h, [=](float px, float py) { return SdRoundRect(px, py, x, y, w, h, radius); },
      [=](float, float) { return c; });
}

void Image::FillRoundRectGradient(float x, float y, float w, float h, float radius, Rgba top, Rgba bottom) {
  FillShape(
      x, y, x + w, y + h, [=](float px, float py) { return SdRoundRect(px, py, x, y, w, h, radius); },
      [=](float, float py) { return Mix(top, bottom, h > 0 ? (py - y) / h : 0.f); });
}

// The absolute distance turns the outline into a band centred on the edge, half the width inside
// and half outside, so the box has to reach beyond the rectangle.
void Image::StrokeRoundRect(float x, float y, float w, float h, float radius, float width, Rgba c) {
  FillShape(
      x - width, y - width, x + w + width, y + h + width,
      [=](float px, float py) { return std::fabs(SdRoundRect(px, py, x, y, w, h, radius)) - width * 0.5f; },
      [=](float, float) { return c; });
}

void Image::FillCircle(float cx, float cy, float radius, Rgba c) {
  FillShape(
      cx - radius, cy - radius, cx + radius, cy + radius,
      [=](float px, float py) { return SdCircle(px, py, cx, cy, radius); }, [=](float, float) { return c; });
}

void Image::FillCircleGradient(float cx, float cy, float radius, Rgba inner, Rgba outer) {
  FillShape(
      cx - radius, cy - radius, cx + radius, cy + radius,
      [=](float px, float py) { return SdCircle(px, py, cx, cy, radius); },
      [=](float px, float py) { return Mix(inner, outer, std::hypot(px - cx, py - cy) / radius); });
}

// The band straddles the radius: radius 10 and width 4 cover 8 to 12.
void Image::StrokeCircle(float cx, float cy, float radius, float width, Rgba c) {
  float r = radius + width;
  FillShape(
      cx - r, cy - r, cx + r, cy + r,
      [=](float px, float py) { return std::fabs(SdCircle(px, py, cx, cy, radius)) - width * 0.5f; },
      [=](float, float) { return c; });
}

// The check comes first because the box is started from points[0]. Capturing the points by
// reference works since FillShape finishes with the function before it returns.
void Image::FillPolygon(const std::vector<Vec2>& points, Rgba c) {
  if (points.size() < 3) return;
  float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
  for (const Vec2& p : points)
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  FillShape(
      x0, y0, x1, y1, [&points](float px, float py) { return SdPolygon(px, py, points); },
      [=](float, float) { return c; });
}

// The ends are round and reach half the width past both points, which the box allows for. Equal
// end points give a dot.
void Image::Line(float x0, float y0, float x1, float y1, float width, Rgba c) {
  float r = width * 0.5f;
  Vec2 a{x0, y0}, b{x1, y1};
  FillShape(
      std::min(x0, x1) - r, std::min(y0, y1) - r, std::max(x0, x1) + r, std::max(y0, y1) + r,
      [=](float px, float py) { return SdSegment(px, py, a, b) - r; }, [=](float, float) { return c; });
}

// Blends directly instead of using FillShape: the squared fall-off already reaches zero at the
// radius and needs no soft edge. Halfway out, c is laid on at a quarter of its strength.
void Image::Glow(float cx, float cy, float radius, Rgba c) {
  int x0 = std::max(0, static_cast<int>(cx - radius)),
      x1 = std::min(m_width, static_cast<int>(cx + radius) + 1);
  int y0 = std::max(0, static_cast<int>(cy - radius)),
      y1 = std::min(m_height, static_cast<int>(cy + radius) + 1);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / radius;
      if (d >= 1.f) continue;
      float fall = (1.f - d) * (1.f - d);
      Blend(x, y, c, fall);
    }
  }
}

// The offsets may be negative or run past the edge, as Blend drops pixels outside. Opacity acts as
// coverage, so values above 1 have no further effect.
void Image::Draw(const Image& src, int dx, int dy, float opacity) {
  for (int y = 0; y < src.m_height; ++y) {
    for (int x = 0; x < src.m_width; ++x) {
      Rgba c = src.Get(x, y);
      if (c.a) Blend(dx + x, dy + y, c, opacity);
    }
  }
}

// Only the mask's alpha counts, and its colour is replaced by c. Dilate and BlurAlpha return masks
// of this kind in white.
void Image::DrawMask(const Image& mask, int dx, int dy, Rgba c) {
  for (int y = 0; y < mask.m_height; ++y) {
    for (int x = 0; x < mask.m_width; ++x) {
      uint8_t a = mask.Get(x, y).a;
      if (a) Blend(dx + x, dy + y, c, a / 255.f);
    }
  }
}

// Parts of the cut beyond the source come out transparent, so the result keeps the requested size.
Image Image::Crop(int x, int y, int w, int h) const {
  Image out(w, h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) out.Set(i, j, Get(x + i, y + j));
  return out;
}

// Each pixel takes the strongest alpha within the radius, read from the unchanged source so that
// growth does not feed on itself. The size stays the same, so a shape needs a free margin of the
// radius or its growth is cut off.
Image Image::Dilate(int radius) const {
  Image out(m_width, m_height);
  for (int y = 0; y < m_height; ++y) {
    for (int x = 0; x < m_width; ++x) {
      int best = 0;
      for (int j = -radius; j <= radius && best < 255; ++j) {
        for (int i = -radius; i <= radius; ++i) {
          // The added radius makes small discs rounder: radius 1 takes the whole 3 x 3 block, and
          // radius 2 takes offsets (1, 2) but not (2, 2).
          if (i * i + j * j > radius * radius + radius) continue;
          best = std::max(best, static_cast<int>(Get(x + i, y + j).a));
        }
      }
      out.Set(x, y, {255, 255, 255, static_cast<uint8_t>(best)});
    }
  }
  return out;
}

// Each pass averages along rows from a into t, then along columns back into a, which costs far
// fewer reads than a full square. Values stay float until the end, so passes do not add up
// rounding errors. A lone pixel of 255 at radius 1 becomes 85 after the rows and 28 after the
// columns.
Image Image::BlurAlpha(int radius, int passes) const {
  std::vector<float> a(static_cast<size_t>(m_width) * m_height), t(a.size());
  for (size_t i = 0; i < a.size(); ++i) a[i] = m_pixels[i * 4 + 3];
  auto at = [&](std::vector<float>& v, int x, int y) -> float& {
    return v[static_cast<size_t>(y) * m_width + x];
  };
  for (int p = 0; p < passes; ++p) {
    for (int y = 0; y < m_height; ++y) {
      for (int x = 0; x < m_width; ++x) {
        float s = 0;
        int n = 0;
        for (int i = -radius; i <= radius; ++i) {
          int xx = x + i;
          if (xx >= 0 && xx < m_width) s += at(a, xx, y);
          // Positions outside the picture are counted too, as transparent, so alpha fades towards
          // the borders.
          ++n;
        }
        at(t, x, y) = s / n;
      }
    }
    for (int y = 0; y < m_height; ++y) {
      for (int x = 0; x < m_width; ++x) {
        float s = 0;
        int n = 0;
        for (int j = -radius; j <= radius; ++j) {
          int yy = y + j;
          if (yy >= 0 && yy < m_height) s += at(t, x, yy);
          ++n;
        }
        at(a, x, y) = s / n;
      }
    }
  }
  Image out(m_width, m_height);
  for (int y = 0; y < m_height; ++y)
    for (int x = 0; x < m_width; ++x) out.Set(x, y, {255, 255, 255, ToByte(at(a, x, y))});
  return out;
}

}  // namespace content
