// The content pack's rune sheets read back through Graphics and as pictures: every frame the
// board and its effects draw, sizes that fit the cells, and six kinds that differ in outline as
// well as in colour, so the board reads for players who cannot tell the colours apart.
#include <cstdlib>
#include <string>
#include <vector>

#include "battle/test_battle_util.h"
#include "engine/Image.h"

namespace battletest {
namespace {

class RuneSheet : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    const char* dir = std::getenv("EV_CONTENT_DIR");
    if (dir == nullptr || g_Grp->LoadSprite(81, "rune") <= 0) GTEST_SKIP() << "no content pack";
    // The generic stones of the sheet descriptions are drawn before the board's own builder runs.
    if (g_Grp->GetSheet(81)->frameCount < 9) GTEST_SKIP() << "the pack's rune sheet is not the board's own";
    pack = dir;
    ASSERT_TRUE(engine::LoadPngFile((pack + "/rune.png").c_str(), &pixels, &width, &height));
  }

  // The opaque pixels of a frame, row by row.
  std::vector<bool> Mask(int frame) const {
    const SpriteFrame* f = g_Grp->GetFrame(81, frame);
    std::vector<bool> mask;
    for (int y = 0; y < f->height; ++y)
      for (int x = 0; x < f->width; ++x) mask.push_back(Pixel(f->x + x, f->y + y)[3] >= 128);
    return mask;
  }
  // The mean colour of a frame's opaque pixels.
  std::vector<double> Mean(int frame) const {
    const SpriteFrame* f = g_Grp->GetFrame(81, frame);
    std::vector<double> sum(3, 0);
    int n = 0;
    for (int y = 0; y < f->height; ++y)
      for (int x = 0; x < f->width; ++x) {
        const uint8_t* p = Pixel(f->x + x, f->y + y);
        if (p[3] < 128) continue;
        for (int c = 0; c < 3; ++c) sum[c] += p[c];
        ++n;
      }
    for (double& v : sum) v /= std::max(n, 1);
    return sum;
  }
  const uint8_t* Pixel(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }

  std::string pack;
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
};

TEST_F(RuneSheet, HoldsEveryFrameTheBoardDrawsInSizesThatFitTheCells) {
  // Kinds 0..5, the hidden colour (6), the bomb (7) and the bars of a blocked cell (8); zoomed
  // by 1.3 they still fit the 81-pixel cells.
  for (int frame = 0; frame < 9; ++frame) {
    const SpriteFrame* f = g_Grp->GetFrame(81, frame);
    ASSERT_NE(f, nullptr) << frame;
    EXPECT_TRUE(f->width >= 40 && f->width <= 61 && f->height >= 40 && f->height <= 61) << frame;
    EXPECT_EQ(f->centerX, f->width / 2) << frame;
  }
  // The bars leave most of the cell clear, so the darkened rune shows through.
  const std::vector<bool> bars = Mask(8);
  EXPECT_LT(std::count(bars.begin(), bars.end(), true), static_cast<long>(bars.size() / 2));
  // The effects: three frames of chains, four of the glint, the bomb's seven (two steps each of
  // its fourteen), the colour change.
  const struct {
    int slot;
    const char* name;
    int frames;
  } sheets[] = {
      {708, "rune_bind", 3}, {82, "rune_effect", 4}, {710, "rune_bomb", 7}, {711, "rune_change", 1}};
  for (const auto& s : sheets) {
    SCOPED_TRACE(s.name);
    ASSERT_GT(g_Grp->LoadSprite(s.slot, s.name), 0);
    EXPECT_GE(g_Grp->GetSheet(s.slot)->frameCount, s.frames);
  }
  // The chain frames are an animation, not one picture three times.
  const SpriteFrame* a = g_Grp->GetFrame(708, 0);
  const SpriteFrame* b = g_Grp->GetFrame(708, 1);
  EXPECT_TRUE(a->x != b->x || a->y != b->y);
}

TEST_F(RuneSheet, TheSixKindsDifferInOutlineAndInColour) {
  std::vector<std::vector<bool>> masks;
  std::vector<std::vector<double>> means;
  for (int kind = 0; kind < 6; ++kind) {
    masks.push_back(Mask(kind));
    means.push_back(Mean(kind));
  }
  for (int i = 0; i < 6; ++i)
    for (int j = i + 1; j < 6; ++j) {
      SCOPED_TRACE(::testing::Message() << i << " and " << j);
      ASSERT_EQ(masks[i].size(), masks[j].size());
      int both = 0, either = 0;
      for (size_t k = 0; k < masks[i].size(); ++k) {
        both += masks[i][k] && masks[j][k];
        either += masks[i][k] || masks[j][k];
      }
      // Overlaid, two outlines share at most 85 % of what they cover together.
      EXPECT_LT(both, either * 0.85);
      double distance = 0;
      for (int c = 0; c < 3; ++c) distance += std::abs(means[i][c] - means[j][c]);
      EXPECT_GT(distance, 40);
    }
}

}  // namespace
}  // namespace battletest
