// The arena opponent's party records.
#include "net/ArenaOpponent.h"

#include <cstring>

ACCOUNTUNITINFO g_OppsiteInfo[kArenaOpponentCount] = {};

void ResetArenaOpponents() {
  std::memset(g_OppsiteInfo, 0, sizeof g_OppsiteInfo);
}
