// The field map (g_MapCtrl): tiles, object layers, units, zones, walkability and the camera.
// This is the part the game loading uses: the object tables, the load of a map file by name,
// the camera position and the release.
#pragma once

#include <cstdint>
#include <vector>

inline constexpr int kMapLayerCount = 4;

class CMapCtrl {
 public:
  // Reads the map file (a package path). Returns 1 when it was read.
  int Load(const char* file);
  // Frees the object arrays.
  void Free();

  // The object arrays of the four layers.
  std::vector<int16_t> objCode[kMapLayerCount];
  std::vector<int16_t> objFlag[kMapLayerCount];
  std::vector<int16_t> objX[kMapLayerCount];
  std::vector<int16_t> objY[kMapLayerCount];
  int scrollX = 0;
  int scrollY = 0;
};

extern CMapCtrl* g_MapCtrl;
