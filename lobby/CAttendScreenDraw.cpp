// Drawing the attendance calendar: a framed panel with its ribbon and corner ornaments, the board
// of four weeks, six day cells and a large seventh one per row, each with its day, reward and
// amount, the stamp on every day taken and today's cell blinking.
#include "data/DataFileCtrl.h"
#include "data/DataGlobals.h"
#include "lobby/CAttendScreen.h"
#include "lobby/CGameLobby.h"
#include "lobby/LobbySheets.h"
#include "lobby/PanelSheets.h"
#include "net/AccountGlobals.h"
#include "render/Font.h"
#include "render/Graphics.h"

namespace {

constexpr int kTextDrop = 6;
constexpr const char* kHint[2] = {"Touch to take today's reward", "터치하면 오늘의 보상을 받습니다"};
// The day number's place in its cell's pill at the top left.
constexpr int kDayDx = 15, kDayDy = 12;

void Text(const char* text, int x, int y, int r, int g, int b) {
  g_Font->DrawText(text, static_cast<float>(x + 1), static_cast<float>(y + kTextDrop + 1), kAlignCentre, 0, 0,
                   0, 255);
  g_Font->DrawText(text, static_cast<float>(x), static_cast<float>(y + kTextDrop), kAlignCentre, r, g, b,
                   255);
}

// The attendance icon by reward code; icon 0 shares its frame with the board, so it draws nothing.
int AttendIcon(int code) {
  switch (code) {
    case 9997:
      return 3;
    case 9999:
      return 1;
    case 10000:
      return 7;
    case 10001:
      return 4;
    case 10002:
      return 5;
    case 10003:
      return 6;
    default:
      return 0;
  }
}

// The amount and its multiplication sign, centred together on x.
void DrawAmount(int amount, int x, int y) {
  const int signW = g_Grp->GetSpriteSizeX(kSheetNumber, kFrameTimes);
  g_Grp->DrawImageNumber(kNumberAmounts, amount, x + signW / 2, y, kAlignCentre);
  const int front = g_Grp->GetFrontNumberPos();
  g_Grp->SpriteBlt(kSheetNumber, kFrameTimes, static_cast<float>(front - signW / 2), static_cast<float>(y));
}

void Cell(int day, int left, int top) {
  const bool big = day % 7 == 6;
  const bool lit = CAttendScreen::CellLit(day, g_ProcTimer);
  const int frame = big ? (lit ? kFrameBigCellLit : kFrameBigCell) : (lit ? kFrameDayCellLit : kFrameDayCell);
  const int w = big ? kCalendarBigW : kCalendarCellW;
  const int cx = left + w / 2;
  g_Grp->SpriteBlt(kSheetAttend, frame, static_cast<float>(left), static_cast<float>(top));
  const AttendReward& r = g_Attendreward[day];
  const int icon = AttendIcon(r.code);
  if (icon > 0)
    g_Grp->SpriteBlt(kSheetAttend, kFrameAttendIconFirst + icon, static_cast<float>(cx - kCalendarCellW / 2),
                     static_cast<float>(top + kCalendarIconDy));
  g_Grp->SpriteBlt(kSheetAttend, kFrameAmountPlate, static_cast<float>(cx),
                   static_cast<float>(top + kCalendarAmountDy));
  DrawAmount(r.amount, cx, top + kCalendarAmountDy);
  g_Grp->DrawImageNumber(kNumberDays, day + 1, left + kDayDx, top + kDayDy, kAlignCentre);
  if (CAttendScreen::Stamped(day))
    g_Grp->SpriteBlt(kSheetAttend, big ? kFrameBigStamp : kFrameDayStamp, static_cast<float>(cx),
                     static_cast<float>(top + kCalendarStampDy));
}

}  // namespace

void CAttendScreen::Draw() {
  if (g_Grp == nullptr || g_Font == nullptr) return;
  const int lang = g_Korean ? 1 : 0;
  g_Grp->FillRectAlpha(0, 0, 800, 480, 0, 0, 0, 176);
  m_Lobby.DrawBox(kSheetCommon, 60, 30, 680, 430);
  g_Grp->SpriteBlt(kSheetCommon, kFrameCornerTL, 98, 51);
  g_Grp->SpriteBlt(kSheetCommon, kFrameCornerTR, 702, 51);
  g_Grp->SpriteBlt(kSheetCommon, kFrameCornerBL, 98, 445);
  g_Grp->SpriteBlt(kSheetCommon, kFrameCornerBR, 702, 445);
  g_Grp->SpriteBlt(kSheetAttend, kFrameCalendar, kCalendarX, kCalendarY);
  for (int r = 0; r < 4; ++r) {
    const int top = kCalendarTop + kCalendarStep * r;
    for (int c = 0; c < 6; ++c) Cell(7 * r + c, kCalendarLeft + kCalendarStep * c, top);
    Cell(7 * r + 6, kCalendarBigLeft, top);
  }
  g_Grp->SpriteBlt(kSheetCommon, kFrameAttendTitle, 400, 52);
  if (!m_bAttendReward) {
    g_Font->SetSize(15);
    Text(kHint[lang], 400, 430, 200, 240, 140);
  }
}
