// The layout of a story world (".wrd"): its display name, a 100 x 100 grid of field map names and
// the party's current cell on it, which the field moves at map edges and scripts set directly.
#pragma once

#include <cstdint>

class DataFileCtrl;

inline constexpr int kWorldCols = 100;
inline constexpr int kWorldRows = 100;
// Positions travel as one number: row x kWorldCols + column.
inline constexpr int kWorldCells = kWorldCols * kWorldRows;
inline constexpr int kWorldNameSize = 40;  // 39 characters and the NUL
inline constexpr int kMapNameSize = 10;    // 9 characters and the NUL
// Worlds from this number on (the material and raid worlds) always start from their first script.
inline constexpr int kFirstSpecialWorld = 99;
inline constexpr const char* kScriptIdxSaveFormat = "map_thema%d_%s.sif";

// The special worlds reset a map's stored script number through SaveHooks.ScriptIdxSave.

class CWorldmapInfo {
 public:
  // Clears everything, then reads the world file from the package (the name as given). Returns
  // the number of maps placed on the grid. In a special world (g_PlayWorldIndex 99 and above)
  // the stored script number of every map of the file goes back to 0.
  int Load(const char* file);
  // The same from an open reader.
  int Read(DataFileCtrl& file);
  void Clear();

  // Positions outside the grid (negative, or 10000 and above) are ignored.
  void SetCurPos(int pos);
  int GetCurPos() const { return m_CurRow * kWorldCols + m_CurCol; }
  // The map name at the current cell, or at `pos`; "" for an empty cell or a position outside.
  const char* GetCurMapName() const;
  const char* GetMapName(int pos) const;
  const char* GetWorldName() const { return m_WorldName; }

  // The current cell; the stage save file stores both.
  int m_CurCol = 0;
  int m_CurRow = 0;

 private:
  char m_WorldName[kWorldNameSize] = {};
  char m_MapName[kWorldRows][kWorldCols][kMapNameSize] = {};
};

extern CWorldmapInfo* g_WorldmapInfo;
