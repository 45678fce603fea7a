// The calls that lower folders make into code above them (saves, requests, missions, the current
// scene), installed once at start by the frame code, which sees every folder.
#pragma once

void InstallGameHooks();
// The lobby's links into the frame code (LobbyLinksInstall.cpp); InstallGameHooks calls it.
void InstallLobbyLinks();
// The host's rewarded-video reports (VideoEntryPoints.cpp), set at launch and removed at the end.
void InstallVideoEntryPoints();
void RemoveVideoEntryPoints();
