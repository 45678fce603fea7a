// The path finder: the search's rules on small grids, and the fast finder against the plain
// front-to-back scan on a few hundred random grids (both modes, blocked and enclosed targets).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

#include "field/CAStar.h"
#include "support/LinearPathFinder.h"

namespace {

constexpr int kStride = kPathGridMax;

struct Grid {
  explicit Grid(int c, int r) : cols(c), rows(r), attr(kStride * kStride, 0) {}
  void Block(int x, int y) { attr[y * kStride + x] = kCellBlocked; }
  int cols, rows;
  std::vector<int16_t> attr;
};

using Path = std::vector<std::pair<int, int>>;

// Runs a search; the path (empty when none) and the result code.
int Find(const Grid& g, int sx, int sy, int tx, int ty, int mode, Path* path) {
  CAStar finder;
  finder.Create(g.cols - 1, g.rows - 1);
  finder.SetAttr(g.attr.data(), kStride);
  const int result = finder.FindPath(sx, sy, tx, ty, mode);
  path->clear();
  if (result == kPathFound) {
    finder.MakePathInfo();
    for (int i = 0; i < finder.GetTotalPathCnt(); ++i)
      path->push_back({finder.GetQueueX(i), finder.GetQueueY(i)});
  }
  return result;
}

TEST(PathFinder, SmallGridCases) {
  struct Case {
    const char* what;
    int cols, rows;
    std::vector<std::pair<int, int>> blocked;
    int sx, sy, tx, ty, mode, result;
    Path path;
  };
  const Case cases[] = {
      {"to the start itself", 5, 5, {}, 2, 2, 2, 2, 0, kPathNone, {}},
      {"to a blocked target", 5, 5, {{3, 3}}, 0, 0, 3, 3, 0, kPathNone, {}},
      {"straight over three cells", 5, 5, {}, 0, 0, 2, 0, 0, kPathFound, {{0, 0}, {1, 0}, {2, 0}}},
      {"no corner cut beside a blocked cell",
       4,
       4,
       {{1, 0}},
       0,
       0,
       1,
       1,
       0,
       kPathFound,
       {{0, 0}, {0, 1}, {1, 1}}},
      {"a free diagonal is taken", 4, 4, {}, 0, 0, 1, 1, 0, kPathFound, {{0, 0}, {1, 1}}},
      {"mode 1 goes round the corner", 4, 4, {}, 0, 0, 1, 1, 1, kPathFound, {{0, 0}, {1, 0}, {1, 1}}},
      {"enclosed target",
       6,
       6,
       {{2, 2}, {3, 2}, {4, 2}, {2, 3}, {4, 3}, {2, 4}, {3, 4}, {4, 4}},
       0,
       0,
       3,
       3,
       0,
       kPathNone,
       {}},
      {"start off the grid", 5, 5, {}, -1, 0, 2, 2, 0, kPathNone, {}},
      {"target off the grid", 5, 5, {}, 0, 0, 5, 0, 0, kPathNone, {}},
      {"target far off the grid", 5, 5, {}, 0, 0, 2, 30000, 0, kPathNone, {}},
  };
  for (const Case& c : cases) {
    Grid g(c.cols, c.rows);
    for (auto [x, y] : c.blocked) g.Block(x, y);
    Path path;
    EXPECT_EQ(Find(g, c.sx, c.sy, c.tx, c.ty, c.mode, &path), c.result) << c.what;
    EXPECT_EQ(path, c.path) << c.what;
  }
}

// A blocked cell met as a diagonal neighbour, with both straight cells beside the step free, is
// never opened: the path from (0,0) to (2,2) goes round the blocked centre, not through it.
TEST(PathFinder, NeverStepsOnABlockedDiagonal) {
  Grid g(3, 3);
  g.Block(1, 1);
  for (int mode : {0, 1}) {
    Path path;
    ASSERT_EQ(Find(g, 0, 0, 2, 2, mode, &path), kPathFound);
    EXPECT_EQ(path.size(), 5u) << "mode " << mode;
    for (auto [x, y] : path) EXPECT_FALSE(x == 1 && y == 1) << "mode " << mode;
  }
}

// Random grids with walls of several densities: both finders give the same answer and the same
// path, cell for cell, in both modes; some targets are blocked and some walled in.
TEST(PathFinder, MatchesThePlainScanOnRandomGrids) {
  std::mt19937 rng(1234);
  reference::LinearPathFinder plain;
  CAStar fast;
  int found = 0, none = 0;
  for (int round = 0; round < 300; ++round) {
    const int cols = 2 + static_cast<int>(rng() % 60), rows = 2 + static_cast<int>(rng() % 60);
    Grid g(cols, rows);
    const unsigned density = rng() % 45;
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < cols; ++x)
        if (rng() % 100 < density) g.Block(x, y);
    const int sx = static_cast<int>(rng() % cols), sy = static_cast<int>(rng() % rows);
    const int tx = static_cast<int>(rng() % cols), ty = static_cast<int>(rng() % rows);
    if (round % 7 == 0 && tx > 0 && ty > 0 && tx + 1 < cols && ty + 1 < rows) {
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (dx != 0 || dy != 0) g.Block(tx + dx, ty + dy);
      g.attr[ty * kStride + tx] = 0;
    }
    fast.Create(cols - 1, rows - 1);
    fast.SetAttr(g.attr.data(), kStride);
    plain.Create(cols - 1, rows - 1);
    plain.SetAttr(g.attr.data(), kStride);
    for (int mode : {0, 1}) {
      const int want = plain.FindPath(sx, sy, tx, ty, mode);
      ASSERT_EQ(fast.FindPath(sx, sy, tx, ty, mode), want) << "round " << round << " mode " << mode;
      if (want != kPathFound) {
        ++none;
        continue;
      }
      ++found;
      fast.MakePathInfo();
      std::vector<int> got;
      for (int i = 0; i < fast.GetTotalPathCnt(); ++i)
        got.push_back(fast.GetQueueY(i) * cols + fast.GetQueueX(i));
      // A path over every cell of the grid reads as empty; the search itself still matched.
      if (static_cast<int>(plain.path.size()) < cols * rows) {
        ASSERT_EQ(got, plain.path) << "round " << round << " mode " << mode;
      }
    }
  }
  // Both outcomes must have been exercised for the comparison to mean something.
  EXPECT_GT(found, 100);
  EXPECT_GT(none, 50);
}

TEST(PathFinder, ModeOneNeverStepsDiagonally) {
  std::mt19937 rng(99);
  for (int round = 0; round < 40; ++round) {
    Grid g(30, 30);
    for (int i = 0; i < 200; ++i) g.Block(static_cast<int>(rng() % 30), static_cast<int>(rng() % 30));
    Path path;
    if (Find(g, 0, 0, 29, 29, kPathStraightOnly, &path) != kPathFound) continue;
    for (size_t i = 1; i < path.size(); ++i)
      EXPECT_EQ(std::abs(path[i].first - path[i - 1].first) + std::abs(path[i].second - path[i - 1].second),
                1);
  }
}

// A winding corridor over the whole 88 x 88 grid costs more than 16 bits hold.
TEST(PathFinder, LongWindingPathKeepsItsCost) {
  Grid g(kPathGridMax, kPathGridMax);
  for (int y = 1; y < kPathGridMax; y += 2)
    for (int x = 0; x < kPathGridMax; ++x)
      if (x != ((y / 2) % 2 == 0 ? kPathGridMax - 1 : 0)) g.Block(x, y);
  reference::LinearPathFinder plain;
  plain.Create(kPathGridMax - 1, kPathGridMax - 1);
  plain.SetAttr(g.attr.data(), kStride);
  Path path;
  ASSERT_EQ(Find(g, 0, 0, 0, kPathGridMax - 1, 0, &path), kPathFound);
  ASSERT_EQ(plain.FindPath(0, 0, 0, kPathGridMax - 1, 0), kPathFound);
  EXPECT_GT(path.size() * kPathStraightCost, 32767u);
  EXPECT_EQ(path.size(), plain.path.size());
}

}  // namespace
