// Single images: pictures that are not cut into frames (banners, downloaded pictures), owned by
// the caller and drawn with one of nine alignment points at the given position.
#include <cstdio>
#include <vector>

#include "engine/Files.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "render/Graphics.h"

namespace {

// Alignment points 0 to 8, row by row from the top-left, as engine anchors (y up).
constexpr float kAlignAnchor[9][2] = {
    {0.f, 1.f},  {0.5f, 1.f}, {1.f, 1.f},  {0.f, 0.5f}, {0.5f, 0.5f},
    {1.f, 0.5f}, {0.f, 0.f},  {0.5f, 0.f}, {1.f, 0.f},
};

}  // namespace

// Returns false for an align outside 0 to 8 and leaves both outputs untouched, so they must not be
// read then. Align 5 gives (1, 0.5), the middle of the right edge.
bool GetAlignAnchor(int align, float* anchorX, float* anchorY) {
  if (align < 0 || align > 8) return false;
  *anchorX = kAlignAnchor[align][0];
  *anchorY = kAlignAnchor[align][1];
  return true;
}

// The new sprite covers its whole texture. The caller owns it and gives both back through
// UnloadImage. Null comes back without a renderer, without data, or when decoding or texture
// creation fails.
engine::Sprite* Graphics::LoadImageFromMemory(const uint8_t* bytes, size_t size) {
  if (m_Renderer == nullptr || bytes == nullptr || size == 0) return nullptr;
  std::vector<uint8_t> rgba;
  int width = 0, height = 0;
  if (!engine::DecodeImage(bytes, size, &rgba, &width, &height)) {
    engine::Log("image of %zu bytes cannot be decoded", size);
    return nullptr;
  }
  const engine::TextureId texture = m_Renderer->CreateTexture(width, height, rgba.data());
  if (texture == engine::kNoTexture) return nullptr;
  return new engine::Sprite(texture, 0.f, 0.f, static_cast<float>(width), static_cast<float>(height));
}

engine::Sprite* Graphics::LoadImage(const char* name) {
  if (name == nullptr) return nullptr;
  char file[kSheetNameMax + 8];
  const int n = std::snprintf(file, sizeof(file), "%s.png", name);
  // snprintf returns the length it wanted to write, so a result that reaches the buffer size means
  // the name was cut and could open a different file.
  if (n < 0 || static_cast<size_t>(n) >= sizeof(file)) return nullptr;
  std::vector<uint8_t> bytes;
  if (!engine::Files::ReadPackageFile(file, &bytes)) return nullptr;
  return LoadImageFromMemory(bytes.data(), bytes.size());
}

void Graphics::UnloadImage(engine::Sprite* sprite) {
  if (sprite == nullptr) return;
  // The texture id is read from the sprite, so the texture has to go before the sprite is deleted.
  if (m_Renderer != nullptr && sprite->GetTexture() != engine::kNoTexture)
    m_Renderer->DestroyTexture(sprite->GetTexture());
  delete sprite;
}

void Graphics::DrawImage(engine::Sprite* sprite, int x, int y, int flip, int align) {
  if (sprite == nullptr) return;
  float ax, ay;
  // An align outside 0 to 8 keeps whatever anchor the sprite already has.
  if (GetAlignAnchor(align, &ax, &ay)) sprite->SetAnchor(ax, ay);
  // Callers count y down from the top of the screen, the engine counts it up from the bottom.
  sprite->SetPosition(static_cast<float>(x), kScreenHeight - y);
  sprite->SetFlip(flip & kFlipHorizontal, flip & kFlipVertical);
  if (m_Renderer != nullptr) sprite->Render(*m_Renderer);
  sprite->SetFlip(false, false);
}

void Graphics::DrawImage2(engine::Sprite* sprite, int x, int y, int alpha, int effect, int colour, int flip,
                          int align) {
  if (sprite == nullptr) return;
  // DrawImage touches neither opacity nor tint, so what is set here lasts through the draw and is
  // undone right after it.
  ApplyEffect(*sprite, alpha, effect, colour);
  DrawImage(sprite, x, y, flip, align);
  sprite->SetOpacity(kOpaque);
  sprite->SetTintProgram(false);
  sprite->Tint() = engine::TintState();
}
