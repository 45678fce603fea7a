// Drawing the lobby: the background and the party, the game menu, the top bar with SP, gold and
// diamonds, the bottom bar with level, experience and nickname, then the open screen, the popups
// and the fade over everything.
#include <algorithm>
#include <cstdio>

#include "battle/CUnitCtrl.h"
#include "data/CEncryption.h"
#include "data/CMissionCtrlGlobals.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "field/CScriptManager.h"
#include "lobby/CArenaScreen.h"
#include "lobby/CGameLobby.h"
#include "lobby/LobbyGlobals.h"
#include "lobby/LobbyLinks.h"
#include "lobby/LobbyScreens.h"
#include "lobby/LobbySheets.h"
#include "lobby/LobbyText.h"
#include "net/AccountGlobals.h"
#include "render/CMessage.h"
#include "render/CQuestBox.h"
#include "render/CUICtrl.h"
#include "render/Font.h"
#include "render/Graphics.h"

namespace {

constexpr int kSmallTextSize = 13;
constexpr int kDefaultTextSize = 16;
constexpr int kTopStripH = 52;
constexpr int kBarY = kBarRowY;
// Bars: the icon sits at the left end, the value right of it.
constexpr int kIconInset = 17;  // the icon's centre from the bar's left end
constexpr int kBarTextDx = 10;  // the value's centre right of the bar's centre, clear of the icon
constexpr int kSPTextDx = -22;  // SP shares its bar with the countdown on its right
constexpr int kCountdownDx = 46;
// The SP countdown reads left to right from here, or further right if the SP figures reach it,
// so that a long count never runs back over them.
constexpr int kCountdownLeftDx = 20, kCountdownGap = 8;
constexpr int kColonDx = 4, kSecondsDx = 4;  // the colon after the minutes, the seconds after it
constexpr int kMainBarX[3] = {kMainSPX, kMainGoldX, kMainJewelX};
constexpr int kSubBarX[3] = {kSubSPX, kSubGoldX, kSubJewelX};
constexpr int kTitleX = 190;
constexpr int kCountdownY = kBarRowY + 1;
// Image numbers of the title load's "lobby/ui_number" (slot 2): white with a separator, small white.
constexpr int kNumberSheet = 2;
constexpr int kNumberWhite = 11;
constexpr int kNumberSmall = 12;
constexpr int kFrameSlash = 52;
constexpr int kFrameColon = 53;

constexpr int kBottomBarX = 200, kBottomBarY = 448;
constexpr int kLevelX = 30, kLevelY = 448;
constexpr int kNickX = 62, kNickY = 446;
constexpr int kExpX = 62, kExpY = 452, kExpW = 143;
constexpr int kExpTextX = 392, kExpTextY = 462;
constexpr int kNewMarkX = 670, kNewMarkY = 406;

// SP and gold are controls 0 and 1 (they open their purchases) and draw their bars; the diamond
// bar is only shown. Every bar has its icon over its left end.
void DrawBarIcons(const int (&bars)[3]) {
  g_Grp->SpriteBlt(kSheetCommon, kFrameJewelBar, bars[2], kBarY);
  const int icons[3] = {kFrameIconSP, kFrameIconGold, kFrameIconJewel};
  const int halves[3] = {kSPBarHalf, kBarHalf, kBarHalf};
  for (int i = 0; i < 3; ++i)
    g_Grp->SpriteBlt(kSheetCommon, icons[i], bars[i] - halves[i] + kIconInset, kBarY);
}

// "SP/max" in image numbers: the figures change every few minutes and must not make labels.
void DrawSP(int x, int y, int maxSP, int value = g_SP) {
  g_Grp->DrawImageNumber(kNumberWhite, value, x - 4, y, kAlignRight);
  g_Grp->SpriteBlt(kNumberSheet, kFrameSlash, static_cast<float>(x), static_cast<float>(y));
  g_Grp->DrawImageNumber(kNumberWhite, maxSP, x + 4, y, kAlignLeft);
}

// Gold and diamonds with thousands separators.
void DrawBalances(const int (&bars)[3]) {
  g_Grp->SetComma(0, 0);
  g_Grp->DrawImageNumber(kNumberWhite, g_Enc != nullptr ? g_Enc->GetValue(&g_GOLD) : 0, bars[1] + kBarTextDx,
                         kBarY, kAlignCentre);
  g_Grp->SetComma(0, 0);
  g_Grp->DrawImageNumber(kNumberWhite, g_Enc != nullptr ? g_Enc->GetValue(&g_Jewel) : 0, bars[2] + kBarTextDx,
                         kBarY, kAlignCentre);
}

void Shadowed(const char* text, int x, int y, int align, int r, int g, int b) {
  g_Font->DrawText(text, static_cast<float>(x + 1), static_cast<float>(y + 1), align, 0, 0, 0, 255);
  g_Font->DrawText(text, static_cast<float>(x), static_cast<float>(y), align, r, g, b, 255);
}

}  // namespace

void CGameLobby::Draw() {
  if (g_Grp == nullptr || g_Font == nullptr) return;
  g_Grp->SpriteBlt(kSheetMainBack, kFrameBackground, 400, 240);
  DrawGameMenu();
  DrawParty();
  DrawLeaves();
  m_pUI->Draw();
  if (m_Tab == kTabNone)
    DrawTop();
  else
    DrawTop(m_Tab);
  DrawBottom();

  if (m_pScreen != nullptr) m_pScreen->Draw();
  DrawRewardPopup();
  DrawSPPopup();
  DrawExpandInventory();
  DrawSelectPopup();
  NickInputDraw();
  LevelUpPopDraw();
  DrawNewHero();
  if (g_Message != nullptr) {
    g_Message->DrawPopup();
    g_Message->Draw();
  }
  if (g_Box != nullptr) g_Box->Draw();
  if (m_pQuestBox != nullptr) m_pQuestBox->Draw();
  if (g_LobbyScript != nullptr) g_LobbyScript->Draw();
  DrawFade();
  if (g_UploadDataState >= 1) DrawUpload();
}

void CGameLobby::DrawParty() {
  if (m_pUnitCtrl == nullptr) return;
  for (int place = 0; place < 4; ++place)
    if (m_PartyHero[place] >= 0) m_pUnitCtrl->Unit_BattleDraw(place, -1);
}

void CGameLobby::DrawGameMenu() {
  const int y = m_MenuY + kMenuPanelDy;
  g_Grp->SpriteBlt(kSheetMain, kFrameMenuPanel, kMenuX, y);
  g_Grp->SpriteBlt(kSheetMain, kFrameMenuTitle, kMenuX, y);
}

void CGameLobby::DrawTop() {
  g_Grp->FillRectAlpha(0, 0, 800, kTopStripH, 8, 12, 24, 190);
  const int(&bars)[3] = kMainBarX;
  DrawBarIcons(bars);
  const int maxSP = g_UnitSlot != nullptr ? g_UnitSlot->GetMaxSP() : 0;
  DrawSP(bars[0] + kSPTextDx, kBarY, maxSP);
  if (g_SP < maxSP) {
    const long long left = LobbyGetSPCountdown() / 1000;
    const int x = std::max(bars[0] + kCountdownLeftDx, g_Grp->GetBackNumberPos() + kCountdownGap);
    g_Grp->DrawImageNumber(kNumberSmall, static_cast<int>(left / 60), x, kCountdownY, kAlignLeft);
    const int colon = g_Grp->GetBackNumberPos() + kColonDx;
    g_Grp->SpriteBlt(kNumberSheet, kFrameColon, static_cast<float>(colon), kCountdownY);
    g_Grp->SetFillZeroNumber(2);
    g_Grp->DrawImageNumber(kNumberSmall, static_cast<int>(left % 60), colon + kSecondsDx, kCountdownY,
                           kAlignLeft);
  } else {
    g_Font->SetSize(kSmallTextSize);
    Shadowed("MAX", bars[0] + kCountdownDx + 14, kBarY + 8, kAlignCentre, 160, 240, 255);
    g_Font->SetSize(kDefaultTextSize);
  }
  DrawBalances(bars);
}

void CGameLobby::DrawTop(int tab) {
  g_Grp->FillRectAlpha(0, 0, 800, kTopStripH, 8, 12, 24, 220);
  int title = -1;
  switch (tab) {
    case kTabHero:
      title = kFrameTitleHero;
      break;
    case kTabMission:
      title = kFrameTitleMission;
      break;
    case kTabShop:
      title = kFrameTitleShop;
      break;
    case kTabStory:
      title = kFrameTitleStory;
      break;
    case kTabArena:
      title = kFrameTitleArena;
      break;
    default:
      break;
  }
  if (title >= 0) g_Grp->SpriteBlt(kSheetTitle, title, kTitleX, kBarY);
  DrawBarIcons(kSubBarX);
  if (tab == kTabArena) {
    // The arena's bar counts the tickets out of ten in place of the SP.
    g_Grp->SpriteBlt(kSheetArenaPieces, kFrameArenaTicket, kSubBarX[0] - kSPBarHalf + kIconInset, kBarY);
    DrawSP(kSubBarX[0] + kSPTextDx, kBarY, kArenaTicketRefill, g_EnterPoint);
  } else {
    DrawSP(kSubBarX[0] + kSPTextDx, kBarY, g_UnitSlot != nullptr ? g_UnitSlot->GetMaxSP() : 0);
  }
  DrawBalances(kSubBarX);
}

void CGameLobby::DrawBottom() {
  g_Grp->SpriteBlt(kSheetCommon, kFrameBottomBar, kBottomBarX, kBottomBarY);
  g_Grp->SpriteBlt(kSheetCommon, kFrameLevelBadge, kLevelX, kLevelY);
  char text[48];
  g_Grp->DrawImageNumber(kNumberWhite, g_UnitSlot != nullptr ? g_UnitSlot->GetLevel() : 0, kLevelX,
                         kLevelY + 2, kAlignCentre);
  const char* nick = g_strNickName[0] != '\0' ? g_strNickName : LobbyText(kLobbyTextNoNick);
  Shadowed(nick, kNickX, kNickY, kAlignLeft, 255, 226, 170);

  // Experience within this level, over what the next level asks.
  g_Grp->SpriteBlt(kSheetCommon, kFrameExpBack, kExpX, kExpY);
  if (g_UnitSlot != nullptr) {
    const int base = g_UnitSlot->GetLevelExp();
    const int next = g_UnitSlot->GetNextExp();
    const long long into = static_cast<long long>(g_UnitSlot->GetExp()) - base;
    long long width = next > 0 ? kExpW * into / next : 0;
    if (width < 0) width = 0;
    if (width > kExpW) width = kExpW;
    if (width > 0) {
      const int fillW = g_Grp->GetSpriteSizeX(kSheetCommon, kFrameExpFill);
      if (fillW > 0)
        g_Grp->SpriteBlt4(kSheetCommon, kFrameExpFill, kExpX, kExpY, 0, 0, static_cast<int>(width),
                          g_Grp->GetSpriteSizeY(kSheetCommon, kFrameExpFill), 255, 0, 0, 0);
    }
    g_Font->SetSize(kSmallTextSize);
    std::snprintf(text, sizeof text, "EXP %lld / %d", into < 0 ? 0 : into, next);
    Shadowed(text, kExpTextX, kExpTextY, kAlignRight, 200, 230, 200);
    g_Font->SetSize(kDefaultTextSize);
  }
  if (g_MissionNew) g_Grp->SpriteBlt(kSheetCommon, kFrameNewMark, kNewMarkX, kNewMarkY);
}

void CGameLobby::DrawBox(int sheet, int x, int y, int w, int h) {
  if (sheet == kSheetCommon && g_Message != nullptr)
    g_Message->DrawBox(kFramePopupFirst, x, y, w, h);
  else
    g_Grp->DrawBox(sheet, 0, x, y, w, h, 19, 19);
}

void CGameLobby::DrawFade() {
  if (!m_Fade) return;
  g_Grp->FillRectAlpha(0, 0, 800, 480, 0, 0, 0, GetFadeVeil());
  // The SP spent on the start floats up from y 22 below the SP bar and fades with the screen:
  // the minus and bolt picture, then the number in the white number style.
  if (m_ShowSP > 0 && m_FadeAlpha > 0) {
    const int y = kBarRowY + 22 - (255 - m_FadeAlpha) / 10;
    g_Grp->SpriteBlt2(kSheetMain, kFrameSPFloat, kMainSPX - 20, y, m_FadeAlpha, 0, 0, 0);
    g_Grp->DrawImageNumber(kNumberWhite, m_ShowSP, kMainSPX + 14, y, m_FadeAlpha, 0, 0, 1.f, 1.f, kAlignLeft);
  }
}
