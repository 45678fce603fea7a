// Map changes: an exit zone entered from outside every zone steps the world position and loads
// the neighbouring map, where the party arrives beside the opposite zone; LoadNextMap rebuilds
// the map's objects and pictures and saves where the party is.
#include <algorithm>
#include <cstdio>

#include "battle/CUnitCtrl.h"
#include "data/CUnitSlot.h"
#include "data/CWorldmapInfo.h"
#include "data/DataFileCtrl.h"
#include "data/DataGlobals.h"
#include "engine/FrameAllocations.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "field/CAStar.h"
#include "field/CFieldItem.h"
#include "field/CGameFieldMode.h"
#include "field/CMapCtrl.h"
#include "field/CScriptManager.h"
#include "field/FieldGlobals.h"
#include "save/CFileManager.h"

namespace {

// The world grid's step through each exit: 0 right, 1 down, 2 left, 3 up.
constexpr int kStepCol[kMapExitZones] = {1, 0, -1, 0};
constexpr int kStepRow[kMapExitZones] = {0, 1, 0, -1};

bool InZone(const CMapCtrl& m, int z, int x, int y) {
  return m.zoneState[z] == 0 && x >= m.zoneX1[z] && x <= m.zoneX2[z] && y >= m.zoneY1[z] && y <= m.zoneY2[z];
}

bool HasZone(const CMapCtrl& m, int z) {
  return m.zoneX1[z] != -1 || m.zoneX2[z] != -1;
}

// Keeps the view on the leader along one axis when it stands off the screen there.
int Recentre(int scroll, int pos, int view, int mapSize) {
  if (pos + scroll >= 0 && pos + scroll <= view) return scroll;
  return std::clamp(view / 2 - pos, std::min(0, view - mapSize), 0);
}

void SaveWhereThePartyIs() {
  if (g_FileManager == nullptr) return;
  // The stage file keeps where the leader stands and how the map is scrolled, from these.
  if (g_UnitCtrl != nullptr && g_MapCtrl != nullptr) {
    if (const _UNITDATA* leader = g_UnitCtrl->GetUnit(0)) {
      g_LoadX = leader->x;
      g_LoadY = leader->y;
      g_LoadScrollX = g_MapCtrl->scrollX;
      g_LoadScrollY = g_MapCtrl->scrollY;
    }
  }
  if (g_PlayWorldIndex >= 0 && g_PlayWorldIndex <= kLastStoryWorld) g_FileManager->SaveStage();
  if (g_bSaveInven) g_FileManager->SaveInventory();
  if (g_PlayWorldIndex >= 0) g_FileManager->SaveStageProgress(g_PlayWorldIndex);
}

}  // namespace

void CGameFieldMode::CheckNextMap() {
  if (g_MapCtrl == nullptr || g_UnitCtrl == nullptr || g_WorldmapInfo == nullptr) return;
  const _UNITDATA* leader = g_UnitCtrl->GetUnit(0);
  if (leader == nullptr || leader->unitId < 0) return;
  int inside = -1;
  for (int z = 0; z < kMapExitZones && inside < 0; ++z)
    if (InZone(*g_MapCtrl, z, leader->x, leader->y)) inside = z;
  if (inside < 0) {
    UserInPos = -1;
    return;
  }
  if (UserInPos != -1) return;  // still in the zone it arrived in
  UserInPos = inside;
  const int col = g_WorldmapInfo->m_CurCol + kStepCol[inside],
            row = g_WorldmapInfo->m_CurRow + kStepRow[inside];
  // A step off the world grid, or onto a cell without a map, changes nothing.
  if (col < 0 || row < 0 || col >= kWorldCols || row >= kWorldRows ||
      g_WorldmapInfo->GetMapName(row * kWorldCols + col)[0] == '\0') {
    engine::Log("field: exit %d of map %s leads to no map", inside, g_WorldmapInfo->GetCurMapName());
    return;
  }
  g_WorldmapInfo->SetCurPos(row * kWorldCols + col);
  LoadNextMap();
  ArriveBeside((inside + 2) % kMapExitZones);
  SaveWhereThePartyIs();
}

void CGameFieldMode::ArriveBeside(int zone) {
  CMapCtrl& m = *g_MapCtrl;
  _UNITDATA* leader = g_UnitCtrl->GetUnit(0);
  if (leader == nullptr) return;
  // A map without the opposite zone keeps its own start for the party.
  if (HasZone(m, zone)) {
    const int cx = (m.zoneX1[zone] + m.zoneX2[zone]) / 2, cy = (m.zoneY1[zone] + m.zoneY2[zone]) / 2;
    switch (zone) {
      case 2:
        leader->x = m.zoneX2[zone] + kMapGridCell, leader->y = cy, leader->facing = kFacingRight;
        m.scrollX = 0;
        if (m.zoneY1[zone] > 360) m.scrollY = engine::kDesignHeight - m.mapH;
        break;
      case 0:
        leader->x = m.zoneX1[zone] - kMapGridCell, leader->y = cy, leader->facing = kFacingLeft;
        m.scrollX = engine::kDesignWidth - m.mapW;
        if (m.zoneY1[zone] < 120) m.scrollY = 0;
        break;
      case 3:
        leader->x = cx, leader->y = m.zoneY2[zone] + kMapGridCell, leader->facing = kFacingDown;
        m.scrollY = 0;
        if (m.zoneX1[zone] < 200) m.scrollX = 0;
        break;
      default:
        leader->x = cx, leader->y = m.zoneY1[zone] - kMapGridCell, leader->facing = kFacingUp;
        m.scrollY = engine::kDesignHeight - m.mapH;
        if (m.zoneX1[zone] > 600) m.scrollX = engine::kDesignWidth - m.mapW;
        break;
    }
  }
  const int present = g_UnitSlot != nullptr ? std::clamp(g_UnitSlot->partyCount, 0, 4) : 1;
  for (int place = 1; place < present; ++place) {
    _UNITDATA& u = g_UnitCtrl->units[place];
    if (u.unitId < 0) continue;
    u.x = leader->x;
    u.y = leader->y;
    u.facing = leader->facing;
  }
  // A small map is centred; otherwise the view keeps the leader on the screen.
  m.scrollX = m.mapW < engine::kDesignWidth ? (engine::kDesignWidth - m.mapW) / 2
                                            : std::clamp(m.scrollX, engine::kDesignWidth - m.mapW, 0);
  m.scrollY = m.mapH < engine::kDesignHeight ? (engine::kDesignHeight - m.mapH) / 2
                                             : std::clamp(m.scrollY, engine::kDesignHeight - m.mapH, 0);
  if (m.mapW >= engine::kDesignWidth)
    m.scrollX = Recentre(m.scrollX, leader->x, engine::kDesignWidth, m.mapW);
  if (m.mapH >= engine::kDesignHeight)
    m.scrollY = Recentre(m.scrollY, leader->y, engine::kDesignHeight, m.mapH);
  for (int& x : g_UnitCtrl->trailX) x = -1;
  for (int& y : g_UnitCtrl->trailY) y = -1;
}

void CGameFieldMode::LoadNextMap() {
  if (g_WorldmapInfo == nullptr) return;
  // Building the next map is scene work: its frame may allocate.
  engine::MarkSceneWork();
  delete g_FieldItem;
  g_FieldItem = new CFieldItem();
  FreeMapPictures();
  delete g_Aster;
  g_Aster = new CAStar();
  delete g_MapCtrl;
  g_MapCtrl = nullptr;
  delete g_UnitCtrl;
  g_UnitCtrl = new CUnitCtrl();
  g_MapCtrl = new CMapCtrl();
  if (g_Script != nullptr) g_Script->Free();
  delete g_Script;
  g_Script = new CScriptManager();

  const int theme = g_PlayWorldIndex + 1;
  const char* mapName = g_WorldmapInfo->GetCurMapName();
  char path[kMapPathBytes];
  std::snprintf(path, sizeof path, "map/thema%d/%s.map", theme, mapName);
  g_MapCtrl->Load(path);
  char saveName[kMapPathBytes];
  std::snprintf(saveName, sizeof saveName, kScriptIdxSaveFormat, theme, mapName);
  g_ScriptIndex = g_FileManager != nullptr ? g_FileManager->LoadScriptIdx(saveName) : 0;
  if (MakeLangPath(path, sizeof path, "map/thema%d/%s_%d.sct", theme, mapName, g_ScriptIndex))
    g_Script->Load(path);
  LoadMapPictures();
  g_Script->Process();
  if (_UNITDATA* leader = g_UnitCtrl->GetUnit(0)) leader->pathLength = leader->pathIndex = 0;
  mouseFrame = -1;
  engine::Log("field: map %s", mapName);
}
