// The map's pictures: the theme's four tile sheets, the field pictures of the map's units, and
// the drawing of ground tiles and decoration objects under the camera.
#include <cstdio>

#include "data/DataGlobals.h"
#include "field/CMapCtrl.h"
#include "render/Graphics.h"

namespace {

constexpr int kCodeSheet = 1000;  // code / 1000 is the tile sheet, code % 1000 the frame
constexpr int kCodeWrap = 10000;  // tile codes count from this again
constexpr int kTileHalf = 122;
// Objects are drawn only when their position lies on the screen or just beside it.
constexpr int kDrawLeft = -60, kDrawRight = 860, kDrawTop = -85, kDrawBottom = 555;

// The tile sheet slot of a code, or -1 when the code names no sheet of the theme.
int SheetSlot(int code) {
  const int sheet = code / kCodeSheet;
  return sheet >= 0 && sheet < kTileSheetCount ? kTileSheetFirstSlot + sheet : -1;
}

}  // namespace

void CMapCtrl::Load_MapTile() {
  if (g_Grp == nullptr) return;
  char name[kMapSheetNameBytes];
  for (int i = 0; i < kTileSheetCount; ++i) {
    std::snprintf(name, sizeof name, "map/tile/thema%d/tile%d", theme + 1, i + 1);
    g_Grp->LoadSprite(kTileSheetFirstSlot + i, name);
  }
}

void CMapCtrl::Free_MapTile() {
  if (g_Grp == nullptr) return;
  for (int i = 0; i < kTileSheetCount; ++i) g_Grp->UnloadSprite(kTileSheetFirstSlot + i);
}

void CMapCtrl::Load_MapUnitImage() {
  if (g_Grp == nullptr) return;
  char name[kMapSheetNameBytes];
  for (int id = 0; id < kUnitImageCount; ++id) {
    if (unitImage[id] < kUnitImageFirstSlot) continue;
    std::snprintf(name, sizeof name, "unit/field/unit%d", GetLookId(id));
    g_Grp->LoadSprite(unitImage[id], name);
  }
}

void CMapCtrl::Free_MapUnitImage() {
  if (g_Grp == nullptr) return;
  for (int id = 0; id < kUnitImageCount; ++id)
    if (unitImage[id] >= kUnitImageFirstSlot) g_Grp->UnloadSprite(unitImage[id]);
}

void CMapCtrl::DrawTile(int index) {
  const int t = tiles[index];
  if (t < 0) return;
  const int code = t % kCodeWrap;
  const int slot = SheetSlot(code);
  if (slot < 0) return;
  const int col = index % kMapTilesMax, row = index / kMapTilesMax;
  g_Grp->SpriteBlt(slot, code % kCodeSheet, static_cast<float>(col * kTileSize + kTileHalf + scrollX),
                   static_cast<float>(row * kTileSize + kTileHalf + scrollY));
}

void CMapCtrl::Draw() {
  if (g_Grp == nullptr) return;
  for (int index = 0; index < kMapTilesMax * kMapTilesMax; ++index) DrawTile(index);
  for (int layer = 0; layer < kMapLayerCount; ++layer)
    for (int i = 0; i < layerCount[layer]; ++i)
      if (objCode[layer][static_cast<size_t>(i)] > 0) Draw(layer, i);
}

void CMapCtrl::Draw(int layer) {
  if (g_Grp == nullptr) return;
  if (layer == -1) {
    for (int row = 0; row < height; ++row)
      for (int col = 0; col < width; ++col) DrawTile(row * kMapTilesMax + col);
    return;
  }
  if (layer < 0 || layer >= kMapLayerCount) return;
  for (int i = 0; i < layerCount[layer]; ++i) {
    const size_t k = static_cast<size_t>(i);
    if (objCode[layer][k] < 0) continue;
    const int x = objX[layer][k] + scrollX, y = objY[layer][k] + scrollY;
    if (x < kDrawLeft || x > kDrawRight || y < kDrawTop || y > kDrawBottom) continue;
    Draw(layer, i);
  }
}

void CMapCtrl::Draw(int layer, int index) {
  if (g_Grp == nullptr || layer < 0 || layer >= kMapLayerCount || index < 0 || index >= layerCount[layer])
    return;
  const size_t k = static_cast<size_t>(index);
  const int code = objCode[layer][k];
  const int slot = SheetSlot(code);
  if (slot < 0) return;
  g_Grp->SpriteBlt(slot, code % kCodeSheet, static_cast<float>(objX[layer][k] + scrollX),
                   static_cast<float>(objY[layer][k] + scrollY), objFlag[layer][k]);
}
