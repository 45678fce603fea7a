// The HTTP service controller's drawing and touch: the error box over the whole screen, and the
// promotional pictures stacked in the middle with their links.
#include <cstring>

#include "data/DataFileCtrl.h"
#include "data/DataGlobals.h"
#include "engine/HostBridge.h"
#include "net/CHttpCtrl2.h"
#include "net/HttpGlobals.h"
#include "render/Font.h"
#include "render/Graphics.h"

namespace {

// Puts the controller's state on the screen and turns a touch on a picture into an opened link.
// DrawErrBox chooses its text by m_ErrState and draws nothing while there is no error.
// DrawLocalBanner and TouchBanner both take their positions from BannerTop with the same clamped
// count, so the touch areas follow the drawn layout.
constexpr int kBoxSheet = 77;
constexpr int kBoxCols = 20;
constexpr int kBoxRows = 8;
constexpr int kBoxTile = 19;
constexpr int kBoxLeft = 210;
constexpr int kBoxTop = 145;
constexpr int kAlignTopLeft = 0;
constexpr int kVeilAlpha = 175;
constexpr int kBlinkPeriod = 20;
constexpr int kBlinkOnFrames = 10;
constexpr int kTextSize = 18;
// The pictures are 480 by 240, stacked and centred vertically from x 160.
constexpr int kBannerLeft = 160;
constexpr int kBannerRight = 639;
constexpr int kBannerHeight = 240;

int BoxTileFrame(int col, int row) {
  // Chooses among 3 by 3 frames: corners, edges and a repeated middle. The top right tile, column
  // 19 of row 0, gets 0 + 2 = 2; an inner tile gets 3 + 1 = 4.
  const int r = row == 0 ? 0 : row == kBoxRows - 1 ? 2 : 1;
  const int c = col == 0 ? 0 : col == kBoxCols - 1 ? 2 : 1;
  return 3 * r + c;
}

int BannerTop(int count, int index) {
  // One picture starts at y 120; two start at 0 and 240 and fill the 480 lines; with three the
  // first starts at -120, so the outer two are half off the screen.
  return 240 - kBannerHeight / 2 * count + kBannerHeight * index;
}

}  // namespace

void CHttpCtrl2::DrawErrBox() {
  if (g_Grp == nullptr || g_Font == nullptr || m_ErrState <= kHttpNoError) return;
  // Drawn before the tiles, so that it darkens what lies behind the box and not the box itself.
  if (m_ErrState == kHttpNewerBuild) g_Grp->FillRectAlpha(0, 0, 800, 480, 0, 0, 0, kVeilAlpha);
  for (int j = 0; j < kBoxRows; ++j)
    for (int i = 0; i < kBoxCols; ++i)
      g_Grp->SpriteBlt(kBoxSheet, BoxTileFrame(i, j), kBoxLeft + kBoxTile * i, kBoxTop + kBoxTile * j);
  const char* title = nullptr;
  const char* message = nullptr;
  if (m_ErrState == kHttpNewerBuild) {
    title = g_Korean ? "버전에러" : "Version check";
    message = g_Korean ? "새버젼이 나왔습니다.\r\n클릭시 마켓으로 이동합니다."
                       : "New version launched.\r\nIf you touch the screen,go to market!";
  } else {
    title = g_Korean ? "네트웍 에러" : "Network Error";
    message = g_Korean ? "서버 접속에 실패하였습니다.\r\n클릭시 다시 시도합니다."
                       : "Fail to connect Server!\r\nIf you touch the screen,connect again!";
  }
  // The font is shared through g_Font, so its size is kept here and put back after the last text.
  const int size = g_Font->GetSize();
  g_Font->SetSize(kTextSize);
  g_Font->SetConvertUTF8(true);
  g_Font->DrawText(title, 400, 190, kAlignCentre, 255, 255, 255, 255);
  g_Font->DrawText(message, 400, 240, kAlignCentre, 255, 255, 255, 255);
  if (m_ErrState == kHttpRequestFailed && !g_Korean && g_strUploadInfo[0] != '\0')
    g_Font->DrawText(g_strUploadInfo, 400, 290, kAlignCentre, 255, 255, 255, 255);
  // Shown for 10 of every 20 counts of g_ProcTimer, which makes the line blink.
  if (g_ProcTimer % kBlinkPeriod < kBlinkOnFrames)
    g_Font->DrawText("touch the screen", 400, 280, kAlignCentre, 255, 255, 255, 255);
  g_Font->SetSize(size);
}

void CHttpCtrl2::DrawLocalBanner() {
  if (g_Grp == nullptr) return;
  const int n = m_BannerCnt < kHttpBannerMax ? m_BannerCnt : kHttpBannerMax;
  for (int i = 0; i < n; ++i)
    if (m_pBanner[i] != nullptr)
      g_Grp->DrawImage(m_pBanner[i], kBannerLeft, BannerTop(n, i), 0, kAlignTopLeft);
}

int CHttpCtrl2::TouchBanner(int x, int y) {
  const int n = m_BannerCnt < kHttpBannerMax ? m_BannerCnt : kHttpBannerMax;
  for (int i = 0; i < n; ++i) {
    const int top = BannerTop(n, i);
    // The top and left edges are left out: a single picture answers for y 121 to 359 and x 161 to
    // 639.
    if (top < y && y <= top + kBannerHeight - 1 && kBannerLeft < x && x <= kBannerRight) {
      // The length is passed along with the bytes, and the search for the terminator ends after 99
      // of the field's 100.
      const size_t length = strnlen(m_BannerAddr[i], kHttpAddrSize - 1);
      engine::GetHostBridge().Call("OpenSite", "([B)V",
                                   {engine::HostValue::Bytes(std::string_view(m_BannerAddr[i], length))});
      return 1;
    }
  }
  return 0;
}
