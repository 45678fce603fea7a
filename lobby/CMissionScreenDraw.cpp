// Drawing the mission screen: the two tabs, the framed list clipped to its window with a row per
// mission (its medallion, words, progress gauge and counts, reward and the stamp once claimed)
// and the claim buttons carried along by the scroller.
#include "data/CMissionCtrlGlobals.h"
#include "data/DataFileCtrl.h"
#include "lobby/CGameLobby.h"
#include "lobby/CMissionScreen.h"
#include "lobby/LobbySheets.h"
#include "lobby/PanelSheets.h"
#include "render/CUICtrl.h"
#include "render/Font.h"
#include "render/Graphics.h"

namespace {

constexpr int kTextDrop = 6;
// A row: its plate from x 30 to 770, the medallion at its left, the words and the progress
// gauge beside it, the reward in its dark well left of the claim button.
constexpr int kRowLeft = 30, kRowRight = 770;
constexpr int kPictureX = 74, kTextX = 114, kTextDy = -18;
constexpr int kGaugeX = 114, kGaugeDy = 10, kCountDy = 15, kSlashX = 300;
constexpr int kStampX = 370;
constexpr int kWellX = 430, kWellDy = -28, kWellW = 155, kWellH = 57;
constexpr int kRewardIconX = 462, kRewardAmountX = 575;
constexpr int kTabLabelDx = 66, kTabLabelDy = 27;

void Text(const char* text, int x, int y, int align, int r, int g, int b) {
  g_Font->DrawText(text, static_cast<float>(x + 1), static_cast<float>(y + kTextDrop + 1), align, 0, 0, 0,
                   255);
  g_Font->DrawText(text, static_cast<float>(x), static_cast<float>(y + kTextDrop), align, r, g, b, 255);
}

void Tab(int x, int label, bool shown) {
  g_Grp->SpriteBlt(kSheetCommon, shown ? kFrameTabShown : kFrameTabOther, static_cast<float>(x),
                   static_cast<float>(kMissionTabY));
  if (shown)
    g_Grp->SpriteBlt(kSheetMissionFont, label, static_cast<float>(x + kTabLabelDx),
                     static_cast<float>(kMissionTabY + kTabLabelDy));
  else
    g_Grp->SpriteBlt2(kSheetMissionFont, label, x + kTabLabelDx, kMissionTabY + kTabLabelDy, 150, 0, 0, 0);
}

// The reward icon of sheet 15 by reward code; the codes without one show none.
int RewardIcon(int code) {
  switch (code) {
    case kRewardGold:
      return 9;
    case kRewardJewel:
      return 7;
    case kRewardSP:
      return 8;
    case kRewardBoxFirst:
      return 10;
    case kRewardBoxFirst + 1:
      return 11;
    case kRewardBoxFirst + 2:
      return 12;
    default:
      return -1;
  }
}

void DrawPlate(int y) {
  const int middleW = g_Grp->GetSpriteSizeX(kSheetMission, kFrameRowMiddle);
  const int endW = g_Grp->GetSpriteSizeX(kSheetMission, kFrameRowLeft);
  if (middleW > 0) {
    const float stretch = static_cast<float>(kRowRight - kRowLeft - 2 * endW) / static_cast<float>(middleW);
    g_Grp->SpriteBlt3(kSheetMission, kFrameRowMiddle, (kRowLeft + kRowRight) / 2, y, stretch, 1.f);
  }
  g_Grp->SpriteBlt(kSheetMission, kFrameRowLeft, static_cast<float>(kRowLeft), static_cast<float>(y));
  g_Grp->SpriteBlt(kSheetMission, kFrameRowRight, static_cast<float>(kRowRight - endW),
                   static_cast<float>(y));
}

}  // namespace

void CMissionScreen::DrawRow(int k, int y) {
  const _LOBBYMISSION* m = Row(k);
  if (m == nullptr) return;
  DrawPlate(y);
  const int pictures = m_MissionTab == kDayMissionTable ? kSheetMissionDay : kSheetMissionAchieve;
  g_Grp->SpriteBlt(pictures, m->lmNumber, static_cast<float>(kPictureX), static_cast<float>(y));
  g_Font->SetSize(16);
  Text(m->lmText, kTextX, y + kTextDy, kAlignLeft, 246, 226, 196);
  // Progress: a gauge and the counts, the target once the mission is done.
  const bool done = m->lmState == kLobbyCompleted || m->lmState == kLobbyTaken;
  const int progress = done ? m->lmTarget : m->lmProgress;
  g_Grp->SpriteBlt(kSheetCommon, kFrameGaugeBack, static_cast<float>(kGaugeX),
                   static_cast<float>(y + kGaugeDy));
  const int gaugeW = g_Grp->GetSpriteSizeX(kSheetCommon, kFrameGaugeFill);
  if (m->lmTarget > 0 && progress > 0) {
    const int share = progress >= m->lmTarget ? gaugeW : gaugeW * progress / m->lmTarget;
    g_Grp->SpriteBlt4(kSheetCommon, kFrameGaugeFill, kGaugeX, y + kGaugeDy, 0, 0, share,
                      g_Grp->GetSpriteSizeY(kSheetCommon, kFrameGaugeFill), 255, 0, 0, 0);
  }
  g_Grp->DrawImageNumber(kNumberDays, progress, kSlashX - 8, y + kCountDy, kAlignRight);
  g_Grp->SpriteBlt(kSheetNumber, kFrameSlash, static_cast<float>(kSlashX), static_cast<float>(y + kCountDy));
  g_Grp->DrawImageNumber(kNumberDays, m->lmTarget, kSlashX + 8, y + kCountDy, kAlignLeft);
  // The reward in its well.
  g_Grp->FillRect(kWellX, y + kWellDy, kWellW, kWellH, 30, 17, 4, 255);
  g_Grp->DrawRect(kWellX, y + kWellDy, kWellW, kWellH, 120, 88, 50, 1);
  const int icon = RewardIcon(m->lmRewardKind);
  if (icon >= 0)
    g_Grp->SpriteBlt(kSheetMission, icon, static_cast<float>(kRewardIconX), static_cast<float>(y));
  g_Grp->DrawImageNumber(kNumberDays, m->lmRewardValue, kRewardAmountX, y, kAlignRight);
  if (done)
    g_Grp->SpriteBlt(kSheetMission, kFrameMissionStamp, static_cast<float>(kStampX), static_cast<float>(y));
}

void CMissionScreen::Draw() {
  if (g_Grp == nullptr || g_Font == nullptr) return;
  Tab(kMissionTabDailyX, kFrameTabDaily, m_MissionTab == kDayMissionTable);
  Tab(kMissionTabAchieveX, kFrameTabAchieve, m_MissionTab == kAchieveMissionTable);
  m_Lobby.DrawBox(kSheetCommon, kMissionListX, kMissionListY - 8, 760, kMissionListH + 14);
  g_Grp->SetClip(20, kMissionListY, 760, kMissionListH);
  const float s = m_pUI->GetSlingPos(kCtrlMissionScroll, kSlingVertical);
  const int shown = kMissionRowsShown[m_MissionTab];
  for (int k = 0; k < shown; ++k) DrawRow(k, static_cast<int>(s) + 176 + kMissionRowH * k);
  // The claim buttons ride along with the list, placed from the scroller so that they never drift.
  if (s != m_ScrollMemo)
    for (int k = 0; k < kMissionClaimMax; ++k)
      m_pUI->SetPos(kCtrlMissionClaimFirst + k, kMissionClaimX,
                    kMissionClaimY0 + kMissionRowH * k + static_cast<int>(s));
  for (int k = 0; k < shown; ++k) m_pUI->Draw(kCtrlMissionClaimFirst + k);
  m_ScrollMemo = s;
  g_Grp->EndClip();
}
