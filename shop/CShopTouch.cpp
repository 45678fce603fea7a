// The shop's touches: the reveal holds them until its buttons show, the card row scrolls under a
// drag, and a drag never buys the card it started on.
#include <cstdlib>

#include "render/CUICtrl.h"
#include "shop/CShop.h"

namespace {

constexpr int kRowLeft = 24, kRowTop = 130, kRowRight = 774, kRowBottom = 400;
constexpr int kDragSlop = 12;

bool InRow(int x, int y) {
  return x >= kRowLeft && x <= kRowRight && y >= kRowTop && y <= kRowBottom;
}

}  // namespace

void CShop::SetCardsEnabled(bool on) {
  for (int i = 0; i < m_CardCount; ++i) m_pUI->SetEnable(kShopCardFirst + i, on ? 1 : 0);
}

bool CShop::TouchIn(int x, int y) {
  if (m_pUI == nullptr) return false;
  if (m_RevealState != kRevealNone) {
    if (m_RevealState == kRevealShown) m_pUI->TouchIn(x, y);
    return true;
  }
  m_PressX = x;
  m_PressY = y;
  // The buttons first, then the row's scroller under the same finger, so that a press that
  // becomes a drag scrolls the row instead of buying. A card scrolled out of the row cannot be
  // pressed where it is not shown.
  const bool row = InRow(x, y);
  SetCardsEnabled(row);
  m_pUI->SetEnable(kShopScroller, 0);
  m_pUI->TouchIn(x, y);
  m_pUI->SetEnable(kShopScroller, 1);
  if (row) {
    SetCardsEnabled(false);
    m_pUI->TouchIn(x, y);
  }
  SetCardsEnabled(true);
  return true;
}

void CShop::TouchMove(int x, int y) {
  if (m_pUI == nullptr) return;
  m_pUI->TouchMove(x, y);
  if (m_RevealState != kRevealNone) return;
  if (std::abs(x - m_PressX) > kDragSlop || std::abs(y - m_PressY) > kDragSlop)
    for (int i = 0; i < m_CardCount; ++i)
      if (m_pUI->GetState(kShopCardFirst + i) == kButtonPressed)
        m_pUI->SetState(kShopCardFirst + i, kButtonIdle);
}

void CShop::TouchOut(int x, int y) {
  if (m_pUI != nullptr) m_pUI->TouchOut(x, y);
}
