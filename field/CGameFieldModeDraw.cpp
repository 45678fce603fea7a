// The field's picture: ground, the depth-sorted objects and units, the overlay layer, the touch
// marker, the mini-map, the party panel, the quest list and pause, and the encounter banner.
#include <algorithm>
#include <cstdio>

#include "battle/CGameBattleGlobals.h"
#include "battle/CGameBattleLinks.h"
#include "battle/CUnitCtrl.h"
#include "data/CWorldmapInfo.h"
#include "data/DataGlobals.h"
#include "engine/Log.h"
#include "field/CFieldItem.h"
#include "field/CGameFieldMode.h"
#include "field/CMapCtrl.h"
#include "field/CScriptManager.h"
#include "field/FieldGlobals.h"
#include "field/FieldNameFit.h"
#include "field/FieldScreens.h"
#include "field/ScriptGlobals.h"
#include "render/CMessage.h"
#include "render/CQuestBox.h"
#include "render/CUICtrl.h"
#include "render/Font.h"
#include "render/Graphics.h"

namespace {

constexpr int kKindObject = 0, kKindUnit = 1, kKindItem = 2;
// Layers 0 and 2 are drawn whole, below and above everything else. Layer 1 is drawn object by
// object from layerList, so a unit can stand in front of one object and behind the next.
constexpr int kSortedLayer = 1, kGroundLayer = 0, kOverLayer = 2;
constexpr int kCursorSheet = 73, kCursor2Sheet = 74, kControllerSheet = 815;
constexpr int kStartTextSheet = 66;
// Mini-map: frame 1 of "fieldui" at (692, 2), cells 18 / 13 pixels.
constexpr int kMiniFrame = 1, kMiniX = 692, kMiniY = 2, kMiniOriginX = 696, kMiniOriginY = 22,
              kMiniScale = 13;
constexpr int kMiniNameX = 740, kMiniNameY = 126, kMiniNameSize = 13, kMiniNameMinSize = 9;
constexpr int kMiniNameWidth = 96, kMiniPanelH = 140, kMiniNameLine = 13, kMiniNameBytes = 128;
constexpr int kDefaultTextSize = 16;

// The measuring callback for FitName. It leaves the shared font at the last size tried and needs
// g_Font to exist, which DrawMiniMap checks before the name is drawn.
float MeasureFieldText(const char* text, int length, int size) {
  g_Font->SetSize(size);
  return g_Font->GetTextWidth(text, length);
}
constexpr int kBandHeight = 120, kBandAlpha = 170;

}  // namespace

// Rebuilds the draw list at each full Process frame. Frames that Process leaves early, such as
// those of the shop or the banner, keep the previous list. Entries hold indexes rather than
// pointers, since LoadNextMap replaces the objects behind them.
void CGameFieldMode::LayerSort() {
  layerCount = 0;
  bool full = false;
  // Once the list is full, further entries are dropped. Objects are added first, then units, then
  // items, so items are the first to be lost.
  auto add = [&](int kind, int index, int y) {
    if (layerCount >= kLayerListMax) {
      full = true;
      return;
    }
    layerList[layerCount++] = {static_cast<int16_t>(kind), static_cast<int16_t>(index), y};
  };
  if (g_MapCtrl != nullptr)
    for (int i = 0; i < g_MapCtrl->layerCount[kSortedLayer]; ++i)
      add(kKindObject, i, g_MapCtrl->objY[kSortedLayer][static_cast<size_t>(i)]);
  if (g_UnitCtrl != nullptr)
    for (int row = 0; row < std::clamp(g_UnitCtrl->unitCount, 0, kUnitMax); ++row)
      if (g_UnitCtrl->units[row].unitId >= 0) add(kKindUnit, row, g_UnitCtrl->units[row].y);
  if (g_FieldItem != nullptr)
    for (int slot = 0; slot < kFieldItemMax; ++slot)
      if (g_FieldItem->items[slot].fiCode != -1) add(kKindItem, slot, g_FieldItem->items[slot].fiY);
  if (full && !m_LayerOverflowSaid) {
    m_LayerOverflowSaid = true;
    engine::Log("field: more than %d things to draw, the rest are left out", kLayerListMax);
  }
  // Each place takes the lowest of what follows; equal depths may change places.
  for (int i = 0; i < layerCount; ++i)
    for (int j = i; j < layerCount; ++j)
      if (layerList[j].y <= layerList[i].y) std::swap(layerList[i], layerList[j]);
}

// The list runs from small y to large, so what stands lower on the screen paints over what is
// behind it. Depths 300, 100, 200 are drawn as 100, 200, 300.
void CGameFieldMode::LayerDraw() {
  for (int i = 0; i < layerCount; ++i) {
    const LayerEntry& e = layerList[i];
    if (e.kind == kKindObject && g_MapCtrl != nullptr) {
      g_MapCtrl->Draw(kSortedLayer, e.index);
    } else if (e.kind == kKindUnit && g_UnitCtrl != nullptr) {
      const _UNITDATA& u = g_UnitCtrl->units[e.index];
      // Hidden units take a place in the sorted list and are skipped only here.
      if (u.unitId >= 0 && !u.hidden) g_UnitCtrl->Unit_Draw(e.index);
    } else if (e.kind == kKindItem && g_FieldItem != nullptr) {
      g_FieldItem->Draw(e.index);
    }
  }
}

void CGameFieldMode::DrawMarker() {
  if (mouseFrame < 0 || g_MapCtrl == nullptr) return;
  // The marker is kept in map coordinates, so the scroll is added to keep it on its spot while the
  // view moves. The frame's parity alternates two pictures until Process sets mouseFrame back to
  // -1.
  g_Grp->SpriteBlt(mouseOk ? kCursor2Sheet : kCursorSheet, mouseFrame % 2,
                   static_cast<float>(mouseX + g_MapCtrl->scrollX),
                   static_cast<float>(mouseY + g_MapCtrl->scrollY));
}

void CGameFieldMode::DrawMiniMap() {
  if (g_MapCtrl == nullptr) return;
  const CMapCtrl& m = *g_MapCtrl;
  g_Grp->SpriteBlt(kFieldUiSheet, kMiniFrame, kMiniX, kMiniY);
  // A map smaller than the maximum is centred in the frame. The halving comes first, in whole
  // tiles: 5 missing tiles shift it by 2 * 6 = 12 pixels.
  const int ox = kMiniOriginX + (kMapTilesMax - m.width) / 2 * 6;
  const int oy = kMiniOriginY + (kMapTilesMax - m.height) / 2 * 6;
  const int cols = m.width * kTileSize / kMapGridCell + 1, rows = m.height * kTileSize / kMapGridCell + 1;
  // attr has a fixed row length of kMapGridSide however narrow the map is, and the limits keep the
  // reads inside it. Multiplying before dividing spreads the rounding: 18-pixel cells 1, 2 and 3
  // land at 1, 2 and 4, and the 2-pixel squares leave no gaps.
  for (int r = 0; r < std::min(rows, kMapGridSide); ++r)
    for (int c = 0; c < std::min(cols, kMapGridSide); ++c)
      if (m.attr[r * kMapGridSide + c] > 0)
        g_Grp->FillRect(ox + c * kMapGridCell / kMiniScale, oy + r * kMapGridCell / kMiniScale, 2, 2, 100,
                        100, 100, 255);
  for (int z = 0; z < kMapExitZones; ++z) {
    if (m.zoneX1[z] < 0 && m.zoneX2[z] < 0) continue;
    // A zone may begin off the map, so its start is cut to 0. One from -10 to 20 becomes 0 to 20,
    // which is 1 pixel at this scale and is widened to 2 to stay visible.
    const int x1 = std::max<int>(m.zoneX1[z], 0), y1 = std::max<int>(m.zoneY1[z], 0);
    g_Grp->FillRect(ox + x1 / kMiniScale, oy + y1 / kMiniScale, std::max(2, (m.zoneX2[z] - x1) / kMiniScale),
                    std::max(2, (m.zoneY2[z] - y1) / kMiniScale), 0, 0, 255, 255);
  }
  if (g_UnitCtrl != nullptr)
    for (int row = 0; row < std::clamp(g_UnitCtrl->unitCount, 0, kUnitMax); ++row) {
      const _UNITDATA& u = g_UnitCtrl->units[row];
      // Rows 1 to 3 are the party members behind the leader and get no mark; map units start at
      // row 4.
      if (u.unitId < 0 || (row > 0 && row < 4)) continue;
      const bool leader = row == 0;
      g_Grp->FillRect(ox + u.x / kMiniScale - 3, oy + u.y / kMiniScale - 3, 6, 6, leader ? 0 : 200,
                      leader ? 200 : 0, 0, 255);
    }
  if (g_Font != nullptr && g_WorldmapInfo != nullptr) DrawMiniMapName(g_WorldmapInfo->GetWorldName());
}

void CGameFieldMode::DrawMiniMapName(const char* name) {
  const NameFit fit = FitName(name, kMiniNameWidth, kMiniNameSize, kMiniNameMinSize, MeasureFieldText);
  // Set again because measuring may have ended on another size.
  g_Font->SetSize(fit.size);
  // Kept inside the panel whatever its length.
  g_Grp->SetClip(kMiniX + 4, kMiniY, kMiniNameWidth + 4, kMiniPanelH);
  if (fit.breakAt < 0) {
    g_Font->DrawText(name, kMiniNameX, kMiniNameY, 1, 255, 255, 255, 255);
  } else {
    char first[kMiniNameBytes];
    // breakAt counts bytes and the byte at that place is dropped between the two lines. They are
    // drawn at y 119 and 133, around the single line's 126.
    std::snprintf(first, sizeof first, "%.*s", fit.breakAt, name);
    g_Font->DrawText(first, kMiniNameX, kMiniNameY - kMiniNameLine / 2 - 1, 1, 255, 255, 255, 255);
    g_Font->DrawText(name + fit.breakAt + 1, kMiniNameX, kMiniNameY + kMiniNameLine / 2 + 1, 1, 255, 255, 255,
                     255);
  }
  g_Grp->EndClip();
  // The font size is shared, so text drawn later would otherwise keep the name's size.
  g_Font->SetSize(kDefaultTextSize);
}

void CGameFieldMode::DrawBanner() {
  if (g_BattleProc <= 0) return;
  // BattleStartProc stops the band at y 180; with its height of 120 it is then centred on 240, the
  // line of the texts.
  g_Grp->FillRectAlpha(0, g_BattleRectY1, 800, kBandHeight, 0, 0, 0, kBandAlpha);
  g_Grp->DrawRect(0, g_BattleRectY1, 800, kBandHeight, 0, 0, 0);
  if (g_BattleProc == 1) {
    // The two halves come in from opposite sides, at 160 and 640 for instance, and meet at 400.
    g_Grp->SpriteBlt(kStartTextSheet, 0, static_cast<float>(g_BattleTextX), 240);
    g_Grp->SpriteBlt(kStartTextSheet, 1, static_cast<float>(800 - g_BattleTextX), 240);
  } else {
    g_Grp->SpriteBlt(kStartTextSheet, 1, 400, 240);
    g_Grp->FillRectAlpha(0, 0, 800, 480, 0, 0, 0, g_BattleFade);
  }
}

void CGameFieldMode::Draw() {
  if (g_Grp == nullptr) return;
  if (g_MapCtrl != nullptr) {
    g_MapCtrl->Draw(-1);
    g_MapCtrl->Draw(kGroundLayer);
  }
  LayerDraw();
  if (g_MapCtrl != nullptr) g_MapCtrl->Draw(kOverLayer);
  // Returning here also puts off the map change below until the shop is closed.
  if (shop != nullptr) {
    DrawShop();
    return;
  }
  if (optionTab >= 0) {
    g_Grp->FillRectAlpha(0, 0, 800, 480, 0, 0, 0, 175);
    if (FieldScreenOpen()) GetFieldScreens().ScreenDraw();
  } else {
    DrawMarker();
    DrawMiniMap();
    DrawMainUI();
    if (g_Script != nullptr) g_Script->Draw();
    if (g_Box != nullptr) g_Box->Draw();
    if (g_Script != nullptr) g_Script->DrawAnswerButtons();
    DrawQuestList();
    DrawPause();
    // The open quest list takes every touch, so the pause button is not shown over it.
    if (g_UICtrl != nullptr && !g_FieldQuest) g_UICtrl->Draw(kPauseButton);
    if (g_ControllerMode == 1) {
      g_Grp->SpriteBlt(kControllerSheet, 0, kPadRestX, kPadRestY);
      g_Grp->SpriteBlt(kControllerSheet, 1, static_cast<float>(padKnobX), static_cast<float>(padKnobY));
    }
    g_Grp->SpriteBlt(kControllerSheet, 2, 28, 268);
    if (FieldScreenOpen()) GetFieldScreens().ScreenDraw();
    if (g_Message != nullptr) g_Message->Draw();
    DrawBanner();
  }
  // Map changes come after all drawing, because LoadNextMap deletes the map, units, items and
  // script used above. The flag is cleared first, so that a request made by the new map's script,
  // which LoadNextMap runs at once, is not lost.
  if (g_ScriptMapLoad) {
    g_ScriptMapLoad = 0;
    if (g_SetTitle) {
      g_SetTitle = 0;
      LinkSetProcess(kSceneLobby);
    } else {
      LoadNextMap();
    }
  } else if (g_BattleProc <= 0 && (g_Script == nullptr || !g_Script->isRun())) {
    // Exits are not checked during the banner or a running script, so neither has its map and
    // units replaced by a walk into a zone.
    CheckNextMap();
  }
}
