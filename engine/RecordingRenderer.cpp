// The Recording back end: keeps texture sizes and a reusable log of the frame's draw calls.
#include "engine/RecordingRenderer.h"

#include "engine/Log.h"

namespace engine {

namespace {

// A busy frame of the game draws a few thousand calls; reserving up front keeps the first
// frames from growing the log step by step.
constexpr size_t kInitialLogCapacity = 4096;

}  // namespace

RecordingRenderer::RecordingRenderer() {
  // Only capacity is reserved; a frame with more calls still grows the log, and BeginFrame keeps
  // the larger buffer.
  m_log.reserve(kInitialLogCapacity);
}

TextureId RecordingRenderer::CreateTexture(int width, int height, const uint8_t* /*rgba*/) {
  if (width < 1 || height < 1) {
    Log("RecordingRenderer: texture of %dx%d refused", width, height);
    return kNoTexture;
  }
  // Ids count up from 1, and destroying a texture does not hand its id out again, so a stale id is
  // reported as unknown.
  const TextureId id = m_nextId++;
  m_textures[id] = Size{width, height};
  return id;
}

void RecordingRenderer::UpdateTexture(TextureId id, int x, int y, int width, int height,
                                      const uint8_t* /*rgba*/) {
  auto it = m_textures.find(id);
  if (it == m_textures.end()) {
    Log("RecordingRenderer: update of unknown texture %u", id);
    return;
  }
  const Size& size = it->second;
  // Subtracting from the texture size avoids the overflow that x + width could have. In a texture
  // 64 wide, an update 16 wide fits up to x = 48.
  if (x < 0 || y < 0 || width < 0 || height < 0 || x > size.width - width || y > size.height - height) {
    Log("RecordingRenderer: update %d,%d %dx%d outside texture %u", x, y, width, height, id);
  }
}

void RecordingRenderer::DestroyTexture(TextureId id) {
  m_textures.erase(id);
}

bool RecordingRenderer::GetTextureSize(TextureId id, int* width, int* height) const {
  auto it = m_textures.find(id);
  if (it == m_textures.end()) return false;
  // Either pointer may be null when the caller wants one size only; for an unknown id neither is
  // written.
  if (width) *width = it->second.width;
  if (height) *height = it->second.height;
  return true;
}

void RecordingRenderer::BeginFrame() {
  m_log.clear();
  m_drawCount = 0;
}

void RecordingRenderer::EndFrame() {
  // The count is published here, so during a frame GetDrawCallCount still gives the previous
  // frame's number. The log stays readable until the next BeginFrame.
  m_lastDrawCount = m_drawCount;
  ++m_frames;
}

void RecordingRenderer::DrawQuad(const Quad& quad) {
  // A new record starts from its defaults, so the fields of other kinds hold no values from
  // earlier calls.
  DrawRecord& record = m_log.emplace_back();
  record.kind = DrawKind::kQuad;
  record.quad = quad;
  ++m_drawCount;
}

void RecordingRenderer::FillRect(float x, float y, float width, float height, Rgba color) {
  DrawRecord& record = m_log.emplace_back();
  record.kind = DrawKind::kFillRect;
  record.x = x, record.y = y, record.width = width, record.height = height;
  record.color = color;
  ++m_drawCount;
}

void RecordingRenderer::DrawLine(float x1, float y1, float x2, float y2, float width, Rgba color) {
  DrawRecord& record = m_log.emplace_back();
  record.kind = DrawKind::kLine;
  record.x = x1, record.y = y1, record.x2 = x2, record.y2 = y2, record.lineWidth = width;
  record.color = color;
  ++m_drawCount;
}

void RecordingRenderer::SetScissor(int x, int y, int width, int height) {
  // Scissor changes are logged among the draws, so a reader can tell which draws they apply to,
  // but m_drawCount leaves them out.
  DrawRecord& record = m_log.emplace_back();
  record.kind = DrawKind::kSetScissor;
  record.x = static_cast<float>(x), record.y = static_cast<float>(y);
  record.width = static_cast<float>(width), record.height = static_cast<float>(height);
}

void RecordingRenderer::ClearScissor() {
  m_log.emplace_back().kind = DrawKind::kClearScissor;
}

void RecordingRenderer::SetOutputSize(int width, int height) {
  // The log stays in game coordinates whatever the output size.
  m_outputWidth = width;
  m_outputHeight = height;
}

bool RecordingRenderer::ReadPixels(std::vector<uint8_t>* /*rgba*/, int* /*width*/, int* /*height*/) {
  return false;
}

}  // namespace engine
