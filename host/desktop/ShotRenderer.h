// The renderer of a headless run that writes screenshots: every texture goes to the GL back end,
// but the drawing of a frame reaches it only when that frame's picture is written. The frames in
// between run the same logic without rasterising a pixel.
#pragma once

#include <memory>
#include <vector>

#include "engine/Renderer.h"

namespace desktop {

class ShotRenderer final : public engine::Renderer {
 public:
  explicit ShotRenderer(std::unique_ptr<engine::Renderer> inner) : m_inner(std::move(inner)) {}

  // Whether the coming frame is drawn (set before the frame begins).
  void SetDrawing(bool drawing) { m_drawing = drawing; }
  bool IsDrawing() const { return m_drawing; }

  engine::TextureId CreateTexture(int width, int height, const uint8_t* rgba) override {
    return m_inner->CreateTexture(width, height, rgba);
  }
  void UpdateTexture(engine::TextureId id, int x, int y, int width, int height,
                     const uint8_t* rgba) override {
    m_inner->UpdateTexture(id, x, y, width, height, rgba);
  }
  void DestroyTexture(engine::TextureId id) override { m_inner->DestroyTexture(id); }
  bool GetTextureSize(engine::TextureId id, int* width, int* height) const override {
    return m_inner->GetTextureSize(id, width, height);
  }

  void BeginFrame() override {
    if (m_drawing) m_inner->BeginFrame();
  }
  void EndFrame() override {
    if (m_drawing) m_inner->EndFrame();
  }
  void DrawQuad(const engine::Quad& quad) override {
    if (m_drawing) m_inner->DrawQuad(quad);
  }
  void FillRect(float x, float y, float width, float height, engine::Rgba color) override {
    if (m_drawing) m_inner->FillRect(x, y, width, height, color);
  }
  void DrawLine(float x1, float y1, float x2, float y2, float width, engine::Rgba color) override {
    if (m_drawing) m_inner->DrawLine(x1, y1, x2, y2, width, color);
  }
  void SetScissor(int x, int y, int width, int height) override {
    if (m_drawing) m_inner->SetScissor(x, y, width, height);
  }
  void ClearScissor() override {
    if (m_drawing) m_inner->ClearScissor();
  }
  void SetOutputSize(int width, int height) override { m_inner->SetOutputSize(width, height); }
  bool ReadPixels(std::vector<uint8_t>* rgba, int* width, int* height) override {
    return m_inner->ReadPixels(rgba, width, height);
  }
  int GetDrawCallCount() const override { return m_drawing ? m_inner->GetDrawCallCount() : 0; }

 private:
  std::unique_ptr<engine::Renderer> m_inner;
  bool m_drawing = true;
};

}  // namespace desktop
