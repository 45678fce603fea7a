// The title scene (scene 1): the title picture and the build version, the cloud download's offer
// box and its states, the wait for the host's advertisement and the HTTP service's account, then
// the promotional pictures with their close corner, and the way on to the lobby.
#pragma once

#include "data/IProcess.h"

// The title picture's sheet slot, which the loading screen shows too.
inline constexpr int kTitleSheet = 0;
// The game server's confirmation of a new account (the login data are then saved).
inline constexpr int kMessAccountConfirmed = 10000;
// Cloud download states of g_UploadDataState the title shows and answers.
inline constexpr int kUploadOffer = 5;
inline constexpr int kUploadDownloading = 6;
inline constexpr int kUploadDownloaded = 7;
inline constexpr int kUploadDownloadFailed = 8;

class CTitle : public IProcess {
 public:
  void Draw() override;
  // The developer's starts (frame/DeveloperStart.h) leave from here.
  void Process() override;
  void Init() override {}
  // Releases the title's sheets and its music.
  void Free() override;
  void TouchIn(int x, int y) override;
  void TouchOut(int, int) override {}
  void TouchMove(int, int) override {}
  int SendMess(int msg, int a, int b, int c) override;

 private:
  void DrawDownloadBox();
};
