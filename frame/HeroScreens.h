// Plugs the hero screen into the lobby's screen table (control 7) and the position buff rule into
// the lobby's and the field's raise buttons.
#pragma once

class CHeroState;
class ILobbyScreen;

void InstallHeroScreens();
// The hero screen inside the lobby's open sub-screen, or null when another screen is open.
CHeroState* GetLobbyHeroState(ILobbyScreen* screen);
