// The host's reports on a rewarded video: "startAD", "endAD", "SkippAd" and "UnableAD", delivered
// on the frame thread between frames.
#include <cstdlib>

#include "engine/HostBridge.h"
#include "frame/FrameTimers.h"
#include "frame/GameHooks.h"
#include "lobby/LobbyVideo.h"
#include "save/CFileManager.h"

namespace {

constexpr int kRollRange = 100;

engine::HostValue Nothing(engine::HostArgs) {
  return engine::HostValue{};
}

engine::HostValue EndAD(engine::HostArgs) {
  RewardVideo(static_cast<int>(lrand48() % kRollRange));
  return engine::HostValue{};
}

engine::HostValue SkippAd(engine::HostArgs) {
  SkipVideo();
  return engine::HostValue{};
}

// Whatever kind was asked for, one view of the gold video comes back at once.
engine::HostValue UnableAD(engine::HostArgs) {
  FailVideo();
  g_VungleTimer.views = 1;
  g_VungleTimer.countdown = 0;
  if (g_FileManager != nullptr) g_FileManager->SaveTimerInfo();
  return engine::HostValue{};
}

}  // namespace

void InstallVideoEntryPoints() {
  engine::HostBridge& bridge = engine::GetHostBridge();
  bridge.SetEntryPoint("startAD", &Nothing);
  bridge.SetEntryPoint("endAD", &EndAD);
  bridge.SetEntryPoint("SkippAd", &SkippAd);
  bridge.SetEntryPoint("UnableAD", &UnableAD);
}

void RemoveVideoEntryPoints() {
  engine::HostBridge& bridge = engine::GetHostBridge();
  for (const char* name : {"startAD", "endAD", "SkippAd", "UnableAD"}) bridge.SetEntryPoint(name, nullptr);
}
