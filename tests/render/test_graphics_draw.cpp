// Frame drawing checked in the draw log: placement by the origin point, flips, rotation for one
// draw, scaling about the middle, partial frames, the tint selection, shake, hung-on parts and
// single images.
#include <cmath>
#include <vector>

#include "test_graphics_util.h"

namespace {

using engine::DrawRecord;
using rendertest::AniFrame;
using rendertest::RenderTest;

constexpr int kSlot = 20;
constexpr int kBody = 0;   // 40 x 20, origin (10, 20), at (16, 8) in the picture
constexpr int kPart = 1;   // 8 x 6, origin (2, 3)
constexpr int kTurny = 2;  // 40 x 20, origin (10, 20), rotation point offset (10, -10)

class GraphicsDrawTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    WriteSheet("draw", {AniFrame{16, 8, 40, 20, 10, 20}, AniFrame{0, 40, 8, 6, 2, 3},
                        AniFrame{0, 60, 40, 20, 10, 20, 0x01, {10, -10, 0, 0}}});
    ASSERT_EQ(g_Grp->LoadSprite(kSlot, "draw"), 1);
    WriteSheet("other", {AniFrame{0, 0, 8, 6, 2, 3}});
    ASSERT_EQ(g_Grp->LoadSprite(kSlot + 1, "other"), 1);
  }

  // The one quad drawn since the log was last cleared, then a fresh log.
  DrawRecord TakeQuad() {
    std::vector<DrawRecord> quads = Quads();
    renderer.BeginFrame();
    EXPECT_EQ(quads.size(), 1u);
    return quads.empty() ? DrawRecord() : quads[0];
  }
};

void ExpectCorner(const DrawRecord& r, int corner, float x, float y) {
  EXPECT_NEAR(r.quad.corner[corner].x, x, 1e-3) << "corner " << corner;
  EXPECT_NEAR(r.quad.corner[corner].y, y, 1e-3) << "corner " << corner;
}

TEST_F(GraphicsDrawTest, PlacesTheOriginPointAtThePosition) {
  g_Grp->SpriteBlt(kSlot, kBody, 100, 50, 0);
  const DrawRecord r = TakeQuad();
  ExpectCorner(r, 0, 90, 30);
  ExpectCorner(r, 2, 130, 50);
  EXPECT_EQ(r.quad.corner[0].u, 16);
  EXPECT_EQ(r.quad.corner[2].v, 28);
  EXPECT_FLOAT_EQ(r.quad.opacity, 1.f);
  EXPECT_FALSE(r.quad.tinted);

  // Frames that do not exist draw nothing.
  for (int frame : {-1, 3, 99}) g_Grp->SpriteBlt(kSlot, frame, 100, 50, 0);
  g_Grp->SpriteBlt(kSlot + 2, 0, 100, 50, 0);
  g_Grp->SpriteBlt(kSheetSlotCount, 0, 100, 50, 0);
  g_Grp->SpriteBlt2(kSlot, 3, 100, 50, 255, 0, 0, 0);
  g_Grp->SpriteBlt3(kSlot, -1, 100, 50, 2.f, 2.f);
  g_Grp->SpriteBlt4(kSlot, 3, 100, 50, 0, 0, 4, 4, 255, 0, 0, 0);
  EXPECT_TRUE(Quads().empty());
}

TEST_F(GraphicsDrawTest, FlipsMirrorTheTextureInPlaceForOneDraw) {
  g_Grp->SpriteBlt(kSlot, kBody, 100, 50, kFlipHorizontal | kFlipVertical);
  DrawRecord r = TakeQuad();
  ExpectCorner(r, 0, 90, 30);
  EXPECT_EQ(r.quad.corner[0].u, 56);
  EXPECT_EQ(r.quad.corner[0].v, 28);

  g_Grp->SpriteBlt(kSlot, kBody, 100, 50, 0);
  r = TakeQuad();
  EXPECT_EQ(r.quad.corner[0].u, 16);

  // The mirrored draw puts the mirrored origin (width - centerX, centerY) at the position.
  g_Grp->SpriteBltH(kSlot, kBody, 100, 50);
  r = TakeQuad();
  ExpectCorner(r, 0, 70, 30);
  EXPECT_EQ(r.quad.corner[0].u, 56);
}

TEST_F(GraphicsDrawTest, RotationTurnsOneDrawAboutTheRotationPoint) {
  // Frame origin (10, 20) of a 40 x 20 frame: the rotation point is its bottom edge at x 10,
  // drawn one pixel higher when turned, so at (100, 49); a quarter turn clockwise.
  g_Grp->m_RotateAngle = 90;
  g_Grp->SpriteBlt(kSlot, kBody, 100, 50, 0);
  DrawRecord r = TakeQuad();
  ExpectCorner(r, 0, 120, 39);
  ExpectCorner(r, 1, 120, 79);
  ExpectCorner(r, 2, 100, 79);
  ExpectCorner(r, 3, 100, 39);
  EXPECT_EQ(g_Grp->m_RotateAngle, 0);

  g_Grp->SpriteBlt(kSlot, kBody, 100, 50, 0);
  r = TakeQuad();
  ExpectCorner(r, 0, 90, 30);

  // The frame's own rotation point offset moves the pivot: (10 + 10, 20 - 10) in the frame.
  g_Grp->m_RotateAngle = 180;
  g_Grp->SpriteBlt(kSlot, kTurny, 100, 50, 0);
  r = TakeQuad();
  ExpectCorner(r, 0, 130, 49);
  ExpectCorner(r, 2, 90, 29);

  // A caller's point (origin minus point = the frame's top-left corner) wins for SpriteBlt and
  // is cleared by it.
  g_Grp->m_RotateAngle = 180;
  g_Grp->m_RotateCenterX = 10;
  g_Grp->m_RotateCenterY = 20;
  g_Grp->SpriteBlt(kSlot, kTurny, 100, 50, 0);
  r = TakeQuad();
  ExpectCorner(r, 0, 90, 29);
  ExpectCorner(r, 2, 50, 9);
  EXPECT_EQ(g_Grp->m_RotateCenterX, kRotateCenterUnset);
  EXPECT_EQ(g_Grp->m_RotateCenterY, kRotateCenterUnset);

  // SpriteBlt2 turns about the frame's own point and leaves the caller's point alone.
  g_Grp->m_RotateAngle = 180;
  g_Grp->m_RotateCenterX = 10;
  g_Grp->m_RotateCenterY = 20;
  g_Grp->SpriteBlt2(kSlot, kTurny, 100, 50, 255, 0, 0, 0);
  r = TakeQuad();
  ExpectCorner(r, 0, 130, 49);
  EXPECT_EQ(g_Grp->m_RotateCenterX, 10);
  EXPECT_EQ(g_Grp->m_RotateAngle, 0);
}

TEST_F(GraphicsDrawTest, ScalingGrowsAboutTheMiddleOfTheFrame) {
  g_Grp->SpriteBlt3(kSlot, kBody, 100, 50, 2.f, 2.f);
  DrawRecord r = TakeQuad();
  ExpectCorner(r, 0, 70, 20);
  ExpectCorner(r, 2, 150, 60);

  g_Grp->SpriteBlt3(kSlot, kBody, 100, 50, 0.5f, 0.5f, 128, 0, 0, 0);
  r = TakeQuad();
  ExpectCorner(r, 0, 100, 35);
  ExpectCorner(r, 2, 120, 45);
  EXPECT_NEAR(r.quad.opacity, 128 / 255.f, 1e-4);

  // The scale lasts one draw.
  g_Grp->SpriteBlt(kSlot, kBody, 100, 50, 0);
  r = TakeQuad();
  ExpectCorner(r, 2, 130, 50);
}

TEST_F(GraphicsDrawTest, PartOfAFrameCutsTheTextureRectangle) {
  g_Grp->SpriteBlt4(kSlot, kBody, 100, 50, 5, 6, 12, 7, 255, 0, 0, 0);
  DrawRecord r = TakeQuad();
  ExpectCorner(r, 0, 90, 30);
  ExpectCorner(r, 2, 102, 37);
  EXPECT_EQ(r.quad.corner[0].u, 21);
  EXPECT_EQ(r.quad.corner[0].v, 14);
  EXPECT_EQ(r.quad.corner[2].u, 33);
  EXPECT_EQ(r.quad.corner[2].v, 21);

  g_Grp->SpriteBlt4(kSlot, kBody, 100, 50, 0, 0, -1, 7, 255, 0, 0, 0);
  EXPECT_TRUE(Quads().empty());

  // The whole frame is back for the next draw.
  g_Grp->SpriteBlt(kSlot, kBody, 100, 50, 0);
  r = TakeQuad();
  EXPECT_EQ(r.quad.corner[2].u, 56);
}

TEST_F(GraphicsDrawTest, EffectSelectsTheTint) {
  struct Case {
    int effect, colour, alpha;
    bool tinted;
    int colorType, colorClear;
    float uni[4];
    float opacity;  // plain draws only
  };
  const Case cases[] = {
      {0, 255, 100, false, 0, 0, {0, 0, 0, 1}, 100 / 255.f},
      {kEffectGrey, 255, 100, true, 1, 0, {0, 0, 0, 1}, 1},
      {kEffectGrey | kEffectInvert, 255, 100, true, 1, 0, {0, 0, 0, 1}, 1},  // grey wins
      {kEffectInvert, 255, 100, true, 2, 0, {0, 0, 0, 1}, 1},
      {0x111, 255, 255, true, 3, 0, {1, 1, 1, 1}, 1},
      {0x111 | kEffectFlat, 255, 255, true, 3, 1, {1, 1, 1, 1}, 1},
      {kEffectRed, 51, 102, true, 3, 0, {0.2f, 0, 0, 0.4f}, 1},
      {kEffectGreen | kEffectBlue, 255, 255, true, 3, 0, {0, 1, 1, 1}, 1},
      {kEffectFlat, 255, 255, true, 3, 1, {0, 0, 0, 1}, 1},  // a black flat fill is still a fill
      {0x111, 0, 30, false, 0, 0, {0, 0, 0, 1}, 1},          // a black tint draws the frame unchanged
      {0x10000, 255, 30, false, 0, 0, {0, 0, 0, 1}, 1},      // bits that pick no channel likewise
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "effect 0x" << std::hex << c.effect);
    g_Grp->SpriteBlt2(kSlot, kBody, 100, 50, c.alpha, c.effect, c.colour, 0);
    const DrawRecord r = TakeQuad();
    EXPECT_EQ(r.quad.tinted, c.tinted);
    EXPECT_EQ(r.quad.tint.colorType, c.colorType);
    EXPECT_EQ(r.quad.tint.colorClear, c.colorClear);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(r.quad.tint.uniColor[i], c.uni[i], 1e-4) << i;
    if (!c.tinted) {
      EXPECT_NEAR(r.quad.opacity, c.opacity, 1e-4);
    }
  }
  // After a tinted draw a plain one is plain again, faded by its own opacity.
  g_Grp->SpriteBlt2(kSlot, kBody, 100, 50, 255, kEffectGrey, 0, 0);
  TakeQuad();
  g_Grp->SpriteBlt4(kSlot, kBody, 100, 50, 0, 0, 10, 10, 64, 0, 0, 0);
  const DrawRecord r = TakeQuad();
  EXPECT_FALSE(r.quad.tinted);
  EXPECT_NEAR(r.quad.opacity, 64 / 255.f, 1e-4);
}

TEST_F(GraphicsDrawTest, ShakeMovesEveryFrameDrawing) {
  struct Case {
    int type, timer;
    float left, top;
  };
  const Case cases[] = {{1, 5, 89, 30}, {1, 3, 91, 30}, {2, 4, 90, 28}, {2, 65535, 90, 31}, {0, 5, 90, 30}};
  for (const Case& c : cases) {
    g_Grp->m_ShakeType = c.type;
    g_ProcTimer = c.timer;
    g_Grp->SpriteBlt(kSlot, kBody, 100, 50, 0);
    const DrawRecord r = TakeQuad();
    EXPECT_FLOAT_EQ(r.quad.corner[0].x, c.left) << c.type << " " << c.timer;
    EXPECT_FLOAT_EQ(r.quad.corner[0].y, c.top) << c.type << " " << c.timer;
  }
}

TEST_F(GraphicsDrawTest, HungPartsFollowTheBodyAndNeverLoop) {
  // With no rotation point set, the part's origin lands on the body's origin moved by (dx, dy).
  g_Grp->AddChild(kSlot, kBody, kSlot, kPart, 1, 5, 7, 0, 200, false);
  g_Grp->SpriteBlt(kSlot, kBody, 200, 100, 0);
  std::vector<DrawRecord> quads = Quads();
  ASSERT_EQ(quads.size(), 2u);
  ExpectCorner(quads[0], 0, 190, 80);  // the body first: z 1 draws after it
  ExpectCorner(quads[1], 0, 203, 104);
  EXPECT_NEAR(quads[1].quad.opacity, 200 / 255.f, 1e-4);
  renderer.BeginFrame();

  // Mirrored: the part is flipped and its mirrored origin lands at the body's origin moved by
  // (-dx, dy); z below 0 draws it first.
  g_Grp->RemoveAllChildren(kSlot, kBody);
  g_Grp->AddChild(kSlot, kBody, kSlot, kPart, -1, 5, 7, 0, 255, true);
  g_Grp->SpriteBlt(kSlot, kBody, 200, 100, 0);
  quads = Quads();
  ASSERT_EQ(quads.size(), 2u);
  ExpectCorner(quads[0], 0, 189, 104);
  EXPECT_EQ(quads[0].quad.corner[0].u, 8);
  renderer.BeginFrame();

  // Parts that would contain themselves are refused.
  g_Grp->RemoveAllChildren(kSlot, kBody);
  g_Grp->AddChild(kSlot, kBody, kSlot, kBody, 1, 0, 0, 0, 255, false);
  g_Grp->AddChild(kSlot, kBody, kSlot, kPart, 1, 0, 0, 0, 255, false);
  g_Grp->AddChild(kSlot, kPart, kSlot + 1, 0, 1, 0, 0, 0, 255, false);
  g_Grp->AddChild(kSlot + 1, 0, kSlot, kBody, 1, 0, 0, 0, 255, false);
  g_Grp->SpriteBlt(kSlot, kBody, 200, 100, 0);
  EXPECT_EQ(Quads().size(), 3u);
  renderer.BeginFrame();

  // Unloading a sheet takes its frames off the parts they hang on first.
  g_Grp->UnloadSprite(kSlot + 1);
  g_Grp->SpriteBlt(kSlot, kBody, 200, 100, 0);
  EXPECT_EQ(Quads().size(), 2u);
  renderer.BeginFrame();

  // Missing frames attach nothing.
  g_Grp->RemoveAllChildren(kSlot, kBody);
  g_Grp->AddChild(kSlot, kBody, kSlot, 9, 1, 0, 0, 0, 255, false);
  g_Grp->AddChild(kSlot, 9, kSlot, kPart, 1, 0, 0, 0, 255, false);
  g_Grp->SpriteBlt(kSlot, kBody, 200, 100, 0);
  EXPECT_EQ(Quads().size(), 1u);
}

TEST_F(GraphicsDrawTest, HungPartAnglesComeIntoOneTurn) {
  struct Case {
    int angle;
    bool mirror;
    float rotation;
  };
  const Case cases[] = {{90, false, 90}, {-90, false, 270}, {400, false, 40}, {90, true, 270}, {0, true, 0}};
  for (const Case& c : cases) {
    g_Grp->RemoveAllChildren(kSlot, kBody);
    g_Grp->AddChild(kSlot, kBody, kSlot, kPart, 1, 0, 0, c.angle, 255, c.mirror);
    EXPECT_FLOAT_EQ(g_Grp->GetFrame(kSlot, kPart)->sprite.GetRotation(), c.rotation) << c.angle;
  }
}

TEST_F(GraphicsDrawTest, ImagesDrawAtTheirAlignmentPoint) {
  rendertest::WritePicture("banner.png", 40, 20);
  engine::Sprite* image = g_Grp->LoadImage("banner");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(renderer.GetTextureCount(), 3);
  const float expected[9][2] = {{100, 50}, {80, 50},  {60, 50}, {100, 40}, {80, 40},
                                {60, 40},  {100, 30}, {80, 30}, {60, 30}};
  for (int align = 0; align <= 8; ++align) {
    g_Grp->DrawImage(image, 100, 50, 0, align);
    const DrawRecord r = TakeQuad();
    ExpectCorner(r, 0, expected[align][0], expected[align][1]);
  }
  // Any other value keeps the previous point.
  g_Grp->DrawImage(image, 100, 50, 0, 9);
  ExpectCorner(TakeQuad(), 0, 60, 30);

  g_Grp->DrawImage2(image, 100, 50, 255, kEffectGrey, 0, kFlipHorizontal, 0);
  DrawRecord r = TakeQuad();
  EXPECT_TRUE(r.quad.tinted);
  EXPECT_EQ(r.quad.corner[0].u, 40);
  g_Grp->DrawImage(image, 100, 50, 0, 0);
  r = TakeQuad();
  EXPECT_FALSE(r.quad.tinted);
  EXPECT_EQ(r.quad.corner[0].u, 0);

  g_Grp->DrawImage(nullptr, 0, 0, 0, 0);
  g_Grp->UnloadImage(image);
  g_Grp->UnloadImage(nullptr);
  EXPECT_EQ(renderer.GetTextureCount(), 2);
  EXPECT_EQ(g_Grp->LoadImage("no/such/picture"), nullptr);
}

}  // namespace
