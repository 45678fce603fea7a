// The path finder's search. The open list keeps the order in which cells were opened; the pick
// of the next cell comes from a heap keyed on (costF, that order), so a search costs n log n and
// finds exactly the cell a front-to-back scan for the smallest cost would.
#include "field/CAStar.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

CAStar* g_Aster = nullptr;

namespace {

// Neighbour order: left, right, up, down, then the diagonals up-left, up-right, down-left,
// down-right.
constexpr int kStepX[8] = {-1, 1, 0, 0, -1, 1, -1, 1};
constexpr int kStepY[8] = {0, 0, -1, 1, -1, -1, 1, 1};
// The diagonals a blocked straight neighbour cuts off (bits of directions 4..7).
constexpr unsigned kCutBy[4] = {(1u << 4) | (1u << 6), (1u << 5) | (1u << 7), (1u << 4) | (1u << 5),
                                (1u << 6) | (1u << 7)};
constexpr int kOrderBits = 16;

}  // namespace

void CAStar::Create(int a, int b) {
  cols = std::clamp(a + 1, 1, kPathGridMax);
  rows = std::clamp(b + 1, 1, kPathGridMax);
  const size_t n = static_cast<size_t>(cols) * static_cast<size_t>(rows);
  costG.assign(n, 0);
  costF.assign(n, 0);
  closed.assign(n, 0);
  opened.assign(n, 0);
  parent.assign(n, -1);
  openList.assign(n, 0);
  pathX.assign(n, 0);
  pathY.assign(n, 0);
  m_Heap.clear();
  m_Heap.reserve(n);
  openCount = pathCount = 0;
  m_Found = false;
}

void CAStar::SetAttr(const int16_t* attr, int stride) {
  m_Attr = attr;
  m_AttrStride = attr != nullptr ? stride : 0;
}

void CAStar::Free() {
  for (auto* v : {&costG, &costF}) std::vector<int32_t>().swap(*v);
  for (auto* v : {&closed, &opened}) std::vector<uint8_t>().swap(*v);
  for (auto* v : {&parent, &openList, &pathX, &pathY}) std::vector<int16_t>().swap(*v);
  std::vector<uint64_t>().swap(m_Heap);
  cols = rows = openCount = pathCount = 0;
  m_Found = false;
}

bool CAStar::IsBlocked(int x, int y) const {
  if (m_Attr == nullptr || x >= m_AttrStride) return false;
  return m_Attr[y * m_AttrStride + x] == kCellBlocked;
}

void CAStar::Clear() {
  std::fill(costG.begin(), costG.end(), 0);
  std::fill(costF.begin(), costF.end(), 0);
  std::fill(closed.begin(), closed.end(), 0);
  std::fill(opened.begin(), opened.end(), 0);
  std::fill(parent.begin(), parent.end(), -1);
  m_Heap.clear();
  openCount = pathCount = 0;
  m_Found = false;
}

int CAStar::FindPath(int sx, int sy, int tx, int ty, int mode) {
  if (cols == 0) return kPathNone;
  Clear();
  // Positions come from touches, pads, units and scripts: one off the grid finds nothing.
  if (!Inside(sx, sy) || !Inside(tx, ty)) return kPathNone;
  startCell = sy * cols + sx;
  targetCell = ty * cols + tx;
  targetX = tx;
  targetY = ty;
  m_Mode = mode;
  if (startCell == targetCell || IsBlocked(tx, ty)) return kPathNone;

  closed[startCell] = 1;
  curCell = startCell;
  for (;;) {
    OpenNeighbours(curCell, mode);
    if (curCell == targetCell) {
      m_Found = true;
      return kPathFound;
    }
    const int next = PickNext();
    if (next < 0) return kPathNone;
    closed[next] = 1;
    curCell = next;
  }
}

void CAStar::OpenNeighbours(int cell, int mode) {
  const int cx = cell % cols, cy = cell / cols;
  const int directions = mode == kPathStraightOnly ? 4 : 8;
  unsigned cut = 0;
  for (int d = 0; d < directions; ++d) {
    if ((cut >> d) & 1u) continue;
    const int nx = cx + kStepX[d], ny = cy + kStepY[d];
    if (!Inside(nx, ny)) continue;
    if (IsBlocked(nx, ny)) {
      // A blocked cell is never walked through; beside it the corner may not be cut either.
      if (d < 4) cut |= kCutBy[d];
      continue;
    }
    const int n = ny * cols + nx;
    if (closed[n] || opened[n]) continue;  // an open cell keeps its first parent and costs
    Open(n, cell, d < 4 ? kPathStraightCost : kPathDiagonalCost);
  }
}

void CAStar::Open(int cell, int from, int stepCost) {
  opened[cell] = 1;
  parent[cell] = static_cast<int16_t>(from);
  costG[cell] = costG[from] + stepCost;
  const int estimate = std::abs(cell % cols - targetX) + std::abs(cell / cols - targetY);
  costF[cell] = costG[cell] + estimate;
  const int order = openCount++;
  openList[order] = static_cast<int16_t>(cell);
  m_Heap.push_back((static_cast<uint64_t>(costF[cell]) << kOrderBits) | static_cast<uint64_t>(order));
  std::push_heap(m_Heap.begin(), m_Heap.end(), std::greater<>());
}

int CAStar::PickNext() {
  // Every heap entry is open and not closed: a cell is opened once and closed only when picked.
  if (m_Heap.empty()) return -1;
  std::pop_heap(m_Heap.begin(), m_Heap.end(), std::greater<>());
  const uint64_t top = m_Heap.back();
  m_Heap.pop_back();
  return openList[static_cast<size_t>(top & ((1u << kOrderBits) - 1))];
}

void CAStar::MakePathInfo() {
  pathCount = 0;
  if (!m_Found) return;
  // Back from the target's parent to the start, then reversed, then the target.
  int count = 0;
  for (int c = parent[targetCell]; c >= 0 && count < cols * rows; c = parent[c]) {
    pathX[count] = static_cast<int16_t>(c % cols);
    pathY[count] = static_cast<int16_t>(c / cols);
    ++count;
  }
  std::reverse(pathX.begin(), pathX.begin() + count);
  std::reverse(pathY.begin(), pathY.begin() + count);
  if (count < cols * rows) {
    pathX[count] = static_cast<int16_t>(targetX);
    pathY[count] = static_cast<int16_t>(targetY);
    ++count;
  }
  pathCount = count;
}

int CAStar::GetTotalPathCnt() const {
  return pathCount < cols * rows ? pathCount : 0;
}

int CAStar::GetQueueX(int i) const {
  return i >= 0 && i < pathCount ? pathX[i] : 0;
}

int CAStar::GetQueueY(int i) const {
  return i >= 0 && i < pathCount ? pathY[i] : 0;
}
