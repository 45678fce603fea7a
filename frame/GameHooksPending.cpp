// The hook functions of the parts not built yet (the field's event scripts, quest box and enemy
// groups, the friend list, the arena opponent's portrait): each gives the answer of a game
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

// No event script runs (the field reads no script file yet), so the script is never there.
bool NoScript() {
  return false;
}
void NoScriptCall() {}
bool NoScriptTouch(int, int) {
  return false;
}
void NoScriptPoint(int, int) {}
void NoScriptNotify(int, int, int) {}
int NoScriptAnswer(int) {
  return 0;
}
void NoScriptItem(int, int) {}

void MissionBoxPending(int mission) {
  static bool said = false;
  (void)mission;
  SayOnce(&said, "a mission is complete: the field's quest box that shows it is not built");
}

int NoFriendPortrait(int) {
  return -1;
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

void InstallPendingHooks(SaveHooks* data, UiHooks* ui, BattleLinks* battle) {
  data->ScriptItem = &NoScriptItem;
  data->MissionBox = &MissionBoxPending;

  ui->FriendPortrait = &NoFriendPortrait;
  ui->OpponentPortrait = &NoOpponentPortrait;

  battle->GetStoryGroup = &NoStoryGroup;
  battle->SetFieldLeaderAction = &NoFieldLeader;
  battle->ScriptExists = &NoScript;
  battle->ScriptRunning = &NoScript;
  battle->ScriptKeepFighting = &NoScript;
  battle->ScriptProcess = &NoScriptCall;
  battle->ScriptDraw = &NoScriptCall;
  battle->ScriptTouchIn = &NoScriptTouch;
  battle->ScriptTouchMove = &NoScriptPoint;
  battle->ScriptTouchOut = &NoScriptPoint;
  battle->ScriptUnitDead = &NoScriptPoint;
  battle->ScriptFree = &NoScriptCall;
  battle->ScriptNotify = &NoScriptNotify;
  battle->ScriptAsk = &NoScriptAnswer;
}
