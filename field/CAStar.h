// The path finder of the field (g_Aster): A* over the map's walkability grid, eight or four
// neighbours, no corner cutting. Re-created with every map; the search allocates nothing.
#pragma once

#include <cstdint>
#include <vector>

// The grid is at most this many cells on each side (a map of 6 x 6 tiles).
inline constexpr int kPathGridMax = 88;
// FindPath's results.
inline constexpr int kPathFound = 1;
inline constexpr int kPathNone = 2;
// Mode 1 walks only along rows and columns; every other mode allows diagonals too.
inline constexpr int kPathStraightOnly = 1;
// Step costs and the walkability value of a blocked cell.
inline constexpr int kPathStraightCost = 10;
inline constexpr int kPathDiagonalCost = 14;
inline constexpr int kCellBlocked = 1;

class CAStar {
 public:
  // cols = a + 1, rows = b + 1, each kept within 1..kPathGridMax; allocates and clears the arrays.
  void Create(int a, int b);
  // The walkability values the search reads: cell (x, y) at attr[y * stride + x]; value 1 is
  // blocked. Without a grid every cell is free. The values are not copied.
  void SetAttr(const int16_t* attr, int stride);
  void Free();

  // Cell coordinates (pixels / 18). kPathFound when a path exists, kPathNone otherwise (also when
  // start and target are the same cell, the target is blocked or either lies outside the grid).
  int FindPath(int sx, int sy, int tx, int ty, int mode);
  // After a found path: the cells from start to target into pathX / pathY and pathCount.
  void MakePathInfo();
  int GetTotalPathCnt() const;
  int GetQueueX(int i) const;
  int GetQueueY(int i) const;

  int GetCols() const { return cols; }
  int GetRows() const { return rows; }
  bool IsBlocked(int x, int y) const;
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < cols && y < rows; }

 private:
  void Clear();
  void OpenNeighbours(int cell, int mode);
  void Open(int cell, int from, int stepCost);
  int PickNext();

  int cols = 0, rows = 0;
  const int16_t* m_Attr = nullptr;
  int m_AttrStride = 0;
  // Per cell. Costs are 32-bit: a long winding path passes what 16 bits hold.
  std::vector<int32_t> costG, costF;
  std::vector<uint8_t> closed, opened;
  std::vector<int16_t> parent;
  // Cell numbers in the order they were opened.
  std::vector<int16_t> openList;
  int openCount = 0;
  std::vector<int16_t> pathX, pathY;
  int pathCount = 0;
  // The cells opened and not yet closed, as a binary min-heap of (costF << 16 | opening order):
  // the smallest cost wins and, among equal costs, the one opened first, which is what a scan of
  // the open list in order picks.
  std::vector<uint64_t> m_Heap;
  int startCell = -1, curCell = -1, targetCell = -1;
  int targetX = 0, targetY = 0;
  int m_Mode = 0;
  bool m_Found = false;
};

extern CAStar* g_Aster;
