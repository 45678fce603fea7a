// Drawing the rune board, checked on the draw log with small sheets of known frames: where and
// how large each cell's two runes are in every state, plain and zoomed, the curses, blocked
// cells, the turn's glint, the veil, the hold gauge, the multiplier and the zoom button.
#include "battle/test_rune_util.h"

namespace battletest {
namespace {

constexpr int kRuneSheet = 81, kEffectSheet = 82, kBindSheet = 708, kHudSheet = 79, kDigitSheet = 89;
constexpr int kRuneSize = 58;

// A quad as drawn: its centre, its width and the frame of its sheet.
struct Drawn {
  float x, y, width;
  int frame;
  const engine::Quad* quad;
};

class RuneDraw : public RuneTest {
 protected:
  void SetUp() override {
    RuneTest::SetUp();
    // Frames side by side on one row, 60 pixels apart, each centred on its middle.
    auto sheet = [&](int slot, const char* name, int frames, int size) {
      std::vector<rendertest::AniFrame> table;
      for (int f = 0; f < frames; ++f) {
        rendertest::AniFrame a;
        a.x = 64 * f;
        a.width = a.height = size;
        a.centerX = a.centerY = size / 2;
        table.push_back(a);
      }
      Write(std::string(name) + ".ani", rendertest::AniBytes(table));
      std::error_code ec;
      std::filesystem::remove(
          std::filesystem::path(engine::Files::GetPackageRoot()) / (std::string(name) + ".png"), ec);
      rendertest::WritePicture(std::string(name) + ".png", 64 * frames, 64);
      ASSERT_GT(g_Grp->LoadSprite(slot, name), 0) << name;
    };
    sheet(kRuneSheet, "rune", 9, kRuneSize);
    sheet(kBindSheet, "rune_bind", 3, 61);
    sheet(kEffectSheet, "rune_effect", 4, kRuneSize);
    Layout({"0123450123", "4501234501", "2345012345"});
    battle.frameCounter = 50;  // past the turn's glint
  }

  // Draws the board alone and returns the quads of a sheet.
  std::vector<Drawn> Draw(int sheet) {
    renderer.BeginFrame();
    battle.DrawRuneBoard();
    return Of(sheet);
  }
  std::vector<Drawn> Of(int sheet) const {
    std::vector<Drawn> out;
    const SpriteSheet* s = g_Grp->GetSheet(sheet);
    if (s == nullptr) return out;
    for (const engine::DrawRecord& r : renderer.GetLog()) {
      if (r.kind != engine::DrawKind::kQuad || r.quad.texture != s->texture) continue;
      const float u = std::min({r.quad.corner[0].u, r.quad.corner[1].u, r.quad.corner[2].u});
      int frame = -1;
      for (size_t f = 0; f < s->frames.size(); ++f)
        if (std::abs(u - s->frames[f].x) < 0.5f) frame = static_cast<int>(f);
      const float left = std::min(r.quad.corner[0].x, r.quad.corner[1].x);
      const float right = std::max(r.quad.corner[0].x, r.quad.corner[1].x);
      const float top = std::min(r.quad.corner[0].y, r.quad.corner[2].y);
      const float bottom = std::max(r.quad.corner[0].y, r.quad.corner[2].y);
      out.push_back({(left + right) / 2, (top + bottom) / 2, right - left, frame, &r.quad});
    }
    return out;
  }
  // The quads drawn within a few pixels of a point.
  static std::vector<Drawn> At(const std::vector<Drawn>& quads, float x, float y, float slack = 0.6f) {
    std::vector<Drawn> out;
    for (const Drawn& d : quads)
      if (std::abs(d.x - x) <= slack && std::abs(d.y - y) <= slack) out.push_back(d);
    return out;
  }
  std::vector<engine::DrawRecord> Fills() const {
    std::vector<engine::DrawRecord> out;
    for (const engine::DrawRecord& r : renderer.GetLog())
      if (r.kind == engine::DrawKind::kFillRect) out.push_back(r);
    return out;
  }
};

TEST_F(RuneDraw, EveryCellShowsItsRuneAtItsPlace) {
  for (bool zoom : {false, true}) {
    SCOPED_TRACE(zoom);
    g_Zoom = zoom ? 1 : 0;
    const auto quads = Draw(kRuneSheet);
    ASSERT_EQ(quads.size(), static_cast<size_t>(kBoardCells));
    for (int i = 0; i < kBoardCells; ++i) {
      const int col = i % kBoardCols, row = i / kBoardCols;
      const float x = zoom ? static_cast<int>(42 + 79.3f * col) : 124 + 61 * col;
      const float y = zoom ? static_cast<int>(280 + 79.3f * row) : 322 + 61 * row;
      const auto here = At(quads, x, y);
      ASSERT_EQ(here.size(), 1u) << i;
      EXPECT_EQ(here[0].frame, battle.board[i].kind) << i;
      EXPECT_NEAR(here[0].width, kRuneSize * (zoom ? 1.3f : 1.0f), 0.01f) << i;
    }
  }
  g_Zoom = 0;
}

TEST_F(RuneDraw, TheStatesScaleTheShownAndTheWaitingRune) {
  struct Case {
    const char* name;
    int selState, selTimer, lifeState, lifeTimer;
    float shown, waiting;  // scales, 0 = not drawn
  } cases[] = {
      {"a new head shrinks", kRuneSelHead, 3, kRuneLifeSettled, 0, 0.7f, 0},
      {"a released head grows back", kRuneSelReleased, 1, kRuneLifeSettled, 0, 0.9f, 0},
      {"a consumed rune shrinks away as the next grows in", kRuneSelConsumed, 2, kRuneLifeRefill, 4, 0.3f,
       0.4f},
      {"gone, the next one nearly full", kRuneSelConsumed, 5, kRuneLifeRefill, 9, 0, 0.9f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    _RUNE& r = Rune(2, 1);
    r.kind = 1;
    r.nextKind = 4;
    r.selState = c.selState;
    r.selTimer = c.selTimer;
    r.lifeState = c.lifeState;
    r.lifeTimer = c.lifeTimer;
    const auto here = At(Draw(kRuneSheet), 246, 383);
    ASSERT_EQ(here.size(), static_cast<size_t>((c.shown > 0) + (c.waiting > 0)));
    size_t k = 0;
    if (c.waiting > 0) {
      EXPECT_EQ(here[k].frame, 4);
      EXPECT_NEAR(here[k].width, kRuneSize * c.waiting, 0.01f);
      ++k;
    }
    if (c.shown > 0) {
      EXPECT_EQ(here[k].frame, 1);
      EXPECT_NEAR(here[k].width, kRuneSize * c.shown, 0.01f);
    }
  }
}

TEST_F(RuneDraw, CursesAndBlockedCellsHaveTheirOwnLook) {
  Rune(0, 0).curse = kCurseHidden;
  Rune(1, 0).curse = kCurseBomb;
  Rune(2, 0).curse = kCurseBound;
  Rune(3, 1).kind = kRuneBlocked;  // column 3, row 1: frame (3 + 1) mod 4
  battle.frameCounter = 100;
  const auto quads = Draw(kRuneSheet);

  // Hidden: frame 6 tinted by the hue circle, which turns with the frame counter.
  auto hidden = At(quads, 124, 322);
  ASSERT_EQ(hidden.size(), 1u);
  EXPECT_EQ(hidden[0].frame, 6);
  ASSERT_TRUE(hidden[0].quad->tinted);
  const float red = hidden[0].quad->tint.uniColor[0], blue = hidden[0].quad->tint.uniColor[2];
  battle.frameCounter = 118;  // half way round
  hidden = At(Draw(kRuneSheet), 124, 322);
  ASSERT_EQ(hidden.size(), 1u);
  EXPECT_TRUE(hidden[0].quad->tint.uniColor[0] != red || hidden[0].quad->tint.uniColor[2] != blue);

  // A bomb: frame 7 jittering by at most 2 pixels.
  battle.frameCounter = 100;
  const auto bomb = At(Draw(kRuneSheet), 185, 322, 2.6f);
  ASSERT_EQ(bomb.size(), 1u);
  EXPECT_EQ(bomb[0].frame, 7);

  // Bound: the rune greyed under the chains of frame (counter mod 9) / 3.
  const auto all = Draw(kRuneSheet);
  const auto bound = At(all, 246, 322);
  ASSERT_EQ(bound.size(), 1u);
  EXPECT_EQ(bound[0].frame, 2);
  EXPECT_EQ(bound[0].quad->tint.colorType, 1);
  const auto chains = At(Of(kBindSheet), 246, 322);
  ASSERT_EQ(chains.size(), 1u);
  EXPECT_EQ(chains[0].frame, (100 % 9) / 3);

  // Blocked: the rune of its place, a black silhouette over it at 150, and the bars.
  const auto blocked = At(all, 307, 383);
  ASSERT_EQ(blocked.size(), 3u);
  EXPECT_EQ(blocked[0].frame, 0);
  EXPECT_FALSE(blocked[0].quad->tinted);
  EXPECT_EQ(blocked[1].frame, 0);
  ASSERT_TRUE(blocked[1].quad->tinted);
  EXPECT_EQ(blocked[1].quad->tint.colorClear, 1);
  EXPECT_NEAR(blocked[1].quad->tint.uniColor[3], 150 / 255.0f, 1e-4);
  EXPECT_EQ(blocked[1].quad->tint.uniColor[0], 0);
  EXPECT_EQ(blocked[2].frame, 8);
}

TEST_F(RuneDraw, GlintVeilGaugeMultiplierAndZoomButton) {
  // The glint: the first 12 frames of every 180, in the input phase of the player's turn.
  battle.frameCounter = 7;
  auto glints = Draw(kEffectSheet);
  ASSERT_EQ(glints.size(), static_cast<size_t>(kBoardCells));
  EXPECT_EQ(glints[0].frame, 2);
  battle.frameCounter = 12;
  EXPECT_TRUE(Draw(kEffectSheet).empty());
  battle.frameCounter = 7;
  battle.playerTurn = 0;
  EXPECT_TRUE(Draw(kEffectSheet).empty());
  battle.playerTurn = 1;

  // The zoom button, and none while the zoom is locked.
  auto buttons = Draw(kHudSheet);
  ASSERT_EQ(At(buttons, 768, 313, 30).size(), 1u);
  g_Zoom = 1;
  buttons = Draw(kHudSheet);
  ASSERT_EQ(At(buttons, 768, 192, 30).size(), 1u);
  g_Zoom = 0;
  g_ZoomFix = 1;
  EXPECT_TRUE(Draw(kHudSheet).empty());
  g_ZoomFix = 0;

  // The veil over the board while the attacks run.
  Draw(kRuneSheet);
  EXPECT_TRUE(Fills().empty());
  battle.phase = kPhaseAttack;
  Draw(kRuneSheet);
  ASSERT_EQ(Fills().size(), 1u);
  EXPECT_EQ(Fills()[0].x, 92);
  EXPECT_EQ(Fills()[0].y, 288);
  EXPECT_EQ(Fills()[0].width, 610);

  // Holding: the gauge fills from 60 to 120 frames while SP is left, and the multiplier above
  // 1.0 shakes the runes by 2 pixels and is shown.
  battle.phase = kPhaseChain;
  battle.holdFrames = 90;
  g_MP = 1;
  battle.multiplier = 1.0f;
  Draw(kRuneSheet);
  ASSERT_EQ(Fills().size(), 2u);
  EXPECT_EQ(Fills()[1].width, 26);  // 30 of 60 frames of 53 pixels
  EXPECT_TRUE(Of(kDigitSheet).empty());
  g_MP = 0;
  Draw(kRuneSheet);
  EXPECT_TRUE(Fills().empty());
  battle.multiplier = 1.5f;
  int moved = 0;
  for (int frame = 0; frame < 20; ++frame) {
    battle.frameCounter = frame;
    const auto quads = Draw(kRuneSheet);
    ASSERT_EQ(quads.size(), static_cast<size_t>(kBoardCells));
    for (int i = 0; i < kBoardCells; ++i) {
      const float dx = quads[i].x - (124 + 61 * (i % kBoardCols)),
                  dy = quads[i].y - (322 + 61 * (i / kBoardCols));
      EXPECT_TRUE(std::abs(dx) <= 2.01f && std::abs(dy) <= 2.01f) << i;
      moved += dx != 0 || dy != 0;
    }
  }
  EXPECT_GT(moved, 0);
  if (HasSheet(kDigitSheet)) {
    EXPECT_EQ(Of(kDigitSheet).size(), 2u);  // "1" and "5"
  }
}

}  // namespace
}  // namespace battletest
