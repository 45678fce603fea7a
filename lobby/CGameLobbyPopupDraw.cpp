// Drawing the lobby's popups: each over a veil in the popup frame of sheet 25, with its title,
// its words and its own buttons.
#include <cstdio>

#include "battle/CGameBattleGlobals.h"
#include "data/CInventory.h"
#include "data/CMissionCtrl.h"  // the reward codes
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "data/ItemTable.h"
#include "engine/Sprite.h"
#include "lobby/CGameLobby.h"
#include "lobby/LobbyGlobals.h"
#include "lobby/LobbyShared.h"
#include "lobby/LobbySheets.h"
#include "lobby/LobbyText.h"
#include "lobby/PanelSheets.h"
#include "lobby/RewardLine.h"
#include "net/NetGlobals.h"
#include "render/CMessage.h"
#include "render/CUICtrl.h"
#include "render/Font.h"
#include "render/Graphics.h"
#include "shop/ShopCards.h"  // kRewardBoxFirst, kRewardBoxLast

namespace {

constexpr int kBoxX = 220, kBoxY = 90, kBoxW = 360, kBoxH = 300;
constexpr int kTitleSize = 18, kTextSize = 16, kBigSize = 22;
// The title and its icon sit inside the frame's top band.
constexpr int kTitleIconX = 252, kTitleIconY = 122;
constexpr int kPopupTitleX = 278, kTitleBottom = 134;
constexpr int kTextR = 240, kTextG = 203, kTextB = 162;
// The title of each popup kind (0 attendance, 1 and 6 arena, 2 daily mission, 3 relay, 4 event,
// 5 achievement); kinds 0 and 1 draw theirs from the popup's sheet.
constexpr int kKindTitle[kRewardPopupKinds] = {98, 27, 205, 120, 15, 131, 37};
constexpr int kRewardLineY = 290, kRewardLineSize = 15;
// The SP picture is the attendance icon, drawn larger to match the popup's other pictures.
constexpr int kSPPictureX = 360, kSPPictureY = 180;
constexpr float kSPPictureScale = 2.4f;
constexpr int kItemPictureX = 400, kItemPictureY = 210;

// The veil, the frame, the title icon and the title, as the message popup has them.
void DrawFrame(CGameLobby& lobby, const char* title) {
  g_Grp->FillRectAlpha(0, 0, 800, 480, 0, 0, 0, kPopupVeilAlpha);
  lobby.DrawBox(kSheetCommon, kBoxX, kBoxY, kBoxW, kBoxH);
  g_Grp->SpriteBlt(kSheetCommon, kFramePopupIcon, kTitleIconX, kTitleIconY);
  g_Font->SetSize(kTitleSize);
  g_Font->DrawText(title, kPopupTitleX, kTitleBottom, kAlignLeft, kTextR, kTextG, kTextB, 255);
  g_Font->SetSize(kTextSize);
}

// The reward's picture over the glow; 9996, 9998 and codes without an item show none.
void DrawRewardPicture(int code) {
  if (code == kRewardGold) g_Grp->SpriteBlt(kSheetRewardPopup, kFrameRewardGold, 400, 240);
  if (code == kRewardJewel) g_Grp->SpriteBlt(kSheetRewardPopup, kFrameRewardJewel, 400, 240);
  if (code >= kRewardBoxFirst && code <= kRewardBoxLast)
    g_Grp->SpriteBlt(kSheetRewardPopup, kFrameRewardBoxFirst + code - kRewardBoxFirst, 400, 240);
  if (code == kRewardSP)
    g_Grp->SpriteBlt3(kSheetAttend, kFrameAttendSP, kSPPictureX, kSPPictureY, kSPPictureScale,
                      kSPPictureScale);
  if (code >= 0 && (code < kRewardExp || code > kRewardBoxLast) && g_Invetory != nullptr) {
    const _ITEMDATA* item = g_Invetory->GetItemData(code);
    if (item != nullptr)
      g_Grp->SpriteBlt(kSheetItemIcon, GetItemIconFrame(*item), kItemPictureX, kItemPictureY);
  }
}

void DrawLine(const char* text, int y, int size) {
  g_Font->SetSize(size);
  g_Font->DrawText(text, 400, static_cast<float>(y), kAlignCentre, kTextR, kTextG, kTextB, 255);
  g_Font->SetSize(kTextSize);
}

}  // namespace

void CGameLobby::DrawRewardPopup() {
  if (!m_bRewardShown) return;
  const bool kindKnown = m_RewardKind >= 0 && m_RewardKind < kRewardPopupKinds;
  // Attendance and arena titles are pictures of their own; the others are language texts.
  const bool pictureTitle = m_RewardKind == 0 || m_RewardKind == 1;
  DrawFrame(*this, pictureTitle ? ""
                   : kindKnown  ? LanguageText(kKindTitle[m_RewardKind])
                                : LobbyText(kLobbyTextRewardGot));
  if (pictureTitle) g_Grp->SpriteBlt(kSheetRewardPopup, m_RewardKind, 400, 240);
  g_Grp->SpriteBlt(kSheetRewardPopup, kFrameRewardGlow, 400, 240);
  DrawRewardPicture(m_RewardCode);
  char text[160];
  FormatRewardLine(m_RewardKind, m_RewardCode, m_RewardAmount, text, sizeof text);
  g_Font->SetSize(kRewardLineSize);
  g_Font->DrawText(text, 401, kRewardLineY + 1, kAlignCentre, 0, 0, 0, 255);
  g_Font->DrawText(text, 400, kRewardLineY, kAlignCentre, 99, 248, 242, 255);
  g_Font->SetSize(kTextSize);
  m_pPopUI->Draw(kCtrlRewardOk);
}

void CGameLobby::DrawSPPopup() {
  if (!g_SPBuyPop) return;
  DrawFrame(*this, LobbyText(kLobbyTextSPTitle));
  g_Grp->SpriteBlt3(kSheetCommon, kFrameIconSP, 400, 195, 1.6f, 1.6f);
  DrawLine(LobbyText(kLobbyTextSPAsk), 250, kTextSize);
  char text[48];
  const int maxSP = g_UnitSlot != nullptr ? g_UnitSlot->GetMaxSP() : 0;
  std::snprintf(text, sizeof text, "SP %d -> %d", g_SP, maxSP);
  DrawLine(text, 285, kBigSize);
  m_pPopUI->Draw(kCtrlBuySP);
  m_pPopUI->Draw(kCtrlCloseSP);
}

void CGameLobby::DrawExpandInventory() {
  if (!m_InvenPopup) return;
  DrawFrame(*this, LobbyText(kLobbyTextInvenTitle));
  DrawLine(LobbyText(kLobbyTextInvenAsk), 220, kTextSize);
  char text[64];
  const int slots = g_UnitSlot != nullptr ? g_UnitSlot->GetTotalInvenSlot() : 0;
  std::snprintf(text, sizeof text, "%s %d -> %d", LobbyText(kLobbyTextInvenSlots), slots, slots + kInvenStep);
  DrawLine(text, 270, kBigSize);
  m_pPopUI->Draw(kCtrlBuyInven);
  m_pPopUI->Draw(kCtrlCloseInven);
}

void CGameLobby::DrawSelectPopup() {
  if ((!m_FriendPopup && !m_ItemPopup) || g_FriendCtrl == nullptr) return;
  DrawFrame(*this, LobbyText(m_FriendPopup ? kLobbyTextFriendTitle : kLobbyTextItemTitle));
  char text[24];
  if (m_FriendPopup) {
    if (g_FriendCnt <= 0) DrawLine(LobbyText(kLobbyTextNoFriends), 240, kTextSize);
    for (int n = 0; n < g_FriendCnt && n < 8; ++n) {
      const int id = kCtrlFriendFirst + n;
      g_FriendCtrl->Draw(id);
      const Point2D p = g_FriendCtrl->GetPos(id);
      std::snprintf(text, sizeof text, "%d", n + 1);
      g_Font->DrawText(text, p.x, p.y + 8, kAlignCentre, 255, 255, 255, 255);
      if (g_FriendSelect[n] == 1) g_Grp->SpriteBlt(kSheetCommon, kFrameSelectMark, p.x, p.y);
    }
    g_FriendCtrl->Draw(kCtrlFriendOk);
    g_FriendCtrl->Draw(kCtrlFriendCancel);
    return;
  }
  for (int i = 0; i < kBattleItemCount; ++i) {
    const int id = kCtrlItemFirst + i;
    g_FriendCtrl->Draw(id);
    const Point2D p = g_FriendCtrl->GetPos(id);
    if (g_ItemSelect[i]) g_Grp->SpriteBlt(kSheetCommon, kFrameSelectMark, p.x, p.y);
  }
  g_FriendCtrl->Draw(kCtrlItemOk);
  g_FriendCtrl->Draw(kCtrlItemCancel);
}

void CGameLobby::NickInputDraw() {
  if (!m_NickInput) return;
  DrawFrame(*this, LobbyText(kLobbyTextNickTitle));
  DrawLine(LobbyText(kLobbyTextNickAsk), 195, kTextSize);
  // The edit box is drawn by the engine on top; the plate shows where it is.
  if (m_pNickField != nullptr)
    g_Grp->DrawImage(m_pNickField, 400, 240, 0, kAlignCentre);
  else
    g_Grp->SpriteBlt(kSheetCommon, kFrameNickPlate, 400, 240);
  m_pPopUI->Draw(kCtrlCheckNick);
  m_pPopUI->Draw(kCtrlCloseNick);
}

void CGameLobby::LevelUpPopDraw() {
  if (!m_LevelPopup) return;
  DrawFrame(*this, LobbyText(kLobbyTextLevelTitle));
  g_Grp->SpriteBlt(kSheetLevelUp, 0, 400, 200);
  const int level = g_UnitSlot != nullptr ? g_UnitSlot->GetLevel() : 0;
  char text[24];
  std::snprintf(text, sizeof text, "LV %d", level);
  DrawLine(text, 270, kBigSize);
  m_pPopUI->Draw(kCtrlCloseLevelUp);
}

void CGameLobby::DrawNewHero() {
  if (m_pHeroPopup == nullptr) return;
  g_Grp->FillRectAlpha(0, 0, 800, 480, 0, 0, 0, kPopupVeilAlpha);
  g_Grp->SpriteBlt(kSheetHeroGet, 0, 400, 240);
  g_Grp->SpriteBlt(kSheetHeroFace, 0, 400, 220);
  DrawLine(LobbyText(kLobbyTextHeroTitle), 120, kBigSize);
  m_pHeroPopup->Draw(kCtrlHeroExchange);
  m_pHeroPopup->Draw(kCtrlHeroAccept);
}
