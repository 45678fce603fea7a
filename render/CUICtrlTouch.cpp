// Touches on the control table: the modal filters that decide which ids may take a touch, the
// press, drag-out and release of buttons, and the drag and fling start of the slings.
#include <cmath>

#include "render/CUICtrl.h"
#include "render/Graphics.h"
#include "render/Sound.h"

namespace {

constexpr int kClickSound = 42;
constexpr uint32_t kFlingWindowMs = 3;  // a release this soon after the last move flings

// The lobby's game-menu buttons and item-popup pairs, dead while its main scroller is stopped.
bool IsMainScrollId(int id) {
  return (id >= 11 && id <= 15) || (id >= 479 && id <= 484);
}

constexpr int kSPBuyConfirmId = 475;
constexpr int kSPBuyCancelId = 476;

}  // namespace

bool CUICtrl::PassesFilters(int id) const {
  if (g_MainScrollStop != 0 && IsMainScrollId(id)) return false;
  if (g_PopupCtrl != 0 && id != kPopupConfirmId && id != kPopupCancelId) return false;
  if (g_SPBuyPop != 0 && id != kSPBuyConfirmId && id != kSPBuyCancelId) return false;
  if (g_RegistBtn != 0 && g_PopupCtrl == 0 && !IsRegistered(id)) return false;
  return true;
}

// Strictly inside the main picture's normal frame as it is drawn.
bool CUICtrl::InsideFrame(const Control& c, int x, int y) const {
  if (g_Grp == nullptr) return false;
  const float left = c.x + c.mergeX - g_Grp->GetSpriteCenterX(c.sheet, c.frame);
  const float top = c.y + c.mergeY - g_Grp->GetSpriteCenterY(c.sheet, c.frame);
  const int w = g_Grp->GetSpriteSizeX(c.sheet, c.frame);
  const int h = g_Grp->GetSpriteSizeY(c.sheet, c.frame);
  return x > left && x < left + w && y > top && y < top + h;
}

bool CUICtrl::TouchButton(Control& c, int x, int y) {
  if (c.state != kButtonIdle || !InsideFrame(c, x, y)) return false;
  const bool hasArea = c.clickX != -1 || c.clickY != -1 || c.clickW != -1 || c.clickH != -1;
  if (hasArea && !(x >= c.clickX && x <= c.clickX + c.clickW && y >= c.clickY && y <= c.clickY + c.clickH))
    return false;
  c.state = kButtonPressed;
  c.scale = 1.f;
  if (g_Sound != nullptr) g_Sound->Play(kClickSound, false);
  return true;
}

bool CUICtrl::TouchSling(Control& c, Sling& s, int x, int y) {
  if (!(x > c.x && x < c.x + c.w && y > c.y && y < c.y + c.h)) return false;
  const float finger[2] = {static_cast<float>(x), static_cast<float>(y)};
  for (int a = 0; a < 2; ++a) {
    s.downPos[a] = s.pos[a];
    s.downFinger[a] = s.lastFinger[a] = s.prevFinger[a] = finger[a];
  }
  // The time of the last move is left alone: a touch put down and lifted without moving does
  // not fling.
  s.dragging = true;
  s.flingDir = -1;
  s.flingSpeed = 0;
  return true;
}

bool CUICtrl::TouchIn(int x, int y) {
  for (Control& c : m_Ctrl) {
    if (c.type == kUITypeFree || c.enable != 1 || !PassesFilters(c.id)) continue;
    if (c.type == kUITypeButton && TouchButton(c, x, y)) return true;
    if (c.type == kUITypeSling && c.slingIndex >= 0 && TouchSling(c, m_Sling[c.slingIndex], x, y))
      return true;
  }
  return false;
}

void CUICtrl::TouchMove(int x, int y) {
  const float finger[2] = {static_cast<float>(x), static_cast<float>(y)};
  for (Control& c : m_Ctrl) {
    if (c.type == kUITypeButton && c.state == kButtonPressed && !InsideFrame(c, x, y))
      c.state = kButtonReleasedOutside;
  }
  for (Sling& s : m_Sling) {
    if (s.id == -1 || !s.dragging) continue;
    for (int a = 0; a < 2; ++a) {
      s.prevFinger[a] = s.lastFinger[a];
      s.pos[a] = s.downPos[a] + (finger[a] - s.downFinger[a]);
    }
    s.moveTime = CUtil::_TimeGetTime();
    if (IsAxis(s.axis)) {
      const int a = s.axis;
      const float low = static_cast<float>(-s.max[a] - s.edge[a]);
      const float high = static_cast<float>(-s.min[a] + s.edge[a]);
      if (s.pos[a] < low) s.pos[a] = low;
      if (s.pos[a] > high) s.pos[a] = high;
    }
    for (int a = 0; a < 2; ++a) s.lastFinger[a] = finger[a];
  }
}

void CUICtrl::TouchOut(int x, int y) {
  for (Control& c : m_Ctrl) {
    if (c.type == kUITypeButton && c.state == kButtonPressed)
      c.state = InsideFrame(c, x, y) ? kButtonReleasedInside : kButtonReleasedOutside;
  }
  const float finger[2] = {static_cast<float>(x), static_cast<float>(y)};
  for (Sling& s : m_Sling) {
    if (s.id == -1 || !s.dragging) continue;
    s.dragging = false;
    if (!IsAxis(s.axis) || CUtil::TimeElapsed(s.moveTime) >= kFlingWindowMs) continue;
    const int a = s.axis;
    const float moved = finger[a] - s.prevFinger[a];
    const int speed = static_cast<int>(std::fabs(moved)) * s.accel;
    s.flingSpeed = speed > s.maxSpeed ? s.maxSpeed : speed;
    s.flingDir = moved > 0.f ? kFlingGrow : kFlingShrink;
    s.bounce[a] = 0.f;
  }
}
