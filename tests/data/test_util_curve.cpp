// Curves and point paths: Bresenham lines with their step rule and capacity, points on a circle,
// and the sampled Bezier curves with their directions.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "data/CUtil.h"

namespace {

using Points = std::vector<std::pair<int, int>>;

// Rounds each coordinate to the nearest integer so that float results can be compared exactly. An
// n of zero or less gives an empty list.
Points ToPairs(const Point2D* p, int n) {
  Points out;
  for (int i = 0; i < n; ++i)
    out.emplace_back(static_cast<int>(std::lround(p[i].x)), static_cast<int>(std::lround(p[i].y)));
  return out;
}

// Runs PointMove into a buffer one slot longer than the capacity and returns the points it
// reported. The spare slot keeps its -99 marker unless the call writes too far; with capacity 0
// the marker checked is slot 0.
Points Move(int x0, int y0, int x1, int y1, int step, int capacity = 64) {
  std::vector<Point2D> out(static_cast<size_t>(capacity > 0 ? capacity : 1) + 1, Point2D{-99, -99});
  int count = -1;
  CUtil::PointMove(out.data(), x0, y0, x1, y1, step, &count, capacity);
  EXPECT_LE(count, capacity);
  EXPECT_EQ(out[static_cast<size_t>(capacity > 0 ? capacity : 0)].x, -99) << "written past the capacity";
  return ToPairs(out.data(), count);
}

struct MoveCase {
  int x0, y0, x1, y1, step;
  Points expected;
};

// The first gap is step moves long and later gaps are step + 1: with step 1 the line to x = 5
// gives 0, 1, 3, 5. The target closes the path even when it falls inside a gap, and appears once
// if it is also the start.
TEST(PointMoveTest, WalksTheLineAndEmitsEveryStepMoves) {
  const MoveCase cases[] = {
      {0, 0, 5, 0, 1, {{0, 0}, {1, 0}, {3, 0}, {5, 0}}},
      {0, 0, 0, 0, 1, {{0, 0}}},
      {0, 0, 0, 3, 1, {{0, 0}, {0, 1}, {0, 3}}},
      {0, 0, 3, 3, 2, {{0, 0}, {2, 2}, {3, 3}}},  // equal distances walk y-major
      {0, 0, 4, -2, 1, {{0, 0}, {1, -1}, {3, -2}, {4, -2}}},
      {10, 5, 4, 5, 3, {{10, 5}, {7, 5}, {4, 5}}},
      {0, 0, 6, 0, 0, {{0, 0}, {6, 0}}},  // a step that is never reached: start and end only
  };
  for (const MoveCase& c : cases)
    EXPECT_EQ(Move(c.x0, c.y0, c.x1, c.y1, c.step), c.expected)
        << "(" << c.x0 << "," << c.y0 << ") to (" << c.x1 << "," << c.y1 << ") step " << c.step;
}

TEST(PointMoveTest, APathCutByTheCapacityStillEndsOnTheTarget) {
  // Ten moves with step 1 give seven points: the start, 1, 3, 5, 7, 9 and the target 10, which
  // lies one move after the last regular point.
  const Points full = Move(0, 0, 10, 0, 1);
  ASSERT_EQ(full, (Points{{0, 0}, {1, 0}, {3, 0}, {5, 0}, {7, 0}, {9, 0}, {10, 0}}));
  EXPECT_EQ(Move(0, 0, 10, 0, 1, 7), full);  // exactly enough room
  // With four slots the first three points stay as they were and the last slot goes to the target,
  // so 5, 7 and 9 are dropped. With one slot even the start gives way to the target.
  EXPECT_EQ(Move(0, 0, 10, 0, 1, 4), (Points{{0, 0}, {1, 0}, {3, 0}, {10, 0}}));
  EXPECT_EQ(Move(0, 0, 10, 0, 1, 1), (Points{{10, 0}}));
  EXPECT_EQ(Move(0, 0, 10, 0, 1, 0), Points{});
}

TEST(PointCycleTest, TheHeroCarouselStartsAtTheTopAndGoesRound) {
  Point2D out[20];
  float angles[20];
  int count = 0;
  // The radius is the distance from centre to start point, 240 - 140 = 100, and 360 / 18 = 20
  // points fill the buffer exactly.
  CUtil::PointCycle(out, 400, 240, 400, 140, 18, &count, angles, 20);
  ASSERT_EQ(count, 20);
  EXPECT_EQ(out[0].x, 400);
  EXPECT_EQ(out[0].y, 140);
  EXPECT_NEAR(angles[0], 270.0f, 0.01f);
  for (int i = 0; i < count; ++i) {
    EXPECT_NEAR(std::hypot(out[i].x - 400, out[i].y - 240), 100.0, 1.5) << "point " << i;
    EXPECT_GE(angles[i], 0.0f);
    EXPECT_LE(angles[i], 360.0f);
    // Each next point lies 18 degrees further on (clockwise on screen, where y grows downwards).
    const float expected = std::fmod(270.0f + 18.0f * static_cast<float>(i), 360.0f);
    // The difference is measured round the circle. At i = 5 the expected angle wraps to 0, so a
    // result of 359.9 differs by 359.9 directly but by just 0.1 the short way.
    const float diff = std::fabs(angles[i] - expected);
    EXPECT_LT(std::fmin(diff, 360.0f - diff), 1.0f) << "point " << i;
  }
  EXPECT_EQ(out[5].x, 500);  // a quarter turn on: the right side
  EXPECT_EQ(out[5].y, 240);
}

TEST(PointCycleTest, BadStepsWriteNothingAndTheCapacityKeepsTheLastPoint) {
  Point2D out[8] = {};
  // Starting at -1 shows that the first rejected step really sets the count to 0 and does not
  // leave it alone.
  int count = -1;
  CUtil::PointCycle(out, 0, 0, 0, 50, 0, &count, nullptr, 8);
  EXPECT_EQ(count, 0);
  CUtil::PointCycle(out, 0, 0, 0, 50, 361, &count, nullptr, 8);
  EXPECT_EQ(count, 0);
  CUtil::PointCycle(out, 0, 0, 0, 50, -30, &count, nullptr, 8);
  EXPECT_EQ(count, 0);
  // 360 is the largest step accepted: a full turn leads straight back, so the start is the single
  // point. The angle array is optional and may be null.
  CUtil::PointCycle(out, 0, 0, 0, 50, 360, &count, nullptr, 8);
  EXPECT_EQ(count, 1);

  Point2D full[12];
  CUtil::PointCycle(full, 100, 100, 160, 100, 30, &count, nullptr, 12);
  ASSERT_EQ(count, 12);
  Point2D cut[5];
  float angles[5];
  CUtil::PointCycle(cut, 100, 100, 160, 100, 30, &count, angles, 5);
  ASSERT_EQ(count, 5);
  // 360 / 30 gives twelve points. Cut to five, the path keeps points 0 to 3, and its last slot
  // holds point 11, the end of the full round, in place of point 4.
  EXPECT_EQ(ToPairs(cut, 4), ToPairs(full, 4));
  EXPECT_EQ(ToPairs(cut + 4, 1), ToPairs(full + 11, 1));
}

TEST(BezierTest, PointsFollowTheBernsteinForm) {
  const Point2D cubic[4] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
  const Point2D mid = CUtil::PointOnCubicBezier(cubic, 0.5f);
  // At t = 0.5 the weights are 1/8, 3/8, 3/8, 1/8, so x = 3.75 + 1.25 and y = 3.75 + 3.75.
  EXPECT_FLOAT_EQ(mid.x, 5.0f);
  EXPECT_FLOAT_EQ(mid.y, 7.5f);
  const Point2D quarter = CUtil::PointOnCubicBezier(cubic, 0.25f);
  // (1-t)^3 P0 + 3(1-t)^2 t P1 + 3(1-t) t^2 P2 + t^3 P3
  EXPECT_FLOAT_EQ(quarter.x, 3 * 0.75f * 0.0625f * 10 + 0.015625f * 10);
  EXPECT_FLOAT_EQ(quarter.y, 3 * 0.5625f * 0.25f * 10 + 3 * 0.75f * 0.0625f * 10);
  const Point2D quad[3] = {{0, 0}, {10, 20}, {20, 0}};
  // The middle control point has weight 2 * 0.5 * 0.5 = 0.5, so its height of 20 lifts the curve
  // to 10.
  const Point2D top = CUtil::PointOnCubicBezier3P(quad, 0.5f);
  EXPECT_FLOAT_EQ(top.x, 10.0f);
  EXPECT_FLOAT_EQ(top.y, 10.0f);
}

TEST(BezierTest, SamplingCoversBothEndsAndFacesBackAlongTheCurve) {
  // Evenly spaced control points on a line make the curve linear in t, so four samples at t = 0,
  // 1/3, 2/3 and 1 land on the control points.
  const Point2D line[4] = {{0, 0}, {10, 0}, {20, 0}, {30, 0}};
  Point2D out[4];
  int angles[4] = {-1, -1, -1, -1};
  CUtil::ComputeBezier(line, 4, out, angles);
  EXPECT_EQ(ToPairs(out, 4), (Points{{0, 0}, {10, 0}, {20, 0}, {30, 0}}));
  for (int a : angles) EXPECT_EQ(a, 180);  // each point looks back towards the one before

  const Point2D down[4] = {{5, 5}, {5, 10}, {5, 20}, {5, 40}};
  Point2D two[2];
  int twoAngles[2] = {-1, -1};
  // Two samples are just the two ends. The curve runs down the screen, so looking back is up, 270
  // degrees; the first sample has no predecessor and shares the angle of the second.
  CUtil::ComputeBezier(down, 2, two, twoAngles);
  EXPECT_EQ(ToPairs(two, 2), (Points{{5, 5}, {5, 40}}));
  EXPECT_EQ(twoAngles[0], 270);
  EXPECT_EQ(twoAngles[1], twoAngles[0]);

  // One sample is the start point facing 0 degrees; none writes nothing.
  Point2D one[2] = {{-1, -1}, {-1, -1}};
  int oneAngle[2] = {-1, -1};
  CUtil::ComputeBezier(down, 1, one, oneAngle);
  EXPECT_EQ(ToPairs(one, 2), (Points{{5, 5}, {-1, -1}}));
  EXPECT_EQ(oneAngle[0], 0);
  EXPECT_EQ(oneAngle[1], -1);
  // Counts of zero and below must leave the buffer as the one-sample call left it, with the marker
  // still in slot 1.
  CUtil::ComputeBezier(down, 0, one, oneAngle);
  CUtil::ComputeBezier3P(down, -2, one);
  EXPECT_EQ(one[1].x, -1);

  const Point2D quad[3] = {{0, 0}, {10, 20}, {20, 0}};
  Point2D arc[3];
  CUtil::ComputeBezier3P(quad, 3, arc);
  EXPECT_EQ(ToPairs(arc, 3), (Points{{0, 0}, {10, 10}, {20, 0}}));
}

}  // namespace
