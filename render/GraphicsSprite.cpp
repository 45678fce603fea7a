// Immediate frame drawing: each call puts the frame's own engine sprite where the call asks,
// with its flip, rotation, scale, opacity or tint, renders it at once and makes it neutral again.
#include "data/DataGlobals.h"
#include "engine/Log.h"
#include "render/Graphics.h"

namespace {

constexpr int kFullTurn = 360;
constexpr int kShakeCycle = 4;
constexpr int kShakeReach = 2;
constexpr int kShakeHorizontal = 1;
constexpr int kShakeVertical = 2;

// A rotation point as a fraction of the frame's size; a frame without size turns about its
// corner instead of dividing by zero.
float Fraction(float part, float whole) {
  return whole != 0.f ? part / whole : 0.f;
}

// Runs before a draw as well as after it, because AddChild leaves a frame's sprite flipped, turned
// or faded. Anchor, position, texture rectangle and children are not reset here: each draw sets
// the first two itself, and SpriteBlt4 restores the rectangle.
void MakeNeutral(engine::Sprite& s) {
  s.SetFlip(false, false);
  s.SetOpacity(kOpaque);
  s.SetRotation(0.f);
  s.SetScale(1.f, 1.f);
  s.SetTintProgram(false);
  s.Tint() = engine::TintState();
}

}  // namespace

void Graphics::ApplyShake(float* x, float* y) const {
  if (m_ShakeType == 0) return;
  // For a timer that is not negative the offset runs -2, -1, 0, 1 and starts again, so it never
  // reaches +2.
  const int offset = g_ProcTimer % kShakeCycle - kShakeReach;
  if (m_ShakeType == kShakeHorizontal) *x += offset;
  if (m_ShakeType == kShakeVertical) *y += offset;
}

void Graphics::PlaceTopLeft(engine::Sprite& sprite, float left, float top) const {
  // With y up, anchor (0, 1) is the top-left corner of the sprite.
  sprite.SetAnchor(0.f, 1.f);
  sprite.SetPosition(left, kScreenHeight - top);
}

// `left` is the finished left edge, while `y` is still the caller's y and has centerY taken off
// here. With a 40 by 20 frame, centre (20, 10), no rotate offset and a draw at (100, 50), `left`
// is 80, both fractions are 0.5 and the sprite turns about x 100, y 49 from the top.
void Graphics::PlaceRotated(SpriteFrame& f, float left, float y, int angle, bool useCallerPoint, int pointX,
                            int pointY) {
  float ax = Fraction(f.centerX + f.rotateX, f.width);
  float ay = Fraction(f.centerY + f.rotateY, f.height);
  // The caller's point counts only when both coordinates are set. It is subtracted from the
  // centre, whereas the frame's own rotate offset is added to it.
  if (useCallerPoint && pointX != kRotateCenterUnset && pointY != kRotateCenterUnset) {
    ax = Fraction(f.centerX - pointX, f.width);
    ay = Fraction(f.centerY - pointY, f.height);
  }
  f.sprite.SetAnchor(ax, 1.f - ay);
  // The rotated frame sits one pixel higher than an unrotated one; callers' art is placed for it.
  f.sprite.SetPosition(left + f.width * ax, kScreenHeight - (y - f.centerY + f.height * ay - 1.f));
  f.sprite.SetRotation(static_cast<float>(angle));
}

void Graphics::ApplyEffect(engine::Sprite& sprite, int alpha, int effect, int colour) const {
  // Effect 0 is plain drawing: the tint program must not linger from an earlier tinted draw.
  sprite.SetTintProgram(false);
  sprite.Tint() = engine::TintState();
  if (effect == 0) {
    sprite.SetOpacity(alpha);
    return;
  }
  engine::TintState& tint = sprite.Tint();
  // Grey wins over invert, and invert needs all of its bits; with only some of them set the effect
  // is handled as a colour tint. Neither of the two uses alpha or colour.
  if (effect & kEffectGrey) {
    tint.colorType = 1;
  } else if ((effect & kEffectInvert) == kEffectInvert) {
    tint.colorType = 2;
  } else {
    // One level serves every chosen channel: colour 128 with the red and blue bits gives about
    // (0.5, 0, 0.5). Alpha goes into the tint's fourth component here, not into the sprite's
    // opacity.
    const float level = colour / 255.f;
    const float r = (effect & kEffectRed) ? level : 0.f;
    const float g = (effect & kEffectGreen) ? level : 0.f;
    const float b = (effect & kEffectBlue) ? level : 0.f;
    const bool flat = (effect & kEffectFlat) != 0;
    // A black additive tint changes nothing, whatever the opacity says.
    if (!flat && r == 0.f && g == 0.f && b == 0.f) return;
    tint.colorType = 3;
    tint.colorClear = flat ? 1 : 0;
    tint.uniColor[0] = r;
    tint.uniColor[1] = g;
    tint.uniColor[2] = b;
    tint.uniColor[3] = alpha / 255.f;
  }
  sprite.SetTintProgram(true);
}

// The pending rotation is good for one draw. Callers take it before they look up the frame, so a
// draw of a missing frame uses it up too and it cannot turn the next one.
Graphics::PendingRotation Graphics::TakeRotation() {
  const PendingRotation taken{m_RotateAngle, m_RotateCenterX, m_RotateCenterY};
  m_RotateAngle = 0;
  m_RotateCenterX = m_RotateCenterY = kRotateCenterUnset;
  return taken;
}

void Graphics::RenderAndReset(engine::Sprite& sprite) {
  if (m_Renderer != nullptr) sprite.Render(*m_Renderer);
  MakeNeutral(sprite);
}

void Graphics::SpriteBlt(int slot, int frame, float x, float y, int flip) {
  const auto [angle, pointX, pointY] = TakeRotation();
  SpriteFrame* f = FindFrame(slot, frame);
  if (f == nullptr) return;
  ApplyShake(&x, &y);
  MakeNeutral(f->sprite);
  // Flipping mirrors the picture within its rectangle; the left edge is still x - centerX.
  // SpriteBltH is the call that mirrors the centre as well.
  f->sprite.SetFlip(flip & kFlipHorizontal, flip & kFlipVertical);
  if (angle != 0)
    PlaceRotated(*f, x - f->centerX, y, angle, true, pointX, pointY);
  else
    PlaceTopLeft(f->sprite, x - f->centerX, y - f->centerY);
  RenderAndReset(f->sprite);
}

void Graphics::SpriteBltH(int slot, int frame, float x, float y) {
  const auto [angle, pointX, pointY] = TakeRotation();
  SpriteFrame* f = FindFrame(slot, frame);
  if (f == nullptr) return;
  ApplyShake(&x, &y);
  MakeNeutral(f->sprite);
  f->sprite.SetFlip(true, false);
  // The centre is measured from the right edge once the frame is mirrored. With width 40 and
  // centerX 10 the left edge is x - 30, and the centre column, now 30 from the left, falls on x
  // again.
  const float left = x - (f->width - f->centerX);
  if (angle != 0)
    PlaceRotated(*f, left, y, angle, true, pointX, pointY);
  else
    PlaceTopLeft(f->sprite, left, y - f->centerY);
  RenderAndReset(f->sprite);
}

void Graphics::SpriteBlt2(int slot, int frame, int x, int y, int alpha, int effect, int colour, int flip) {
  // Only the angle is taken. The frame turns about its own point, and a pending rotation centre
  // stays set.
  const int angle = m_RotateAngle;
  m_RotateAngle = 0;
  SpriteFrame* f = FindFrame(slot, frame);
  if (f == nullptr) return;
  float fx = static_cast<float>(x), fy = static_cast<float>(y);
  ApplyShake(&fx, &fy);
  MakeNeutral(f->sprite);
  f->sprite.SetFlip(flip & kFlipHorizontal, flip & kFlipVertical);
  ApplyEffect(f->sprite, alpha, effect, colour);
  if (angle != 0)
    PlaceRotated(*f, fx - f->centerX, fy, angle, false, 0, 0);
  else
    PlaceTopLeft(f->sprite, fx - f->centerX, fy - f->centerY);
  RenderAndReset(f->sprite);
}

void Graphics::SpriteBlt3(int slot, int frame, int x, int y, float scaleX, float scaleY) {
  const auto [angle, pointX, pointY] = TakeRotation();
  SpriteFrame* f = FindFrame(slot, frame);
  if (f == nullptr) return;
  float fx = static_cast<float>(x), fy = static_cast<float>(y);
  ApplyShake(&fx, &fy);
  engine::Sprite& s = f->sprite;
  MakeNeutral(s);
  s.SetScale(scaleX, scaleY);
  const float w = f->width, h = f->height;
  // Half of the growth goes to each side, so the frame scales about its middle: 40 pixels at 1.5
  // become 60, growX is 10 and the left edge moves 10 to the left.
  const float growX = (scaleX * w - w) / 2.f, growY = (scaleY * h - h) / 2.f;
  if (angle != 0) {
    float ax = Fraction(f->centerX + f->rotateX, w);
    float ay = Fraction(f->centerY + f->rotateY, h);
    // The same choice of turning point as in PlaceRotated; the placement is worked out here
    // because the distances to the point have to be scaled.
    if (pointX != kRotateCenterUnset && pointY != kRotateCenterUnset) {
      ax = Fraction(f->centerX - pointX, w);
      ay = Fraction(f->centerY - pointY, h);
    }
    s.SetAnchor(ax, 1.f - ay);
    // Truncated like the unscaled rotation so that a scaled, turning frame does not shimmer.
    const float ex =
        static_cast<float>(static_cast<int>(fx - f->centerX + w * ax * scaleX + scaleX)) - ax - growX;
    // growY is added where growX was subtracted, because y is already turned to point up.
    const float ey =
        static_cast<float>(static_cast<int>(kScreenHeight - (fy - f->centerY + h * ay * scaleY - 1.f))) + ay +
        growY;
    s.SetPosition(ex, ey);
    s.SetRotation(static_cast<float>(angle));
  } else {
    PlaceTopLeft(s, fx - f->centerX - growX, fy - f->centerY - growY);
  }
  RenderAndReset(s);
}

// This form neither uses nor clears the pending rotation.
void Graphics::SpriteBlt3(int slot, int frame, int x, int y, float scaleX, float scaleY, int alpha,
                          int effect, int colour, int flip) {
  SpriteFrame* f = FindFrame(slot, frame);
  if (f == nullptr) return;
  float fx = static_cast<float>(x), fy = static_cast<float>(y);
  ApplyShake(&fx, &fy);
  engine::Sprite& s = f->sprite;
  MakeNeutral(s);
  s.SetFlip(flip & kFlipHorizontal, flip & kFlipVertical);
  s.SetScale(scaleX, scaleY);
  // Has to follow MakeNeutral, which would wipe the opacity and tint again.
  ApplyEffect(s, alpha, effect, colour);
  const float w = f->width, h = f->height;
  PlaceTopLeft(s, fx - f->centerX - (scaleX * w - w) / 2.f, fy - f->centerY - (scaleY * h - h) / 2.f);
  RenderAndReset(s);
}

void Graphics::SpriteBlt4(int slot, int frame, int x, int y, int srcX, int srcY, int srcW, int srcH,
                          int alpha, int effect, int colour, int flip) {
  if (srcW < 0) return;
  SpriteFrame* f = FindFrame(slot, frame);
  if (f == nullptr) return;
  float fx = static_cast<float>(x), fy = static_cast<float>(y);
  ApplyShake(&fx, &fy);
  engine::Sprite& s = f->sprite;
  MakeNeutral(s);
  // The source offset counts from the frame's own corner in the sheet. It does not move the slice
  // on the screen, which starts where the whole frame would.
  s.SetTextureRect(f->x + srcX, f->y + srcY, srcW, srcH);
  s.SetFlip(flip & kFlipHorizontal, flip & kFlipVertical);
  ApplyEffect(s, alpha, effect, colour);
  PlaceTopLeft(s, fx - f->centerX, fy - f->centerY);
  RenderAndReset(s);
  // MakeNeutral does not restore the rectangle, so without this line later draws of the frame
  // would show only the slice.
  s.SetTextureRect(f->x, f->y, f->width, f->height);
}

// Nothing is drawn here: the child's sprite is posed in the parent's space and hung on the
// parent's sprite. A frame has a single sprite, so attaching it again changes its pose wherever it
// already hangs.
void Graphics::AddChild(int parentSlot, int parentFrame, int childSlot, int childFrame, int z, int dx, int dy,
                        int angle, int alpha, bool mirror) {
  // An unset point becomes 0, which makes the child turn about its own centre.
  const int pointX = m_RotateCenterX == kRotateCenterUnset ? 0 : m_RotateCenterX;
  const int pointY = m_RotateCenterY == kRotateCenterUnset ? 0 : m_RotateCenterY;
  // A mirrored part turns the other way, so 30 becomes 330. The step below adds or removes one
  // turn at most, which is enough for angles of less than a full turn either way.
  if (mirror && angle != 0) angle = kFullTurn - angle;
  if (angle < 0)
    angle += kFullTurn;
  else if (angle >= kFullTurn)
    angle -= kFullTurn;
  SpriteFrame* parent = FindFrame(parentSlot, parentFrame);
  SpriteFrame* child = FindFrame(childSlot, childFrame);
  if (parent == nullptr || child == nullptr) return;
  // Frame numbers come from motion files: a part hung on itself or on one of its own parts would
  // make rendering recurse without end.
  if (LinkWouldLoop(parent, child)) {
    engine::Log("AddChild: %d/%d would contain itself", childSlot, childFrame);
    return;
  }
  // Besides m_Links itself, this limit bounds the `seen` array in LinkWouldLoop.
  if (m_LinkCount == kChildLinkMax) {
    engine::Log("AddChild: more than %d parts attached", kChildLinkMax);
    return;
  }
  // The link keeps raw pointers to both frames, so ForgetLinks has to drop it before either
  // sheet's frames go.
  m_Links[m_LinkCount++] = ChildLink{parent, child, parentSlot, childSlot};

  const float cw = child->width, ch = child->height;
  float u = Fraction(child->centerX - pointX, cw);
  if (mirror) u = 1.f - u;
  const float v = Fraction(child->centerY - pointY, ch);
  engine::Sprite& s = child->sprite;
  MakeNeutral(s);
  s.SetAnchor(u, 1.f - v);
  // Measured up from the parent's bottom edge. With parent height 100 and centerY 60, child height
  // 20 and centerY 10, and no point, v is 0.5 and py is 100 + 10 - 60 - 10 - dy = 40 - dy: the
  // parent's centre, lowered by dy. Without a point, px likewise comes to the parent's centerX
  // plus dx, or minus dx when mirrored.
  const float py = parent->height + child->centerY - parent->centerY - ch * v - dy;
  const float px = mirror ? parent->centerX + child->centerX - cw + cw * u - dx
                          : parent->centerX - child->centerX + cw * u + dx;
  s.SetPosition(px, py);
  s.SetFlip(mirror, false);
  s.SetRotation(static_cast<float>(angle));
  s.SetOpacity(alpha);
  parent->sprite.AddChild(&s, z);
}

void Graphics::RemoveAllChildren(int slot, int frame) {
  SpriteFrame* parent = FindFrame(slot, frame);
  if (parent == nullptr) return;
  parent->sprite.RemoveAllChildren();
  // Closes the gaps in place; `kept` never runs ahead of `i`, so no link is overwritten before it
  // is read.
  int kept = 0;
  for (int i = 0; i < m_LinkCount; ++i)
    if (m_Links[i].parent != parent) m_Links[kept++] = m_Links[i];
  m_LinkCount = kept;
}

void Graphics::ReserveChildren(int slot, int frame, int count) {
  SpriteFrame* f = FindFrame(slot, frame);
  if (f != nullptr) f->sprite.ReserveChildren(count);
}

bool Graphics::LinkWouldLoop(const SpriteFrame* parent, const SpriteFrame* child) const {
  // Walks up from the parent through every frame it hangs on; meeting the child means a loop.
  const SpriteFrame* seen[kChildLinkMax + 1];
  // `seen` is both the queue and the list of visited frames. If A already holds B, hanging A on B
  // starts at B, finds A as its parent and returns true; a frame hung on itself is caught in the
  // first step.
  int head = 0, tail = 0;
  seen[tail++] = parent;
  while (head < tail) {
    const SpriteFrame* node = seen[head++];
    if (node == child) return true;
    for (int i = 0; i < m_LinkCount; ++i) {
      if (m_Links[i].child != node) continue;
      // A frame reached by two paths is queued once. That keeps the array within its size: the
      // start plus at most one new parent per link.
      bool known = false;
      for (int j = 0; j < tail && !known; ++j) known = seen[j] == m_Links[i].parent;
      if (!known) seen[tail++] = m_Links[i].parent;
    }
  }
  return false;
}

// Has to run while the sheet's frames still exist, since it works through the pointers in the
// links.
void Graphics::ForgetLinks(int slot) {
  // A parent that holds a frame of this sheet lets go of all its parts before the frames go.
  for (int i = 0; i < m_LinkCount; ++i)
    if (m_Links[i].childSlot == slot && m_Links[i].parentSlot != slot)
      m_Links[i].parent->sprite.RemoveAllChildren();
  // What is left: links between frames that stay, on parents that still hold their parts.
  int kept = 0;
  for (int i = 0; i < m_LinkCount; ++i) {
    const ChildLink& link = m_Links[i];
    // No children left means the parent was emptied above, and its parts from other sheets went
    // with the rest. If a frame holds parts of sheets 2 and 3 and sheet 2 goes, the link to sheet
    // 3 is dropped too. The slots are compared first, so only parents outside the sheet are asked.
    if (link.parentSlot == slot || link.childSlot == slot || link.parent->sprite.GetChildCount() == 0)
      continue;
    m_Links[kept++] = link;
  }
  m_LinkCount = kept;
}
