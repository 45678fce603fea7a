// The projectile pool: every path kind ends on its end point, durations kept in range, one
// report per missile, spawning that cannot run away, short motions, follow-on motions, start
// offsets and mirroring, and the full pool.
#include <gtest/gtest.h>

#include <algorithm>

#include "test_motion_util.h"

namespace {

using motiontest::Motion;
using motiontest::SimpleMotion;
using motiontest::UnitTest;

constexpr int kShooter = 0;
constexpr int kMissile = 20;
constexpr int kBurst = 21;

// A missile motion: path kind and duration on frame 0, the hit box on frame 1.
Motion MissileMotion(int pathKind, int duration, int frames = 4, int boxW = -1, int boxH = -1) {
  Motion m = SimpleMotion(kMissile, frames);
  m.frames[0].hitMark = pathKind;
  m.frames[0].duration = duration;
  if (frames > 1) {
    m.frames[1].dx = boxW;
    m.frames[1].dy = boxH;
  }
  return m;
}

class FireTest : public UnitTest {
 protected:
  void Shooter(const std::vector<Motion>& missiles) {
    std::vector<Motion> motions{SimpleMotion(9, 1)};
    motions.insert(motions.end(), missiles.begin(), missiles.end());
    WriteUnit(21, motions);
    units.LoadUnitData(kShooter, 21, false);
  }
  // Steps the shooter's missiles until none is left; the points each one visited, by slot.
  struct Flight {
    std::vector<Point2D> points;
    int steps = 0, hits = 0, reports = 0, lastReport = 0;
  };
  Flight Fly(int index, int maxSteps = 400) {
    Flight flight;
    while (!g_FireCtrl->FireEnd() && flight.steps < maxSteps) {
      int hits = 0;
      const int r = g_FireCtrl->Process(&units, kShooter, &hits);
      flight.hits += hits;
      if (r != kFireReportNone) ++flight.reports, flight.lastReport = r;
      if (const _FIREDATA* f = g_FireCtrl->GetFire(index)) flight.points.push_back({f->fx, f->fy});
      ++flight.steps;
    }
    return flight;
  }
};

TEST_F(FireTest, EveryPathKindEndsWhereItShould) {
  struct Case {
    int kind, duration;
    float endX, endY;
    int maxPoints;
  };
  // From (600, 200) at the target (200, 252); 3 keeps the height, 4 the x.
  const Case cases[] = {{kFirePathLine, 10, 200, 252, 100},    {kFirePathLine, 0, 200, 252, 100},
                        {kFirePathArc, 10, 200, 252, 10},      {kFirePathArc, 0, 200, 252, 2},
                        {kFirePathArc, 1, 200, 252, 2},        {kFirePathArc, 150, 200, 252, 100},
                        {kFirePathLevel, 7, 200, 200, 100},    {kFirePathVertical, 7, 600, 252, 100},
                        {kFirePathLine, 32767, 200, 252, 100}, {kFirePathLine, -5, 200, 252, 100}};
  for (const Case& c : cases) {
    Shooter({MissileMotion(c.kind, c.duration)});
    const int index = g_FireCtrl->Create(kFireTypeHit, 600, 200, kShooter, kMissile, 200, 252);
    ASSERT_GE(index, 0);
    g_FireCtrl->Process(&units, kShooter);
    const _FIREDATA* f = g_FireCtrl->GetFire(index);
    ASSERT_NE(f, nullptr);
    EXPECT_LE(f->pathLen, c.maxPoints) << c.kind << " " << c.duration;
    EXPECT_GE(f->pathLen, 2) << c.kind << " " << c.duration;
    const Flight flight = Fly(index);
    ASSERT_FALSE(flight.points.empty());
    EXPECT_FLOAT_EQ(flight.points.back().x, c.endX) << c.kind << " " << c.duration;
    EXPECT_FLOAT_EQ(flight.points.back().y, c.endY) << c.kind << " " << c.duration;
    EXPECT_TRUE(g_FireCtrl->FireEnd());
  }
  // The arc rises above both ends on its way.
  Shooter({MissileMotion(kFirePathArc, 20)});
  const int index = g_FireCtrl->Create(kFireTypeHit, 600, 200, kShooter, kMissile, 200, 252);
  g_FireCtrl->Process(&units, kShooter);
  const _FIREDATA* f = g_FireCtrl->GetFire(index);
  float top = 1e9f;
  for (int i = 0; i < f->pathLen; ++i) top = std::min(top, f->pathPoints[i].y);
  EXPECT_LT(top, 200);
}

TEST_F(FireTest, AMissileWithoutPathMovesByItsFramesUntilItsMotionEnds) {
  Motion m = MissileMotion(kFirePathNone, 0, 4, -1, -1);
  m.frames[2].dx = -10;
  m.frames[3].dx = -10;
  m.frames[3].dy = 4;
  Shooter({m});
  const int index = g_FireCtrl->Create(kFireTypeHit, 600, 200, kShooter, kMissile, 200, 252);
  const Flight flight = Fly(index);
  // Frame 0 for one step, frames 1..3 for two steps each: 20 pixels on frame 2, 20 on frame 3.
  EXPECT_EQ(flight.steps, 8);
  EXPECT_FLOAT_EQ(flight.points.back().x, 560);
  EXPECT_FLOAT_EQ(flight.points.back().y, 208);
}

TEST_F(FireTest, AMissileReportsOnceWhenItEntersTheBox) {
  struct Case {
    int type, report, hits;
  };
  for (const Case& c : {Case{kFireTypeHit, kFireReportHit, 1}, Case{kFireTypeAllHeroes1, kFireReport100, 0},
                        Case{kFireTypeAllHeroes2, kFireReport200, 0}}) {
    Shooter({MissileMotion(kFirePathLine, 10, 4, 50, 120)});
    const int index = g_FireCtrl->Create(c.type, 600, 200, kShooter, kMissile, 200, 252);
    const Flight flight = Fly(index);
    EXPECT_EQ(flight.reports, 1) << c.type;
    EXPECT_EQ(flight.lastReport, c.report) << c.type;
    EXPECT_EQ(flight.hits, c.hits) << c.type;
  }
  // A box that the path never enters reports nothing.
  Shooter({MissileMotion(kFirePathLevel, 10, 4, 20, 20)});
  const int index = g_FireCtrl->Create(kFireTypeHit, 600, 100, kShooter, kMissile, 200, 252);
  EXPECT_EQ(Fly(index).reports, 0);
}

TEST_F(FireTest, AMissileThatNamesItsOwnMotionSpawnsOnce) {
  // Frame 1 shows once per flight, so each missile that may spawn does so once.
  Motion m = MissileMotion(kFirePathLine, 10, 4, -1, -1);
  m.frames[1].projectile = kMissile - kMissileMotionBase;
  Shooter({m});
  const int index = g_FireCtrl->Create(kFireTypeHit, 600, 200, kShooter, kMissile, 200, 252, 0, 4);
  int most = 0, steps = 0;
  while (!g_FireCtrl->FireEnd() && steps < 500) {
    g_FireCtrl->Process(&units, kShooter);
    int live = 0;
    for (int i = 0; i < kFireMax; ++i) live += g_FireCtrl->GetFire(i) != nullptr ? 1 : 0;
    most = std::max(most, live);
    ++steps;
  }
  EXPECT_TRUE(g_FireCtrl->FireEnd());
  EXPECT_EQ(most, 2);
  int spawns = 0;
  for (const std::vector<int>& mess : motiontest::Capture().messages)
    if (mess[0] == 3) {
      ++spawns;
      EXPECT_EQ(mess[1], index);
      EXPECT_EQ(mess[2], 4);  // aimed at the same row
    }
  EXPECT_EQ(spawns, 1);
}

TEST_F(FireTest, ShortMotionsLoopWithinTheirFrames) {
  for (int frames : {1, 2, 3}) {
    Shooter({MissileMotion(kFirePathLine, 30, frames)});
    const int index = g_FireCtrl->Create(kFireTypeHit, 600, 200, kShooter, kMissile, 500, 200);
    int steps = 0;
    while (const _FIREDATA* f = g_FireCtrl->GetFire(index)) {
      g_FireCtrl->Process(&units, kShooter);
      if (g_FireCtrl->GetFire(index) == nullptr) break;
      EXPECT_LT(f->frame, frames) << frames;
      ASSERT_LT(++steps, 200);
    }
    EXPECT_GT(steps, 20) << frames;  // it flew the whole path
  }
}

TEST_F(FireTest, FollowOnMotionsStartOffsetsAndMirroring) {
  // A burst of three frames follows the flight at its end point.
  Shooter({MissileMotion(kFirePathLine, 5), SimpleMotion(kBurst, 3)});
  int index = g_FireCtrl->Create(kFireTypeHit, 600, 200, kShooter, kMissile, 500, 200, kBurst);
  for (int i = 0; i < 12 && g_FireCtrl->GetFire(index)->motion == kMissile; ++i)
    g_FireCtrl->Process(&units, kShooter);
  ASSERT_NE(g_FireCtrl->GetFire(index), nullptr);
  EXPECT_EQ(g_FireCtrl->GetFire(index)->motion, kBurst);
  EXPECT_FLOAT_EQ(g_FireCtrl->GetFire(index)->fx, 500);
  const Flight burst = Fly(index);
  EXPECT_FLOAT_EQ(burst.points.back().x, 500);
  EXPECT_LE(burst.steps, 8);

  // A missile whose motion the owner lacks is dropped at once.
  index = g_FireCtrl->Create(kFireTypeHit, 600, 200, kShooter, 55, 500, 200);
  g_FireCtrl->Process(&units, kShooter);
  EXPECT_EQ(g_FireCtrl->GetFire(index), nullptr);

  // Offsets move the start; 1779 starts on the target's coordinate; arena opponents mirror x.
  Motion offset = MissileMotion(kFirePathLine, 5);
  offset.frames[0].dx = -30;
  offset.frames[0].dy = kFireAtTarget;
  Shooter({offset});
  index = g_FireCtrl->Create(kFireTypeHit, 600, 200, kShooter, kMissile, 200, 252);
  g_FireCtrl->Process(&units, kShooter);
  EXPECT_FLOAT_EQ(g_FireCtrl->GetFire(index)->fx, 570);
  EXPECT_FLOAT_EQ(g_FireCtrl->GetFire(index)->fy, 252);
  g_FireCtrl->Initialize();
  g_Dungeon = 2;
  WriteUnit(22, {SimpleMotion(9, 1), offset});
  units.LoadUnitData(5, 22, false);
  index = g_FireCtrl->Create(kFireTypeHit, 200, 200, 5, kMissile, 600, 252);
  g_FireCtrl->Process(&units, 5);
  EXPECT_FLOAT_EQ(g_FireCtrl->GetFire(index)->fx, 230);
}

TEST_F(FireTest, FiftyMissilesFillThePoolAndHoldTheAttackOpen) {
  EXPECT_TRUE(g_FireCtrl->FireEnd());
  for (int i = 0; i < kFireMax; ++i) EXPECT_EQ(g_FireCtrl->Create(kFireTypeHit, 0, 0, 0, kMissile, 1, 1), i);
  EXPECT_EQ(g_FireCtrl->Create(kFireTypeHit, 0, 0, 0, kMissile, 1, 1), -1);
  for (int i = 0; i < kFireMax - 1; ++i) g_FireCtrl->Destroy(i);
  EXPECT_FALSE(g_FireCtrl->FireEnd());
  g_FireCtrl->Destroy(kFireMax - 1);
  EXPECT_TRUE(g_FireCtrl->FireEnd());
}

}  // namespace
