// A rectangle of a texture with its drawing state (anchor, position, rotation, scale, flip,
// opacity, tint program) and children with z-order. Positions are in engine space: design
// pixels with the origin at the bottom-left and y up; a child's position is in its parent's
// space (origin at the parent's bottom-left). Rendering turns the sprite into quads at once.
#pragma once

#include <vector>

#include "engine/Renderer.h"

namespace engine {

class Sprite {
 public:
  Sprite() = default;
  Sprite(TextureId texture, float x, float y, float width, float height) {
    SetTexture(texture, x, y, width, height);
  }

  void SetTexture(TextureId texture, float x, float y, float width, float height);
  void SetTextureRect(float x, float y, float width, float height);  // content size follows
  TextureId GetTexture() const { return m_texture; }
  float GetRectX() const { return m_rectX; }
  float GetRectY() const { return m_rectY; }
  float GetWidth() const { return m_width; }
  float GetHeight() const { return m_height; }

  void SetAnchor(float ax, float ay) { m_anchorX = ax, m_anchorY = ay; }
  float GetAnchorX() const { return m_anchorX; }
  float GetAnchorY() const { return m_anchorY; }
  void SetPosition(float x, float y) { m_x = x, m_y = y; }
  float GetX() const { return m_x; }
  float GetY() const { return m_y; }
  void SetRotation(float degreesClockwise) { m_rotation = degreesClockwise; }
  float GetRotation() const { return m_rotation; }
  void SetScale(float sx, float sy) { m_scaleX = sx, m_scaleY = sy; }
  float GetScaleX() const { return m_scaleX; }
  float GetScaleY() const { return m_scaleY; }
  // A flip mirrors this sprite's own texture only, never its children.
  void SetFlip(bool flipX, bool flipY) { m_flipX = flipX, m_flipY = flipY; }
  bool GetFlipX() const { return m_flipX; }
  bool GetFlipY() const { return m_flipY; }
  void SetOpacity(int opacity0to255) { m_opacity = opacity0to255; }
  int GetOpacity() const { return m_opacity; }

  // The tint program: while it is set the quad is drawn with `tint` and opacity is not applied.
  void SetTintProgram(bool on) { m_tinted = on; }
  bool HasTintProgram() const { return m_tinted; }
  TintState& Tint() { return m_tint; }

  // Children draw with the parent: z < 0 before it, the others after it, ties in insertion
  // order. Opacity does not cascade. The list keeps its capacity when cleared, so a sprite that
  // gets the same children every frame allocates only once.
  void AddChild(Sprite* child, int z);
  void RemoveAllChildren();
  // Room for this many children (and their drawing order), kept across RemoveAllChildren.
  void ReserveChildren(int count);
  int GetChildCount() const { return static_cast<int>(m_children.size()); }

  // Draws the sprite and its children now.
  void Render(Renderer& renderer) const;

 private:
  struct Child {
    Sprite* sprite;
    int z;
    int order;
  };
  struct Affine {
    float a, b, c, d, tx, ty;  // x' = a*x + c*y + tx, y' = b*x + d*y + ty (engine space)
  };
  void RenderWith(Renderer& renderer, const Affine& parent) const;

  TextureId m_texture = kNoTexture;
  float m_rectX = 0, m_rectY = 0, m_width = 0, m_height = 0;
  float m_anchorX = 0.5f, m_anchorY = 0.5f;
  float m_x = 0, m_y = 0;
  float m_rotation = 0;
  float m_scaleX = 1, m_scaleY = 1;
  bool m_flipX = false, m_flipY = false;
  int m_opacity = 255;
  bool m_tinted = false;
  TintState m_tint;
  std::vector<Child> m_children;
  mutable std::vector<const Child*> m_sorted;
};

}  // namespace engine
