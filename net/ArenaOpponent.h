// The arena opponent's party as its ReadyGame message brings it: one hero summary per party
// place, in the layout the roster builds for our own heroes. The battle reads the opponent's
// levels and combat bonuses from here.
#pragma once

#include "data/CUnitSlot.h"

inline constexpr int kArenaOpponentCount = 4;

extern ACCOUNTUNITINFO g_OppsiteInfo[kArenaOpponentCount];

// Clears the four records (tests and the end of a match).
void ResetArenaOpponents();
