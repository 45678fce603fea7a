// The lobby's calls into the frame code: the scene switch, the host's advertisement commands, the
// rewarded-video allowances, the SP recharge and the shared edit box.
#include "data/CDungeonInfo.h"
#include "engine/HostBridge.h"
#include "frame/EditInput.h"
#include "frame/FrameGlobals.h"
#include "frame/FrameTimers.h"
#include "frame/GameHooks.h"
#include "frame/HostBanner.h"
#include "lobby/CStoryMode.h"
#include "lobby/DungeonSelect.h"
#include "lobby/LobbyGlobals.h"
#include "lobby/LobbyLinks.h"
#include "save/CFileManager.h"

namespace {

// The nickname is typed into the shared box with this input type (the title's forms use 1, 2, 5).
constexpr int kInputNick = 3;
constexpr int64_t kMillisPerSecond = 1000;

void RequestLobbyScene(int next) {
  SetProcess(next);
}

int BannerLoaded() {
  return g_LoadBanner;
}

bool TakeView(_ADTIMER& timer) {
  if (timer.views <= 0) return false;
  --timer.views;
  timer.countdown = static_cast<int64_t>(timer.coolTime) * kMillisPerSecond;
  return true;
}

// Kind 8 takes the first of its allowances with a view left; kind 3 has one allowance.
bool TakeVideoView(int kind) {
  if (kind == kAdJewel) {
    for (_ADTIMER& timer : g_UnityAdTimer)
      if (TakeView(timer)) return true;
    return false;
  }
  if (kind == kAdGold) return TakeView(g_VungleTimer);
  return false;
}

void PlayVideo(int kind) {
  engine::GetHostBridge().Call(kind == kAdJewel ? "PlayUnityAd" : "PlayAd", "()V");
}

int64_t SPCountdown() {
  return g_SpChargeTimer;
}

void SaveTimers() {
  if (g_FileManager != nullptr) g_FileManager->SaveTimerInfo();
}

void EditEnable(bool visible, bool open) {
  if (visible) g_InputType = kInputNick;
  SetEditEnable(visible, open);
}

// Only the countdowns that exist have dates: events [0..3][0..3], raids 0..3.
_TIMERDATA* OpenDate(int kind, int index, int stage) {
  if (kind == kDungeonEvent && index >= 0 && index < kEventCount && stage >= 0 && stage < kEventEntryCount)
    return &g_EventTimeData[index][stage];
  if (kind == kDungeonRaid && index >= 0 && index < kRaidCount) return &g_RaidTimeData[index];
  return nullptr;
}

}  // namespace

void InstallLobbyLinks() {
  LobbyLinks links;
  links.SetProcess = &RequestLobbyScene;
  links.SetAdMob = &SetAdMob;
  links.ShowBarBanner = &ShowBarBanner;
  links.IsBannerLoaded = &BannerLoaded;
  links.TakeVideoView = &TakeVideoView;
  links.PlayVideo = &PlayVideo;
  links.GetSPCountdown = &SPCountdown;
  links.SaveTimers = &SaveTimers;
  links.SetEditEnable = &EditEnable;
  links.SetEditPos = &SetEditPos;
  links.OpenDate = &OpenDate;
  SetLobbyLinks(links);
  InstallDungeonSelect();
  InstallStoryMode();
}
