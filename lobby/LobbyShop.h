// The shop as the lobby's sub-screen (tab 10): it runs over the lobby until the back button
// closes it, and answers the shop's calls with the lobby's inventory popup and party sprites.
#pragma once

// The opener's argument: the shop's tab (1 boxes, 3 gold), or a reward kind 10001..10003 to show
// the reveal of a box from mail or a mission on the boxes tab.
void InstallLobbyShop();
