// The title scene's drawing: the picture and version, then either the cloud download box, the
// promotional pictures over the dimmed title, or the blinking waiting line.
#include <cstdio>

#include "data/DataFileCtrl.h"
#include "data/DataGlobals.h"
#include "frame/CTitle.h"
#include "frame/FrameGlobals.h"
#include "frame/HostBanner.h"
#include "lobby/LobbyGlobals.h"
#include "net/CHttpCtrl2.h"
#include "net/HttpGlobals.h"
#include "render/Font.h"
#include "render/Graphics.h"
#include "save/CFileManager.h"
#include "save/CloudDialogDraw.h"

namespace {

constexpr int kBoxSheet = kCloudBoxSheet;
// The close mark comes from the cloud box's sheet, so that sheet is needed even when no download
// box is shown.
constexpr int kCloseFrame = 22;
constexpr int kBoxCols = 20, kBoxRows = 12, kBoxLeft = 210, kBoxTop = 145;
// The emblem beside the box's title, and the progress bar under the percentage.
constexpr int kEmblemX = 254, kEmblemY = 186;
constexpr int kProgressY = 348;
// The offer's and the download's text, both languages: a block whose last line ends at this y
// stays clear of the title at 190 (the Korean text at 240 would run into it).
constexpr int kOfferBodyY = 270;
constexpr int kVeilAlpha = 175;
// The line shows for the first half of each period: a g_ProcTimer of 40 leaves 8 and draws it, 50
// leaves 18 and hides it.
constexpr int kWaitPeriod = 32, kWaitOnFrames = 16;
constexpr int kTouchPeriod = 20, kTouchOnFrames = 10;

// Centres on x 400, the middle of the 800 wide screen, in the font's current size, so the caller
// sets the size first.
void White(const char* text, int y) {
  g_Font->DrawText(text, 400, static_cast<float>(y), kAlignCentre, 255, 255, 255, 255);
}

}  // namespace

// Draws from back to front and returns at the first state that applies: save check still running,
// download box, promotional pictures, and last the waiting line. It can also leave for the lobby
// by itself.
void CTitle::Draw() {
  g_Grp->SpriteBlt(kTitleSheet, 0, 400, 240);
  char version[32];
  std::snprintf(version, sizeof version, "VER 1.0.%d", kBuildNumber);
  // The black copy, one pixel right and down, must come first to lie as a shadow under the white
  // one.
  g_Font->DrawText(version, 791, 31, kAlignRight, 0, 0, 0, 255);
  g_Font->DrawText(version, 790, 30, kAlignRight, 255, 255, 255, 255);
  if (g_FileManager == nullptr || !g_FileManager->m_bUploadChecked) return;
  // States 5 to 8 belong to the download and keep the pictures and the lobby back until a touch on
  // the success box sets the state to 0. States 1 to 4 have no box here and fall through.
  if (g_UploadDataState > 4) {
    DrawDownloadBox();
    return;
  }
  // TouchIn tests the same three conditions before it accepts a touch on the pictures; keep the
  // two in step.
  if (g_LoadBanner && g_HttpCtrl != nullptr && g_HttpCtrl->m_UID >= 0) {
    // With no picture to show there is nothing to close, so the title moves on without a touch.
    if (g_HttpCtrl->m_BannerCnt < 1) {
      SetProcess(kSceneLobby);
      return;
    }
    // Painted again over the version text, so that the veil and the pictures lie on a plain title.
    g_Grp->SpriteBlt(kTitleSheet, 0, 400, 240);
    g_Grp->FillRectAlpha(0, 0, 800, 480, 0, 0, 0, kVeilAlpha);
    g_HttpCtrl->DrawLocalBanner();
    // The touch area for this mark is set apart in CTitle.cpp, x 749 to 799 and y 1 to 49; move
    // both together.
    g_Grp->SpriteBlt3(kBoxSheet, kCloseFrame, 770, 30, 1.5f, 1.5f);
    return;
  }
  if (g_ProcTimer % kWaitPeriod < kWaitOnFrames) {
    g_Font->SetConvertUTF8(true);
    const char* wait = g_Korean ? "잠시만 기다려 주세요." : "Please Wait....";
    g_Font->DrawText(wait, 401, 411, kAlignCentre, 0, 0, 0, 255);
    g_Font->DrawText(wait, 400, 410, kAlignCentre, 235, 255, 255, 255);
  }
}

// Changes the font size for its texts and puts the caller's size back on both ways out.
void CTitle::DrawDownloadBox() {
  const int size = g_Font->GetSize();
  DrawCloudCellBox(kBoxCols, kBoxRows, kBoxLeft, kBoxTop);
  const int emblem = g_UploadDataState == kUploadDownloaded       ? kCloudEmblemDone
                     : g_UploadDataState == kUploadDownloadFailed ? kCloudEmblemFailed
                                                                  : kCloudEmblemDown;
  DrawCloudEmblem(emblem, kEmblemX, kEmblemY);
  g_Font->SetConvertUTF8(true);
  const bool ko = g_Korean != 0;
  const bool touchLine = g_ProcTimer % kTouchPeriod < kTouchOnFrames;
  int bodySize = 16;
  switch (g_UploadDataState) {
    case kUploadOffer:
      g_Font->SetSize(18);
      White(ko ? "데이터 이전" : "Cloud Storage Download", 190);
      g_Font->SetSize(bodySize);
      White(ko ? "서버에 저장된 데이터가 있습니다.\r\n아무곳이나 터치 하면 데이터를 가져옵니다!\r\n"
               : "There is data stored on the Cloud.\r\nTouch anywhere to download data!\r\n",
            kOfferBodyY);
      White(g_strUploadInfo, 290);
      break;
    case kUploadDownloading: {
      g_Font->SetSize(18);
      White(ko ? "클라우드 접속중" : "downloading", 190);
      g_Font->SetSize(bodySize);
      White(ko ? "저장된 데이터를 가져 오고 있습니다\r\n잠시만 기다려 주십시요!\r\n"
               : "Downloading the data in cloud.\r\nPlease wait!\r\n",
            kOfferBodyY);
      White(g_strUploadInfo, 290);
      // The longest int takes 11 characters, so with the percent sign and the terminator 13 of the
      // 16 bytes are used.
      char progress[16];
      std::snprintf(progress, sizeof progress, "%d%%", g_FileManager->m_Progress);
      White(progress, 330);
      DrawCloudProgress(g_FileManager->m_Progress, 400, kProgressY);
      g_Font->SetSize(size);
      // Leaves before the touch line, because TouchIn ignores touches during the download and the
      // percentage already stands at y 330.
      return;
    }
    case kUploadDownloaded:
      g_Font->SetSize(18);
      White(ko ? "이전 성공" : "Download success", 190);
      // The longer English sentences get a smaller size, which the touch line below then shares.
      bodySize = ko ? 16 : 14;
      g_Font->SetSize(bodySize);
      White(ko ? "데이터를 가져오는데 성공하였습니다!\r\n이어서 플레이가 가능하십니다!"
               : "Your data downloaded successfully from cloud!\r\nyou can play continuously!",
            260);
      break;
    // A touch here goes back to the offer, and it takes a second touch to start the download
    // again.
    case kUploadDownloadFailed:
      g_Font->SetSize(18);
      White(ko ? "이전 실패" : "Download fail", 190);
      g_Font->SetSize(bodySize);
      White(ko ? "데이터를 가져오는데 실패하였습니다!\r\n재시도 합니다! (인터넷 연결 확인 필수)"
               : "Your data fail to download from cloud.\r\nPlease check your internet connection!\r\nDo you "
                 "want to try again?",
            260);
      break;
    default:
      break;
  }
  if (touchLine) White("touch the screen", 330);
  g_Font->SetSize(size);
}
