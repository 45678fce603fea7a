// Sprite placement and child ordering, checked on the Recording renderer's log: corner positions
// in game coordinates, texel corners under flips, and the drawing order of children.
#include <gtest/gtest.h>

#include <vector>

#include "engine/RecordingRenderer.h"
#include "engine/Sprite.h"

namespace engine {
namespace {

// Renders sprites into a RecordingRenderer and compares the logged quads with corners worked out
// by hand. RenderOnce turns a sprite and its children into a list of quads in drawing order, and
// ExpectCorners checks one of them. Sprites are placed in engine space, where y grows upwards,
// while quads come out in game coordinates, where y grows downwards on a screen 480 high: engine y
// 105 becomes game y 375.
struct Corner {
  float x, y, u, v;
};

// Index i names the sprite's own corner before any turn, not its place on the screen, so a rotated
// sprite's "top-left" may lie elsewhere. Positions are allowed 1e-3 of rounding from the
// transform. Taking the array by reference to four elements makes the compiler refuse a shorter
// list.
void ExpectCorners(const Quad& quad, const Corner (&want)[4], const char* what) {
  const char* names[4] = {"top-left", "top-right", "bottom-right", "bottom-left"};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(testing::Message() << what << ", " << names[i]);
    EXPECT_NEAR(quad.corner[i].x, want[i].x, 1e-3f);
    EXPECT_NEAR(quad.corner[i].y, want[i].y, 1e-3f);
    EXPECT_FLOAT_EQ(quad.corner[i].u, want[i].u);
    EXPECT_FLOAT_EQ(quad.corner[i].v, want[i].v);
  }
}

// Gives the sprite a frame of its own, so quads from an earlier call are gone, and returns copies,
// which stay valid when the next frame empties the log.
std::vector<Quad> RenderOnce(const Sprite& sprite, RecordingRenderer& renderer) {
  renderer.BeginFrame();
  sprite.Render(renderer);
  renderer.EndFrame();
  std::vector<Quad> quads;
  for (const DrawRecord& record : renderer.GetLog()) {
    if (record.kind == DrawKind::kQuad) quads.push_back(record.quad);
  }
  return quads;
}

// A 20x10 rectangle cut at (8, 4) from a 64x32 texture; texels (8..28, 4..14).
struct TransformCase {
  const char* name;
  // The anchor is a fraction of the sprite's size, (0, 0) at its bottom-left and (1, 1) at its
  // top-right. Position is in engine space, and rotation is in degrees about the anchor.
  float anchorX, anchorY, x, y, rotation, scaleX, scaleY;
  bool flipX, flipY;
  Corner want[4];  // game coordinates
};

// The second case worked through: 20x10 scaled by (2, 0.5) is 40x5, with its bottom-left at engine
// (10, 20). So x runs from 10 to 50 and engine y from 20 to 25, which is game y 460 up to 455.
// Flips leave the positions alone and swap texels: flipped horizontally, the left corners take u =
// 28.
const TransformCase kTransformCases[] = {
    {"centre anchor",
     0.5f,
     0.5f,
     100,
     100,
     0,
     1,
     1,
     false,
     false,
     {{90, 375, 8, 4}, {110, 375, 28, 4}, {110, 385, 28, 14}, {90, 385, 8, 14}}},
    {"bottom-left anchor, scaled",
     0,
     0,
     10,
     20,
     0,
     2,
     0.5f,
     false,
     false,
     {{10, 455, 8, 4}, {50, 455, 28, 4}, {50, 460, 28, 14}, {10, 460, 8, 14}}},
    // Clockwise on the screen: the top-left corner swings to the top-right.
    {"rotated 90 about the centre",
     0.5f,
     0.5f,
     100,
     100,
     90,
     1,
     1,
     false,
     false,
     {{105, 370, 8, 4}, {105, 390, 28, 4}, {95, 390, 28, 14}, {95, 370, 8, 14}}},
    {"flipped horizontally",
     0.5f,
     0.5f,
     100,
     100,
     0,
     1,
     1,
     true,
     false,
     {{90, 375, 28, 4}, {110, 375, 8, 4}, {110, 385, 8, 14}, {90, 385, 28, 14}}},
    {"flipped vertically",
     0.5f,
     0.5f,
     100,
     100,
     0,
     1,
     1,
     false,
     true,
     {{90, 375, 8, 14}, {110, 375, 28, 14}, {110, 385, 28, 4}, {90, 385, 8, 4}}},
    {"top-left anchor, scaled 2 and turned 180",
     0,
     1,
     200,
     200,
     180,
     2,
     2,
     false,
     false,
     {{200, 280, 8, 4}, {160, 280, 28, 4}, {160, 260, 28, 14}, {200, 260, 8, 14}}},
};

TEST(SpriteTest, TransformsLandOnTheExpectedCorners) {
  RecordingRenderer renderer;
  const TextureId texture = renderer.CreateTexture(64, 32, nullptr);
  for (const TransformCase& c : kTransformCases) {
    // A new sprite for each case, so no setting carries over; the texture is shared.
    Sprite sprite(texture, 8, 4, 20, 10);
    sprite.SetAnchor(c.anchorX, c.anchorY);
    sprite.SetPosition(c.x, c.y);
    sprite.SetRotation(c.rotation);
    sprite.SetScale(c.scaleX, c.scaleY);
    sprite.SetFlip(c.flipX, c.flipY);
    const std::vector<Quad> quads = RenderOnce(sprite, renderer);
    ASSERT_EQ(quads.size(), 1u) << c.name;
    EXPECT_EQ(quads[0].texture, texture);
    ExpectCorners(quads[0], c.want, c.name);
  }
}

TEST(SpriteTest, OpacityAndTintTravelWithTheQuad) {
  RecordingRenderer renderer;
  Sprite sprite(renderer.CreateTexture(8, 8, nullptr), 0, 0, 8, 8);
  // Opacity goes in as 0 to 255 and comes out as a fraction, with values outside the range
  // clamped: 300 gives 1 and -5 gives 0. A sprite at 0 still yields its quad.
  const struct {
    int opacity;
    float want;
  } opacities[] = {{255, 1.f}, {128, 128.f / 255}, {0, 0.f}, {300, 1.f}, {-5, 0.f}};
  for (const auto& o : opacities) {
    sprite.SetOpacity(o.opacity);
    const std::vector<Quad> quads = RenderOnce(sprite, renderer);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].opacity, o.want) << o.opacity;
    EXPECT_FALSE(quads[0].tinted);
  }
  // Tint() hands out the sprite's own values to be changed in place, and the next render carries
  // them into the quad.
  sprite.SetTintProgram(true);
  sprite.Tint().colorType = 3;
  sprite.Tint().colorClear = 1;
  sprite.Tint().uniColor[0] = 1.f;
  sprite.Tint().uniColor[3] = 0.5f;
  const std::vector<Quad> quads = RenderOnce(sprite, renderer);
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_TRUE(quads[0].tinted);
  EXPECT_EQ(quads[0].tint.colorType, 3);
  EXPECT_EQ(quads[0].tint.colorClear, 1);
  EXPECT_FLOAT_EQ(quads[0].tint.uniColor[0], 1.f);
  EXPECT_FLOAT_EQ(quads[0].tint.uniColor[3], 0.5f);
}

TEST(SpriteTest, ChildrenSitInTheParentsRotatedSpace) {
  RecordingRenderer renderer;
  const TextureId texture = renderer.CreateTexture(64, 64, nullptr);
  // Parent 20x10 centred at (400, 240), turned 90 clockwise and mirrored; the child's origin is
  // the parent's bottom-left corner, and the mirror must not reach the child.
  Sprite parent(texture, 0, 0, 20, 10);
  // The anchor is left at its default, the centre, which is what makes (400, 240) the point the
  // parent turns about.
  parent.SetPosition(400, 240);
  parent.SetRotation(90);
  parent.SetFlip(true, false);
  Sprite child(texture, 30, 40, 4, 2);
  child.SetAnchor(0, 0);
  child.SetPosition(0, 0);
  parent.AddChild(&child, 1);

  const std::vector<Quad> quads = RenderOnce(parent, renderer);
  ASSERT_EQ(quads.size(), 2u);
  // Parent's bottom-left (-10, -5) from its centre turns to (-5, 10): engine (395, 250), game
  // (395, 230); the child's top-left (-10, -3) turns to (-3, 10).
  const Corner want[4] = {{397, 230, 30, 40}, {397, 234, 34, 40}, {395, 234, 34, 42}, {395, 230, 30, 42}};
  // The other corners take the same turn, (x, y) to (y, -x): the child's top-right (-6, -3) goes
  // to (-3, 6), engine (397, 246), game (397, 234). Had the mirror reached the child, its u values
  // 30 and 34 would be swapped.
  ExpectCorners(quads[1], want, "child");
  EXPECT_FLOAT_EQ(quads[0].corner[0].u, 20.f);  // the parent itself is mirrored
}

TEST(SpriteTest, GrandchildrenComposeEveryLevel) {
  RecordingRenderer renderer;
  const TextureId texture = renderer.CreateTexture(16, 16, nullptr);
  Sprite root(texture, 0, 0, 10, 10);
  root.SetAnchor(0, 0);
  root.SetPosition(100, 100);
  // Only the root is scaled, so any doubling further down, of sizes and of offsets alike, comes
  // from it.
  root.SetScale(2, 2);
  Sprite middle(texture, 0, 0, 4, 4);
  middle.SetAnchor(0, 0);
  middle.SetPosition(10, 10);
  Sprite leaf(texture, 0, 0, 1, 1);
  leaf.SetAnchor(0, 0);
  leaf.SetPosition(1, 1);
  middle.AddChild(&leaf, 0);
  root.AddChild(&middle, 0);

  const std::vector<Quad> quads = RenderOnce(root, renderer);
  ASSERT_EQ(quads.size(), 3u);
  // Leaf's bottom-left: 100 + 2 * (10 + 1) = 122 in engine space, 2 pixels wide.
  const Corner want[4] = {{122, 356, 0, 0}, {124, 356, 1, 0}, {124, 358, 1, 1}, {122, 358, 0, 1}};
  // The leaf is the third quad because each parent here draws before its child. Its bottom edge is
  // at 480 - 122 = 358 and its top at 480 - 124 = 356.
  ExpectCorners(quads[2], want, "leaf");
}

TEST(SpriteTest, ChildrenDrawByZWithTiesInInsertionOrder) {
  RecordingRenderer renderer;
  std::vector<TextureId> ids;
  // One texture for each sprite, so the id in a quad tells which sprite drew it.
  for (int i = 0; i < 6; ++i) ids.push_back(renderer.CreateTexture(4, 4, nullptr));
  Sprite parent(ids[0], 0, 0, 4, 4);
  // With the parent fully transparent, an opacity passed on to the children would show in their
  // quads.
  parent.SetOpacity(0);
  // The children are locals handed over by address, so the parent must not free them.
  Sprite a(ids[1], 0, 0, 4, 4), b(ids[2], 0, 0, 4, 4), c(ids[3], 0, 0, 4, 4), d(ids[4], 0, 0, 4, 4),
      e(ids[5], 0, 0, 4, 4);
  parent.AddChild(&a, -1);
  parent.AddChild(&b, 0);
  parent.AddChild(&c, -1);
  parent.AddChild(&d, 2);
  parent.AddChild(&e, 0);
  parent.AddChild(&parent, 0);  // refused: it would draw itself forever
  parent.AddChild(nullptr, 0);
  // The self and null calls add nothing to the five real children.
  EXPECT_EQ(parent.GetChildCount(), 5);

  // The parent draws after the children with negative z and before the rest: a and c at -1, the
  // parent, b and e at 0, then d at 2.
  const std::vector<TextureId> want = {ids[1], ids[3], ids[0], ids[2], ids[5], ids[4]};
  for (int frame = 0; frame < 2; ++frame) {  // the sorted list is reused
    const std::vector<Quad> quads = RenderOnce(parent, renderer);
    ASSERT_EQ(quads.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(quads[i].texture, want[i]) << "frame " << frame << " position " << i;
      // Opacity does not cascade from the parent.
      EXPECT_FLOAT_EQ(quads[i].opacity, quads[i].texture == ids[0] ? 0.f : 1.f);
    }
  }

  parent.RemoveAllChildren();
  EXPECT_EQ(parent.GetChildCount(), 0);
  // d drew last with its z of 2; added again at -3 it must come before the parent, so neither the
  // old z nor the old order may survive the removal.
  parent.AddChild(&d, -3);
  const std::vector<Quad> quads = RenderOnce(parent, renderer);
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads[0].texture, ids[4]);
  EXPECT_EQ(quads[1].texture, ids[0]);
}

TEST(SpriteTest, SpriteWithoutTextureStillDrawsItsChildren) {
  RecordingRenderer renderer;
  const TextureId texture = renderer.CreateTexture(4, 4, nullptr);
  // Without a texture the holder yields no quad, hence the single one below, but its position
  // still carries the child.
  Sprite holder;
  holder.SetTextureRect(0, 0, 10, 10);
  holder.SetAnchor(0, 0);
  holder.SetPosition(50, 50);
  Sprite child(texture, 0, 0, 4, 4);
  child.SetAnchor(0, 0);
  holder.AddChild(&child, 0);
  const std::vector<Quad> quads = RenderOnce(holder, renderer);
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].texture, texture);
  // Corner 3 is the bottom-left. The child is given no position and sits at the holder's origin,
  // engine (50, 50), so game y is 480 - 50 = 430.
  EXPECT_FLOAT_EQ(quads[0].corner[3].x, 50.f);
  EXPECT_FLOAT_EQ(quads[0].corner[3].y, 430.f);
}

}  // namespace
}  // namespace engine
