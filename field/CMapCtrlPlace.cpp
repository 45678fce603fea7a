// What a read map sets up: the path finder's grid, the field units in the unit controller (the
// party standing in for the first four, pictures, patrols, the walk and camera link) and the
// camera's first placement.
#include <algorithm>
#include <cstdio>

#include "battle/CUnitCtrl.h"
#include "data/CUnitSlot.h"
#include "data/CWorldmapInfo.h"
#include "data/DataGlobals.h"
#include "engine/Renderer.h"
#include "field/CAStar.h"
#include "field/CMapCtrl.h"
#include "field/FieldGlobals.h"

namespace {

constexpr int kPartyIdMax = 3;  // map identifiers 0..3 stand for the party
constexpr int kSpecialLookFirst = 5, kSpecialLookLast = 7, kSpecialLookOffset = 31;
constexpr int kSpecialSeven = 7, kSpecialSevenLook = 80;
constexpr int kCenteredBelowTiles = 4;
constexpr int kLeader = 0;
// Map units of this kind are the villagers and other characters: they talk, never fight.
constexpr int kKindCharacter = 2;

bool OnSpecialWorld() {
  return g_PlayWorldIndex >= kFirstSpecialWorld;
}

// The unit controller's walks: a path of cells from the field's path finder, without the cell
// the walker stands on, cut at the capacity.
int FindFieldPath(int fromCol, int fromRow, int toCol, int toRow, int16_t* cols, int16_t* rows,
                  int capacity) {
  if (g_Aster == nullptr || g_Aster->FindPath(fromCol, fromRow, toCol, toRow, 0) != kPathFound) return 0;
  g_Aster->MakePathInfo();
  const int total = g_Aster->GetTotalPathCnt();
  int n = 0;
  for (int i = 1; i < total && n < capacity; ++i, ++n) {
    cols[n] = static_cast<int16_t>(g_Aster->GetQueueX(i));
    rows[n] = static_cast<int16_t>(g_Aster->GetQueueY(i));
  }
  return n;
}

int FieldPatrolPoint(int row, int index, int* col, int* cellRow) {
  return g_MapCtrl != nullptr ? g_MapCtrl->GetPatrolPoint(row, index, col, cellRow) : 0;
}

// Map directions 0 down, 1 left, 2 up, 3 right; the units face 2 right and 3 up. -1 faces down.
int FacingOrDown(int dir) {
  if (dir == 2) return kFacingUp;
  if (dir == 3) return kFacingRight;
  return dir < 0 ? kFacingDown : dir;
}

}  // namespace

int CMapCtrl::GetLookId(int unitId) {
  if (OnSpecialWorld() && unitId >= kSpecialLookFirst && unitId <= kSpecialLookLast)
    return unitId + kSpecialLookOffset;
  return unitId;
}

CMapCtrl::~CMapCtrl() {
  if (g_MapCtrl == this && g_UnitCtrl != nullptr) g_UnitCtrl->SetFieldLink(UnitFieldLink{});
}

void CMapCtrl::Place() {
  if (g_Aster != nullptr) {
    g_Aster->Create(width * kTileSize / kMapGridCell, height * kTileSize / kMapGridCell);
    g_Aster->SetAttr(attr, kMapGridSide);
  }
  PlaceUnits();
  PlaceCamera();
}

void CMapCtrl::PlaceUnits() {
  for (int k = 0; k < std::min(unitCount, kMapPartyUnits); ++k) {
    if (units[k].unitId > kPartyIdMax) continue;
    const int hero = g_UnitSlot != nullptr ? g_UnitSlot->party[k] : -1;
    units[k].unitId = static_cast<int16_t>(hero >= 0 ? hero : k);
  }
  if (OnSpecialWorld())
    for (int k = kMapPartyUnits; k < unitCount; ++k)
      if (units[k].unitId == kSpecialSeven) units[k].unitId = kSpecialSevenLook;
  for (int k = 0; k < unitCount; ++k) {
    const int id = units[k].unitId;
    // Identifiers without a picture slot keep none.
    if (id >= 0 && id < kUnitImageCount) unitImage[id] = static_cast<int16_t>(kUnitImageFirstSlot + k);
  }

  CUnitCtrl* ctrl = g_UnitCtrl;
  if (ctrl == nullptr) return;
  UnitFieldLink link;
  link.FindPath = &FindFieldPath;
  link.GetPatrolPoint = &FieldPatrolPoint;
  link.scrollX = &scrollX;
  link.scrollY = &scrollY;
  link.mapW = mapW;
  link.mapH = mapH;
  link.cameraLock = &cameraLock;
  ctrl->SetFieldLink(link);
  ctrl->unitCount = unitCount;
  for (int k = 0; k < kUnitMax; ++k) {
    ctrl->units[k] = _UNITDATA{};
    if (k >= unitCount || units[k].unitId < 0) continue;  // absent: unitId stays -1
    const _MAPUNIT& m = units[k];
    char file[kMapSheetNameBytes];
    std::snprintf(file, sizeof file, "unit/field/unit%d.mot", GetLookId(m.unitId));
    ctrl->Load(k, file);
    _UNITDATA& u = ctrl->units[k];
    u.unitId = m.unitId;
    u.spriteBase = m.unitId < kUnitImageCount ? unitImage[m.unitId] : -1;
    u.x = u.startX = m.unitX;
    u.y = u.startY = m.unitY;
    u.param1 = k < kMapPartyUnits ? m.unitId : m.unitParam1;
    u.param2 = m.unitParam2;
    u.facing = FacingOrDown(m.unitDir);
    u.action = kActionStand;
    u.active = m.unitKind == kKindCharacter ? 0 : 1;
    if (m.patrolCount > 0) {
      int16_t cols[kUnitPathMax], rows[kUnitPathMax];
      const int n = FindFieldPath(m.unitX / kMapGridCell, m.unitY / kMapGridCell, m.patrolX[0], m.patrolY[0],
                                  cols, rows, kUnitPathMax);
      if (n > 0) ctrl->SetPath(k, cols, rows, n);
    }
  }
}

void CMapCtrl::PlaceCamera() {
  scrollX = scrollY = 0;
  if (width < kCenteredBelowTiles) scrollX = (engine::kDesignWidth - mapW) / 2;
  const _UNITDATA* leader = g_UnitCtrl != nullptr ? g_UnitCtrl->GetUnit(kLeader) : nullptr;
  if (leader == nullptr || leader->unitId < 0) return;
  const int sy = leader->y + scrollY;
  if (sy < 0 || sy > engine::kDesignHeight) scrollY = std::max((engine::kDesignHeight - mapH) / 2, 0);
  const int sx = leader->x + scrollX;
  if (sx < 0 || sx > engine::kDesignWidth) scrollX = (engine::kDesignWidth - mapW) / 2;
  const int present = g_UnitSlot != nullptr ? std::clamp(g_UnitSlot->partyCount, 0, kMapPartyUnits) : 0;
  for (int place = 1; place < present && place < unitCount; ++place) {
    _UNITDATA& u = g_UnitCtrl->units[place];
    if (u.unitId < 0) continue;
    u.x = leader->x;
    u.y = leader->y;
    u.facing = leader->facing;
  }
}
