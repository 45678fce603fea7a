// The boxes the frame loop shows while a save or load job has failed: the network error box for a
// cloud job, the storage box for a local write. The game waits, nothing is lost, and a touch
// tries the job again.
#include "data/DataFileCtrl.h"
#include "data/DataGlobals.h"
#include "render/CMessage.h"
#include "render/Font.h"
#include "render/Graphics.h"
#include "save/CFileManager.h"
#include "save/CloudDialogDraw.h"

namespace {

constexpr int kBoxX = 200;
constexpr int kBoxY = 160;
constexpr int kBoxW = 400;
constexpr int kBoxH = 160;
constexpr int kPopupFrameFirst = 19;  // the nine parts of the popup frame

// The network error box: 16 by 10 cells of the box sheet.
constexpr int kNetCols = 16, kNetRows = 10, kNetLeft = 248, kNetTop = 145;
constexpr int kNetEmblemX = 286, kNetEmblemY = 184;
constexpr int kTouchPeriod = 20, kTouchOnFrames = 10;

void DrawNetworkErrorBox() {
  DrawCloudCellBox(kNetCols, kNetRows, kNetLeft, kNetTop);
  DrawCloudEmblem(kCloudEmblemFailed, kNetEmblemX, kNetEmblemY);
  if (g_Font == nullptr) return;
  const int sizeBefore = g_Font->GetSize();
  g_Font->SetSize(24);
  g_Font->DrawText("Network Error!", 400, 210, kAlignCentre, 255, 255, 255, 255);
  g_Font->DrawText("Try Again!", 400, 250, kAlignCentre, 255, 255, 255, 255);
  g_Font->SetSize(16);
  if (g_ProcTimer % kTouchPeriod < kTouchOnFrames)
    g_Font->DrawText("touch the screen", 400, 300, kAlignCentre, 255, 255, 255, 255);
  g_Font->SetSize(sizeBefore);
}

}  // namespace

void CFileManager::DrawBox() {
  if (!m_bError || g_Grp == nullptr) return;
  // A cloud job failed or timed out: the service, not the device, is at fault.
  if (m_bCloud) {
    DrawNetworkErrorBox();
    return;
  }
  g_Grp->FillRectAlpha(0, 0, 800, 480, 0, 0, 0, 140);
  // A plain panel keeps the text legible at any moment; the popups' own frame goes over it once
  // their sheet is loaded.
  g_Grp->FillRect(kBoxX, kBoxY, kBoxW, kBoxH, 38, 30, 52, 255);
  g_Grp->DrawRect(kBoxX, kBoxY, kBoxW, kBoxH, 235, 190, 90, 3);
  if (g_Message != nullptr) g_Message->DrawBox(kPopupFrameFirst, kBoxX, kBoxY, kBoxW, kBoxH);
  if (g_Font == nullptr) return;
  const bool korean = g_Korean != 0;
  g_Font->DrawText(korean ? "저장하지 못했습니다" : "Saving the game failed", 400, kBoxY + 40, 1, 255, 230,
                   160, 255);
  g_Font->DrawText(korean ? "저장 공간을 확인하세요" : "Check the free storage space", 400, kBoxY + 80, 1,
                   230, 230, 230, 255);
  g_Font->DrawText(korean ? "화면을 누르면 다시 시도합니다" : "Touch to try again", 400, kBoxY + 115, 1, 230,
                   230, 230, 255);
}
