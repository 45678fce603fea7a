// The field map's load and release as the game loading calls them. Map files are not read yet:
// a load leaves the map empty, which is what a missing map file gives.
#include "field/CMapCtrl.h"

#include "engine/Log.h"

CMapCtrl* g_MapCtrl = nullptr;

int CMapCtrl::Load(const char* file) {
  Free();
  scrollX = 0;
  scrollY = 0;
  engine::Log("map %s: field maps are not read yet, the map stays empty", file != nullptr ? file : "(none)");
  return 0;
}

void CMapCtrl::Free() {
  for (int layer = 0; layer < kMapLayerCount; ++layer) {
    objCode[layer].clear();
    objFlag[layer].clear();
    objX[layer].clear();
    objY[layer].clear();
  }
}
