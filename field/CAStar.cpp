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
  m_Node.assign(padded, Node{0, -1, -1, 0, 0});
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
  std::fill(std::begin(m_Head), std::end(m_Head), int16_t{-1});
  std::fill(std::begin(m_Tail), std::end(m_Tail), int16_t{-1});
  m_Filled = 0;
  m_OpenLeft = 0;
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

  // The arrays as plain pointers: the loop's stores cannot move them, so they need not be
  // reloaded after every store.
  uint8_t* __restrict grid = m_Grid.data();
  Node* __restrict node = m_Node.data();
  const bool diagonals = mode != kPathStraightOnly;

  grid[startCell] |= kClosed;
  node[startCell] = Node{0, -1, -1, static_cast<uint16_t>(sx | sy << 8), 0};
  int low = std::abs(sx - tx) + std::abs(sy - ty);  // no open cell costs less
  int cur = startCell;
  for (;;) {
    // Open the neighbours in order: left, right, up, down, then the diagonals up-left,
    // up-right, down-left, down-right, each only past two free straight sides. A cell that is
    // blocked (or the border), closed, or open with its first parent and costs stays as it is.
    const Node& here = node[cur];
    const int cx = here.coord & 0xFF, cy = here.coord >> 8;
    const int pitch = m_Pitch;
    auto open = [&](int n, int x, int y, int stepCost) {
      if (grid[n] != 0) return;
      grid[n] = kOpened;
      const int cost = here.costG + stepCost;
      node[n] = Node{cost, static_cast<int16_t>(cur), -1, static_cast<uint16_t>(x | y << 8),
                     static_cast<int16_t>(here.depth + 1)};
      const int bucket = (cost + std::abs(x - tx) + std::abs(y - ty)) % kBuckets;
      if (m_Tail[bucket] >= 0)
        node[m_Tail[bucket]].next = static_cast<int16_t>(n);
      else
        m_Head[bucket] = static_cast<int16_t>(n);
      m_Tail[bucket] = static_cast<int16_t>(n);
      m_Filled |= 1u << bucket;
      ++m_OpenLeft;
    };
    const bool freeLeft = !(grid[cur - 1] & kBlockedCell), freeRight = !(grid[cur + 1] & kBlockedCell);
    const bool freeUp = !(grid[cur - pitch] & kBlockedCell), freeDown = !(grid[cur + pitch] & kBlockedCell);
    open(cur - 1, cx - 1, cy, kPathStraightCost);
    open(cur + 1, cx + 1, cy, kPathStraightCost);
    open(cur - pitch, cx, cy - 1, kPathStraightCost);
    open(cur + pitch, cx, cy + 1, kPathStraightCost);
    if (diagonals) {
      if (freeLeft && freeUp) open(cur - pitch - 1, cx - 1, cy - 1, kPathDiagonalCost);
      if (freeRight && freeUp) open(cur - pitch + 1, cx + 1, cy - 1, kPathDiagonalCost);
      if (freeLeft && freeDown) open(cur + pitch - 1, cx - 1, cy + 1, kPathDiagonalCost);
      if (freeRight && freeDown) open(cur + pitch + 1, cx + 1, cy + 1, kPathDiagonalCost);
    }
    if (cur == targetCell) {
      curCell = cur;
      m_Found = true;
      return kPathFound;
    }
    if (m_OpenLeft == 0) return kPathNone;
    // The lowest filled bucket at or above the lowest cost, going round the ring.
    low += std::countr_zero(std::rotr(m_Filled, low % kBuckets));
    const int bucket = low % kBuckets;
    cur = m_Head[bucket];
    m_Head[bucket] = node[cur].next;
    if (m_Head[bucket] < 0) {
      m_Tail[bucket] = -1;
      m_Filled &= ~(1u << bucket);
    }
    --m_OpenLeft;
    grid[cur] |= kClosed;
  }
}

void CAStar::MakePathInfo() {
  pathCount = 0;
  if (!m_Found) return;
  // The target's parent chain back to the start, written from the end so that the start comes
  // first, then the target; never more cells than the grid has.
  const int total = cols * rows;
  const Node* node = m_Node.data();
  const int steps = std::min<int>(node[targetCell].depth, total);
  int at = steps - 1;
  for (int c = node[targetCell].parent; c >= 0 && at >= 0; c = node[c].parent, --at) {
    pathX[static_cast<size_t>(at)] = static_cast<int16_t>(node[c].coord & 0xFF);
    pathY[static_cast<size_t>(at)] = static_cast<int16_t>(node[c].coord >> 8);
  }
  pathCount = steps;
  if (pathCount < total) {
    pathX[static_cast<size_t>(pathCount)] = static_cast<int16_t>(targetX);
    pathY[static_cast<size_t>(pathCount)] = static_cast<int16_t>(targetY);
    ++pathCount;
  }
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
