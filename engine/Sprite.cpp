// Sprite transforms and child ordering: turns a sprite tree into quads in game coordinates at
// once, in drawing order, without allocating once the child lists have reached their size.
#include "engine/Sprite.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr int kMaxOpacity = 255;

}  // namespace

void Sprite::SetTexture(TextureId texture, float x, float y, float width, float height) {
  m_texture = texture;
  SetTextureRect(x, y, width, height);
}

void Sprite::SetTextureRect(float x, float y, float width, float height) {
  m_rectX = x;
  m_rectY = y;
  m_width = width;
  m_height = height;
}

void Sprite::AddChild(Sprite* child, int z) {
  // A sprite drawn inside itself would recurse without end.
  if (child == nullptr || child == this) return;
  m_children.push_back(Child{child, z, static_cast<int>(m_children.size())});
}

void Sprite::ReserveChildren(int count) {
  if (count <= 0) return;
  m_children.reserve(static_cast<size_t>(count));
  m_sorted.reserve(static_cast<size_t>(count));
}

void Sprite::RemoveAllChildren() {
  m_children.clear();
  m_sorted.clear();
}

void Sprite::Render(Renderer& renderer) const {
  const Affine identity = {1.f, 0.f, 0.f, 1.f, 0.f, 0.f};
  RenderWith(renderer, identity);
}

void Sprite::RenderWith(Renderer& renderer, const Affine& parent) const {
  // Own transform: translate to the position, rotate clockwise, scale, then move the anchor
  // point of the content box to the origin.
  const float radians = m_rotation * std::numbers::pi_v<float> / 180.f;
  const float cs = std::cos(radians);
  const float sn = std::sin(radians);
  Affine own;
  own.a = cs * m_scaleX;
  own.b = -sn * m_scaleX;
  own.c = sn * m_scaleY;
  own.d = cs * m_scaleY;
  const float anchorX = m_anchorX * m_width;
  const float anchorY = m_anchorY * m_height;
  own.tx = m_x - (own.a * anchorX + own.c * anchorY);
  own.ty = m_y - (own.b * anchorX + own.d * anchorY);

  // World = parent * own.
  Affine world;
  world.a = parent.a * own.a + parent.c * own.b;
  world.b = parent.b * own.a + parent.d * own.b;
  world.c = parent.a * own.c + parent.c * own.d;
  world.d = parent.b * own.c + parent.d * own.d;
  world.tx = parent.a * own.tx + parent.c * own.ty + parent.tx;
  world.ty = parent.b * own.tx + parent.d * own.ty + parent.ty;

  m_sorted.clear();
  for (const Child& child : m_children) m_sorted.push_back(&child);
  // Insertion order breaks ties, so a plain sort on (z, order) keeps the order stable without
  // the buffer that std::stable_sort may allocate.
  std::sort(m_sorted.begin(), m_sorted.end(),
            [](const Child* l, const Child* r) { return l->z != r->z ? l->z < r->z : l->order < r->order; });

  size_t next = 0;
  for (; next < m_sorted.size() && m_sorted[next]->z < 0; ++next) {
    m_sorted[next]->sprite->RenderWith(renderer, world);
  }

  if (m_texture != kNoTexture) {
    Quad quad;
    quad.texture = m_texture;
    // Content-box corners in the sprite's own space (y up): top-left, top-right, bottom-right,
    // bottom-left, each with the texel it shows before flipping.
    const float localX[4] = {0.f, m_width, m_width, 0.f};
    const float localY[4] = {m_height, m_height, 0.f, 0.f};
    const float left = m_flipX ? m_rectX + m_width : m_rectX;
    const float right = m_flipX ? m_rectX : m_rectX + m_width;
    const float top = m_flipY ? m_rectY + m_height : m_rectY;
    const float bottom = m_flipY ? m_rectY : m_rectY + m_height;
    const float texU[4] = {left, right, right, left};
    const float texV[4] = {top, top, bottom, bottom};
    for (int i = 0; i < 4; ++i) {
      const float ex = world.a * localX[i] + world.c * localY[i] + world.tx;
      const float ey = world.b * localX[i] + world.d * localY[i] + world.ty;
      quad.corner[i] = QuadVertex{ex, kDesignHeight - ey, texU[i], texV[i]};
    }
    quad.opacity = static_cast<float>(std::clamp(m_opacity, 0, kMaxOpacity)) / kMaxOpacity;
    quad.tinted = m_tinted;
    quad.tint = m_tint;
    renderer.DrawQuad(quad);
  }

  const size_t count = m_sorted.size();
  for (; next < count; ++next) m_sorted[next]->sprite->RenderWith(renderer, world);
}

}  // namespace engine
