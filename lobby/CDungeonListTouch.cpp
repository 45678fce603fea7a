// Touches on the dungeon lists: the scrollers take a drag (the stage room's own first, then the
// list's), and a tap that did not drag presses the plaque under it, which reports through the
// lobby's messages.
#include <algorithm>
#include <cstdlib>

#include "lobby/CDungeonList.h"
#include "lobby/CGameLobby.h"
#include "render/CUICtrl.h"

namespace {
constexpr int kDragSlop = 10;
}  // namespace

int CDungeonList::HitTest(int x, int y) const {
  if (y < kListTop || y > kListBottom) return -1;
  // The list opened last lies on top and is asked first.
  for (int q = m_QueueCount - 1; q >= 0; --q) {
    const int k = m_Queue[q];
    const SelList& l = m_List[k];
    if (!l.open || (l.state != kListRest && l.state != kListOpen)) continue;
    // Stage buttons first: they lie in the room the entries below made for them.
    // Only the part of a stage inside the room is there to be touched.
    const int roomTop = l.state == kListOpen ? StageRoomTop(k) : 0;
    if (l.state == kListOpen && y >= roomTop && y < roomTop + l.gap + 6) {
      for (int s = 0; s < StageCount(k); ++s) {
        const int cy = StageY(k, s), left = l.x + kEntryDx - kStageW / 2;
        if (x >= left && x < left + kStageW && std::abs(y - cy) <= kStageH / 2)
          return GetGameStartBtnIndex(k) + s;
      }
    }
    for (int i = 0; i < EntryCount(k) && i <= 100; ++i) {
      const int cy = EntryY(k, i), left = l.x + kEntryDx - kEntryW / 2;
      if (x >= left && x < left + kEntryW && std::abs(y - cy) <= kEntryH / 2) return GetStartBtnIndex(k) + i;
    }
  }
  return -1;
}

bool CDungeonList::TouchIn(int x, int y) {
  m_Pressed = HitTest(x, y);
  m_DownList = -1;
  for (int q = m_QueueCount - 1; q >= 0 && m_DownList < 0; --q) {
    const SelList& l = m_List[m_Queue[q]];
    if (l.open && x >= l.x + kEntryDx - kEntryW / 2 - 18 && x < l.x + kEntryDx + kEntryW / 2 + 18 &&
        y >= kListTop && y <= kListBottom)
      m_DownList = m_Queue[q];
  }
  if (m_DownList < 0) return false;
  m_pSlings->TouchIn(x, y);
  m_DownX = x;
  m_DownY = y;
  m_Dragged = false;
  return true;
}

void CDungeonList::TouchMove(int x, int y) {
  if (m_DownList < 0) return;
  m_pSlings->TouchMove(x, y);
  if (std::abs(y - m_DownY) > kDragSlop) {
    m_Dragged = true;
    m_Pressed = -1;
  }
}

void CDungeonList::TouchOut(int x, int y) {
  if (m_DownList < 0) return;
  m_pSlings->TouchOut(x, y);
  m_DownList = -1;
  const int pressed = m_Pressed;
  m_Pressed = -1;
  if (m_Dragged || pressed < 0 || HitTest(x, y) != pressed) return;
  m_Lobby.SendMess(kLobbyMessCtrl, pressed, 2, 0);
}
