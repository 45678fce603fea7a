// The field's path search written the plain way, with the open list scanned front to back for
// the smallest cost: the reference the fast finder must match cell for cell, and its benchmark
// peer. Header-only so that the tests and the benchmarks share one copy.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace reference {

// Grid search in which FindPath alternates two steps: OpenNeighbours gives each new cell a parent
// and a cost, then the cheapest open cell is closed and becomes the current one, until the target
// is closed or no open cell is left. Create sizes the grid and the work arrays and must come
// first, since with zero columns and rows a search returns 2. Each search resets the shared
// arrays, so one object can be reused.
class LinearPathFinder {
 public:
  void Create(int a, int b) {
    // The arguments are the last column and row, not counts: 9 gives 10 columns, and 87 or more
    // gives 88.
    cols = std::clamp(a + 1, 1, 88);
    rows = std::clamp(b + 1, 1, 88);
    const size_t n = static_cast<size_t>(cols * rows);
    costG.assign(n, 0);
    costF.assign(n, 0);
    closed.assign(n, 0);
    opened.assign(n, 0);
    parent.assign(n, -1);
    openList.assign(n, 0);
  }
  void SetAttr(const int16_t* attr, int stride) {
    // Only the pointer is kept, so the map must outlive the searches; null blocks nothing.
    m_Attr = attr;
    m_Stride = stride;
  }

  int FindPath(int sx, int sy, int tx, int ty, int mode) {
    std::fill(costG.begin(), costG.end(), 0);
    std::fill(costF.begin(), costF.end(), 0);
    std::fill(closed.begin(), closed.end(), 0);
    std::fill(opened.begin(), opened.end(), 0);
    std::fill(parent.begin(), parent.end(), -1);
    openCount = 0;
    path.clear();
    if (!Inside(sx, sy) || !Inside(tx, ty)) return 2;
    m_Tx = tx;
    m_Ty = ty;
    const int start = sy * cols + sx, target = ty * cols + tx;
    if (start == target || Blocked(tx, ty)) return 2;
    closed[start] = 1;
    int cur = start;
    for (;;) {
      OpenNeighbours(cur, mode);
      if (cur == target) {
        // The start is closed but never opened, so its parent stays -1 and ends the walk.
        for (int c = parent[target]; c >= 0; c = parent[c]) path.push_back(c);
        std::reverse(path.begin(), path.end());
        path.push_back(target);
        return 1;
      }
      int best = -1, bestF = 10000000;
      for (int i = 0; i < openCount; ++i) {
        const int c = openList[i];
        // Closed cells stay in the list and are skipped here; the strict comparison lets the
        // earliest opened cell win a tie.
        if (!closed[c] && costF[c] < bestF) {
          bestF = costF[c];
          best = c;
        }
      }
      if (best < 0) return 2;
      closed[best] = 1;
      cur = best;
    }
  }

  // The found path as cell numbers (row x cols + column), start first.
  std::vector<int> path;
  int cols = 0, rows = 0;

 private:
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < cols && y < rows; }
  bool Blocked(int x, int y) const { return m_Attr != nullptr && m_Attr[y * m_Stride + x] == 1; }

  void OpenNeighbours(int cur, int mode) {
    static constexpr int dx[8] = {-1, 1, 0, 0, -1, 1, -1, 1};
    static constexpr int dy[8] = {0, 0, -1, 1, -1, -1, 1, 1};
    // A blocked straight neighbour bars the two diagonals beside it, so directions 0 to 3 must be
    // tried before 4 to 7.
    bool cut[8] = {};
    const int cx = cur % cols, cy = cur / cols;
    for (int d = 0; d < (mode == 1 ? 4 : 8); ++d) {
      if (cut[d]) continue;
      const int nx = cx + dx[d], ny = cy + dy[d];
      if (!Inside(nx, ny)) continue;
      if (Blocked(nx, ny)) {
        if (d == 0) cut[4] = cut[6] = true;
        if (d == 1) cut[5] = cut[7] = true;
        if (d == 2) cut[4] = cut[5] = true;
        if (d == 3) cut[6] = cut[7] = true;
        continue;
      }
      const int n = ny * cols + nx;
      // The first parent and cost stand, even if a cheaper way turns up later; opening once also
      // keeps openList within its size.
      if (closed[n] || opened[n]) continue;
      opened[n] = 1;
      parent[n] = cur;
      costG[n] = costG[cur] + (d < 4 ? 10 : 14);
      // From (0,0) to (3,0), cell (1,0) costs 10 + 2 + 0 = 12 and (1,1) costs 14 + 2 + 1 = 17.
      costF[n] = costG[n] + std::abs(nx - m_Tx) + std::abs(ny - m_Ty);
      openList[openCount++] = n;
    }
  }

  const int16_t* m_Attr = nullptr;
  int m_Stride = 0;
  int m_Tx = 0, m_Ty = 0;
  std::vector<int> costG, costF, parent, openList;
  std::vector<uint8_t> closed, opened;
  int openCount = 0;
};

}  // namespace reference
