// The result screens as drawn, in both languages: every button inside the panel and clear of the
// hero faces, their words and the revive offer; the offer drawn without a number over it; and
// each hero panel's numbers said in words.
#include "battle/test_battle_util.h"

namespace battletest {
namespace {

// Drives a one-wave dungeon battle to its victory or defeat screen, once per language and outcome,
// then compares the rectangles of what was drawn. The renderer's log of quads is filtered by sheet
// texture and frame origin into boxes, which are tested pairwise for overlap and for lying inside
// the panel. StartAtPanel has to run after the last Step and before Boxes, because it sets the
// shared start index that keeps the battle drawn beneath the panel out of the results.
struct Box {
  float left, top, right, bottom;
  bool Overlaps(const Box& o) const {
    // Strict comparisons: boxes that only share an edge do not overlap, so x ranges 0-10 and 10-20
    // pass as clear of each other.
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
  bool Inside(const Box& o) const {
    return left >= o.left && right <= o.right && top >= o.top && bottom <= o.bottom;
  }
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "(" << b.left << "," << b.top << ")-(" << b.right << "," << b.bottom << ")";
}

// Grows from the first corner over all of them, so the corner order of a mirrored or turned quad
// does not matter.
Box BoxOf(const engine::Quad& q) {
  Box b{q.corner[0].x, q.corner[0].y, q.corner[0].x, q.corner[0].y};
  for (const engine::QuadVertex& v : q.corner) {
    b.left = std::min(b.left, v.x);
    b.right = std::max(b.right, v.x);
    b.top = std::min(b.top, v.y);
    b.bottom = std::max(b.bottom, v.y);
  }
  return b;
}

struct Layout {
  const char* what;
  bool korean;
  bool defeat;
};

class BattleResultLayout : public BattleTest, public ::testing::WithParamInterface<Layout> {
 protected:
  // Boxes of the quads of a sheet frame (any frame with -1) in the last frame's log.
  std::vector<Box> Boxes(int sheet, int frame = -1) const {
    std::vector<Box> out;
    const SpriteSheet* s = g_Grp->GetSheet(sheet);
    if (s == nullptr) return out;
    for (size_t i = from; i < renderer.GetLog().size(); ++i) {
      const engine::DrawRecord& r = renderer.GetLog()[i];
      if (r.kind != engine::DrawKind::kQuad || r.quad.texture != s->texture) continue;
      if (frame >= 0) {
        const SpriteFrame& f = s->frames[frame];
        // Three corners are enough: each edge of the picture holds two of the four, so one of
        // these has the smallest u and one the smallest v, even when mirrored (u of 96, 64, 96
        // gives 64).
        const float u = std::min({r.quad.corner[0].u, r.quad.corner[1].u, r.quad.corner[2].u});
        const float v = std::min({r.quad.corner[0].v, r.quad.corner[1].v, r.quad.corner[2].v});
        if (std::abs(u - f.x) > 0.5f || std::abs(v - f.y) > 0.5f) continue;
      }
      out.push_back(BoxOf(r.quad));
    }
    return out;
  }
  // Where the result panel was drawn: only what comes after it is on the result screen.
  void StartAtPanel() {
    const SpriteSheet* s = g_Grp->GetSheet(68);
    const SpriteFrame& f = s->frames[0];
    for (size_t i = 0; i < renderer.GetLog().size(); ++i) {
      const engine::DrawRecord& r = renderer.GetLog()[i];
      if (r.kind == engine::DrawKind::kQuad && r.quad.texture == s->texture &&
          std::abs(std::min({r.quad.corner[0].u, r.quad.corner[1].u, r.quad.corner[2].u}) - f.x) < 0.5f &&
          std::abs(std::min({r.quad.corner[0].v, r.quad.corner[1].v, r.quad.corner[2].v}) - f.y) < 0.5f) {
        // The panel's own quad stays in range, so Boxes(68, 0) still finds it. Without a match,
        // the index keeps its old value.
        from = i;
        return;
      }
    }
  }
  size_t from = 0;
};

TEST_P(BattleResultLayout, EveryButtonAndTextCanBeSeenAndTouched) {
  const Layout& c = GetParam();
  g_Korean = c.korean ? 1 : 0;
  // SetUp loaded these two sheets before g_Korean was set; they are loaded again under this case's
  // language.
  for (int slot : {65, 68}) g_Grp->LoadSprite(slot, slot == 65 ? "pause" : "result");
  ASSERT_TRUE(HasSheet(68) && HasSheet(90)) << "the content pack (EV_CONTENT_DIR) holds the result pictures";
  g_Font->LoadTextFiled(c.korean ? "text/kor.lan" : "text/eng.lan");
  WriteDungeon({WavesStage(1)});
  StartDungeon();
  SkipBanners();
  if (c.defeat) {
    for (int hero = 0; hero < 4; ++hero) g_UnitSlot->SetHP(hero, 0);
    // KillWave sets this phase itself; here the heroes are the ones without HP, so it is set by
    // hand.
    battle.phase = kPhaseAttack;
  } else {
    KillWave();
  }
  ASSERT_GE(
      StepUntil([&] { return battle.result != kResultNone && battle.resultAlpha >= kResultAlphaFull; }, 400),
      0);
  // One more frame, so that the log holds a screen that was at full alpha from its start.
  Step();
  StartAtPanel();

  const std::vector<Box> panel = Boxes(68, 0);
  // Counts are checked because the loops below would pass on an empty list without comparing
  // anything.
  ASSERT_EQ(panel.size(), 1u);
  std::vector<Box> buttons;
  for (int frame : {7, 8, 9})
    for (const Box& b : Boxes(68, frame)) buttons.push_back(b);
  ASSERT_EQ(buttons.size(), c.defeat ? 2u : 1u);
  const std::vector<Box> faces = Boxes(90);
  EXPECT_EQ(faces.size(), 4u);
  const std::vector<Box> revive = Boxes(68, 13);
  EXPECT_EQ(revive.size(), c.defeat ? 1u : 0u);
  // The words of the four hero panels, and their numbers.
  std::vector<Box> texts = Boxes(89);
  for (int word = 14; word <= 17; ++word) {
    const std::vector<Box> w = Boxes(68, word);
    EXPECT_EQ(w.size(), 4u) << "word " << word;
    for (const Box& b : w) {
      // Fetches the numbers again instead of using texts, which by now also holds words.
      for (const Box& d : Boxes(89)) EXPECT_FALSE(b.Overlaps(d)) << "word " << b << " over a number " << d;
      texts.push_back(b);
    }
  }
  for (const Box& b : buttons) {
    EXPECT_TRUE(b.Inside(panel[0])) << b << " outside the panel " << panel[0];
    for (const Box& f : faces) EXPECT_FALSE(b.Overlaps(f)) << "button " << b << " over a face " << f;
    for (const Box& t : texts) EXPECT_FALSE(b.Overlaps(t)) << "button " << b << " over a text " << t;
    for (const Box& r : revive) EXPECT_FALSE(b.Overlaps(r)) << "button " << b << " over the offer " << r;
    for (const Box& o : buttons) {
      // Skips by address, not by value, so two buttons drawn at the same place still fail.
      if (&o == &b) continue;
      EXPECT_FALSE(b.Overlaps(o)) << "buttons " << b << " and " << o;
    }
  }
  for (const Box& f : faces) EXPECT_TRUE(f.Inside(panel[0])) << f;
  for (const Box& t : texts) EXPECT_TRUE(t.Inside(panel[0])) << "text " << t << " outside " << panel[0];
  // Nothing is drawn over the offer's own words.
  for (const Box& r : revive) {
    for (const Box& t : texts) EXPECT_FALSE(t.Overlaps(r)) << "a text " << t << " over the offer " << r;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, BattleResultLayout,
    ::testing::Values(Layout{"victory, Korean", true, false}, Layout{"victory, English", false, false},
                      Layout{"defeat, Korean", true, true}, Layout{"defeat, English", false, true}),
    [](const ::testing::TestParamInfo<Layout>& p) {
      // Test names may hold only letters, digits and underscores, so they are built from the
      // flags, as in KoreanDefeat.
      return std::string(p.param.korean ? "Korean" : "English") + (p.param.defeat ? "Defeat" : "Victory");
    });

}  // namespace
}  // namespace battletest
