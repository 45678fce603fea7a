// Drawing the dungeon lists: each open list's panel with its title, its entries as buttons, the
// stage buttons of the opened dungeon below it (grey while not yet enabled) and the timers.
#include <cstdio>

#include "data/CDungeonInfo.h"
#include "data/DataFileCtrl.h"
#include "lobby/CDungeonList.h"
#include "lobby/CGameLobby.h"
#include "lobby/LobbySheets.h"
#include "render/CUICtrl.h"
#include "render/Font.h"
#include "render/Graphics.h"
#include "save/SaveState.h"

namespace {

constexpr int kPanelDx = kEntryDx - kEntryW / 2 - 18, kPanelW = kEntryW + 36;
constexpr const char* kTitles[2][kSelCategories] = {{"Technical Dungeons", "Raid Worlds", "Event Dungeons"},
                                                    {"기술 던전", "레이드", "이벤트 던전"}};

// Texts are placed by their middle; the font draws from a little above it.
constexpr int kTextDrop = 9;

void Text(const char* text, int x, int y0, int align, int r, int g, int b) {
  const int y = y0 + kTextDrop;
  g_Font->DrawText(text, static_cast<float>(x + 1), static_cast<float>(y + 1), align, 0, 0, 0, 255);
  g_Font->DrawText(text, static_cast<float>(x), static_cast<float>(y), align, r, g, b, 255);
}

void Minutes(int64_t ms, char* out, int size) {
  const long long s = ms / 1000;
  std::snprintf(out, static_cast<size_t>(size), "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
}

}  // namespace

void CDungeonList::Draw() {
  if (g_Grp == nullptr || g_Font == nullptr) return;
  // The list opened last lies on top.
  for (int i = 0; i < m_QueueCount; ++i) DrawSelList(m_Queue[i]);
}

void CDungeonList::DrawDungeonBox(int x, int y, int w, int h, bool enabled, bool pressed) {
  const int shade = pressed ? 30 : 0;
  if (enabled) {
    g_Grp->FillRect(x, y, w, h, 96 - shade, 64 - shade, 34, 255);
    g_Grp->FillRect(x + 3, y + 3, w - 6, h / 2 - 3, 150 - shade, 104 - shade, 52, 255);
    g_Grp->DrawRect(x, y, w, h, 246, 206, 120, 2);
  } else {
    g_Grp->FillRect(x, y, w, h, 58, 58, 62, 255);
    g_Grp->DrawRect(x, y, w, h, 120, 120, 124, 2);
  }
}

void CDungeonList::DrawSelList(int k) {
  const SelList& l = m_List[k];
  if (!l.open || l.x >= 800) return;
  // The panel and the category's title.
  g_Grp->FillRectAlpha(l.x + kPanelDx, kListTop - 44, kPanelW, kListBottom - kListTop + 52, 20, 16, 30, 225);
  g_Grp->DrawRect(l.x + kPanelDx, kListTop - 44, kPanelW, kListBottom - kListTop + 52, 196, 160, 96, 3);
  g_Font->SetSize(20);
  Text(kTitles[g_Korean ? 1 : 0][k], l.x + kEntryDx - 18, kListTop - 26, kAlignCentre, 255, 226, 150);
  g_Grp->SetClip(l.x + kPanelDx, kListTop, kPanelW, kListBottom - kListTop);
  DrawDungeonList(k);
  if (l.selected >= 0) DrawStageList(k);
  g_Grp->EndClip();
  // The close button rides on the panel's title row, over the panel.
  if (m_Lobby.m_pUI != nullptr) m_Lobby.m_pUI->Draw(kCtrlCloseListFirst + k);
}

void CDungeonList::DrawDungeonList(int k) {
  const SelList& l = m_List[k];
  const CDungeonInfo* info = m_Lobby.m_pDungeonInfo[k];
  g_Font->SetSize(17);
  char line[64];
  for (int i = 0; i < EntryCount(k); ++i) {
    const int y = EntryY(k, i);
    if (y + kEntryH / 2 < kListTop || y - kEntryH / 2 > kListBottom) continue;
    const int left = l.x + kEntryDx - kEntryW / 2;
    DrawDungeonBox(left, y - kEntryH / 2, kEntryW, kEntryH, true, m_Pressed == GetStartBtnIndex(k) + i);
    const _DUNGEONDATA* d = info->GetDungeoinList(i);
    Text(d->dunName, left + 14, y - 10, kAlignLeft, 255, 255, 255);
    g_Font->SetSize(13);
    if (k == kDungeonRaid) {
      const int64_t t = i < kRaidCount ? g_RaidTimer[i] : 0;
      if (t > 0) {
        Minutes(t, line, sizeof line);
        Text(line, left + kEntryW - 12, y + 10, kAlignRight, 255, 150, 120);
      } else {
        Text(g_Korean ? "10 SP로 입장" : "Enter for 10 SP", left + kEntryW - 12, y + 10, kAlignRight, 190,
             235, 160);
      }
    } else {
      std::snprintf(line, sizeof line, g_Korean ? "%d 스테이지" : "%d stages", d->stageCount);
      Text(line, left + kEntryW - 12, y + 10, kAlignRight, 220, 210, 190);
    }
    g_Font->SetSize(17);
  }
}

void CDungeonList::DrawStageList(int k) {
  const SelList& l = m_List[k];
  const CDungeonInfo* info = m_Lobby.m_pDungeonInfo[k];
  char line[64];
  for (int s = 0; s < StageCount(k); ++s) {
    const int y = StageY(k, s);
    // Stages come out of their dungeon while the room opens.
    if (y + kStageH / 2 > EntryY(k, l.selected) + kEntryH / 2 + l.gap + 4) continue;
    if (y + kStageH / 2 < kListTop || y - kStageH / 2 > kListBottom) continue;
    const int left = l.x + kEntryDx - kStageW / 2;
    const bool enabled = IsStageEnabled(k, l.selected, s);
    DrawDungeonBox(left, y - kStageH / 2, kStageW, kStageH, enabled,
                   m_Pressed == GetGameStartBtnIndex(k) + s);
    const _STAGEDATA* st = info->GetStage(s);
    g_Font->SetSize(15);
    std::snprintf(line, sizeof line, "%d. %s", s + 1, st->stageName);
    Text(line, left + 10, y - 9, kAlignLeft, enabled ? 255 : 160, enabled ? 255 : 160, enabled ? 255 : 160);
    g_Font->SetSize(13);
    const int64_t t = k == kDungeonEvent && l.selected < kEventCount && s < kEventEntryCount
                          ? g_EventTimer[l.selected][s]
                          : 0;
    if (t > 0) {
      Minutes(t, line, sizeof line);
      Text(line, left + kStageW - 10, y + 9, kAlignRight, 255, 150, 120);
    } else if (!enabled) {
      Text(g_Korean ? "잠김" : "Locked", left + kStageW - 10, y + 9, kAlignRight, 170, 170, 170);
    } else {
      std::snprintf(line, sizeof line, "SP %d", st->stageSP);
      Text(line, left + kStageW - 10, y + 9, kAlignRight, 150, 220, 255);
    }
  }
}
