// The hero screen's touches: its table first, then the roster rows, the filter tabs, the grid
// cells, the worn equipment, the arrangement's positions and the sell-all switches.
#include <cstdlib>

#include "data/CInventory.h"
#include "data/CUnitSlot.h"
#include "data/SaveHooks.h"
#include "hero/CHeroState.h"
#include "hero/HeroSheets.h"
#include "render/CMessage.h"
#include "render/CUICtrl.h"
#include "render/Font.h"

namespace {

constexpr int kMessageNoFreeJewel = 270;
// A finger may move up to 8 in x and in y and still count as a tap; a move of 9 in either
// direction makes it a drag.
constexpr int kDragSlop = 8;
constexpr int kScreenTop = 52;
constexpr int kPartyButtonTop = 418;  // the party tab's button lies over the roster's foot
constexpr int kRowPickLeft = 30, kRowPickRight = 94;
// The three bands leave gaps: a touch at y 215 lies between the first tab's 209 and the second's
// 221 and changes no filter.
constexpr int kFilterTop[3] = {121, 221, 311}, kFilterBottom[3] = {209, 299, 394};
constexpr int kSwitchLeft = 230, kSwitchStep = 60, kSwitchW = 29, kSwitchTop = 184, kSwitchBottom = 214;
constexpr int kPadHalfW = 60, kPadHalfH = 50;
constexpr int kEquipHalf = 31;

}  // namespace

// Must agree with ListedHero: in the field the filled party places count, elsewhere the whole
// roster.
int CHeroState::ListedHeroCount() const {
  if (g_UnitSlot == nullptr) return 0;
  if (m_Owner == kHeroOwnerField) {
    int n = 0;
    for (int h : g_UnitSlot->party) n += h >= 0 ? 1 : 0;
    return n;
  }
  return g_UnitSlot->count;
}

// Turns a visible row into a roster index, or -1 past the end. Empty party places are skipped and
// take no row: with a party of 7, -1, 9, row 1 is hero 9. The party holds hero ids, so the id
// found is converted before it is returned.
int CHeroState::ListedHero(int row) const {
  if (g_UnitSlot == nullptr || row < 0) return -1;
  if (m_Owner != kHeroOwnerField) return row < g_UnitSlot->count ? row : -1;
  // In the field only the party is listed.
  int n = 0;
  for (int h : g_UnitSlot->party) {
    if (h < 0) continue;
    if (n++ == row) return g_UnitSlot->GetUnitSlot(h);
  }
  return -1;
}

// The scroll position is taken off the distance from the roster's top before dividing by the row
// height, so the row found belongs to the scrolled list and not to the screen. A row without a
// hero gives -1 through ListedHero.
int CHeroState::RosterAt(int x, int y) const {
  if (x <= kRowPickLeft || x > kRowPickRight || y < kRosterY || y >= kRosterY + kRosterH) return -1;
  const float scroll = m_pUI != nullptr ? m_pUI->GetSlingPos(1165, kSlingVertical) : 0.f;
  const int row = static_cast<int>((static_cast<float>(y - kRosterY) - scroll) / kRowH);
  return ListedHero(row);
}

// Returns 0 when the touch is left to others and 1 when it is used up, even if nothing reacted.
// The tests run from the topmost layer down: controls, the owner's bar, running animations,
// popups, then the screen itself. Moving a test changes which layer wins where areas overlap. A
// roster row is only remembered here; TouchOut decides whether it was a tap.
int CHeroState::TouchIn(int x, int y) {
  if (m_pUI == nullptr) return 0;
  m_DownX = x;
  m_DownY = y;
  m_Dragged = false;
  m_TouchHero = -1;
  // The roster's sling takes the touch to scroll; a touch that does not scroll picks the row.
  const bool free = m_Popup == HeroPopup::kNone && m_LeftSlot < 0 && m_RightSlot < 0;
  if (m_pUI->TouchIn(x, y)) {
    // Rows are picked only above the party button. Without this limit, pressing the button would
    // also pick the hero row beneath it.
    if (free && y < kPartyButtonTop) m_TouchHero = RosterAt(x, y);
    return 1;
  }
  // Above the screen lies the owner's bar, which keeps its own touches.
  if (y < kScreenTop && m_Owner == kHeroOwnerLobby) return 0;
  // While an animation runs nothing else takes a touch.
  if (m_AnimFrames > 0 || m_Action.IsOptionChanging() || m_Roulette > 0) return 1;
  if (m_Popup == HeroPopup::kSellAll) {
    TouchSellSwitch(x, y);
    return 1;
  }
  // These three popups ask the player to choose an item, so touches still reach the grid below.
  // With another popup open the touch ends here.
  const bool picking =
      m_Popup == HeroPopup::kEnforce || m_Popup == HeroPopup::kJewel || m_Popup == HeroPopup::kJewelInsert;
  if (m_Popup != HeroPopup::kNone && !picking) return 1;
  // Roster, filters, arrangement and worn equipment react only with no popup and no item window
  // open. While an item is being picked for a popup, this block is skipped and only the grid is
  // left.
  if (m_Popup == HeroPopup::kNone && m_LeftSlot < 0 && m_RightSlot < 0) {
    m_TouchHero = RosterAt(x, y);
    if (m_TouchHero >= 0) return 1;
    for (int f = 0; f < 3; ++f)
      if (x > kFilterLeft && x < kFilterRight && y >= kFilterTop[f] && y <= kFilterBottom[f]) {
        m_Filter = f;
        // The page number belonged to the previous filter's list and could lie beyond the end of
        // the new one.
        m_Page = 0;
        SortItem();
        return 1;
      }
    if (m_Tab == kHeroTabArrange) {
      TouchArrange(x, y);
      return 1;
    }
    if (TouchEquipPlace(x, y)) return 1;
  }
  if (m_Tab == kHeroTabView && x >= kGridX && x < kGridX + kGridCols * kCell && y >= kGridY &&
      y < kGridY + kGridCols * kCell && (m_LeftSlot < 0 && m_RightSlot < 0)) {
    // Column, plus full rows above, plus full pages before. The third column of the second row on
    // page 0 gives 2 + kGridCols. An index at or past m_ItemCount is an empty cell, which uses up
    // the touch without effect.
    const int at = (x - kGridX) / kCell + kGridCols * ((y - kGridY) / kCell) + kPageItems * m_Page;
    if (at < m_ItemCount) TouchItem(m_ItemList[at]);
    return 1;
  }
  return 1;
}

// Once set, m_Dragged stays set until the next TouchIn, so sliding away and back to the start does
// not become a tap.
void CHeroState::TouchMove(int x, int y) {
  if (m_pUI == nullptr) return;
  if (std::abs(x - m_DownX) > kDragSlop || std::abs(y - m_DownY) > kDragSlop) m_Dragged = true;
  m_pUI->TouchMove(x, y);
}

// Completes the roster tap begun in TouchIn: the finger must not have dragged, and the row under
// it must still give the same hero. The remembered hero is cleared in either case, so it cannot
// carry over to the next touch.
void CHeroState::TouchOut(int x, int y) {
  if (m_pUI == nullptr) return;
  m_pUI->TouchOut(x, y);
  if (m_TouchHero >= 0 && !m_Dragged && RosterAt(x, y) == m_TouchHero) {
    if (m_Tab == kHeroTabArrange && g_UnitSlot != nullptr) {
      // A hero from the roster for the picked position, or the position's hero for a swap.
      m_ArrangePick = g_UnitSlot->slot[m_TouchHero].hero;
      m_SelectHero = m_TouchHero;
    } else {
      SelectHero(m_TouchHero);
    }
  }
  m_TouchHero = -1;
}

// What a tap on an item means depends on the open popup: enforcement toggles it as a material, the
// jewel popups accept only jewels, and otherwise a material opens the combination and the rest
// opens the item windows.
void CHeroState::TouchItem(int slot) {
  const int category = ItemCategory(slot);
  if (m_Popup == HeroPopup::kEnforce) {
    m_Action.ToggleMaterial(slot);
    return;
  }
  if (m_Popup == HeroPopup::kJewel || m_Popup == HeroPopup::kJewelInsert) {
    if (category != kItemKindJewel) return;
    if (m_Action.PickJewel(slot)) {
      OpenPopup(HeroPopup::kJewelInsert);
    } else if (g_Message != nullptr && g_Font != nullptr) {
      g_Message->CreatePopUp(kPopupNotice, "", g_Font->GetString(kMessageNoFreeJewel), "", kPopupOneButton,
                             -1, 0, -1, 0);
    }
    return;
  }
  if (category == 3) {
    if (m_Action.CreateCombine(slot)) OpenPopup(HeroPopup::kCombine);
    return;
  }
  OpenItemWindows(slot);
}

// True means the touch hit an equipment place, even an empty one, so the caller looks no further.
bool CHeroState::TouchEquipPlace(int x, int y) {
  if (g_UnitSlot == nullptr || m_SelectHero < 0 || m_SelectHero >= g_UnitSlot->count) return false;
  const _UNITSLOT& s = g_UnitSlot->slot[m_SelectHero];
  for (const HeroEquipPlace& p : kEquipPlaces) {
    if (std::abs(x - p.x) > kEquipHalf || std::abs(y - p.y) > kEquipHalf) continue;
    const int worn = g_UnitSlot->GetEquipItemSlot(s, p.entry);
    if (worn < 0) return true;
    if (m_Popup == HeroPopup::kJewel || m_Popup == HeroPopup::kEnforce) return true;
    // A slot in m_LeftSlot also locks the roster, filters and grid in TouchIn until it is negative
    // again.
    m_LeftSlot = worn;
    m_RightSlot = -1;
    UpdateWindowButtons();
    return true;
  }
  return false;
}

// Works in two taps. The first picks up the hero standing at the position, the second puts the
// picked hero down; a hero tapped in the roster also serves as the first. Tapping the picked
// hero's own position drops the pick, and a first tap on an empty position leaves nothing picked.
void CHeroState::TouchArrange(int x, int y) {
  if (g_UnitSlot == nullptr) return;
  for (int p = 0; p < kPartyMax; ++p) {
    if (std::abs(x - kPositionX[p]) > kPadHalfW || std::abs(y - kPositionY[p]) > kPadHalfH) continue;
    const int placed = g_UnitSlot->party[p];
    if (m_ArrangePick < 0) {
      m_ArrangePick = placed;
      return;
    }
    const int from = g_UnitSlot->GetPartyPlace(m_ArrangePick);
    if (from == p) {
      m_ArrangePick = -1;
      return;
    }
    // The target may be empty. With a party of 3, 5, -1 and hero 3 picked, tapping the second
    // position gives 5, 3, -1, while tapping the third gives -1, 5, 3.
    if (from >= 0) {
      // Two party heroes change places.
      g_UnitSlot->party[p] = m_ArrangePick;
      g_UnitSlot->party[from] = placed;
    } else {
      // A hero from the roster takes the place; the one there leaves the party.
      if (placed >= 0) g_UnitSlot->DeleteParty(placed);
      g_UnitSlot->InsertParty(m_ArrangePick, p);
    }
    m_ArrangePick = -1;
    HookRegistPacket(kPacketUpdateUnitInfo, g_UnitSlot->party[p]);
    return;
  }
}

// Each switch is 60 to the right of the one before and both its edges count. Switch 1 covers x 290
// to 319; x 325 falls into the gap and toggles nothing.
bool CHeroState::TouchSellSwitch(int x, int y) {
  if (y < kSwitchTop || y > kSwitchBottom) return false;
  for (int i = 0; i < kSellSwitches; ++i) {
    const int left = kSwitchLeft + kSwitchStep * i;
    if (x >= left && x <= left + kSwitchW) {
      ToggleSellSwitch(i);
      return true;
    }
  }
  return false;
}
