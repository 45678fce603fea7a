// The rules of the lobby's cloud upload dialog: yes or no on the offer and on a failure, the touch
// that ends the game once the save is in the cloud, and no touch at all while it is being sent.
#include "engine/Log.h"
#include "lobby/CGameLobby.h"
#include "lobby/LobbyGlobals.h"
#include "net/NetProgressLinks.h"
#include "save/CFileManager.h"

namespace {

// The touch areas of the yes and no buttons (frames 25 and 26 of the box sheet).
constexpr int kYesLeft = 306, kYesRight = 388;
constexpr int kNoLeft = 405, kNoRight = 489;
constexpr int kButtonTop = 318, kButtonBottom = 345;

bool InButtonRow(int y) {
  return y > kButtonTop && y <= kButtonBottom;
}
bool OnYes(int x, int y) {
  return InButtonRow(y) && x > kYesLeft && x <= kYesRight;
}
bool OnNo(int x, int y) {
  return InButtonRow(y) && x > kNoLeft && x <= kNoRight;
}

void StartUpload() {
  if (g_FileManager != nullptr) g_FileManager->SaveUploadInfo();
}

// The save now lives in the cloud and no longer on this device: the game ends, so that nothing
// played here afterwards is lost with the next device's download.
void EndGame() {
  const NetProgressLinks& links = GetNetProgressLinks();
  if (links.exitGame == nullptr) {
    engine::Log("lobby: the upload is done but nothing ends the game");
    return;
  }
  *links.exitGame = 1;
}

}  // namespace

void CGameLobby::TouchUpload(int x, int y) {
  switch (g_UploadDataState) {
    case kUploadAsk:
      if (OnYes(x, y)) {
        g_UploadDataState = kUploadSending;
        StartUpload();
      } else if (OnNo(x, y)) {
        g_UploadDataState = 0;
      }
      return;
    case kUploadSent:
      EndGame();
      return;
    case kUploadSendFailed:
      if (g_FileManager != nullptr) g_FileManager->m_bCloud = 0;
      // A second try keeps the failure shown until its own result arrives.
      if (OnYes(x, y))
        StartUpload();
      else if (OnNo(x, y))
        g_UploadDataState = 0;
      return;
    default:
      // While the files go (2) the dialog waits for the service's answers.
      return;
  }
}
