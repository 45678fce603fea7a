// The offer to buy diamonds that a scene shows while g_DiaBuyPop is set (a continue after a
// defeat without a diamond): the shared popup telling the player, whose button closes it.
#pragma once

// Draws the offer, opening the shared popup for it on its first frame.
void DrawPopDia();
// A touch while the offer is up: its button closes the offer and gives the screen back.
void KeyPopDia(int x, int y);
