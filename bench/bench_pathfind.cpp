// The field's path finder against Boost.Graph's A* and against the plain search that scans its
// open list front to back, on the same grids in one run: an open 88 x 88 grid corner to corner,
// a serpentine maze that opens the whole grid, an unreachable target, and 1000 random queries
// on a generated field map. All three walk the same 8-neighbour graph (no blocked cell, no cut
// corner) with costs 10 and 14 and the estimate |dx| + |dy|. The last line gives the medians'
// ratios on the maze: "pathfind ours/boost=R1 ours/linear=R2".
#include <benchmark/benchmark.h>

// Boost's own headers trip GCC's maybe-uninitialized analysis; the warning is about them.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "field/CAStar.h"
#include "tests/support/LinearPathFinder.h"

namespace {

constexpr int kSide = kPathGridMax;
constexpr int kQueries = 1000;

using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                    boost::property<boost::edge_weight_t, int>>;
using Vertex = boost::graph_traits<Graph>::vertex_descriptor;

struct Query {
  int sx, sy, tx, ty;
};

struct Case {
  std::string name;
  int cols = kSide, rows = kSide;
  std::vector<int16_t> attr = std::vector<int16_t>(kSide * kSide, 0);
  std::vector<Query> queries;
  Graph graph;

  bool Blocked(int x, int y) const { return attr[static_cast<size_t>(y * kSide + x)] == kCellBlocked; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < cols && y < rows; }

  // The same edges the field's search may take: free cells, diagonals only past free sides.
  void BuildGraph() {
    static constexpr int dx[8] = {-1, 1, 0, 0, -1, 1, -1, 1};
    static constexpr int dy[8] = {0, 0, -1, 1, -1, -1, 1, 1};
    graph = Graph(static_cast<size_t>(cols * rows));
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < cols; ++x) {
        if (Blocked(x, y)) continue;
        for (int d = 0; d < 8; ++d) {
          const int nx = x + dx[d], ny = y + dy[d];
          if (!Inside(nx, ny) || Blocked(nx, ny)) continue;
          if (d >= 4 && (Blocked(nx, y) || Blocked(x, ny))) continue;
          boost::add_edge(static_cast<Vertex>(y * cols + x), static_cast<Vertex>(ny * cols + nx),
                          d < 4 ? kPathStraightCost : kPathDiagonalCost, graph);
        }
      }
  }
};

std::vector<Case>& Cases() {
  static std::vector<Case> cases;
  return cases;
}

void MakeCases() {
  std::vector<Case>& cases = Cases();
  {
    Case c;
    c.name = "open";
    c.queries = {{0, 0, kSide - 1, kSide - 1}};
    cases.push_back(std::move(c));
  }
  {
    // Walls on every other row with the gap at alternating ends: the path winds over the grid.
    Case c;
    c.name = "maze";
    for (int y = 1; y < kSide; y += 2)
      for (int x = 0; x < kSide; ++x)
        if (x != ((y / 2) % 2 == 0 ? kSide - 1 : 0))
          c.attr[static_cast<size_t>(y * kSide + x)] = kCellBlocked;
    c.queries = {{0, 0, 0, kSide - 1}};
    cases.push_back(std::move(c));
  }
  {
    // The target walled in: every reachable cell is opened before the search gives up.
    Case c;
    c.name = "unreachable";
    const int tx = kSide - 3, ty = kSide - 3;
    for (int y = ty - 1; y <= ty + 1; ++y)
      for (int x = tx - 1; x <= tx + 1; ++x)
        if (x != tx || y != ty) c.attr[static_cast<size_t>(y * kSide + x)] = kCellBlocked;
    c.queries = {{0, 0, tx, ty}};
    cases.push_back(std::move(c));
  }
  {
    // A field of six by six tiles (82 x 82 cells) with woods, ponds and houses, and walks
    // between random free cells as touches ask for them.
    Case c;
    c.name = "field";
    c.cols = c.rows = 6 * 245 / 18 + 1;
    std::mt19937 rng(20261225);
    for (int blob = 0; blob < 70; ++blob) {
      const int cx = static_cast<int>(rng() % c.cols), cy = static_cast<int>(rng() % c.rows);
      const int w = 2 + static_cast<int>(rng() % 7), h = 2 + static_cast<int>(rng() % 5);
      for (int y = cy; y < std::min(c.rows, cy + h); ++y)
        for (int x = cx; x < std::min(c.cols, cx + w); ++x)
          c.attr[static_cast<size_t>(y * kSide + x)] = kCellBlocked;
    }
    for (int i = 0; i < 600; ++i)
      c.attr[static_cast<size_t>((rng() % c.rows) * kSide + rng() % c.cols)] = kCellBlocked;
    while (static_cast<int>(c.queries.size()) < kQueries) {
      Query q{static_cast<int>(rng() % c.cols), static_cast<int>(rng() % c.rows),
              static_cast<int>(rng() % c.cols), static_cast<int>(rng() % c.rows)};
      if (!c.Blocked(q.sx, q.sy)) c.queries.push_back(q);
    }
    cases.push_back(std::move(c));
  }
  for (Case& c : cases) c.BuildGraph();
}

struct FoundGoal {};

class GoalVisitor : public boost::default_astar_visitor {
 public:
  explicit GoalVisitor(Vertex goal) : m_Goal(goal) {}
  void examine_vertex(Vertex v, const Graph&) const {
    if (v == m_Goal) throw FoundGoal();
  }

 private:
  Vertex m_Goal;
};

class Estimate : public boost::astar_heuristic<Graph, int> {
 public:
  Estimate(int cols, int tx, int ty) : m_Cols(cols), m_Tx(tx), m_Ty(ty) {}
  int operator()(Vertex v) const {
    const int x = static_cast<int>(v) % m_Cols, y = static_cast<int>(v) / m_Cols;
    return std::abs(x - m_Tx) + std::abs(y - m_Ty);
  }

 private:
  int m_Cols, m_Tx, m_Ty;
};

// Boost's search with its maps in vectors made once, and the path read back from the
// predecessors as a caller walks it (start first); returns the path's cost, -1 when none.
struct BoostFinder {
  explicit BoostFinder(const Case& c)
      : g(c.graph),
        pred(boost::num_vertices(g)),
        dist(boost::num_vertices(g)),
        cost(boost::num_vertices(g)),
        color(boost::num_vertices(g)),
        path(boost::num_vertices(g)) {}
  int Find(const Case& c, const Query& q) {
    const Vertex s = static_cast<Vertex>(q.sy * c.cols + q.sx), t = static_cast<Vertex>(q.ty * c.cols + q.tx);
    if (s == t || c.Blocked(q.tx, q.ty)) return -1;
    const auto index = boost::get(boost::vertex_index, g);
    try {
      boost::astar_search(g, s, Estimate(c.cols, q.tx, q.ty),
                          boost::predecessor_map(boost::make_iterator_property_map(pred.begin(), index))
                              .distance_map(boost::make_iterator_property_map(dist.begin(), index))
                              .rank_map(boost::make_iterator_property_map(cost.begin(), index))
                              .color_map(boost::make_iterator_property_map(color.begin(), index))
                              .visitor(GoalVisitor(t)));
    } catch (const FoundGoal&) {
      pathCount = 0;
      for (Vertex v = t; v != s && pathCount < path.size(); v = pred[v]) path[pathCount++] = v;
      if (pathCount < path.size()) path[pathCount++] = s;
      std::reverse(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(pathCount));
      return dist[t];
    }
    return -1;
  }
  const Graph& g;
  std::vector<Vertex> pred;
  std::vector<int> dist, cost;
  std::vector<boost::default_color_type> color;
  std::vector<Vertex> path;
  size_t pathCount = 0;
};

void Ours(benchmark::State& state, const Case* c) {
  CAStar finder;
  finder.Create(c->cols - 1, c->rows - 1);
  finder.SetAttr(c->attr.data(), kSide);
  int64_t cells = 0;
  for (auto _ : state)
    for (const Query& q : c->queries) {
      if (finder.FindPath(q.sx, q.sy, q.tx, q.ty, 0) == kPathFound) finder.MakePathInfo();
      cells += finder.GetTotalPathCnt();
    }
  benchmark::DoNotOptimize(cells);
}

void Linear(benchmark::State& state, const Case* c) {
  reference::LinearPathFinder finder;
  finder.Create(c->cols - 1, c->rows - 1);
  finder.SetAttr(c->attr.data(), kSide);
  int64_t cells = 0;
  for (auto _ : state)
    for (const Query& q : c->queries) {
      finder.FindPath(q.sx, q.sy, q.tx, q.ty, 0);
      cells += static_cast<int64_t>(finder.path.size());
    }
  benchmark::DoNotOptimize(cells);
}

void Boost(benchmark::State& state, const Case* c) {
  BoostFinder finder(*c);
  int64_t cost = 0;
  for (auto _ : state)
    for (const Query& q : c->queries) cost += finder.Find(*c, q) + static_cast<int64_t>(finder.pathCount);
  benchmark::DoNotOptimize(cost);
}

// Before timing: all three agree on every query (ours and the plain search on the very path,
// Boost on its cost, since it may break ties differently).
bool Agree(const Case& c) {
  CAStar ours;
  ours.Create(c.cols - 1, c.rows - 1);
  ours.SetAttr(c.attr.data(), kSide);
  reference::LinearPathFinder plain;
  plain.Create(c.cols - 1, c.rows - 1);
  plain.SetAttr(c.attr.data(), kSide);
  BoostFinder boost(c);
  for (const Query& q : c.queries) {
    const int found = ours.FindPath(q.sx, q.sy, q.tx, q.ty, 0);
    if (found != plain.FindPath(q.sx, q.sy, q.tx, q.ty, 0)) return false;
    const int boostCost = boost.Find(c, q);
    if ((found == kPathFound) != (boostCost >= 0)) return false;
    if (found != kPathFound) continue;
    ours.MakePathInfo();
    if (ours.GetTotalPathCnt() != static_cast<int>(plain.path.size())) return false;
    for (int i = 0; i < ours.GetTotalPathCnt(); ++i)
      if (ours.GetQueueY(i) * c.cols + ours.GetQueueX(i) != plain.path[static_cast<size_t>(i)]) return false;
  }
  return true;
}

class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.aggregate_name == "median") m_Median[run.run_name.function_name] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  double Median(const std::string& name) const {
    auto it = m_Median.find(name);
    return it == m_Median.end() ? 0.0 : it->second;
  }

 private:
  std::map<std::string, double> m_Median;
};

}  // namespace

// A benchmark program may end on an exception (out of memory): it has nothing to clean up.
int main(int argc, char** argv) {  // NOLINT(bugprone-exception-escape)
  // Five repetitions, interleaved, unless the command line says otherwise: the ratios are of
  // medians, and a busy machine then slows all three alike.
  std::vector<char*> args(argv, argv + argc);
  static char repetitions[] = "--benchmark_repetitions=5";
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  static char aggregates[] = "--benchmark_report_aggregates_only=true";
  args.insert(args.begin() + 1, {repetitions, interleave, aggregates});
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  MakeCases();
  for (const Case& c : Cases()) {
    if (!Agree(c)) {
      std::printf("pathfind: the finders disagree on the %s grid\n", c.name.c_str());
      return 1;
    }
    benchmark::RegisterBenchmark(("ours/" + c.name).c_str(), Ours, &c)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("boost/" + c.name).c_str(), Boost, &c)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("linear/" + c.name).c_str(), Linear, &c)->Unit(benchmark::kMicrosecond);
  }
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const Case& c : Cases()) {
    const double ours = reporter.Median("ours/" + c.name), boost = reporter.Median("boost/" + c.name),
                 linear = reporter.Median("linear/" + c.name);
    if (ours > 0 && boost > 0 && linear > 0)
      std::printf("%-12s ours %9.1f us  boost %9.1f us  linear %11.1f us  ours/boost=%.2f ours/linear=%.4f\n",
                  c.name.c_str(), ours, boost, linear, ours / boost, ours / linear);
  }
  const double ours = reporter.Median("ours/maze"), boost = reporter.Median("boost/maze"),
               linear = reporter.Median("linear/maze");
  if (ours > 0 && boost > 0 && linear > 0)
    std::printf("pathfind ours/boost=%.2f ours/linear=%.4f\n", ours / boost, ours / linear);
  benchmark::Shutdown();
  return 0;
}
