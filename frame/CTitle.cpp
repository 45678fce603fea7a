// The title scene's rules: the touch that answers the download box or leaves for the lobby (or
// opens a promotional picture's link), the new account's saved login, and the release.
#include "frame/CTitle.h"

#include <cstring>

#include "data/DataGlobals.h"
#include "frame/DeveloperStart.h"
#include "frame/FrameGlobals.h"
#include "frame/HostBanner.h"
#include "lobby/LobbyGlobals.h"
#include "net/CHttpCtrl2.h"
#include "net/NetGlobals.h"
#include "render/Graphics.h"
#include "render/Sound.h"
#include "save/CFileManager.h"

namespace {
// Sheets the title and its loading screens use, released with it.
constexpr int kTitleSheets[] = {0, 1, 3, 4};
// The close corner of the promotional pictures.
constexpr int kCloseLeft = 749, kCloseRight = 799, kCloseTop = 1, kCloseBottom = 49;
}  // namespace

void CTitle::Process() {
  if (!RunDeveloperBattle() && !RunDeveloperStory() && !RunDeveloperArena()) RunDeveloperLobby();
}

void CTitle::Free() {
  for (int sheet : kTitleSheets) g_Grp->UnloadSprite(sheet);
  g_Sound->Unload(kMusicSlot);
}

void CTitle::TouchIn(int x, int y) {
  if (g_FileManager != nullptr && g_FileManager->m_bUploadChecked && g_UploadDataState > 0) {
    // The cloud download's own states take the touch; the upload's (1 to 4) and a running
    // download ignore it.
    switch (g_UploadDataState) {
      case kUploadOffer:
        g_UploadDataState = kUploadDownloading;
        g_FileManager->DownLoadUploadFile();
        break;
      case kUploadDownloaded:
        g_UploadDataState = 0;
        break;
      case kUploadDownloadFailed:
        g_UploadDataState = kUploadOffer;
        break;
      default:
        break;
    }
    return;
  }
  if (!g_LoadBanner || g_HttpCtrl == nullptr || g_HttpCtrl->m_UID < 0) return;
  if (x >= kCloseLeft && x <= kCloseRight && y >= kCloseTop && y <= kCloseBottom) {
    SetProcess(kSceneLobby);
    return;
  }
  if (g_HttpCtrl->TouchBanner(x, y) == 0) SetProcess(kSceneLobby);
}

int CTitle::SendMess(int msg, int, int, int) {
  if (msg == kMessAccountConfirmed) {
    std::memset(g_RegistID, 0, sizeof g_RegistID);
    std::memcpy(g_RegistID, g_strInputID, sizeof g_RegistID - 1);
    if (g_FileManager != nullptr) g_FileManager->SaveLoginInfo();
  }
  return 0;
}
