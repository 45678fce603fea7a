// The drawing back end seen by the rest of the engine: textures, textured quads, filled
// rectangles, wide lines and a scissor, all in game coordinates of the 800x480 design area
// (origin top-left, y down). Drawing is immediate and in call order.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

constexpr int kDesignWidth = 800;
constexpr int kDesignHeight = 480;

using TextureId = uint32_t;  // 0 is "no texture"
constexpr TextureId kNoTexture = 0;

// The uniforms of the one tint program. colorType 0 passes the texel through.
struct TintState {
  float uniColor[4] = {0.f, 0.f, 0.f, 1.f};
  int colorType = 0;
  int colorClear = 0;
};

// One corner of a quad: position in game coordinates, texture coordinates in texels of the
// quad's texture (top-left origin).
struct QuadVertex {
  float x, y;
  float u, v;
};

struct Rgba {
  float r, g, b, a;  // 0..1, straight (not premultiplied)
};

struct Quad {
  TextureId texture = kNoTexture;
  QuadVertex corner[4];  // top-left, top-right, bottom-right, bottom-left of the source rectangle
  float opacity = 1.f;   // 0..1; ignored while the tint program is in force
  // Multiplies the texel (labels: white glyph coverage coloured per label). Plain program only.
  Rgba color = {1.f, 1.f, 1.f, 1.f};
  bool tinted = false;  // drawn with the tint program and `tint`
  TintState tint;
};

class Renderer {
 public:
  virtual ~Renderer() = default;

  // Pixels are straight-alpha RGBA8, rows top to bottom. Back ends may store them premultiplied.
  virtual TextureId CreateTexture(int width, int height, const uint8_t* rgba) = 0;
  virtual void UpdateTexture(TextureId id, int x, int y, int width, int height, const uint8_t* rgba) = 0;
  virtual void DestroyTexture(TextureId id) = 0;
  virtual bool GetTextureSize(TextureId id, int* width, int* height) const = 0;

  // A frame: BeginFrame clears to opaque black and resets the scissor; EndFrame flushes.
  virtual void BeginFrame() = 0;
  virtual void EndFrame() = 0;

  virtual void DrawQuad(const Quad& quad) = 0;
  virtual void FillRect(float x, float y, float width, float height, Rgba color) = 0;
  virtual void DrawLine(float x1, float y1, float x2, float y2, float width, Rgba color) = 0;

  // Design-area rectangle in game coordinates; the back end maps it through the same stretch as
  // drawing.
  virtual void SetScissor(int x, int y, int width, int height) = 0;
  virtual void ClearScissor() = 0;

  // The current output size in pixels (the window or offscreen surface).
  virtual void SetOutputSize(int width, int height) = 0;

  // Reads back the last finished frame as straight RGBA8, top row first, at output size.
  // Back ends without pixels return false.
  virtual bool ReadPixels(std::vector<uint8_t>* rgba, int* width, int* height) = 0;

  // Draw calls issued to the graphics system during the last finished frame.
  virtual int GetDrawCallCount() const = 0;
};

}  // namespace engine
