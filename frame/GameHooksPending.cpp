// The hook functions of the parts not built yet (the field's enemy
// groups, the arena opponent's portrait): each gives the answer of a game
// without that part and says so once. An owner that lands replaces its line in InstallGameHooks
// with its own function.
#include "battle/CGameBattleLinks.h"
#include "data/SaveHooks.h"
#include "engine/Log.h"
#include "frame/GameHooks.h"
#include "render/CMessage.h"

namespace {

// Logs `what` the first time `said` is seen false.
void SayOnce(bool* said, const char* what) {
  if (*said) return;
  *said = true;
  engine::Log("%s", what);
}

int NoOpponentPortrait() {
  return -1;
}

bool NoStoryGroup(int, _BATTLEGROUPENTRY (*)[kStoryGroupPlaces], int*) {
  static bool said = false;
  SayOnce(&said, "story battle: the field's enemy groups are not built, the battle has none");
  return false;
}

void NoFieldLeader(int) {}

}  // namespace

void InstallPendingHooks(SaveHooks* /*data: every data hook has its owner*/, UiHooks* ui,
                         BattleLinks* battle) {
  ui->OpponentPortrait = &NoOpponentPortrait;

  battle->GetStoryGroup = &NoStoryGroup;
  battle->SetFieldLeaderAction = &NoFieldLeader;
}
