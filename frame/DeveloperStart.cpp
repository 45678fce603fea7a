// The pending developer battle start.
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
