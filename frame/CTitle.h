// The title scene (scene 1): the title picture and the build version. The cloud download offer,
// the advertisement wait and the way on to the lobby come with the title's own screens.
#pragma once

#include "data/IProcess.h"

// The title picture's sheet slot, which the loading screen shows too.
inline constexpr int kTitleSheet = 0;

class CTitle : public IProcess {
 public:
  void Draw() override;
  // The developer's battle start (frame/DeveloperStart.h) leaves from here.
  void Process() override;
  void Init() override {}
  // Releases the title's sheets and its music.
  void Free() override;
  void TouchIn(int, int) override {}
  void TouchOut(int, int) override {}
  void TouchMove(int, int) override {}
  int SendMess(int, int, int, int) override { return 0; }
};
