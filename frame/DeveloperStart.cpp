// The pending developer starts: a battle, or the lobby.
#include "frame/DeveloperStart.h"

#include <string>
#include <string_view>
#include <utility>

#include "battle/CGameBattle.h"
#include "battle/CGameBattleDevStart.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "data/CWorldmapInfo.h"
#include "data/DataFileCtrl.h"
#include "data/DataGlobals.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "frame/FrameGlobals.h"
#include "lobby/DungeonSelect.h"
#include "net/CNetWorkCtrl.h"

namespace {
std::string& Pending() {
  static std::string text;
  return text;
}
int g_PendingStory = -1;
constexpr int kNewPlayerParty = 4;
constexpr int kStoryDungeon = 0;

// The world file of folder `world`, in the current language.
bool WorldFile(int world, char* out, size_t cap) {
  return MakeLangPath(out, cap, "map/thema%d/world%d.wrd", world, world);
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
  // The same globals the lobby sets when the player starts this stage from its list.
  int type = 0, dungeon = 0, stage = 0;
  ParseBattleStart(text.c_str(), &type, &dungeon, &stage);
  PrepareDungeonStart(type, dungeon, stage);
  engine::Log("developer start: battle %s", text.c_str());
  SetProcess(kSceneGame);
  return true;
}

void SetDeveloperStory(int world) {
  g_PendingStory = world;
}

bool HasDeveloperStory() {
  return g_PendingStory >= 0;
}

bool DeveloperStoryInPackage(int world) {
  char path[64];
  return world >= 0 && WorldFile(world, path, sizeof path) && engine::Files::PackageFileExists(path);
}

bool RunDeveloperStory() {
  if (g_PendingStory < 0) return false;
  const int world = g_PendingStory;
  g_PendingStory = -1;
  // The same world, missions and globals the lobby sets when the player enters a chapter.
  if (!PrepareWorldStart(world)) {
    engine::Log("developer start: story world %d has no world file", world);
    return false;
  }
  // A new player's party: heroes 0..3 on places 0..3.
  if (g_UnitSlot != nullptr)
    for (int hero = 0; hero < kNewPlayerParty; ++hero) {
      g_UnitSlot->Insert(hero);
      g_UnitSlot->InsertParty(hero, hero);
    }
  engine::Log("developer start: story world %d, map %s", world, g_WorldmapInfo->GetCurMapName());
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

namespace {
bool g_DeveloperArena = false;
}  // namespace

void SetDeveloperArena(bool on) {
  g_DeveloperArena = on;
}

bool HasDeveloperArena() {
  return g_DeveloperArena;
}

bool RunDeveloperArena() {
  if (!g_DeveloperArena) return false;
  g_DeveloperArena = false;
  if (g_UnitSlot != nullptr && g_UnitSlot->partyCount == 0)
    for (int hero = 0; hero < kNewPlayerParty; ++hero) {
      g_UnitSlot->Insert(hero);
      g_UnitSlot->InsertParty(hero, hero);
    }
  if (g_NetWorkCtrl == nullptr) {
    engine::Log("developer start: arena without a network controller");
    return false;
  }
  engine::Log("developer start: arena matching");
  g_NetWorkCtrl->StartArenaMatching();
  // The matching screen shows over the lobby, where the arena is entered from; the title would
  // start the platform's login under it.
  SetProcess(kSceneLobby);
  return true;
}

bool RunDeveloperLobby() {
  if (!g_DeveloperLobby) return false;
  g_DeveloperLobby = false;
  engine::Log("developer start: lobby");
  SetProcess(kSceneLobby);
  return true;
}
