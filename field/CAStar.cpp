// The path finder's search. Cells are opened in neighbour order and keep their first parent;
// the next cell is the open one with the smallest costF, the earliest opened among equals. The
// open cells wait in a ring of cost buckets, so each pick costs a few steps and a search over
// the whole grid stays linear in its size.
#include "field/CAStar.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

CAStar* g_Aster = nullptr;

namespace {

// Neighbour order: left, right, up, down, then the diagonals up-left, up-right, down-left,
// down-right.
constexpr int kStepX[8] = {-1, 1, 0, 0, -1, 1, -1, 1};
constexpr int kStepY[8] = {0, 0, -1, 1, -1, -1, 1, 1};

}  // namespace

void CAStar::Create(int a, int b) {
  cols = std::clamp(a + 1, 1, kPathGridMax);
  // A grid of another size keeps no walkability of the old one.
  m_Attr = nullptr;
  m_AttrStride = 0;
  rows = std::clamp(b + 1, 1, kPathGridMax);
  m_Pitch = cols + 2;
  for (int d = 0; d < 8; ++d) m_Step[d] = kStepY[d] * m_Pitch + kStepX[d];
  const size_t padded = static_cast<size_t>(m_Pitch) * static_cast<size_t>(rows + 2);
  const size_t n = static_cast<size_t>(cols) * static_cast<size_t>(rows);
  m_Grid.assign(padded, kBlockedCell);
  m_Blocked.assign(padded, kBlockedCell);
  m_Node.assign(padded, Node{-1, -1, -1, 0});
  m_Coord.assign(padded, 0);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < cols; ++x)
      m_Coord[static_cast<size_t>((y + 1) * m_Pitch + x + 1)] = static_cast<uint16_t>(x | y << 8);
  pathX.assign(n, 0);
  pathY.assign(n, 0);
  pathCount = 0;
  m_Found = false;
}

void CAStar::SetAttr(const int16_t* attr, int stride) {
  m_Attr = attr;
  m_AttrStride = attr != nullptr ? stride : 0;
  // The blocked cells inside their border, kept for every search to start from.
  std::fill(m_Blocked.begin(), m_Blocked.end(), kBlockedCell);
  for (int y = 0; y < rows; ++y) {
    uint8_t* line = &m_Blocked[static_cast<size_t>((y + 1) * m_Pitch + 1)];
    for (int x = 0; x < cols; ++x) line[x] = IsBlocked(x, y) ? kBlockedCell : 0;
  }
}

void CAStar::Free() {
  std::vector<uint8_t>().swap(m_Grid);
  std::vector<uint8_t>().swap(m_Blocked);
  std::vector<Node>().swap(m_Node);
  std::vector<uint16_t>().swap(m_Coord);
  for (auto* v : {&pathX, &pathY}) std::vector<int16_t>().swap(*v);
  cols = rows = m_Pitch = pathCount = 0;
  m_Found = false;
}

bool CAStar::IsBlocked(int x, int y) const {
  if (m_Attr == nullptr || x >= m_AttrStride) return false;
  return m_Attr[y * m_AttrStride + x] == kCellBlocked;
}

void CAStar::Clear() {
  std::copy(m_Blocked.begin(), m_Blocked.end(), m_Grid.begin());
  pathCount = 0;
  m_Found = false;
}

int CAStar::FindPath(int sx, int sy, int tx, int ty, int mode) {
  if (cols == 0) return kPathNone;
  m_Found = false;
  pathCount = 0;
  // Positions come from touches, pads, units and scripts: one off the grid finds nothing.
  if (!Inside(sx, sy) || !Inside(tx, ty)) return kPathNone;
  startCell = (sy + 1) * m_Pitch + sx + 1;
  targetCell = (ty + 1) * m_Pitch + tx + 1;
  targetX = tx;
  targetY = ty;
  if (startCell == targetCell || (m_Blocked[static_cast<size_t>(targetCell)] & kBlockedCell))
    return kPathNone;
  Clear();

  // The arrays as plain pointers and the ring in registers and on the stack: the loop's stores
  // cannot move them, so they need not be reloaded after every store.
  uint8_t* __restrict grid = m_Grid.data();
  Node* __restrict node = m_Node.data();
  const uint16_t* __restrict coord = m_Coord.data();
  int16_t head[kBuckets], tail[kBuckets];
  std::fill(std::begin(tail), std::end(tail), int16_t{-1});
  uint32_t filled = 0;  // bit b: bucket b holds a cell
  const bool diagonals = mode != kPathStraightOnly;
  const int pitch = m_Pitch;

  grid[startCell] |= kClosed;
  node[startCell] = Node{-1, -1, -1, 0};
  // The lowest open cost, which is the picked cell's costF: nothing opened costs less.
  unsigned low = static_cast<unsigned>(std::abs(sx - tx) + std::abs(sy - ty));
  int cur = startCell;
  for (;;) {
    // Open the neighbours in order: left, right, up, down, then the diagonals up-left,
    // up-right, down-left, down-right, each only past two free straight sides. A cell that is
    // blocked (or the border), closed, or open with its first parent and costs stays as it is.
    const int16_t parent = node[cur].parent;
    const int cx = coord[cur] & 0xFF, cy = coord[cur] >> 8;
    // How the estimate changes with a step left, right, up or down.
    const int dLeft = cx > tx ? -1 : 1, dRight = cx < tx ? -1 : 1;
    const int dUp = cy > ty ? -1 : 1, dDown = cy < ty ? -1 : 1;
    auto open = [&](int n, int costChange) {
      if (grid[n] != 0) return;
      grid[n] = kOpened;
      node[n] = Node{static_cast<int16_t>(cur), -1, parent, 0};
      const unsigned bucket = (low + static_cast<unsigned>(costChange)) % kBuckets;
      if (tail[bucket] >= 0)
        node[tail[bucket]].next = static_cast<int16_t>(n);
      else
        head[bucket] = static_cast<int16_t>(n);
      tail[bucket] = static_cast<int16_t>(n);
      filled |= 1u << bucket;
    };
    const bool freeLeft = !(grid[cur - 1] & kBlockedCell), freeRight = !(grid[cur + 1] & kBlockedCell);
    const bool freeUp = !(grid[cur - pitch] & kBlockedCell), freeDown = !(grid[cur + pitch] & kBlockedCell);
    open(cur - 1, kPathStraightCost + dLeft);
    open(cur + 1, kPathStraightCost + dRight);
    open(cur - pitch, kPathStraightCost + dUp);
    open(cur + pitch, kPathStraightCost + dDown);
    if (diagonals) {
      if (freeLeft && freeUp) open(cur - pitch - 1, kPathDiagonalCost + dLeft + dUp);
      if (freeRight && freeUp) open(cur - pitch + 1, kPathDiagonalCost + dRight + dUp);
      if (freeLeft && freeDown) open(cur + pitch - 1, kPathDiagonalCost + dLeft + dDown);
      if (freeRight && freeDown) open(cur + pitch + 1, kPathDiagonalCost + dRight + dDown);
    }
    if (cur == targetCell) {
      m_Found = true;
      return kPathFound;
    }
    // No open cell left: every bucket is empty.
    if (filled == 0) return kPathNone;
    // The lowest filled bucket at or above the lowest cost, going round the ring.
    low += static_cast<unsigned>(std::countr_zero(std::rotr(filled, static_cast<int>(low % kBuckets))));
    const unsigned bucket = low % kBuckets;
    cur = head[bucket];
    head[bucket] = node[cur].next;
    if (head[bucket] < 0) {
      tail[bucket] = -1;
      filled &= ~(1u << bucket);
    }
    grid[cur] |= kClosed;
  }
}

void CAStar::MakePathInfo() {
  pathCount = 0;
  if (!m_Found) return;
  // The target, then its parent chain back to the start, written from the end of the arrays
  // down (never more cells than the grid has), then moved to the front so the start comes first.
  const int total = cols * rows;
  const Node* node = m_Node.data();
  const uint16_t* coord = m_Coord.data();
  int16_t* xs = pathX.data();
  int16_t* ys = pathY.data();
  int at = total - 1;
  xs[at] = static_cast<int16_t>(targetX);
  ys[at] = static_cast<int16_t>(targetY);
  // Two cells a round: the parent's load runs beside the grandparent's, which leads on.
  for (int c = node[targetCell].parent; c >= 0 && at > 0;) {
    const int p = node[c].parent;
    --at;
    xs[at] = static_cast<int16_t>(coord[c] & 0xFF);
    ys[at] = static_cast<int16_t>(coord[c] >> 8);
    if (p < 0 || at == 0) break;
    --at;
    xs[at] = static_cast<int16_t>(coord[p] & 0xFF);
    ys[at] = static_cast<int16_t>(coord[p] >> 8);
    c = node[c].grand;
  }
  pathCount = total - at;
  std::copy(xs + at, xs + total, xs);
  std::copy(ys + at, ys + total, ys);
}

int CAStar::GetTotalPathCnt() const {
  return pathCount < cols * rows ? pathCount : 0;
}

int CAStar::GetQueueX(int i) const {
  return i >= 0 && i < pathCount ? pathX[static_cast<size_t>(i)] : 0;
}

int CAStar::GetQueueY(int i) const {
  return i >= 0 && i < pathCount ? pathY[static_cast<size_t>(i)] : 0;
}
