// The lobby's calls into the frame code, and what each answers while it is not installed.
#include "lobby/LobbyLinks.h"

#include "engine/Log.h"

namespace {

LobbyLinks g_Links;
bool g_Reported = false;

void Skip(const char* what) {
  if (g_Reported) return;
  g_Reported = true;
  engine::Log("lobby: %s is not installed; the call is skipped", what);
}

}  // namespace

void SetLobbyLinks(const LobbyLinks& links) {
  g_Links = links;
}

const LobbyLinks& GetLobbyLinks() {
  return g_Links;
}

void ResetLobbyLinks() {
  g_Links = LobbyLinks{};
  g_Reported = false;
}

void LobbySetProcess(int next) {
  if (g_Links.SetProcess != nullptr)
    g_Links.SetProcess(next);
  else
    Skip("SetProcess");
}

void LobbySetAdMob(int command) {
  if (g_Links.SetAdMob != nullptr)
    g_Links.SetAdMob(command);
  else
    Skip("SetAdMob");
}

void LobbyShowBarBanner(int show) {
  if (g_Links.ShowBarBanner != nullptr)
    g_Links.ShowBarBanner(show);
  else
    Skip("ShowBarBanner");
}

bool LobbyIsBannerLoaded() {
  return g_Links.IsBannerLoaded != nullptr && g_Links.IsBannerLoaded() != 0;
}

bool LobbyTakeVideoView(int kind) {
  if (g_Links.TakeVideoView != nullptr) return g_Links.TakeVideoView(kind);
  Skip("TakeVideoView");
  return false;
}

void LobbyPlayVideo(int kind) {
  if (g_Links.PlayVideo != nullptr)
    g_Links.PlayVideo(kind);
  else
    Skip("PlayVideo");
}

int64_t LobbyGetSPCountdown() {
  return g_Links.GetSPCountdown != nullptr ? g_Links.GetSPCountdown() : 0;
}

void LobbySaveTimers() {
  if (g_Links.SaveTimers != nullptr)
    g_Links.SaveTimers();
  else
    Skip("SaveTimers");
}

void LobbySetEditEnable(bool visible, bool open) {
  if (g_Links.SetEditEnable != nullptr)
    g_Links.SetEditEnable(visible, open);
  else
    Skip("SetEditEnable");
}

void LobbySetEditPos(int x, int y) {
  if (g_Links.SetEditPos != nullptr) g_Links.SetEditPos(x, y);
}
