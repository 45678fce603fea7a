// The field step: walking to path cells without overshooting, long paths cut and continued,
// patrols, the leader's trail and the party following it, the companion, the camera, and the
// touch and encounter tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "test_motion_util.h"

namespace {

using motiontest::UnitTest;

struct PathCall {
  int fromCol, fromRow, toCol, toRow;
};
std::vector<PathCall>& PathCalls() {
  static std::vector<PathCall> calls;
  return calls;
}

// A stand-in path finder: one cell at a time along x, then along y, from the cell after the
// start to the goal, cut at the capacity.
int StraightPath(int fc, int fr, int tc, int tr, int16_t* cols, int16_t* rows, int capacity) {
  PathCalls().push_back({fc, fr, tc, tr});
  int n = 0, c = fc, r = fr;
  while ((c != tc || r != tr) && n < capacity) {
    if (c != tc)
      c += tc > c ? 1 : -1;
    else
      r += tr > r ? 1 : -1;
    cols[n] = static_cast<int16_t>(c);
    rows[n] = static_cast<int16_t>(r);
    ++n;
  }
  return n;
}

// Two patrol cells for every row.
int TwoPoints(int, int index, int* col, int* row) {
  *col = index == 0 ? 2 : 6;
  *row = 3;
  return 2;
}

class UnitFieldTest : public UnitTest {
 protected:
  void SetUp() override {
    UnitTest::SetUp();
    g_PlayMode = 0;
    PathCalls().clear();
    UnitFieldLink link;
    link.FindPath = &StraightPath;
    units.SetFieldLink(link);
    units.unitCount = 8;
  }
  _UNITDATA& Put(int row, int id, int x, int y) {
    _UNITDATA& u = units.units[row];
    u = _UNITDATA{};
    u.unitId = static_cast<int16_t>(id);
    u.x = x;
    u.y = y;
    u.action = kActionStand;
    return u;
  }
  void Walk(int row, std::vector<int16_t> cols, std::vector<int16_t> rows) {
    units.SetPath(row, cols.data(), rows.data(), static_cast<int>(cols.size()));
  }
};

TEST_F(UnitFieldTest, AStepTowardACellNeverOvershoots) {
  struct Case {
    int x, y, col, row, facing;
  };
  // Offsets that are no multiple of 6 from the cell (5 x 18 = 90, 4 x 18 = 72).
  const Case cases[] = {{79, 72, 5, 4, kFacingRight}, {101, 72, 5, 4, kFacingLeft},
                        {90, 59, 5, 4, kFacingDown},  {90, 85, 5, 4, kFacingUp},
                        {77, 83, 5, 4, kFacingRight}, {90, 72, 5, 4, kFacingUp}};
  for (const Case& c : cases) {
    _UNITDATA& u = Put(0, 1, c.x, c.y);
    Walk(0, {static_cast<int16_t>(c.col)}, {static_cast<int16_t>(c.row)});
    const int tx = c.col * kFieldCell, ty = c.row * kFieldCell;
    int steps = 0;
    while (u.pathLength > 0 && steps < 20) {
      const int before = std::abs(tx - u.x) + std::abs(ty - u.y);
      const int bx = u.x, by = u.y;
      units.Unit_Proc(0);
      EXPECT_LE(std::abs(u.x - bx), 6);
      EXPECT_LE(std::abs(u.y - by), 6);
      EXPECT_LE(std::abs(tx - u.x) + std::abs(ty - u.y), before);
      if (steps == 0) {
        EXPECT_EQ(u.facing, c.facing) << c.x << "," << c.y;
      }
      ++steps;
    }
    EXPECT_EQ(u.x, tx) << c.x << "," << c.y;
    EXPECT_EQ(u.y, ty) << c.x << "," << c.y;
    EXPECT_EQ(u.pathLength, 0);
    EXPECT_EQ(u.action, kActionStand);
  }
}

TEST_F(UnitFieldTest, ALongPathIsCutAndTheWalkGoesOn) {
  _UNITDATA& u = Put(0, 1, 0, 0);
  std::vector<int16_t> cols, rows;
  for (int i = 1; i <= 250; ++i) cols.push_back(static_cast<int16_t>(i)), rows.push_back(0);
  Walk(0, cols, rows);
  EXPECT_EQ(u.pathLength, kUnitPathMax);
  EXPECT_EQ(u.pathX[kUnitPathMax - 1], 200);
  for (int i = 0; i < 3 * 250 + 10; ++i) units.Unit_Proc(0);
  // At the end of the 200 cells kept, the rest of the way was asked for.
  ASSERT_EQ(PathCalls().size(), 1u);
  EXPECT_EQ(PathCalls()[0].fromCol, 200);
  EXPECT_EQ(PathCalls()[0].toCol, 250);
  EXPECT_EQ(u.x, 250 * kFieldCell);
  EXPECT_EQ(u.pathLength, 0);
  // A short path is no cut one: reaching its end asks for nothing more.
  Walk(0, {251}, {0});
  for (int i = 0; i < 5; ++i) units.Unit_Proc(0);
  EXPECT_EQ(PathCalls().size(), 1u);

  // A battle walk never holds more than the path does.
  units.SetWalkPath(1, 700, 0, 1000);
  EXPECT_LE(units.units[1].pathLength, kUnitPathMax);
  EXPECT_EQ(units.units[1].pathX[units.units[1].pathLength - 1], 700);
}

TEST_F(UnitFieldTest, APatrolGoesOnToTheNextPointAndWraps) {
  UnitFieldLink link;
  link.FindPath = &StraightPath;
  link.GetPatrolPoint = &TwoPoints;
  units.SetFieldLink(link);
  _UNITDATA& u = Put(5, 40, 2 * kFieldCell, 3 * kFieldCell);
  Walk(5, {3}, {3});
  for (int i = 0; i < 3; ++i) units.Unit_Proc(5);
  ASSERT_EQ(PathCalls().size(), 1u);
  EXPECT_EQ(u.patrolIndex, 1);
  EXPECT_EQ(PathCalls()[0].toCol, 6);
  for (int i = 0; i < 9; ++i) units.Unit_Proc(5);
  ASSERT_EQ(PathCalls().size(), 2u);
  EXPECT_EQ(u.patrolIndex, 0);
  EXPECT_EQ(PathCalls()[1].toCol, 2);
}

TEST_F(UnitFieldTest, FollowersWalkTheLeadersTrail) {
  g_PlayWorldIndex = 0;
  _UNITDATA& leader = Put(0, 1, 0, 5 * kFieldCell);
  _UNITDATA& first = Put(1, 4, -30, 90);
  Put(2, 5, -60, 90);
  units.noFollow[2] = 1;
  _UNITDATA& second = Put(3, 6, -90, 90);
  std::vector<int16_t> cols, rows;
  for (int i = 1; i <= 6; ++i) cols.push_back(static_cast<int16_t>(i)), rows.push_back(5);
  Walk(0, cols, rows);

  // Until the leader has taken four steps the first follower's trail entry is empty.
  for (int i = 0; i < 4; ++i) {
    units.Process();
    EXPECT_EQ(first.x, -30) << i;
  }
  units.Process();  // step 5: entry 4 is the leader's first step
  EXPECT_EQ(first.x, 6);
  EXPECT_EQ(first.y, 90);
  EXPECT_EQ(first.facing, kFacingRight);
  EXPECT_EQ(first.action, kActionWalk);
  EXPECT_EQ(second.x, -90);  // the second follower (row 3: row 2 does not follow) waits for entry 8
  for (int i = 0; i < 4; ++i) units.Process();
  EXPECT_EQ(second.x, 6);
  EXPECT_EQ(units.units[2].x, -60);
  EXPECT_EQ(units.trailX[0], leader.x);

  // When the leader stands, so do they.
  leader.pathLength = 0;
  units.GroupMoveCtrl();
  EXPECT_EQ(first.action, kActionStand);
  EXPECT_EQ(second.action, kActionStand);
  // Without a world nobody follows.
  g_PlayWorldIndex = -1;
  Walk(0, {20}, {5});
  const int x = first.x;
  for (int i = 0; i < 6; ++i) units.Process();
  EXPECT_EQ(first.x, x);
}

TEST_F(UnitFieldTest, TheCompanionWalksOnlyWhenTheLeaderIsFarAway) {
  _UNITDATA& leader = Put(0, 1, 100, 100);
  _UNITDATA& companion = Put(1, 2, 0, 0);
  units.GroupMoveCtrl();
  EXPECT_EQ(companion.x, 100);  // first placed on the leader
  EXPECT_EQ(companion.y, 100);
  struct Case {
    int x, y;
    bool walks;
  };
  for (const Case& c :
       {Case{369, 100, false}, Case{200, 269, false}, Case{370, 100, true}, Case{100, 400, true}}) {
    PathCalls().clear();
    companion.pathLength = 0;
    leader.x = c.x;
    leader.y = c.y;
    units.GroupMoveCtrl();
    EXPECT_EQ(!PathCalls().empty(), c.walks) << c.x << "," << c.y;
    if (c.walks) {
      EXPECT_EQ(PathCalls()[0].toCol, c.x / kFieldCell);
      EXPECT_EQ(PathCalls()[0].toRow, c.y / kFieldCell);
      EXPECT_GT(companion.pathLength, 0);
    }
  }
}

TEST_F(UnitFieldTest, TheCameraFollowsTheLeaderWithinTheMap) {
  int scrollX = 0, scrollY = 0, lock = 0;
  UnitFieldLink link;
  link.scrollX = &scrollX;
  link.scrollY = &scrollY;
  link.mapW = 1000;
  link.mapH = 600;
  link.cameraLock = &lock;
  units.SetFieldLink(link);
  _UNITDATA& leader = Put(0, 1, 18 * 20, 18 * 14);  // screen y 252, below the middle
  Walk(0, {20, 20, 20, 20}, {15, 16, 17, 40});
  for (int i = 0; i < 9; ++i) units.Unit_Proc(0);
  EXPECT_EQ(scrollY, -54);  // three cells down, the view went with it
  for (int i = 0; i < 60; ++i) units.Unit_Proc(0);
  EXPECT_EQ(scrollY, -120);  // never past the bottom of the map (480 - 600)
  EXPECT_EQ(scrollX, 0);
  lock = 1;
  Walk(0, {20}, {10});
  for (int i = 0; i < 100; ++i) units.Unit_Proc(0);
  EXPECT_EQ(scrollY, -120);
  EXPECT_EQ(leader.y, 180);
}

TEST_F(UnitFieldTest, TouchAndEncounterBoxes) {
  Put(0, 1, 400, 300);
  _UNITDATA& npc = Put(4, 30, 200, 200);
  struct Touch {
    int x, y, row;
  };
  for (const Touch& t : {Touch{161, 200, 4}, Touch{239, 121, 4}, Touch{160, 200, -1}, Touch{240, 200, -1},
                         Touch{200, 120, -1}, Touch{200, 201, -1}})
    EXPECT_EQ(units.CheckNear(t.x, t.y), t.row) << t.x << "," << t.y;

  struct Meet {
    int x, y, row;
  };
  for (const Meet& m : {Meet{141, 200, 4}, Meet{260, 200, 4}, Meet{140, 200, -1}, Meet{261, 200, -1},
                        Meet{200, 161, 4}, Meet{200, 220, 4}, Meet{200, 160, -1}, Meet{200, 221, -1}}) {
    units.units[0].x = m.x;
    units.units[0].y = m.y;
    EXPECT_EQ(units.CheckBattle(), m.row) << m.x << "," << m.y;
  }
  units.units[0].x = 200;
  units.units[0].y = 200;
  npc.defeated = 1;
  EXPECT_EQ(units.CheckBattle(), -1);
  npc.defeated = 0;
  npc.active = 0;
  EXPECT_EQ(units.CheckBattle(), -1);
  // Rows of the party are never touched or met.
  EXPECT_EQ(units.CheckNear(400, 300), -1);
}

}  // namespace
