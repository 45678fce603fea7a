// The pending developer battle start.
#include "frame/DeveloperStart.h"

#include <string>
#include <string_view>
#include <utility>

#include "battle/CGameBattle.h"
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

bool DeveloperBattleInPackage(const char* text) {
  int type = 0, dungeon = 0, stage = 0;
  if (!ParseBattleStart(text, &type, &dungeon, &stage)) return false;
  engine::LogSink previous = engine::SetLogSink([](std::string_view) {});
  const bool found = DungeonStageCanStart(type, dungeon, stage);
  engine::SetLogSink(std::move(previous));
  return found;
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
