// The arena requests: each is served by the arena, which answers through the players' peers.
#include "server/ArenaHub.h"
#include "server/MessageTable.h"
#include "server/ServerLog.h"

namespace server {

void HandleArena(Request& r) {
  if (r.arena == nullptr) {
    Log("arena request %d on a connection without the arena: ignored", r.packet.Code());
    return;
  }
  r.arena->Handle(ArenaSeat{r.account, r.arenaPeer}, r.packet);
}

}  // namespace server
