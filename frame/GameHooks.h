// The calls that lower folders make into code above them (saves, requests, missions, effects, the
// field, the current scene), installed once at start by the frame code, which sees every folder.
#pragma once

#include <string>
#include <vector>

// Installs every hook table (SaveHooks, UiHooks, BattleLinks, LobbyLinks), then logs each function that is
// still missing, by name.
void InstallGameHooks();
// "Table.Field" of every hook function not installed; empty once InstallGameHooks has run.
std::vector<std::string> MissingGameHooks();

// What the frame installs for the owners not built yet (GameHooksPending.cpp): each answers as
// the game does without that part (no event script runs).
void InstallPendingHooks(struct SaveHooks* data, struct UiHooks* ui, struct BattleLinks* battle);
// The lobby's links into the frame code (LobbyLinksInstall.cpp); InstallGameHooks calls it.
void InstallLobbyLinks();
// The account messages' links to the progress state (NetProgressInstall.cpp); InstallGameHooks
// calls it.
void InstallNetProgressLinks();
// Installed as NetProgressLinks::nickRegistered: closes the text box and starts the first-start box.
void NickRegistered();
// Installed as UiHooks::FriendPortrait: the leader hero of friend `index`, or -1.
int FriendPortrait(int index);
// The arena messages' links to the battle items, the first-arena file and the battle scene
// (NetArenaInstall.cpp); InstallGameHooks calls it.
void InstallNetArenaLinks();
// The host's rewarded-video reports (VideoEntryPoints.cpp), set at launch and removed at the end.
void InstallVideoEntryPoints();
void RemoveVideoEntryPoints();
// The pause, advertisement load, message counter, back key, logins and cloud results.
void InstallHostEntryPoints();
void RemoveHostEntryPoints();
