// Drawing the dungeon lists: each open list's board with its title, its dungeons as plaques, the
// stage plaques of the opened dungeon in the room below it (locked ones greyed) and the running
// marks with the time left of the limited ones.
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

// The board's top-left corner right of the list's x, and its size (the picture's).
constexpr int kBoardDx = kEntryDx - kEntryW / 2 - 29, kBoardTop = kListTop - 44, kBoardW = 278;
constexpr int kTitleDx = kBoardDx + 122, kTitleY = kBoardTop + 24;
// The words' labels are laid right-aligned on their plaques.
constexpr int kLockedLabelHalf = 40, kRaidLabelHalf = 60;

// Texts are placed by their middle; the font draws from a little above it.
constexpr int kListTextDrop = 9;

void ListText(const char* text, int x, int y0, int align, int r, int g, int b) {
  const int y = y0 + kListTextDrop;
  g_Font->DrawText(text, static_cast<float>(x + 1), static_cast<float>(y + 1), align, 0, 0, 0, 255);
  g_Font->DrawText(text, static_cast<float>(x), static_cast<float>(y), align, r, g, b, 255);
}

void Minutes(int64_t ms, char* out, int size) {
  const long long s = ms / 1000;
  std::snprintf(out, static_cast<size_t>(size), "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
}

// The running mark over a limited plaque: its veil and ribbon, the label and the time left.
void Running(int frame, int cx, int cy, int w, int64_t ms) {
  g_Grp->SpriteBlt(kSheetMain, frame, static_cast<float>(cx), static_cast<float>(cy));
  // The label sits left of the time on the lower row, under the plaque's name.
  g_Grp->SpriteBlt(kSheetMainFont, kFrameRunningLabel, static_cast<float>(cx + w / 2 - 134),
                   static_cast<float>(cy + 10));
  char line[24];
  Minutes(ms, line, sizeof line);
  g_Font->SetSize(14);
  ListText(line, cx + w / 2 - 24, cy + 9, kAlignRight, 255, 190, 150);
}

}  // namespace

void CDungeonList::Draw() {
  if (g_Grp == nullptr || g_Font == nullptr) return;
  // The list opened last lies on top.
  for (int i = 0; i < m_QueueCount; ++i) DrawSelList(m_Queue[i]);
}

void CDungeonList::DrawDungeonBox(int frame, int x, int y) {
  g_Grp->SpriteBlt(kSheetCommon, frame, static_cast<float>(x), static_cast<float>(y));
}

void CDungeonList::DrawSelList(int k) {
  const SelList& l = m_List[k];
  if (!l.open || l.x >= 800) return;
  g_Grp->SpriteBlt(kSheetCommon, kFrameListBoard, static_cast<float>(l.x + kBoardDx),
                   static_cast<float>(kBoardTop));
  g_Grp->SpriteBlt(kSheetMainFont, kFrameListTitle + k, static_cast<float>(l.x + kTitleDx),
                   static_cast<float>(kTitleY));
  g_Grp->SetClip(l.x + kBoardDx, kListTop, kBoardW, kListBottom - kListTop);
  DrawDungeonList(k);
  if (l.selected >= 0) DrawStageList(k);
  g_Grp->EndClip();
  // The close button rides on the board's title band.
  if (m_Lobby.m_pUI != nullptr) m_Lobby.m_pUI->Draw(kCtrlCloseListFirst + k);
}

void CDungeonList::DrawDungeonList(int k) {
  const SelList& l = m_List[k];
  const CDungeonInfo* info = m_Lobby.m_pDungeonInfo[k];
  for (int i = 0; i < EntryCount(k); ++i) {
    const int y = EntryY(k, i);
    if (y + kEntryH / 2 < kListTop || y - kEntryH / 2 > kListBottom) continue;
    const int cx = l.x + kEntryDx, left = cx - kEntryW / 2;
    const int frame = m_Pressed == GetStartBtnIndex(k) + i ? kFrameEntryPressed
                      : l.selected == i                    ? kFrameEntryOpen
                                                           : kFrameEntryPlate;
    DrawDungeonBox(frame, cx, y);
    const _DUNGEONDATA* d = info->GetDungeoinList(i);
    g_Font->SetSize(18);
    ListText(d->dunName, left + 16, y - 10, kAlignLeft, 255, 250, 236);
    if (k == kDungeonRaid) {
      const int64_t t = i < kRaidCount ? g_RaidTimer[i] : 0;
      if (t > 0)
        Running(kFrameRaidRunning, cx, y, kEntryW, t);
      else if (HasRaidWorld(i))
        g_Grp->SpriteBlt(kSheetMainFont, kFrameRaidEnterLabel,
                         static_cast<float>(left + kEntryW - 12 - kRaidLabelHalf),
                         static_cast<float>(y + 10));
      else
        StageCountLine(d->stageCount, left + kEntryW - 12, y + 10);
    } else {
      StageCountLine(d->stageCount, left + kEntryW - 12, y + 10);
    }
  }
}

void CDungeonList::StageCountLine(int count, int right, int y) const {
  char line[32];
  std::snprintf(line, sizeof line, g_Korean ? "%d 스테이지" : count == 1 ? "%d stage" : "%d stages", count);
  g_Font->SetSize(14);
  ListText(line, right, y, kAlignRight, 238, 222, 190);
}

void CDungeonList::DrawStageList(int k) {
  const SelList& l = m_List[k];
  const CDungeonInfo* info = m_Lobby.m_pDungeonInfo[k];
  // The stages show only inside the room their dungeon opened, which grows while it opens.
  const int roomTop = StageRoomTop(k);
  const int clipTop = roomTop > kListTop ? roomTop : kListTop;
  const int clipBottom = roomTop + l.gap + 6 < kListBottom ? roomTop + l.gap + 6 : kListBottom;
  if (clipBottom <= clipTop) return;
  g_Grp->SetClip(l.x + kBoardDx, clipTop, kBoardW, clipBottom - clipTop);
  char line[64];
  for (int s = 0; s < StageCount(k); ++s) {
    const int y = StageY(k, s);
    if (y + kStageH / 2 < clipTop || y - kStageH / 2 > clipBottom) continue;
    const int cx = l.x + kEntryDx, left = cx - kStageW / 2;
    const bool enabled = IsStageEnabled(k, l.selected, s);
    DrawDungeonBox(!enabled                                   ? kFrameStageLocked
                   : m_Pressed == GetGameStartBtnIndex(k) + s ? kFrameStagePressed
                                                              : kFrameStagePlate,
                   cx, y);
    const _STAGEDATA* st = info->GetStage(s);
    g_Font->SetSize(16);
    std::snprintf(line, sizeof line, "%d. %s", s + 1, st->stageName);
    ListText(line, left + 12, y - 9, kAlignLeft, enabled ? 255 : 170, enabled ? 250 : 170,
             enabled ? 236 : 170);
    const int64_t* timer = StageTimer(k, l.selected, s);
    if (timer != nullptr && *timer > 0) {
      Running(kFrameStageRunning, cx, y, kStageW, *timer);
    } else if (!enabled) {
      g_Grp->SpriteBlt(kSheetMainFont, kFrameLockedLabel,
                       static_cast<float>(left + kStageW - 30 - kLockedLabelHalf), static_cast<float>(y + 9));
    } else {
      g_Font->SetSize(14);
      std::snprintf(line, sizeof line, "SP %d", st->stageSP);
      ListText(line, left + kStageW - 12, y + 9, kAlignRight, 150, 226, 255);
    }
  }
  g_Grp->SetClip(l.x + kBoardDx, kListTop, kBoardW, kListBottom - kListTop);
}
