// The renderer without pixels: textures are sizes with ids, and every draw call of the frame is
// kept in a log in game coordinates, so tests and logic benchmarks can check exact placement.
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/Renderer.h"

namespace engine {

enum class DrawKind { kQuad, kFillRect, kLine, kSetScissor, kClearScissor };

// One logged call. Only the fields of its kind are meaningful.
struct DrawRecord {
  DrawKind kind = DrawKind::kQuad;
  Quad quad;  // kQuad: exactly as given
  // kFillRect and kSetScissor: the rectangle; kLine: (x, y) is the start point.
  float x = 0, y = 0, width = 0, height = 0;
  float x2 = 0, y2 = 0, lineWidth = 0;  // kLine: end point and width
  Rgba color = {0, 0, 0, 0};            // kFillRect, kLine
};

class RecordingRenderer : public Renderer {
 public:
  RecordingRenderer();

  // Null pixels are allowed; only the size is kept. A size below 1 gives kNoTexture.
  TextureId CreateTexture(int width, int height, const uint8_t* rgba) override;
  void UpdateTexture(TextureId id, int x, int y, int width, int height, const uint8_t* rgba) override;
  void DestroyTexture(TextureId id) override;
  bool GetTextureSize(TextureId id, int* width, int* height) const override;
  int GetTextureCount() const { return static_cast<int>(m_textures.size()); }

  // BeginFrame empties the log but keeps its capacity.
  void BeginFrame() override;
  void EndFrame() override;

  void DrawQuad(const Quad& quad) override;
  void FillRect(float x, float y, float width, float height, Rgba color) override;
  void DrawLine(float x1, float y1, float x2, float y2, float width, Rgba color) override;
  void SetScissor(int x, int y, int width, int height) override;
  void ClearScissor() override;

  void SetOutputSize(int width, int height) override;
  int GetOutputWidth() const { return m_outputWidth; }
  int GetOutputHeight() const { return m_outputHeight; }
  bool ReadPixels(std::vector<uint8_t>* rgba, int* width, int* height) override;

  // The quads, rectangles and lines of the last finished frame (scissor records not counted).
  int GetDrawCallCount() const override { return m_lastDrawCount; }

  // The calls since the last BeginFrame, in call order.
  const std::vector<DrawRecord>& GetLog() const { return m_log; }
  int GetFrameCount() const { return m_frames; }

 private:
  struct Size {
    int width, height;
  };
  std::unordered_map<TextureId, Size> m_textures;
  TextureId m_nextId = 1;
  std::vector<DrawRecord> m_log;
  int m_drawCount = 0;
  int m_lastDrawCount = 0;
  int m_frames = 0;
  int m_outputWidth = kDesignWidth;
  int m_outputHeight = kDesignHeight;
};

}  // namespace engine
