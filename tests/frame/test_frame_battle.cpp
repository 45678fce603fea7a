// A dungeon battle of the content pack in the whole game, as a player meets it: the offer to buy
// diamonds after a defeat, and the pause menu over a running board.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "FrameTestUtil.h"
#include "battle/CGameBattle.h"
#include "battle/CGameBattleGlobals.h"
#include "battle/CUnitCtrl.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "engine/RecordingRenderer.h"
#include "frame/DeveloperStart.h"
#include "frame/HostBanner.h"
#include "render/CMessage.h"
#include "render/CUICtrl.h"
#include "render/Graphics.h"
#include "support/ShotCheck.h"

namespace frametest {
namespace {

// The centre of the board's top-left rune, and the pitch of its cells.
constexpr int kFirstCellX = 124, kFirstCellY = 322, kCellSize = 61;

class FrameBattle : public FrameTest {
 protected:
  // The developer start of the stage, up to the board taking input.
  CGameBattle* StartBattle(const char* stage = "0:0:1") {
    SetDeveloperBattle(stage);
    if (!launched) {
      LaunchReady();
      launched = true;
    } else {
      RunDeveloperBattle();
    }
    CGameBattle* b = nullptr;
    for (int i = 0; i < 900 && b == nullptr; ++i) {
      app->Step();
      b = CGameBattle::GetCurrent();
    }
    if (b == nullptr) return nullptr;
    for (int i = 0; i < 600 && (b->waveBanner != 0 || g_BattleProc != 0 || b->phase != kPhaseInput); ++i)
      app->Step();
    return b;
  }
  bool launched = false;
  // The middle of a picture drawn at `p`, whatever its origin.
  static Point2D CentreOf(Point2D p, int sheet, int frame) {
    p.x += g_Grp->GetSpriteSizeX(sheet, frame) / 2.f - g_Grp->GetSpriteCenterX(sheet, frame);
    p.y += g_Grp->GetSpriteSizeY(sheet, frame) / 2.f - g_Grp->GetSpriteCenterY(sheet, frame);
    return p;
  }
  // Quads of one frame of a sheet in the last frame drawn.
  int QuadsOf(int sheet, int frame) const {
    const SpriteSheet* s = g_Grp->GetSheet(sheet);
    if (s == nullptr || frame >= static_cast<int>(s->frames.size())) return 0;
    const SpriteFrame& f = s->frames[frame];
    int n = 0;
    for (const engine::DrawRecord& r : app->Recording()->GetLog()) {
      if (r.kind != engine::DrawKind::kQuad || r.quad.texture != s->texture) continue;
      const float u = std::min({r.quad.corner[0].u, r.quad.corner[1].u, r.quad.corner[2].u});
      const float v = std::min({r.quad.corner[0].v, r.quad.corner[1].v, r.quad.corner[2].v});
      if (std::abs(u - f.x) <= 0.5f && std::abs(v - f.y) <= 0.5f) ++n;
    }
    return n;
  }
  void TapAt(const Point2D& p) {
    app->Tap(p.x, p.y);
    app->Step(30);
  }
  // A chain dragged over the top row of the board, left open.
  void DragTopRow(int cells) {
    app->TouchDown(0, kFirstCellX, kFirstCellY);
    app->Step(2);
    for (int c = 1; c < cells; ++c) {
      app->TouchMove(0, kFirstCellX + kCellSize * c, kFirstCellY);
      app->Step(2);
    }
  }
};

TEST_F(FrameBattle, TheDiamondOfferAfterADefeatClosesAndGivesTheScreenBack) {
  CGameBattle* b = StartBattle();
  ASSERT_NE(b, nullptr);
  for (int hero : g_UnitSlot->party)
    if (hero >= 0) g_UnitSlot->SetHP(hero, 0);
  b->phase = kPhaseAttack;
  for (int i = 0; i < 200 && b->resultAlpha < kResultAlphaFull; ++i) app->Step();
  ASSERT_EQ(b->result, kResultDefeat);

  // A new player has no diamond: continue opens the offer, drawn over the result screen.
  TapAt(b->resultUi->GetPos(kButtonContinue));
  EXPECT_EQ(g_DiaBuyPop, 1);
  ASSERT_NE(g_Message, nullptr);
  EXPECT_EQ(g_Message->GetPopID(), kPopupNoJewel);
  EXPECT_EQ(b->result, kResultDefeat);
  // Its button closes it, and the next touch reaches the result screen again.
  TapAt(CentreOf(g_Message->GetPopupCtrl().GetPos(kPopupConfirmId), 23, 40));
  EXPECT_EQ(g_DiaBuyPop, 0);
  EXPECT_EQ(g_PopupCtrl, 0);
  EXPECT_LT(g_Message->GetPopID(), 0);
  TapAt(b->resultUi->GetPos(kButtonLeave));
  app->Step(2);
  EXPECT_EQ(g_ProcState, kSceneLobby);

  // The next battle's board takes a chain (it runs, or ends in an attack when the SP runs out).
  b = StartBattle();
  ASSERT_NE(b, nullptr);
  DragTopRow(3);
  EXPECT_TRUE(b->phase == kPhaseChain || b->phase == kPhaseAttack) << b->phase;
}

// The last banner-bar command the game sent to the host (1 show, 0 hide; -1 none).
int LastBannerBar(testsupport::HeadlessApp& app) {
  int last = -1;
  for (const engine::HostCallRecord& r : app.Host().GetCallLog()) {
    if (r.direction != engine::HostCallRecord::Direction::ToHost || r.name != "SetAdMob" || r.args.empty())
      continue;
    const int command = r.args[0].AsInt();
    if (command == kAdMobHideBar || command == kAdMobShowBar) last = command;
  }
  return last;
}

TEST_F(FrameBattle, ThePauseMenuPausesAndResumingLeavesNothingBehind) {
  CGameBattle* b = StartBattle();
  ASSERT_NE(b, nullptr);
  // The corner the menu opens from is drawn.
  app->Step();
  EXPECT_EQ(QuadsOf(65, 5), 1);

  // A chain is released and its attacks run; the menu opens in the middle of them.
  DragTopRow(4);
  app->TouchUp(0, kFirstCellX + kCellSize * 3, kFirstCellY);
  app->Step(6);
  ASSERT_EQ(b->phase, kPhaseAttack);
  app->Tap(780, 20);
  ASSERT_EQ(b->menuOpen, 1);
  EXPECT_EQ(LastBannerBar(*app), kAdMobShowBar);
  const uint64_t hash = b->GetStateHash();
  const int phaseTimer = b->phaseTimer;
  const int frameIndex = b->units->GetUnit(0)->frameIndex;
  // Nothing behind the menu advances, and the board takes no touch.
  DragTopRow(4);
  app->TouchUp(0, kFirstCellX + kCellSize * 3, kFirstCellY);
  app->Step(120);
  EXPECT_EQ(b->GetStateHash(), hash);
  EXPECT_EQ(b->phaseTimer, phaseTimer);
  EXPECT_EQ(b->units->GetUnit(0)->frameIndex, frameIndex);
  // A veil, the panel and its two buttons over the battle.
  bool veil = false;
  for (const engine::DrawRecord& r : app->Recording()->GetLog())
    veil = veil || (r.kind == engine::DrawKind::kFillRect && r.width >= 800 && r.height >= 480 &&
                    r.color.r == 0 && r.color.a > 0.4f && r.color.a < 1.f);
  EXPECT_TRUE(veil);
  EXPECT_EQ(QuadsOf(65, 0), 1);
  EXPECT_EQ(QuadsOf(65, 1), 1);
  EXPECT_EQ(QuadsOf(65, 3), 1);

  // Resume: the menu, its buttons and the banner bar are gone, and the attacks go on.
  TapAt({230, 222});
  EXPECT_EQ(b->menuOpen, 0);
  for (int id : {5, 6, 7}) EXPECT_EQ(g_UICtrl->GetEnable(id), 0) << id;
  EXPECT_EQ(LastBannerBar(*app), kAdMobHideBar);
  EXPECT_EQ(QuadsOf(65, 0), 0);
  EXPECT_GT(b->phaseTimer, phaseTimer);
}

// The battle's screens drawn through GLES2 in one language: the board with a chain being dragged,
// the pause menu, the defeat with the diamond offer, and the victory. With EV_SCREENSHOT_DIR set
// they are written there as PNGs (docs/screenshots/ takes them).
class FrameBattleScreens : public FrameBattle, public ::testing::WithParamInterface<const char*> {
 protected:
  void Shot(const char* name) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(app->ReadPixels(&rgba, &w, &h));
    ASSERT_EQ(w * h * 4, static_cast<int>(rgba.size()));
    testsupport::CheckAndSaveShot(*app, name, GetParam());
  }
};

TEST_P(FrameBattleScreens, BoardPauseDefeatOfferAndVictory) {
  testsupport::HeadlessApp::Settings settings;
  settings.gles = true;
  MakeApp(settings);
  if (app->GlesUnavailable()) GTEST_SKIP() << "no GL context";
  app->ScriptHostMethod("PhoneInfo", "()[B", {engine::HostValue::Bytes(GetParam())});
  CGameBattle* b = StartBattle();
  ASSERT_NE(b, nullptr);

  DragTopRow(3);
  Shot("battle");
  app->TouchUp(0, kFirstCellX + kCellSize * 2, kFirstCellY);
  for (int i = 0; i < 600 && b->phase != kPhaseInput; ++i) app->Step();
  app->Tap(780, 20);
  app->Step();
  ASSERT_EQ(b->menuOpen, 1);
  Shot("battle-pause");
  TapAt({230, 222});
  ASSERT_EQ(b->menuOpen, 0);

  for (int hero : g_UnitSlot->party)
    if (hero >= 0) g_UnitSlot->SetHP(hero, 0);
  b->phase = kPhaseAttack;
  for (int i = 0; i < 200 && b->resultAlpha < kResultAlphaFull; ++i) app->Step();
  ASSERT_EQ(b->result, kResultDefeat);
  app->Step();
  Shot("battle-defeat");
  TapAt(b->resultUi->GetPos(kButtonContinue));
  ASSERT_EQ(g_DiaBuyPop, 1);
  Shot("battle-diamond-offer");
  TapAt(CentreOf(g_Message->GetPopupCtrl().GetPos(kPopupConfirmId), 23, 40));
  TapAt(b->resultUi->GetPos(kButtonLeave));
  app->Step(2);

  b = StartBattle();
  ASSERT_NE(b, nullptr);
  // Every wave falls to its first blow.
  for (int i = 0; i < 6000 && !(b->result == kResultOver && b->resultAlpha >= kResultAlphaFull); ++i) {
    if (b->result == kResultNone && b->phase == kPhaseInput && b->waveBanner == 0) {
      for (int row : b->enemyPositions)
        if (_UNITDATA* u = b->units->GetUnit(row)) u->hp = 0;
      b->phase = kPhaseAttack;
    }
    app->Step();
  }
  ASSERT_EQ(b->result, kResultOver);
  app->Step();
  Shot("battle-victory");
}

INSTANTIATE_TEST_SUITE_P(Languages, FrameBattleScreens, ::testing::Values("ko", "en"));

}  // namespace
}  // namespace frametest
