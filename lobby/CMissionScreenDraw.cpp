// Drawing the mission screen: the two tab headers, the framed list clipped to its window with a
// row per mission (its words, progress and target, reward and the stamp once claimed) and the
// claim buttons carried along by the scroller.
#include <cstdio>

#include "data/CMissionCtrlGlobals.h"
#include "data/DataFileCtrl.h"
#include "lobby/CGameLobby.h"
#include "lobby/CMissionScreen.h"
#include "lobby/LobbySheets.h"
#include "render/CUICtrl.h"
#include "render/Font.h"
#include "render/Graphics.h"

namespace {

constexpr int kTextDrop = 6;
constexpr const char* kTabNames[2][2] = {{"Daily", "Achievements"}, {"일일 미션", "업적"}};
constexpr const char* kDone[2] = {"DONE", "완료"};
constexpr const char* kBoxName[2] = {"Box", "상자"};

void Text(const char* text, int x, int y, int align, int r, int g, int b) {
  g_Font->DrawText(text, static_cast<float>(x + 1), static_cast<float>(y + kTextDrop + 1), align, 0, 0, 0,
                   255);
  g_Font->DrawText(text, static_cast<float>(x), static_cast<float>(y + kTextDrop), align, r, g, b, 255);
}

void Tab(int x, const char* label, bool selected) {
  const int w = 132, h = 46, y = 76;
  if (selected)
    g_Grp->FillRect(x, y, w, h, 120, 80, 40, 255);
  else
    g_Grp->FillRect(x, y, w, h, 50, 38, 30, 255);
  g_Grp->DrawRect(x, y, w, h, selected ? 246 : 130, selected ? 206 : 110, selected ? 120 : 90, 2);
  Text(label, x + w / 2, y + h / 2, kAlignCentre, selected ? 255 : 170, selected ? 236 : 160,
       selected ? 190 : 150);
}

}  // namespace

void CMissionScreen::DrawRow(int k, int y) {
  const _LOBBYMISSION* m = Row(k);
  if (m == nullptr) return;
  const int lang = g_Korean ? 1 : 0;
  const int top = y - 36;
  g_Grp->FillRect(30, top, 730, 74, 72, 52, 36, 255);
  g_Grp->DrawRect(30, top, 730, 74, 150, 112, 64, 1);
  g_Font->SetSize(13);
  Text(m->lmText, 55, top + 20, kAlignLeft, 240, 220, 190);
  // Progress over target, in a dark well.
  g_Grp->FillRect(40, top + 40, 380, 26, 30, 17, 4, 255);
  char line[64];
  const bool claimed = m->lmState == kLobbyCompleted || m->lmState == kLobbyTaken;
  std::snprintf(line, sizeof line, "%d / %d", claimed ? m->lmTarget : m->lmProgress, m->lmTarget);
  g_Font->SetSize(15);
  Text(line, 230, top + 53, kAlignCentre, 200, 240, 140);
  // The reward: its icon and amount in the box beside the button.
  g_Grp->FillRect(430, top + 8, 155, 57, 30, 17, 4, 255);
  int icon = -1;
  if (m->lmRewardKind == kRewardGold) icon = kFrameIconGold;
  if (m->lmRewardKind == kRewardJewel) icon = kFrameIconJewel;
  if (m->lmRewardKind == kRewardSP) icon = kFrameIconSP;
  if (icon >= 0)
    g_Grp->SpriteBlt(kSheetCommon, icon, 460, static_cast<float>(top + 36));
  else if (m->lmRewardKind >= kRewardBoxFirst && m->lmRewardKind <= kRewardBoxLast)
    Text(kBoxName[lang], 462, top + 36, kAlignCentre, 250, 200, 120);
  std::snprintf(line, sizeof line, "%d", m->lmRewardValue);
  g_Font->SetSize(18);
  Text(line, 575, top + 36, kAlignRight, 255, 240, 200);
  if (claimed) {
    g_Grp->DrawRect(332, top + 14, 84, 46, 220, 50, 40, 3);
    g_Font->SetSize(18);
    Text(kDone[lang], 374, top + 37, kAlignCentre, 230, 60, 50);
  }
}

void CMissionScreen::Draw() {
  if (g_Grp == nullptr || g_Font == nullptr) return;
  const int lang = g_Korean ? 1 : 0;
  g_Font->SetSize(16);
  Tab(30, kTabNames[lang][0], m_MissionTab == kDayMissionTable);
  Tab(170, kTabNames[lang][1], m_MissionTab == kAchieveMissionTable);
  g_Grp->FillRect(20, 128, 760, 334, 58, 40, 28, 255);
  g_Grp->DrawRect(20, 128, 760, 334, 214, 170, 96, 3);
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
