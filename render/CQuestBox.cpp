// The dialog box's motion, drawing and buttons.
#include "render/CQuestBox.h"

#include <algorithm>

#include "render/CMessage.h"
#include "render/Font.h"
#include "render/Graphics.h"

CQuestBox* g_Box = nullptr;

namespace {

constexpr float kScaleStep = 0.15f;
constexpr int kAngleStep = 54;
constexpr int kPlainTextSize = 20;
constexpr int kMissionTextSize = 16;
constexpr int kMissionTextWidth = 320;
constexpr int kTextMargin = 60;  // the plain text is this much narrower than the box
constexpr int kTextInset = 30;
// The close mark: within this many pixels left of the box's right edge, from 6 above the top to
// 32 below it. The OK area: the middle of the screen, from 38 above the box's bottom.
constexpr int kCloseReach = 19;
constexpr int kCloseAbove = 6;
constexpr int kCloseBelow = 32;
constexpr int kOkLeft = 356, kOkRight = 444;
constexpr int kOkAbove = 38;
// Frames of the box sheet: the OK button and the close mark.
constexpr int kOkFrame = 18;
constexpr int kCloseFrame = 21;
constexpr int kDefaultTextSize = 16;

}  // namespace

void CQuestBox::Create(int sheet_, int frame_, int cx, int cy, int tileW_, int tileH_, int cols_, int rows_,
                       const char* text, int mode, int mission) {
  sheet = sheet_;
  frame = frame_;
  tileW = tileW_;
  tileH = tileH_;
  cols = cols_;
  rows = rows_;
  left = cx - tileW * cols / 2;
  top = cy - tileH * rows / 2;
  boxScale = 0.f;
  boxAngle = 0;
  boxState = kQuestBoxOpening;
  boxMode = mode;
  boxMission = mission;
  visible = true;
  confirm = false;
  CopyTextCut(boxText, kQuestBoxTextMax, text != nullptr ? text : "");
  if (g_Font == nullptr) return;
  if (mode != kQuestBoxPlain && mode != kQuestBoxNetwork) {
    // The mission's own text is drawn by the field's mission box; the lobby has none.
    g_Font->SetSize(kMissionTextSize);
    g_Font->CreateTextFiled(text != nullptr ? text : "", kMissionTextWidth, 255, 255, 255, 255);
  } else {
    g_Font->SetSize(kPlainTextSize);
    g_Font->CreateTextFiled(text != nullptr ? text : "", std::max(1, cols * tileW - kTextMargin), 255, 255,
                            255, 255);
  }
  g_Font->SetSize(kDefaultTextSize);
}

void CQuestBox::Process() {
  if (boxState == kQuestBoxOpening) {
    boxScale += kScaleStep;
    boxAngle += kAngleStep;
    if (boxScale >= 1.f) {
      boxScale = 1.f;
      boxAngle = 0;
      boxState = kQuestBoxOpen;
    }
  } else if (boxState == kQuestBoxClosing) {
    boxScale -= kScaleStep;
    boxAngle -= kAngleStep;
    if (boxScale <= 0.f) {
      boxScale = 0.f;
      boxState = kQuestBoxClosed;
    }
  }
}

void CQuestBox::Draw() {
  if (!visible || boxState == kQuestBoxClosed || g_Grp == nullptr || cols < 2 || rows < 2) return;
  const int w = cols * tileW, h = rows * tileH;
  const float cx = static_cast<float>(left) + w / 2.f, cy = static_cast<float>(top) + h / 2.f;
  // The nine cells on the tile grid, every cell pulled towards the middle by the opening scale.
  for (int r = 0; r < rows; ++r) {
    const int band = r == 0 ? 0 : (r == rows - 1 ? 2 : 1);
    for (int c = 0; c < cols; ++c) {
      const int column = c == 0 ? 0 : (c == cols - 1 ? 2 : 1);
      const float tx = cx + (static_cast<float>(left + c * tileW) - cx) * boxScale;
      const float ty = cy + (static_cast<float>(top + r * tileH) - cy) * boxScale;
      g_Grp->SpriteBlt3(sheet, frame + band * 3 + column, static_cast<int>(tx), static_cast<int>(ty),
                        boxScale, boxScale);
    }
  }
  if (boxState != kQuestBoxOpen) return;
  if (g_Font != nullptr) g_Font->DrawTextFiled(left + kTextInset, top + kTextInset, kAlignLeft);
  g_Grp->SpriteBlt(sheet, kCloseFrame, left + w - kCloseReach / 2, top + kCloseBelow / 2 - kCloseAbove);
  g_Grp->SpriteBlt(sheet, kOkFrame, (kOkLeft + kOkRight) / 2, top + h - kOkAbove / 2);
}

bool CQuestBox::TouchIn(int x, int y) {
  if (boxState == kQuestBoxClosing || boxState == kQuestBoxClosed) return false;
  const int right = left + cols * tileW;
  const int bottom = top + rows * tileH;
  const bool onClose =
      x >= right - kCloseReach && x <= right && y >= top - kCloseAbove && y <= top + kCloseBelow;
  const bool onOk = x >= kOkLeft && x <= kOkRight && y >= bottom - kOkAbove && y <= bottom;
  if (!onClose && !onOk) return false;
  confirm = onOk;
  boxState = kQuestBoxClosing;
  return true;
}
