// The openers of the lobby's sub-screens.
#include "lobby/LobbyScreens.h"

namespace {

// Maps each LobbyScreen value to an opener and a display name through one bounds check, Index.
// Values outside the enum's range, kCount included, are ignored on set and give null or "?" on
// lookup.
constexpr int kScreenCount = static_cast<int>(LobbyScreen::kCount);
LobbyScreenOpener g_Openers[kScreenCount] = {};
// The order must follow the enum, since the value is the index.
constexpr const char* kScreenNames[kScreenCount] = {"hero management", "missions",   "attendance",
                                                    "options",         "shop",       "arena",
                                                    "cloud upload",    "story mode", "dungeon list"};

int Index(LobbyScreen screen) {
  const int i = static_cast<int>(screen);
  return i >= 0 && i < kScreenCount ? i : -1;
}

}  // namespace

void SetLobbyScreenOpener(LobbyScreen screen, LobbyScreenOpener opener) {
  const int i = Index(screen);
  if (i >= 0) g_Openers[i] = opener;
}

LobbyScreenOpener GetLobbyScreenOpener(LobbyScreen screen) {
  const int i = Index(screen);
  // Null also means that no opener has been installed, so callers must test it before calling.
  return i >= 0 ? g_Openers[i] : nullptr;
}

const char* GetLobbyScreenName(LobbyScreen screen) {
  const int i = Index(screen);
  return i >= 0 ? kScreenNames[i] : "?";
}

void ResetLobbyScreenOpeners() {
  for (LobbyScreenOpener& o : g_Openers) o = nullptr;
}
