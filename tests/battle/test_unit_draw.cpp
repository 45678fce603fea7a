// Drawing units in the draw log: layers at their offsets with hidden parts hung on them, the
// mirrored arena opponent, fading, hues, missiles with their owner, status icons and the field
// view's scroll.
#include <gtest/gtest.h>

#include "test_motion_util.h"

namespace {

using motiontest::Frame;
using motiontest::Layer;
using motiontest::Motion;
using motiontest::SimpleMotion;
using motiontest::UnitTest;

class UnitDrawTest : public UnitTest {
 protected:
  void SetUp() override {
    UnitTest::SetUp();
    // Body 20 x 40 with its origin at the feet, a weapon 8 x 30, two effect frames 16 x 16.
    WriteSheet("unit/battle/battle21/battle_21_n", {rendertest::AniFrame{0, 0, 20, 40, 10, 40}});
    WriteSheet("unit/battle/battle21/battle_21_n_a", {rendertest::AniFrame{0, 0, 8, 30, 4, 28}});
    WriteSheet("unit/battle/battle21/battle_21_n_e_0",
               {rendertest::AniFrame{0, 0, 16, 16, 8, 8}, rendertest::AniFrame{16, 0, 16, 16, 8, 8}});
    WriteSheet("icons", {rendertest::AniFrame{0, 0, 6, 6, 3, 3}, rendertest::AniFrame{0, 0, 6, 7, 3, 3},
                         rendertest::AniFrame{0, 0, 6, 8, 3, 3}, rendertest::AniFrame{0, 0, 6, 9, 3, 3},
                         rendertest::AniFrame{0, 0, 6, 10, 3, 3}, rendertest::AniFrame{0, 0, 6, 11, 3, 3}});
    ASSERT_EQ(g_Grp->LoadSprite(97, "icons"), 1);

    Layer body{0, -5, 0, 0, 0, 0, 0, {1}, 0, 0};     // at the unit's feet, 5 to the left
    Layer weapon{1000, 0, 0, 0, 0, 0, 1, {}, 3, 2};  // only as the body's part
    Layer glow{2001, 10, -20, 0, 0, 0, 0, {}, 0, 0};
    Frame frame{{body, weapon, glow}, 0, 0, 0, 0, 0, 5};
    Motion idle{9, {frame}};
    Motion arrow = SimpleMotion(20, 3);
    arrow.frames[0].layers[0].code = 2000;
    arrow.frames[0].duration = 50;
    WriteUnit(21, {idle, arrow}, 0);
  }
  std::vector<engine::DrawRecord> DrawRow(int row, int side) {
    renderer.BeginFrame();
    units.Unit_BattleDraw(row, side);
    return Quads();
  }
  engine::TextureId Texture(int slot) const { return g_Grp->GetSheet(slot)->texture; }
};

TEST_F(UnitDrawTest, LayersAtTheirOffsetsWithHiddenPartsAttached) {
  units.LoadUnitData(0, 21, false);
  units.units[0].x = 600;
  units.units[0].y = 252;
  const std::vector<engine::DrawRecord> q = DrawRow(0, 0);
  ASSERT_EQ(q.size(), 3u);  // the hidden weapon only with the body
  EXPECT_EQ(q[0].quad.texture, Texture(100));
  EXPECT_FLOAT_EQ(q[0].quad.corner[0].x, 585);  // 600 - 5 - origin 10
  EXPECT_FLOAT_EQ(q[0].quad.corner[0].y, 212);  // 252 - origin 40
  EXPECT_EQ(q[1].quad.texture, Texture(101));
  EXPECT_EQ(q[2].quad.texture, Texture(102));
  EXPECT_FLOAT_EQ(q[2].quad.corner[0].x, 602);  // 610 - 8
  EXPECT_FLOAT_EQ(q[2].quad.corner[0].y, 224);  // 232 - 8
  EXPECT_FLOAT_EQ(q[2].quad.corner[0].u, 16);   // frame 1 of the effect sheet
  // The part is taken off again: the next drawing starts clean.
  EXPECT_EQ(g_Grp->GetFrame(100, 0)->sprite.GetChildCount(), 0);
  EXPECT_EQ(DrawRow(0, 0).size(), 3u);
}

TEST_F(UnitDrawTest, AnArenaOpponentIsDrawnMirrored) {
  g_Dungeon = 2;
  units.LoadUnitData(0, 21, false);
  units.LoadUnitData(4, 21, false);
  units.units[4].x = 200;
  units.units[4].y = 252;
  const std::vector<engine::DrawRecord> q = DrawRow(4, 1);
  ASSERT_EQ(q.size(), 3u);
  EXPECT_EQ(q[0].quad.texture, Texture(310));  // its own body slot
  EXPECT_EQ(q[1].quad.texture, Texture(300));  // and weapon slot
  // The layer 5 to the right, its mirrored origin (20 - 10) at 205.
  EXPECT_FLOAT_EQ(q[0].quad.corner[0].x, 195);
  EXPECT_FLOAT_EQ(q[0].quad.corner[0].u, 20);   // the texture runs right to left
  EXPECT_FLOAT_EQ(q[2].quad.corner[0].x, 182);  // the glow 10 to the left: 190 - (16 - 8)
}

TEST_F(UnitDrawTest, FadingHuesAndTheDead) {
  const Frame hued{{Layer{0, 0, 0, 0, 0, 5, 0, {}, 0, 0}}, 0, 0, 0, 0, 0, 0};
  WriteUnit(22, {Motion{9, {hued}}, Motion{13, {hued}}}, 0);
  WriteSheet("unit/battle/battle22/battle_22_n", {rendertest::AniFrame{0, 0, 20, 40, 10, 40}});
  units.LoadUnitData(5, 22, false);
  units.units[5].x = 200;
  units.units[5].y = 252;
  std::vector<engine::DrawRecord> q = DrawRow(5, 1);
  ASSERT_EQ(q.size(), 1u);
  EXPECT_TRUE(q[0].quad.tinted);  // hue 5: red and blue
  EXPECT_FLOAT_EQ(q[0].quad.corner[0].x, 190);

  units.units[5].deathAlpha = 102;
  units.units[5].action = kActionDead;
  q = DrawRow(5, 1);
  ASSERT_EQ(q.size(), 1u);
  EXPECT_NEAR(q[0].quad.tint.uniColor[3], 0.4f, 0.01f);  // the fade goes into the tint's strength
  units.units[5].deathAlpha = 0;
  EXPECT_TRUE(DrawRow(5, 1).empty());

  units.LoadUnitData(6, 21, false);
  units.units[6].deathAlpha = 102;
  q = DrawRow(6, 1);
  ASSERT_EQ(q.size(), 3u);
  EXPECT_NEAR(q[0].quad.opacity, 0.4f, 0.01f);
}

TEST_F(UnitDrawTest, MissilesAndStatusIconsGoWithTheirUnit) {
  units.LoadUnitData(0, 21, false);
  units.units[0].x = 600;
  units.units[0].y = 252;
  g_FireCtrl->Create(kFireTypeHit, 400, 200, 0, 20, 100, 200);
  std::vector<engine::DrawRecord> q = DrawRow(0, 0);
  ASSERT_EQ(q.size(), 4u);
  EXPECT_EQ(q[3].quad.texture, Texture(102));  // effect sheet 0 frame 0 at the missile
  EXPECT_FLOAT_EQ(q[3].quad.corner[0].x, 392);
  EXPECT_FLOAT_EQ(q[3].quad.corner[0].y, 192);

  g_FireCtrl->Initialize();
  _UNITDATA& u = units.units[0];
  u.effectTurns[kStatusPoison] = 2;                                      // icon 2
  u.effectTurns[kStatusAttack] = 1, u.effectValue[kStatusAttack] = -20;  // icon 4
  u.effectTurns[kStatusDefence] = 1, u.effectValue[kStatusDefence] = 0;  // no icon for 0
  u.effectTurns[kStatusShare] = 3;                                       // icon 3
  g_ShareDemageIndex[0] = 0;                                             // and the side's share mark
  q = DrawRow(0, 0);
  std::vector<float> heights;
  for (const engine::DrawRecord& r : q)
    if (r.quad.texture == Texture(97)) heights.push_back(r.quad.corner[2].y - r.quad.corner[0].y);
  EXPECT_EQ(heights, (std::vector<float>{9, 8, 9, 10}));  // share mark, then icons 2, 3, 4
}

TEST_F(UnitDrawTest, FieldUnitsAreDrawnUnderTheMapView) {
  int scrollX = -100, scrollY = -50;
  UnitFieldLink link;
  link.scrollX = &scrollX;
  link.scrollY = &scrollY;
  units.SetFieldLink(link);
  units.Load(0, UnitFile(21, "n").c_str());
  units.units[0].spriteBase = 100;
  ASSERT_EQ(g_Grp->LoadSprite(100, "unit/battle/battle21/battle_21_n"), 1);
  ASSERT_EQ(g_Grp->LoadSprite(101, "unit/battle/battle21/battle_21_n_a"), 1);
  units.units[0].action = kActionIdle;
  units.units[0].x = 300;
  units.units[0].y = 200;
  units.unitCount = 1;
  renderer.BeginFrame();
  units.Draw();
  std::vector<engine::DrawRecord> q = Quads();
  ASSERT_FALSE(q.empty());
  EXPECT_FLOAT_EQ(q[0].quad.corner[0].x, 300 - 100 - 5 - 10);
  EXPECT_FLOAT_EQ(q[0].quad.corner[0].y, 200 - 50 - 40);
  units.units[0].hidden = 1;
  renderer.BeginFrame();
  units.Draw();
  EXPECT_TRUE(Quads().empty());
}

}  // namespace
