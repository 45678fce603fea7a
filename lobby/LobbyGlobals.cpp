// The lobby's globals.
#include "lobby/CGameLobby.h"

unsigned char g_FirstLobby = 1;
