// The game load: the battle's start sheets, and for a game that starts on the field the unit
// controller, path finder, map, script interpreter and field items with the saved position.
#include <cstdio>

#include "battle/CUnitCtrl.h"
#include "data/CUnitSlotGlobals.h"
#include "data/CWorldmapInfo.h"
#include "data/DataFileCtrl.h"
#include "data/DataGlobals.h"
#include "engine/Log.h"
#include "field/CAStar.h"
#include "field/CFieldItem.h"
#include "field/CMapCtrl.h"
#include "field/CScriptManager.h"
#include "field/FieldGlobals.h"
#include "frame/CGameManager.h"
#include "frame/CLoadManager.h"
#include "frame/LoadSteps.h"
#include "render/CQuestBox.h"
#include "save/CFileManager.h"

namespace {

constexpr SheetDef kStartSheets[] = {{66, "battlestarttext"}, {67, "battlelight"}, {703, "gameeffect"}};

// g_Dungeon for a game outside the story worlds.
constexpr int kOutsideStory = 3;
constexpr int kPrologueWorld = -1;
constexpr int kDetailTutorial = 2;
// The party leader is map unit 0, party place 0.
constexpr int kLeaderRow = 0;

}  // namespace

void CLoadManager::LoadGame() {
  const bool field = g_Dungeon != kBattleDungeon && g_Dungeon != kBattleArena;
  switch (m_Step) {
    case 0:
      PickTip();
      LoadSheets(kStartSheets);
      break;
    case 1:
      if (!field) break;
      Recreate(g_UnitCtrl);
      Recreate(g_Aster);
      Recreate(g_MapCtrl);
      g_MapCtrl->Free();  // the four layer tables start empty
      g_Grp->LoadSprite(kControllerSheet, "ui_controller");
      break;
    case 2:
      if (!field) break;
      Recreate(g_Script);
      for (int i = 0; i < kTrailLength; ++i) {
        g_UnitCtrl->trailX[i] = -1;
        g_UnitCtrl->trailY[i] = -1;
        g_UnitCtrl->trailDir[i] = -1;
      }
      break;
    case 3:
      if (field) LoadGameWorld();
      break;
    case 4:
      m_Done = 1;
      break;
    default:
      break;
  }
}

void CLoadManager::LoadGameWorld() {
  if (g_PlayWorldIndex == kPrologueWorld || g_PlayWorldIndex >= kFirstSpecialWorld) {
    g_Dungeon = kOutsideStory;
    g_LoadX = kNoLoadPos;
    g_LoadY = kNoLoadPos;
  } else {
    g_FileManager->LoadStage();
    g_FileManager->LoadMaskEvent();
  }

  const int theme = g_PlayWorldIndex + 1;
  const char* mapName = g_WorldmapInfo != nullptr ? g_WorldmapInfo->GetCurMapName() : "";
  char path[kMapPathBytes];
  std::snprintf(path, sizeof path, "map/thema%d/%s.map", theme, mapName);
  g_MapCtrl->Load(path);

  if (g_LoadX != kNoLoadPos || g_LoadY != kNoLoadPos) {
    if (_UNITDATA* leader = g_UnitCtrl->GetUnit(kLeaderRow)) {
      leader->x = g_LoadX;
      leader->y = g_LoadY;
    }
    g_MapCtrl->scrollX = g_LoadScrollX;
    g_MapCtrl->scrollY = g_LoadScrollY;
  }

  char saveName[kMapPathBytes];
  std::snprintf(saveName, sizeof saveName, kScriptIdxSaveFormat, theme, mapName);
  g_ScriptIndex = g_FileManager->LoadScriptIdx(saveName);

  const bool tutorial = g_PlayWorldIndex == kPrologueWorld && g_DetailTuto == kDetailTutorial;
  // Scripts are language files: in English the path starts with "en_map/".
  const bool made =
      tutorial ? MakeLangPath(path, sizeof path, "map/thema%d/%s_%d_s.sct", 0, mapName, g_ScriptIndex)
               : MakeLangPath(path, sizeof path, "map/thema%d/%s_%d.sct", theme, mapName, g_ScriptIndex);
  if (made) g_Script->Load(path);

  Recreate(g_FieldItem);
  delete g_Box;
  g_Box = nullptr;
  g_DetailTuto = 0;
}
