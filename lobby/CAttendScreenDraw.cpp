// Drawing the attendance calendar: a framed panel of four weeks, six small cells and a large
// seventh one per row, each with its day, reward and amount, the stamp on every day taken and
// today's cell blinking.
#include <cstdio>

#include "data/DataFileCtrl.h"
#include "data/DataGlobals.h"
#include "lobby/CAttendScreen.h"
#include "lobby/LobbySheets.h"
#include "net/AccountGlobals.h"
#include "render/Font.h"
#include "render/Graphics.h"

namespace {

constexpr int kTextDrop = 6;
constexpr int kCellW = 76, kBigW = 150, kCellH = 76;
constexpr const char* kTitle[2] = {"Attendance", "출석 보상"};
constexpr const char* kHint[2] = {"Touch to take today's reward", "터치하면 오늘의 보상을 받습니다"};
constexpr const char* kBox[2] = {"Box", "상자"};
constexpr const char* kTaken[2] = {"GOT", "획득"};

void Text(const char* text, int x, int y, int r, int g, int b) {
  g_Font->DrawText(text, static_cast<float>(x + 1), static_cast<float>(y + kTextDrop + 1), kAlignCentre, 0, 0,
                   0, 255);
  g_Font->DrawText(text, static_cast<float>(x), static_cast<float>(y + kTextDrop), kAlignCentre, r, g, b,
                   255);
}

void Cell(int day, int left, int top, int w, int lang) {
  const bool lit = CAttendScreen::CellLit(day, g_ProcTimer);
  g_Grp->FillRect(left, top, w, kCellH, lit ? 150 : 78, lit ? 110 : 58, lit ? 50 : 40, 255);
  g_Grp->DrawRect(left, top, w, kCellH, lit ? 255 : 150, lit ? 230 : 112, lit ? 120 : 64, lit ? 3 : 1);
  char line[24];
  std::snprintf(line, sizeof line, "%d", day + 1);
  g_Font->SetSize(13);
  Text(line, left + 12, top + 10, 240, 220, 190);
  const AttendReward& r = g_Attendreward[day];
  const int cx = left + w / 2;
  int icon = -1;
  if (r.code == 9997) icon = kFrameIconGold;
  if (r.code == 9999) icon = kFrameIconJewel;
  if (r.code == 10000) icon = kFrameIconSP;
  if (icon >= 0)
    g_Grp->SpriteBlt(kSheetCommon, icon, static_cast<float>(cx), static_cast<float>(top + 34));
  else
    Text(kBox[lang], cx, top + 34, 250, 200, 120);
  std::snprintf(line, sizeof line, "x%d", r.amount);
  Text(line, cx, top + 62, 255, 240, 200);
  if (CAttendScreen::Stamped(day)) {
    g_Grp->FillRect(left + 4, top + 4, w - 8, kCellH - 8, 0, 0, 0, 90);
    g_Grp->DrawRect(cx - 22, top + 14, 44, 44, 220, 50, 40, 3);
    g_Font->SetSize(20);
    Text(kTaken[lang], cx, top + 36, 235, 60, 50);
  }
}

}  // namespace

void CAttendScreen::Draw() {
  if (g_Grp == nullptr || g_Font == nullptr) return;
  const int lang = g_Korean ? 1 : 0;
  g_Grp->FillRectAlpha(0, 0, 800, 480, 0, 0, 0, 176);
  g_Grp->FillRect(60, 30, 680, 430, 58, 40, 28, 255);
  g_Grp->DrawRect(60, 30, 680, 430, 214, 170, 96, 3);
  g_Font->SetSize(22);
  Text(kTitle[lang], 400, 52, 250, 214, 140);
  for (int r = 0; r < 4; ++r) {
    const int top = 83 + 82 * r;
    for (int c = 0; c < 6; ++c) Cell(7 * r + c, 70 + 82 * c, top, kCellW, lang);
    Cell(7 * r + 6, 562, top, kBigW, lang);
  }
  if (!m_bAttendReward) {
    g_Font->SetSize(15);
    Text(kHint[lang], 400, 420, 200, 240, 140);
  }
}
