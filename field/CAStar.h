// The path finder of the field (g_Aster): A* over the map's walkability grid, eight or four
// neighbours, no corner cutting. Re-created with every map; the search allocates nothing.
#pragma once

#include <cstddef>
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
  // blocked. Without a grid every cell is free. Call after Create, and again whenever the values
  // change: the search works from the blocked cells as they were then.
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

  // The search works on a copy of the grid with a blocked border, so that no step needs a
  // bounds check: cell (x, y) is entry (y + 1) * m_Pitch + x + 1 of every per-cell array.
  static constexpr uint8_t kBlockedCell = 1, kOpened = 2, kClosed = 4;
  // Open cells wait in buckets by costF, in opening order within a bucket. A step costs at least
  // 10 and changes the estimate by at most 2, so a cell opened from the cheapest open cell costs
  // between 8 and 16 more, and every open cost lies within 17 of the cheapest: 32 buckets used
  // round and round hold them all, and taking the first cell of the lowest bucket is exactly the
  // pick of "smallest costF, opened first". The picked cell's costF is then the lowest cost
  // itself, and a neighbour's is that plus the step and the change of the estimate, so no cost
  // is ever stored.
  static constexpr int kBuckets = 32;
  static_assert(kPathDiagonalCost + 2 < kBuckets && kPathStraightCost > 2,
                "open costs must fit the bucket ring");

  int cols = 0, rows = 0;
  int m_Pitch = 0;
  int m_Step[8] = {};
  const int16_t* m_Attr = nullptr;
  int m_AttrStride = 0;
  std::vector<uint8_t> m_Grid;     // blocked, opened and closed flags of the running search
  std::vector<uint8_t> m_Blocked;  // the blocked cells alone, as SetAttr found them
  // What the search writes of a cell when it opens it, in one eight-byte store.
  struct Node {
    int16_t parent;  // -1 for the start
    int16_t next;    // the next cell of the same bucket, -1 none
    int16_t grand;   // the parent's parent, so that reading a path back waits for one load per two cells
    int16_t spare;
  };
  static_assert(sizeof(Node) == 8, "a node is one store");
  std::vector<Node> m_Node;
  std::vector<uint16_t> m_Coord;  // column | row << 8 of every cell, fixed by Create
  std::vector<int16_t> pathX, pathY;
  int pathCount = 0;
  int startCell = -1, targetCell = -1;
  int targetX = 0, targetY = 0;
  bool m_Found = false;
};

extern CAStar* g_Aster;
