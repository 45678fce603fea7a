// Cubic and quadratic curves, straight-line point paths and points on a circle: the paths that
// attackers, projectiles, effects and sliding controls follow.
#include <cmath>
#include <cstdint>

#include "data/CUtil.h"

namespace {

// The value of pi the angle conversions use; directions are whole degrees, so the last digits
// never show, but both arena devices must round alike.
// The curves' own rounded pi: the paths and angles they give were made with it.
constexpr float kCurvePi = 3.141592f;
constexpr double kCurvePiD = 3.141592;

// Direction in whole degrees 0..359 of the vector from `to` back to `from`.
int BackDirection(const Point2D& from, const Point2D& to) {
  int a = static_cast<int>(
      std::atan2(static_cast<double>(from.y - to.y), static_cast<double>(from.x - to.x)) * 180.0 / kCurvePiD);
  if (a < 0) a += 360;
  return a;
}

}  // namespace

Point2D CUtil::PointOnCubicBezier(const Point2D* c, float t) {
  const float cx = 3.0f * (c[1].x - c[0].x);
  const float bx = 3.0f * (c[2].x - c[1].x) - cx;
  const float ax = c[3].x - c[0].x - cx - bx;
  const float cy = 3.0f * (c[1].y - c[0].y);
  const float by = 3.0f * (c[2].y - c[1].y) - cy;
  const float ay = c[3].y - c[0].y - cy - by;
  const float t2 = t * t;
  const float t3 = t2 * t;
  return Point2D{ax * t3 + bx * t2 + cx * t + c[0].x, ay * t3 + by * t2 + cy * t + c[0].y};
}

Point2D CUtil::PointOnCubicBezier3P(const Point2D* c, float t) {
  const float t2 = t * t;
  return Point2D{(c[2].x - c[0].x - 2.0f * (c[1].x - c[0].x)) * t2 + 2.0f * (c[1].x - c[0].x) * t + c[0].x,
                 (c[2].y - c[0].y - 2.0f * (c[1].y - c[0].y)) * t2 + 2.0f * (c[1].y - c[0].y) * t + c[0].y};
}

void CUtil::ComputeBezier(const Point2D* c, int n, Point2D* out, int* angles) {
  if (c == nullptr || out == nullptr || n <= 0) return;
  // One sample has no spacing to divide by: it is the start point, facing 0 degrees.
  const float dt = n > 1 ? 1.0f / static_cast<float>(n - 1) : 0.0f;
  for (int i = 0; i < n; ++i) {
    out[i] = PointOnCubicBezier(c, static_cast<float>(i) * dt);
    if (angles != nullptr && i >= 1) angles[i - 1] = BackDirection(out[i - 1], out[i]);
  }
  if (angles != nullptr) angles[n - 1] = n > 1 ? angles[n - 2] : 0;
}

void CUtil::ComputeBezier3P(const Point2D* c, int n, Point2D* out) {
  if (c == nullptr || out == nullptr || n <= 0) return;
  const float dt = n > 1 ? 1.0f / static_cast<float>(n - 1) : 0.0f;
  for (int i = 0; i < n; ++i) out[i] = PointOnCubicBezier3P(c, static_cast<float>(i) * dt);
}

void CUtil::PointMove(Point2D* out, int x0, int y0, int x1, int y1, int step, int* count, int capacity) {
  int written = 0;
  if (out == nullptr || capacity <= 0) {
    if (count != nullptr) *count = 0;
    return;
  }
  // The walk fills all but the last slot, which stays free for the end point: a path cut short
  // still arrives where it was going.
  auto emit = [&](long long x, long long y) {
    if (written < capacity - 1) out[written++] = Point2D{static_cast<float>(x), static_cast<float>(y)};
  };
  out[written++] = Point2D{static_cast<float>(x0), static_cast<float>(y0)};
  long long x = x0;
  long long y = y0;
  const long long dx = static_cast<long long>(x1) - x0;
  const long long dy = static_cast<long long>(y1) - y0;
  const long long sx = dx < 0 ? -1 : 1;
  const long long sy = dy < 0 ? -1 : 1;
  const long long ax = dx < 0 ? -dx : dx;
  const long long ay = dy < 0 ? -dy : dy;
  int counter = 1;
  auto moved = [&]() {
    if (counter == step) {
      emit(x, y);
      counter = 0;
    } else {
      ++counter;
    }
  };
  if (ay < ax) {
    long long e = 2 * ay - ax;
    while (x != x1) {
      if (e >= 0) {
        y += sy;
        e -= 2 * ax;
      }
      x += sx;
      e += 2 * ay;
      moved();
    }
  } else {
    long long e = 2 * ax - ay;
    while (y != y1) {
      if (e >= 0) {
        x += sx;
        e -= 2 * ay;
      }
      y += sy;
      e += 2 * ax;
      moved();
    }
  }
  const Point2D end{static_cast<float>(x1), static_cast<float>(y1)};
  const Point2D& last = out[written - 1];
  if (last.x != end.x || last.y != end.y) {
    if (written < capacity)
      out[written++] = end;
    else
      out[written - 1] = end;  // a single slot: arriving matters more than leaving
  }
  if (count != nullptr) *count = written;
}

void CUtil::PointCycle(Point2D* out, int cx, int cy, int sx, int sy, int stepDeg, int* count, float* angles,
                       int capacity) {
  if (count != nullptr) *count = 0;
  // A step of 0 would divide by zero and one above 360 gives no point at all.
  if (out == nullptr || capacity <= 0 || stepDeg <= 0 || stepDeg > 360) return;
  const int m = 360 / stepDeg;
  const float fdx = static_cast<float>(sx - cx);
  const float fdy = static_cast<float>(sy - cy);
  const float r = std::sqrt(fdy * fdy + fdx * fdx);
  const float a0 = std::atan2(fdy, fdx) * 180.0f / kCurvePi + 90.0f;
  auto candidate = [&](int k) {
    const float rad = (a0 + static_cast<float>(k * stepDeg)) * kCurvePi / 180.0f;
    return Point2D{static_cast<float>(cx + static_cast<int>(r * std::cos(rad))),
                   static_cast<float>(cy + static_cast<int>(r * std::sin(rad)))};
  };
  int nearest = 0;
  long long best = -1;
  for (int k = 0; k < m; ++k) {
    const Point2D p = candidate(k);
    const long long ddx = static_cast<long long>(p.x) - sx;
    const long long ddy = static_cast<long long>(p.y) - sy;
    const long long d = ddx * ddx + ddy * ddy;
    if (best < 0 || d < best) {
      best = d;
      nearest = k;
    }
  }
  // Cut short, the first points and the last one are kept, as for a straight path.
  const int n = m < capacity ? m : capacity;
  for (int i = 0; i < n; ++i) {
    const int order = (i == n - 1) ? m - 1 : i;
    const Point2D p = candidate((nearest + order) % m);
    out[i] = p;
    if (angles != nullptr) {
      float a = std::atan2(p.y - static_cast<float>(cy), p.x - static_cast<float>(cx)) * 180.0f / kCurvePi;
      if (a < 0) a += 360.0f;
      while (a > 360.0f) a -= 360.0f;
      angles[i] = a;
    }
  }
  if (count != nullptr) *count = n;
}
