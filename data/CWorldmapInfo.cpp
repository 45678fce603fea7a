// Reading a world file into the grid of map names, and the current cell on it.
#include "data/CWorldmapInfo.h"

#include <cstdio>
#include <cstring>

#include "data/CWorldmapInfoText.h"
#include "data/DataFileCtrl.h"
#include "data/DataGlobals.h"
#include "engine/Log.h"

CWorldmapInfo* g_WorldmapInfo = nullptr;

namespace {

// Checked before each entry; the name's own bytes are not part of it.
constexpr int kMapEntryNumberBytes = 3 * 2;  // column, row and the name's length
constexpr size_t kSaveNameMax = 64;

// Takes column first, while the grid is indexed [row][col].
bool IsCell(int col, int row) {
  return col >= 0 && col < kWorldCols && row >= 0 && row < kWorldRows;
}

// Sends the map of a special world back to its first script.
void ResetScriptIdx(const char* mapName) {
  // A save name that does not fit is dropped, not cut, as a cut one would name a different save.
  char saveName[kSaveNameMax];
  const int n = std::snprintf(saveName, sizeof saveName, kScriptIdxSaveFormat, g_PlayWorldIndex + 1, mapName);
  if (n < 0 || static_cast<size_t>(n) >= sizeof saveName) return;
  HookScriptIdxSave(saveName, 0);
}

}  // namespace

void CWorldmapInfo::Clear() {
  std::memset(m_WorldName, 0, sizeof m_WorldName);
  std::memset(m_MapName, 0, sizeof m_MapName);
  m_CurCol = 0;
  m_CurRow = 0;
}

// The grid is cleared before opening, so a failed open leaves it empty. The result counts maps
// placed; 0 can also mean a readable world without maps.
int CWorldmapInfo::Load(const char* file) {
  Clear();
  DataFileCtrl reader;
  if (reader.Open(file) == 0) return 0;
  return Read(reader);
}

// Expects two texts, the map count, the entries and the start position. If the file ends early,
// the maps placed so far stay and are counted.
int CWorldmapInfo::Read(DataFileCtrl& file) {
  Clear();
  char skipped[2];
  if (!ReadCountedText(file, m_WorldName, kWorldNameSize, "world name") ||
      !ReadCountedText(file, skipped, sizeof skipped, "second world text"))
    return 0;
  if (RemainingBytes(file) < 2) {
    engine::Log("CWorldmapInfo: the world file ends before its map count");
    return 0;
  }
  int count = file.ReadShort();
  // Treated as no maps, so the start position is still read.
  if (count < 0) {
    engine::Log("CWorldmapInfo: a map count of %d; no maps read", count);
    count = 0;
  }
  const bool special = g_PlayWorldIndex >= kFirstSpecialWorld;
  int placed = 0;
  for (int i = 0; i < count; ++i) {
    if (RemainingBytes(file) < kMapEntryNumberBytes) {
      engine::Log("CWorldmapInfo: the world file ends inside map %d of %d", i, count);
      return placed;
    }
    const int col = file.ReadShort();
    const int row = file.ReadShort();
    char name[kMapNameSize];
    if (!ReadCountedText(file, name, kMapNameSize, "map name")) return placed;
    // Done before the grid check, so a map that is then skipped has its script reset too.
    if (special && name[0] != '\0') ResetScriptIdx(name);
    if (!IsCell(col, row)) {
      engine::Log("CWorldmapInfo: map \"%s\" at column %d, row %d lies outside the grid; skipped", name, col,
                  row);
      continue;
    }
    // A later map for the same cell replaces the earlier one, yet both are counted.
    std::memcpy(m_MapName[row][col], name, kMapNameSize);
    ++placed;
  }
  if (RemainingBytes(file) < 2) {
    engine::Log("CWorldmapInfo: the world file ends before its start position");
    return placed;
  }
  SetCurPos(file.ReadShort());
  return placed;
}

// Positions run row by row: with 10 columns, 23 would be column 3, row 2.
void CWorldmapInfo::SetCurPos(int pos) {
  if (pos < 0 || pos >= kWorldCells) {
    engine::Log("CWorldmapInfo: position %d lies outside the grid; kept %d", pos, GetCurPos());
    return;
  }
  m_CurCol = pos % kWorldCols;
  m_CurRow = pos / kWorldCols;
}

// Points into the grid, so the text changes with the next Clear or Read.
const char* CWorldmapInfo::GetCurMapName() const {
  return IsCell(m_CurCol, m_CurRow) ? m_MapName[m_CurRow][m_CurCol] : "";
}

const char* CWorldmapInfo::GetMapName(int pos) const {
  if (pos < 0 || pos >= kWorldCells) return "";
  return m_MapName[pos / kWorldCols][pos % kWorldCols];
}
