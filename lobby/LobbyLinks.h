// The calls the lobby makes into the frame code built above it: the scene switch, the host's
// advertisement commands, the rewarded-video allowances, the SP recharge countdown and the shared
// text-entry box. The frame code installs the table at start-up; a call that finds no function is
// skipped (its name logged once) and gives the empty answer, so the lobby also runs alone in tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct _TIMERDATA;

struct LobbyLinks {
  // Asks for scene `next` at the end of the frame.
  void (*SetProcess)(int next) = nullptr;
  // "SetAdMob" with an advertisement command; and the bar banner shown (1) or hidden.
  void (*SetAdMob)(int command) = nullptr;
  void (*ShowBarBanner)(int show) = nullptr;
  // 1 while the host reports a loaded full-screen advertisement.
  int (*IsBannerLoaded)() = nullptr;
  // Takes one view of the rewarded video of `kind` (8 or 3) and restarts its cool-down: true
  // when one was available.
  bool (*TakeVideoView)(int kind) = nullptr;
  // Starts the video of that kind on the host ("PlayUnityAd" or "PlayAd").
  void (*PlayVideo)(int kind) = nullptr;
  // Milliseconds until the next SP point, 0 when the recharge is not running.
  int64_t (*GetSPCountdown)() = nullptr;
  // Restarts the SP recharge (after SP changed) and saves the timers.
  void (*SaveTimers)() = nullptr;
  // The shared text-entry box: shown or hidden (and opened), moved to a game position, its text.
  void (*SetEditEnable)(bool visible, bool open) = nullptr;
  void (*SetEditPos)(int x, int y) = nullptr;
  // The opening date of a limited dungeon's countdown: kind 2 the event entry (`index`, `stage`),
  // kind 1 raid `index`; null where no such countdown exists.
  _TIMERDATA* (*OpenDate)(int kind, int index, int stage) = nullptr;
};

void SetLobbyLinks(const LobbyLinks& links);
const LobbyLinks& GetLobbyLinks();
void ResetLobbyLinks();
// Appends "LobbyLinks.Field" for every call not installed (the start-up check).
void AppendMissingLobbyLinks(std::vector<std::string>* out);

void LobbySetProcess(int next);
void LobbySetAdMob(int command);
void LobbyShowBarBanner(int show);
bool LobbyIsBannerLoaded();
bool LobbyTakeVideoView(int kind);
void LobbyPlayVideo(int kind);
int64_t LobbyGetSPCountdown();
void LobbySaveTimers();
void LobbySetEditEnable(bool visible, bool open);
void LobbySetEditPos(int x, int y);
_TIMERDATA* LobbyOpenDate(int kind, int index, int stage);
