// A dungeon battle of the content pack in the whole game, as a player meets it: the offer to buy
// diamonds after a defeat, and the pause menu over a running board.
#include <gtest/gtest.h>

#include "FrameTestUtil.h"
#include "battle/CGameBattle.h"
#include "battle/CGameBattleGlobals.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "frame/DeveloperStart.h"
#include "render/CMessage.h"
#include "render/CUICtrl.h"
#include "render/Graphics.h"

namespace frametest {
namespace {

// The centre of the board's top-left rune, and the pitch of its cells.
constexpr int kFirstCellX = 124, kFirstCellY = 322, kCellSize = 61;

class FrameBattle : public FrameTest {
 protected:
  // The developer start of the stage, up to the board taking input.
  CGameBattle* StartBattle(const char* stage = "0:0:1") {
    SetDeveloperBattle(stage);
    if (!app)
      LaunchReady();
    else
      RunDeveloperBattle();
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
  // The middle of a picture drawn at `p`, whatever its origin.
  static Point2D CentreOf(Point2D p, int sheet, int frame) {
    p.x += g_Grp->GetSpriteSizeX(sheet, frame) / 2.f - g_Grp->GetSpriteCenterX(sheet, frame);
    p.y += g_Grp->GetSpriteSizeY(sheet, frame) / 2.f - g_Grp->GetSpriteCenterY(sheet, frame);
    return p;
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

}  // namespace
}  // namespace frametest
