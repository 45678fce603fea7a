// Drawing the arena screen: the list tabs and the clipped list of ranked players or friends, the
// player's standing on the right, the buttons, the information popup over a dimmed screen, and
// the arena party screen with its ticket count.
#include <cstdio>

#include "data/DataGlobals.h"
#include "hero/CHeroState.h"
#include "lobby/CArenaScreen.h"
#include "lobby/CGameLobby.h"
#include "lobby/LobbyShared.h"
#include "lobby/LobbySheets.h"
#include "net/AccountGlobals.h"
#include "net/SocialGlobals.h"
#include "render/CUICtrl.h"
#include "render/Font.h"
#include "render/Graphics.h"

namespace {

constexpr int kSheetArena = kSheetArenaPieces;
constexpr int kSheetArenaFont = 60;
constexpr int kSheetArenaPopup = 61;
constexpr int kSheetArenaPopupFont = 62;
constexpr int kSheetInfoBox = 19;
constexpr int kSheetPosition = 39;
constexpr int kSheetFriendFace = 853;
constexpr int kNumberRate = 12;
constexpr int kNumberList = 15;

// Sheet 25.
constexpr int kFrameTabSelected = 69, kFrameTab = 70;
constexpr int kFrameStandingTop = 47, kFrameStandingBottom = 48;
constexpr int kFrameListPanel = 49;
// Sheet 59.
constexpr int kFrameRowLeft = 3, kFrameRowMiddle = 4, kFrameRowRight = 5;
// Place j takes frame 6 + j, so the three medals fill frames 6 to 8, directly before the grade
// icons that start at 9.
constexpr int kFrameMedal = 6;
constexpr int kFrameBarBack = 17, kFrameBarFill = 18;
constexpr int kFrameIconFirst = 9;
constexpr float kRowStretch = 27.3f;
// Sheet 60: the tab labels and the standing's captions.
constexpr int kFrameLabelRanking = 0, kFrameLabelFriends = 1;
constexpr int kFrameCaptionScore = 2, kFrameCaptionRank = 3, kFrameCaptionTop = 4, kFrameCaptionStreak = 5;
constexpr int kFrameCaptionMatches = 6, kFrameOfTen = 7, kFramePercent = 9;
constexpr int kFrameNoneYet = 8;  // the list is empty
// Sheet 62: the information pages.
constexpr int kFrameLabelRewards = 0, kFrameLabelRules = 1;
constexpr int kFrameRewardCaptionFirst = 4;  // 4..15: grade name and reward unit per row
constexpr int kFrameRuleFirst = 14;          // sheet 61: the rule cards
constexpr int kFrameRuleWordsFirst = 16;     // sheet 62: their words
constexpr int kRuleCount = 4;
// Sheet 39: the arena party screen's overlays.
constexpr int kFramePartyTicket = 19, kFramePartyHint = 20;

constexpr int kStandingX = 445;
constexpr int kTopBoxY = 120, kBottomBoxY = 256;
constexpr int kBarX = 462, kBarY = 326;
// Faces 0 to 7 are accepted; DrawRow replaces a leader outside that range with face 0.
constexpr int kFaceCount = 8;
constexpr int kMyRankText = 96, kRewardsText = 121;
// The box spans x 86 to 714 and y 28 to 464, which encloses the inner box at 100 to 700 by 100 to
// 444.
constexpr int kInfoBoxX = 86, kInfoBoxY = 28, kInfoBoxW = 628, kInfoBoxH = 436;

// The black copy, one pixel right and down, has to go first so that the coloured text lies over
// it. The font size is whatever was set last, so callers set it beforehand.
void Shadowed(const char* text, int x, int y, int align, int r, int g, int b) {
  g_Font->DrawText(text, static_cast<float>(x + 1), static_cast<float>(y + 1), align, 0, 0, 0, 255);
  g_Font->DrawText(text, static_cast<float>(x), static_cast<float>(y), align, r, g, b, 255);
}

// x is the right edge of the number: longer values grow to the left and columns stay aligned.
void Number(int set, int value, int x, int y) {
  g_Grp->DrawImageNumber(set, value, x, y, kAlignRight);
}

}  // namespace

// The null test here covers every drawing method and helper below, none of which tests g_Grp or
// g_Font again. An open party screen replaces the whole picture, popup included.
void CArenaScreen::Draw() {
  if (g_Grp == nullptr || g_Font == nullptr) return;
  if (m_pArenaState != nullptr) {
    DrawParty();
    return;
  }
  DrawList();
  DrawStanding();
  // Relies on the ids 466 to 469 being consecutive. The start button (470) and the popup's close
  // button (471) lie outside the range and are drawn by DrawParty and ArenaPopDraw.
  for (int id = kCtrlArenaSeason; id <= kCtrlArenaParty; ++id) m_pUI->Draw(id);
  // Dimming comes after the list, standing and buttons so that it covers them all, and before the
  // popup, which stays bright.
  if (m_Lobby.m_PopupLock > 0) {
    g_Grp->FillRectAlpha(0, 0, 800, 480, 0, 0, 0, 175);
    ArenaPopDraw();
  }
}

// Tabs, panel and heading are drawn before the clip is set, because they lie above its top edge at
// 170. Only the rows are clipped.
void CArenaScreen::DrawList() {
  g_Grp->SpriteBlt(kSheetCommon, m_ArenaTab == 0 ? kFrameTabSelected : kFrameTab, 18, 60);
  g_Grp->SpriteBlt(kSheetCommon, m_ArenaTab == 1 ? kFrameTabSelected : kFrameTab, 135, 60);
  g_Grp->SpriteBlt(kSheetArenaFont, kFrameLabelRanking, 78, 80);
  g_Grp->SpriteBlt(kSheetArenaFont, kFrameLabelFriends, 195, 80);
  g_Grp->SpriteBlt(kSheetCommon, kFrameListPanel, 18, 108);
  if (m_ArenaTab == 0) {
    g_Font->SetSize(13);
    // The player's own place follows the heading.
    Shadowed(LanguageText(kMyRankText), 384, 140, kAlignRight, 244, 180, 84);
    Number(kNumberList, g_ArenaRank, 420, 140);
  }

  g_Grp->SetClip(kArenaClipX, kArenaClipY, kArenaClipW, kArenaClipH);
  // The scroll offset is in pixels and is added to each row's position, so a negative value moves
  // the list up. At -120, row 2 lands at 200 - 120 + 120 = 200, where row 0 stands unscrolled.
  const float s = m_pUI->GetSlingPos(kCtrlArenaScroll, kSlingVertical);
  m_ScrollMemo = s;
  const int count = GetShownCount();
  for (int j = 0; j < count; ++j) {
    const int y = static_cast<int>(s) + 200 + kArenaRowH * j;
    // Rows wholly outside the window are not drawn.
    if (y + kArenaRowH < kArenaClipY || y - kArenaRowH > kArenaClipY + kArenaClipH) continue;
    ArenaRow row;
    if (GetShownRow(j, &row)) DrawRow(row, j, y);
  }
  // The clip must end here, or the standing, buttons and popup drawn later would be cut to the
  // list window.
  g_Grp->EndClip();
  if (count == 0) g_Grp->SpriteBlt(kSheetArenaFont, kFrameNoneYet, 225, 300);
}

// j is the zero-based place in the shown tab, not a stored rank. y is the row's anchor: the row
// pieces hang from y + 40, while the texts and numbers sit near y itself.
void CArenaScreen::DrawRow(const ArenaRow& row, int j, int y) {
  g_Grp->SpriteBlt(kSheetArena, kFrameRowLeft, 400, static_cast<float>(y + 40));
  g_Grp->SpriteBlt3(kSheetArena, kFrameRowMiddle, 572, y + 40, kRowStretch, 1.f);
  g_Grp->SpriteBlt(kSheetArena, kFrameRowRight, 400, static_cast<float>(y + 40));
  // Places 0 to 2 get a medal; from j = 3 on the place is written as a number, starting with 4.
  if (j < 3)
    g_Grp->SpriteBlt(kSheetArena, kFrameMedal + j, 400, static_cast<float>(y + 40));
  else
    Number(kNumberList, j + 1, 70, y);
  g_Grp->SpriteBlt(kSheetArena, ArenaGradeIcon(row.grade), 400, static_cast<float>(y + 40));
  g_Font->SetSize(15);
  Shadowed(row.nick, 150, y + 10, kAlignLeft, 239, 183, 120);
  Number(kNumberList, row.score, 410, y);
  // The faces are centred frames: (82, y - 30) is the scaled face's top-left corner.
  const int face = row.leader >= 0 && row.leader < kFaceCount ? row.leader : 0;
  // Two fifths of the width is half of the face at scale 0.8. A 100 px frame gives 40, so its
  // centre goes to (122, y + 10). The width serves both axes.
  const int half = g_Grp->GetSpriteSizeX(kSheetFriendFace, face) * 2 / 5;
  g_Grp->SpriteBlt3(kSheetFriendFace, face, 82 + half, y - 30 + half, 0.8f, 0.8f);
}

void CArenaScreen::DrawStanding() {
  g_Grp->SpriteBlt(kSheetCommon, kFrameStandingTop, kStandingX, kTopBoxY);
  g_Grp->SpriteBlt(kSheetCommon, kFrameStandingBottom, kStandingX, kBottomBoxY);
  // The crest's frame lies 100 left of and 44 above its drawing point.
  g_Grp->SpriteBlt3(kSheetArena, ArenaGradeIcon(g_UserGrade), 600, 212, 1.4f, 1.4f);
  g_Grp->SpriteBlt(kSheetArenaFont, ArenaGradeName(g_UserGrade), 505, 224);
  g_Grp->SpriteBlt(kSheetArenaFont, kFrameCaptionScore, 700, 149);
  g_Grp->SpriteBlt(kSheetArenaFont, kFrameCaptionRank, 596, 172);
  g_Grp->SpriteBlt(kSheetArenaFont, kFrameCaptionTop, 712, 172);
  g_Grp->SpriteBlt(kSheetArenaFont, kFramePercent, 750, 172);
  g_Grp->SpriteBlt(kSheetArenaFont, kFrameCaptionStreak, 700, 197);
  g_Grp->SpriteBlt(kSheetArenaFont, kFrameCaptionMatches, 462, 272);
  g_Grp->SpriteBlt(kSheetArenaFont, kFrameOfTen, 626, 292);
  Number(kNumberList, g_MyGameScore, 756, 149);
  Number(kNumberList, g_ArenaRank, 650, 172);
  Number(kNumberRate, g_ArenaRate, 746, 172);
  Number(kNumberList, g_ArenaContinueWin, 756, 197);
  Number(kNumberList, g_PlayArenaCnt, 620, 292);
  // Progress towards the first ten matches, in tenths.
  g_Grp->SpriteBlt(kSheetArena, kFrameBarBack, kBarX, kBarY);
  // Limits only the bar: with 12 matches the number above still reads 12 while the bar stays at
  // ten tenths.
  const int played =
      g_PlayArenaCnt < 0 ? 0 : (g_PlayArenaCnt > kArenaSeasonMatches ? kArenaSeasonMatches : g_PlayArenaCnt);
  const int fullW = g_Grp->GetSpriteSizeX(kSheetArena, kFrameBarFill);
  // Multiplying before dividing matters in integer arithmetic: a 200 px fill with 7 matches gives
  // 1400 / 10 = 140, whereas 7 / 10 first would give 0.
  const int w = fullW * played / kArenaSeasonMatches;
  if (w > 0)
    g_Grp->SpriteBlt4(kSheetArena, kFrameBarFill, kBarX, kBarY, 0, 0, w,
                      g_Grp->GetSpriteSizeY(kSheetArena, kFrameBarFill), 255, 0, 0, 0);
}

void CArenaScreen::ArenaPopDraw() {
  if (m_Lobby.m_PopupLock == kArenaLockInfo) {
    // Wide enough to hold the inner box and the page tabs.
    m_Lobby.DrawBox(kSheetInfoBox, kInfoBoxX, kInfoBoxY, kInfoBoxW, kInfoBoxH);
    g_Grp->SpriteBlt(kSheetCommon, m_InfoPage == 0 ? kFrameTabSelected : kFrameTab, 106, 42);
    g_Grp->SpriteBlt(kSheetCommon, m_InfoPage == 1 ? kFrameTabSelected : kFrameTab, 226, 42);
    g_Grp->SpriteBlt(kSheetArenaPopupFont, kFrameLabelRewards, 166, 62);
    g_Grp->SpriteBlt(kSheetArenaPopupFont, kFrameLabelRules, 286, 62);
    m_Lobby.DrawBox(kSheetMainBack, 100, 100, 600, 344);
    // Page 0 shows the rewards and any other value the rules.
    if (m_InfoPage == 0)
      DrawInfoRewards();
    else
      DrawInfoRules();
  }
  // The reward popup (lock 468) is the lobby's, drawn over this dimmed screen.
  m_pUI->Draw(kCtrlArenaInfoClose);
}

// Row r follows the order of kArenaGradeReward, so the top row is grade 6 with 300 and the bottom
// one grade 1 with 5. Icons, amounts and captions must keep that same order.
void CArenaScreen::DrawInfoRewards() {
  for (int r = 0; r < 6; ++r) {
    const int y = 240 + 50 * r;
    g_Grp->SpriteBlt(kSheetArena, kFrameIconFirst + r, 235, static_cast<float>(y - 48));
    Number(kNumberList, kArenaGradeReward[r], 650, y - 88);
    // Each row uses two neighbouring caption frames: row 0 takes 4 and 5, row 5 takes 14 and 15.
    // The rule words follow from 16.
    g_Grp->SpriteBlt(kSheetArenaPopupFont, kFrameRewardCaptionFirst + 2 * r, 235, static_cast<float>(y - 48));
    g_Grp->SpriteBlt(kSheetArenaPopupFont, kFrameRewardCaptionFirst + 2 * r + 1, 235,
                     static_cast<float>(y - 48));
  }
  g_Font->SetSize(11);
  Shadowed(LanguageText(kRewardsText), 400, 122, kAlignCentre, 244, 180, 84);
}

// All four cards and their words share one drawing point, so their places on the page come from
// the frames themselves. Card k and words k belong together: 14 with 16, up to 17 with 19.
void CArenaScreen::DrawInfoRules() {
  for (int k = 0; k < kRuleCount; ++k) {
    g_Grp->SpriteBlt(kSheetArenaPopup, kFrameRuleFirst + k, 400, 272);
    g_Grp->SpriteBlt(kSheetArenaPopupFont, kFrameRuleWordsFirst + k, 400, 272);
  }
}

// Needs m_pArenaState, which Draw checks before calling. The state is drawn first so that the
// overlays, ticket and button lie on top.
void CArenaScreen::DrawParty() {
  m_pArenaState->Draw(m_Lobby.m_pUnitCtrl);
  g_Grp->SpriteBlt(kSheetPosition, kFramePartyTicket, 400, 240);
  g_Grp->SpriteBlt(kSheetPosition, kFramePartyHint, 400, 240);
  g_Grp->SpriteBlt3(kSheetArena, kFrameArenaTicket, 712, 396, 0.8f, 0.8f);
  g_Grp->SetFillZeroNumber(2);
  // This is the count PressStart tests: below 1 it offers the purchase, which sets the count to
  // 10.
  Number(kNumberRate, g_EnterPoint, 748, 395);
  m_pUI->Draw(kCtrlArenaStart);
}
