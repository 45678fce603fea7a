// Drawing the control table: buttons in their pressed, releasing, idle and grey looks with their
// number or third picture and the two title sparkles, and message boxes at their current size.
#include "render/CUICtrl.h"
#include "render/Graphics.h"

namespace {

constexpr int kBoxTile = 59;

// Buttons whose number is a price or an amount, drawn with thousands separators.
constexpr int kCommaNumberFirst = 1002;
constexpr int kCommaNumberLast = 1011;

// The sparkles of the two title buttons: each runs four frames per picture while the table's
// counter passes through its window.
constexpr int kSparkleFrameTicks = 4;
constexpr int kStartSparkleId = 1;
constexpr int kStartSparkleSheet = 706;
// Both ends count: 16 ticks at four per picture show frames 0 to 3.
constexpr int kStartSparkleFrom = 50, kStartSparkleTo = 65;
constexpr int kSecondSparkleId = 2;
constexpr int kSecondSparkleSheet = 707;
// Twenty ticks each, frames 0 to 4. The third window starts right after the second and plays the
// same sheet again at an offset.
constexpr int kSecondSparkleFrom = 60, kSecondSparkleTo = 79;
constexpr int kThirdSparkleFrom = 80, kThirdSparkleTo = 99;
constexpr int kThirdSparkleDx = 16, kThirdSparkleDy = -10;

}  // namespace

// Draws in record order, so later slots cover earlier ones. Disabled controls are left out here;
// only Draw(id) shows a disabled button, in grey. Slings have no picture of their own.
void CUICtrl::Draw() {
  if (g_Grp == nullptr) return;
  for (const Control& c : m_Ctrl) {
    if (c.type == kUITypeFree || c.show != 1 || c.enable != 1) continue;
    if (c.type == kUITypeButton) DrawButton(c, false);
    if (c.type == kUITypeMessageBox) DrawMessageBox(c);
  }
}

void CUICtrl::Draw(int id) {
  const Control* c = Find(id);
  if (g_Grp == nullptr || c == nullptr || c->show != 1) return;
  if (c->type == kUITypeButton) DrawButton(*c, c->enable != 1);
  if (c->type == kUITypeMessageBox) DrawMessageBox(*c);
}

// Layers go from back to front: main picture, second picture, then the number or third picture.
// Both callers have already checked g_Grp.
void CUICtrl::DrawButton(const Control& c, bool grey) {
  Graphics& g = *g_Grp;
  const int x = static_cast<int>(c.x), y = static_cast<int>(c.y);
  const int mainX = x + c.mergeX, mainY = y + c.mergeY;
  const int numberX = x + c.numberX, numberY = y + c.numberY;
  // The flag makes these two exclusive, as both read the same fields.
  const bool hasNumber = c.numberFlag == 1 && c.thirdSheet != -1;
  const bool hasThird = c.numberFlag != 1 && c.thirdSheet != -1;

  // Covers the press and the growing back after release, when the normal frame returns but the
  // scale is still below 1. This path ignores grey and draws no sparkles.
  if (c.state != kButtonIdle) {
    const bool pressed = c.state == kButtonPressed;
    const float s = c.scale;
    g.SpriteBlt3(c.sheet, pressed ? c.pressedFrame : c.frame, mainX, mainY, s, s);
    if (c.secondSheet != -1)
      g.SpriteBlt3(c.secondSheet, pressed ? c.secondPressedFrame : c.secondFrame, x, y, s, s);
    if (hasNumber)
      g.DrawImageNumber(c.thirdSheet, c.thirdFrame, numberX, numberY, kOpaque, 0, 0, s, s, c.numberAlign);
    if (hasThird) g.SpriteBlt3(c.thirdSheet, c.thirdFrame, x, y, s, s);
    return;
  }

  if (grey) {
    g.SpriteBlt2(c.sheet, c.frame, mainX, mainY, kOpaque, kEffectGrey, 0, 0);
    if (c.secondSheet != -1) g.SpriteBlt2(c.secondSheet, c.secondFrame, x, y, kOpaque, kEffectGrey, 0, 0);
    if (hasThird) g.SpriteBlt2(c.thirdSheet, c.thirdFrame, x, y, kOpaque, kEffectGrey, 0, 0);
  } else {
    g.SpriteBlt(c.sheet, c.frame, mainX, mainY);
    if (c.secondSheet != -1) g.SpriteBlt(c.secondSheet, c.secondFrame, x, y);
    if (hasThird) g.SpriteBlt(c.thirdSheet, c.thirdFrame, x, y);
  }
  // The number keeps its normal look on a grey button, since no grey effect is passed for it.
  if (hasNumber) {
    if (c.id >= kCommaNumberFirst && c.id <= kCommaNumberLast) g.SetComma(0, 0);
    g.DrawImageNumber(c.thirdSheet, c.thirdFrame, numberX, numberY, c.numberAlign);
  }
  if (grey) return;

  // The counter runs from 0 to 100 and wraps, so each sparkle plays once per round. At 57 the
  // first shows frame (57 - 50) / 4 = 1.
  const int t = m_Counter;
  if (c.id == kStartSparkleId && t >= kStartSparkleFrom && t <= kStartSparkleTo)
    g.SpriteBlt(kStartSparkleSheet, (t - kStartSparkleFrom) / kSparkleFrameTicks, x, y);
  if (c.id == kSecondSparkleId) {
    if (t >= kSecondSparkleFrom && t <= kSecondSparkleTo)
      g.SpriteBlt(kSecondSparkleSheet, (t - kSecondSparkleFrom) / kSparkleFrameTicks, x, y);
    if (t >= kThirdSparkleFrom && t <= kThirdSparkleTo)
      g.SpriteBlt(kSecondSparkleSheet, (t - kThirdSparkleFrom) / kSparkleFrameTicks, x + kThirdSparkleDx,
                  y + kThirdSparkleDy);
  }
}

// A box's position is its middle, unlike the corner-based DrawBox call, so it grows evenly to all
// sides: at x 400 a width of 120 starts at 340, a width of 300 at 250.
void CUICtrl::DrawMessageBox(const Control& c) {
  const int w = c.boxWidth, h = c.boxHeight;
  g_Grp->DrawBox(c.sheet, c.frame, static_cast<int>(c.x) - w / 2, static_cast<int>(c.y) - h / 2, w, h,
                 kBoxTile, kBoxTile);
}
