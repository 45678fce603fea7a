// The lobby's calls into the frame code, and what each answers while it is not installed.
#include "lobby/LobbyLinks.h"

#include <iterator>

#include "engine/Hooks.h"

namespace {

// Keeps one table of function pointers, and each wrapper below passes its pointer through Get
// before calling it. A null pointer is reported by name and the wrapper then does nothing or
// returns false, 0 or null. Callers therefore need no null checks, but they cannot tell a missing
// function from a real empty answer.
LobbyLinks g_Links;

// The installed function, or null after reporting the skip under `name`.
template <typename Fn>
Fn Get(Fn fn, const char* name) {
  if (fn == nullptr) engine::ReportMissingHook(name);
  return fn;
}

}  // namespace

void SetLobbyLinks(const LobbyLinks& links) {
  // The whole table is replaced, not merged: a field left null in `links` removes the function
  // installed there before.
  g_Links = links;
}

const LobbyLinks& GetLobbyLinks() {
  // This is the live table, so a reference kept by the caller shows later installs and resets.
  return g_Links;
}

void ResetLobbyLinks() {
  g_Links = LobbyLinks{};
}

void AppendMissingLobbyLinks(std::vector<std::string>* out) {
  const LobbyLinks& l = g_Links;
  // The list is written by hand; a field added to LobbyLinks needs a line here, or the check will
  // not report it.
  const engine::HookField fields[] = {
      {"SetProcess", l.SetProcess != nullptr},
      {"SetAdMob", l.SetAdMob != nullptr},
      {"ShowBarBanner", l.ShowBarBanner != nullptr},
      {"IsBannerLoaded", l.IsBannerLoaded != nullptr},
      {"TakeVideoView", l.TakeVideoView != nullptr},
      {"PlayVideo", l.PlayVideo != nullptr},
      {"GetSPCountdown", l.GetSPCountdown != nullptr},
      {"SaveTimers", l.SaveTimers != nullptr},
      {"SetEditEnable", l.SetEditEnable != nullptr},
      {"SetEditPos", l.SetEditPos != nullptr},
      {"OpenDate", l.OpenDate != nullptr},
  };
  engine::AppendMissingHooks("LobbyLinks", fields, static_cast<int>(std::size(fields)), out);
}

void LobbySetProcess(int next) {
  // The pointer is declared inside the if, so the call runs only when Get returned a function.
  if (auto fn = Get(g_Links.SetProcess, "LobbyLinks.SetProcess")) fn(next);
}

void LobbySetAdMob(int command) {
  if (auto fn = Get(g_Links.SetAdMob, "LobbyLinks.SetAdMob")) fn(command);
}

void LobbyShowBarBanner(int show) {
  if (auto fn = Get(g_Links.ShowBarBanner, "LobbyLinks.ShowBarBanner")) fn(show);
}

bool LobbyIsBannerLoaded() {
  auto fn = Get(g_Links.IsBannerLoaded, "LobbyLinks.IsBannerLoaded");
  return fn != nullptr && fn() != 0;
}

bool LobbyTakeVideoView(int kind) {
  auto fn = Get(g_Links.TakeVideoView, "LobbyLinks.TakeVideoView");
  // Without a function no view is taken and the answer is false, the same as when none is
  // available.
  return fn != nullptr && fn(kind);
}

void LobbyPlayVideo(int kind) {
  if (auto fn = Get(g_Links.PlayVideo, "LobbyLinks.PlayVideo")) fn(kind);
}

int64_t LobbyGetSPCountdown() {
  auto fn = Get(g_Links.GetSPCountdown, "LobbyLinks.GetSPCountdown");
  // The fallback 0 reads as a recharge that is not running.
  return fn != nullptr ? fn() : 0;
}

void LobbySaveTimers() {
  if (auto fn = Get(g_Links.SaveTimers, "LobbyLinks.SaveTimers")) fn();
}

void LobbySetEditEnable(bool visible, bool open) {
  if (auto fn = Get(g_Links.SetEditEnable, "LobbyLinks.SetEditEnable")) fn(visible, open);
}

void LobbySetEditPos(int x, int y) {
  if (auto fn = Get(g_Links.SetEditPos, "LobbyLinks.SetEditPos")) fn(x, y);
}

_TIMERDATA* LobbyOpenDate(int kind, int index, int stage) {
  auto fn = Get(g_Links.OpenDate, "LobbyLinks.OpenDate");
  return fn != nullptr ? fn(kind, index, stage) : nullptr;
}
