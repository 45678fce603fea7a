// The pictures the mission screen, the attendance calendar and the reward popup draw, read from the
// recorded frame: each reward code shows its own picture (a box its kind's chest, never a word),
// at the place the screen gives it.
#include <gtest/gtest.h>

#include <cmath>

#include "data/CMissionCtrlGlobals.h"
#include "engine/RecordingRenderer.h"
#include "lobby/CAttendScreen.h"
#include "lobby/CMissionScreen.h"
#include "lobby/LobbyGlobals.h"
#include "lobby/LobbySheets.h"
#include "lobby/LobbyTestUtil.h"
#include "lobby/PanelSheets.h"
#include "net/AccountGlobals.h"
#include "render/Graphics.h"

namespace lobbytest {
namespace {

class PanelPictureTest : public LobbyTest {
 protected:
  // True when the last frame drew `frame` of sheet `slot` unscaled with its origin at (x, y): a
  // quad of the sheet's picture over the frame's place in it (the log keeps texel coordinates).
  bool Drew(int slot, int frame, int x, int y) const {
    const SpriteSheet* sheet = g_Grp->GetSheet(slot);
    const SpriteFrame* f = g_Grp->GetFrame(slot, frame);
    if (sheet == nullptr || f == nullptr) return false;
    const engine::RecordingRenderer* r = app->Recording();
    if (r == nullptr) return false;
    const float left = static_cast<float>(x - f->centerX), top = static_cast<float>(y - f->centerY);
    for (const engine::DrawRecord& d : r->GetLog()) {
      if (d.kind != engine::DrawKind::kQuad || d.quad.texture != sheet->texture) continue;
      const engine::QuadVertex& a = d.quad.corner[0];
      const engine::QuadVertex& b = d.quad.corner[2];
      if (std::fabs(a.x - left) < 1.f && std::fabs(a.y - top) < 1.f &&
          std::fabs(b.x - (left + f->width)) < 1.f && std::fabs(b.y - (top + f->height)) < 1.f &&
          std::fabs(a.u - f->x) < 1.f && std::fabs(a.v - f->y) < 1.f)
        return true;
    }
    return false;
  }
};

TEST_F(PanelPictureTest, EachMissionRewardShowsItsOwnPicture) {
  EnterLobby();
  struct Case {
    int code, frame;
  } const cases[] = {{kRewardGold, 9}, {kRewardJewel, 7}, {kRewardSP, 8},
                     {10001, 10},      {10002, 11},       {10003, 12}};
  Click(kCtrlMission);
  ASSERT_EQ(lobby->m_Tab, kTabMission);
  for (const Case& c : cases) {
    g_DayMission[2].lmRewardKind = c.code;
    app->Step();
    const int rowY = 176 + kMissionRowH * 2;
    for (const Case& other : cases)
      EXPECT_EQ(Drew(kSheetMission, other.frame, 462, rowY), other.frame == c.frame)
          << c.code << " " << other.code;
  }
  // A claimed row carries the stamp; a running one does not.
  g_DayMission[2].lmState = kLobbyTaken;
  g_DayMission[3].lmState = kLobbyRunning;
  app->Step();
  EXPECT_TRUE(Drew(kSheetMission, kFrameMissionStamp, 370, 176 + kMissionRowH * 2));
  EXPECT_FALSE(Drew(kSheetMission, kFrameMissionStamp, 370, 176 + kMissionRowH * 3));
}

TEST_F(PanelPictureTest, TheRewardPopupShowsThePictureOfItsCode) {
  EnterLobby();
  struct Case {
    int code, slot, frame, x, y;
  } const cases[] = {
      {9997, kSheetRewardPopup, kFrameRewardGold, 400, 240},
      {9999, kSheetRewardPopup, kFrameRewardJewel, 400, 240},
      {10001, kSheetRewardPopup, kFrameRewardBoxFirst, 400, 240},
      {10002, kSheetRewardPopup, kFrameRewardBoxFirst + 1, 400, 240},
      {10003, kSheetRewardPopup, kFrameRewardBoxFirst + 2, 400, 240},
      // An item code shows its item's icon.
      {1, kSheetItemIcon, 1, 400, 210},
      {210, kSheetItemIcon, 210, 400, 210},
  };
  for (const Case& c : cases) {
    lobby->CreateRewardPopup(2, c.code, 1);
    app->Step();
    EXPECT_TRUE(Drew(kSheetRewardPopup, kFrameRewardGlow, 400, 240)) << c.code;
    for (const Case& other : cases)
      EXPECT_EQ(Drew(other.slot, other.frame, other.x, other.y), other.code == c.code)
          << c.code << " " << other.code;
    lobby->SendMess(kLobbyMessCtrl, kCtrlRewardOk, 2, 0);
    app->Step();
    EXPECT_FALSE(lobby->m_bRewardShown);
  }
  // Attendance titles are pictures; the mission kinds write theirs.
  lobby->CreateRewardPopup(0, 9997, 1);
  app->Step();
  EXPECT_TRUE(Drew(kSheetRewardPopup, 0, 400, 240));
  lobby->SendMess(kLobbyMessCtrl, kCtrlRewardOk, 2, 0);
  lobby->CreateRewardPopup(5, 9997, 1);
  app->Step();
  EXPECT_FALSE(Drew(kSheetRewardPopup, 0, 400, 240));
  EXPECT_FALSE(Drew(kSheetRewardPopup, 1, 400, 240));
}

TEST_F(PanelPictureTest, TheSeventhDayBlinksItsLargeCellAndEveryDayUpToTodayIsStamped) {
  EnterLobby();
  g_AttendDay = 6;
  g_Attend = 1;
  ASSERT_TRUE(lobby->OpenScreen(LobbyScreen::kAttend, kTabAttend, 0));
  bool lit = false, plain = false;
  for (int n = 0; n < 20; ++n) {
    app->Step();
    lit = lit || Drew(kSheetAttend, kFrameBigCellLit, kCalendarBigLeft, kCalendarTop);
    plain = plain || Drew(kSheetAttend, kFrameBigCell, kCalendarBigLeft, kCalendarTop);
  }
  EXPECT_TRUE(lit && plain) << "today's large cell blinks";
  for (int c = 0; c < 6; ++c) {
    const int cx = kCalendarLeft + kCalendarStep * c + kCalendarCellW / 2;
    EXPECT_TRUE(Drew(kSheetAttend, kFrameDayStamp, cx, kCalendarTop + kCalendarStampDy)) << c;
    EXPECT_FALSE(Drew(kSheetAttend, kFrameDayStamp, cx, kCalendarTop + kCalendarStep + kCalendarStampDy))
        << c;
  }
  EXPECT_TRUE(Drew(kSheetAttend, kFrameBigStamp, kCalendarBigLeft + kCalendarBigW / 2,
                   kCalendarTop + kCalendarStampDy));
  // Day 7 pays a box of kind 2: its chest, not a word, in the large cell.
  EXPECT_TRUE(Drew(kSheetAttend, kFrameAttendIconFirst + 4,
                   kCalendarBigLeft + kCalendarBigW / 2 - kCalendarCellW / 2,
                   kCalendarTop + kCalendarIconDy));
}

}  // namespace
}  // namespace lobbytest
