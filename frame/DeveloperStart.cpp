// The pending developer starts: a battle, or the lobby.
#include "frame/DeveloperStart.h"

#include <string>

#include "battle/CGameBattleDevStart.h"
#include "engine/Log.h"
#include "frame/FrameGlobals.h"

namespace {
std::string& Pending() {
  static std::string text;
  return text;
}
}  // namespace

void SetDeveloperBattle(const char* text) {
  Pending() = text ? text : "";
}

bool HasDeveloperBattle() {
  return !Pending().empty();
}

bool RunDeveloperBattle() {
  if (Pending().empty()) return false;
  const std::string text = Pending();
  Pending().clear();
  if (!SetupDungeonBattleStart(text.c_str())) return false;
  engine::Log("developer start: battle %s", text.c_str());
  SetProcess(kSceneGame);
  return true;
}

namespace {
bool g_DeveloperLobby = false;
}  // namespace

void SetDeveloperLobby(bool on) {
  g_DeveloperLobby = on;
}

bool HasDeveloperLobby() {
  return g_DeveloperLobby;
}

bool RunDeveloperLobby() {
  if (!g_DeveloperLobby) return false;
  g_DeveloperLobby = false;
  engine::Log("developer start: lobby");
  SetProcess(kSceneLobby);
  return true;
}
