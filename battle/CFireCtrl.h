// The projectile pool (g_FireCtrl): 50 missiles whose frames come from the motion data of the
// unit that fired them, flying along precomputed paths, reporting once when they reach the box
// around their target.
#pragma once

#include <cstdint>

#include "data/CUtil.h"

class CUnitCtrl;

inline constexpr int kFireMax = 50;
inline constexpr int kFirePathMax = 100;
// The path duration of a missile's first frame is kept within these (a duration of 0 would
// divide by zero; more points than the path holds would overflow it).
inline constexpr int kFireDurationMin = 2;
inline constexpr int kFireDurationMax = kFirePathMax;

// Projectile types: type 0 hits; 100 and 200 are visual and fly to every hero row.
inline constexpr int kFireTypeHit = 0;
inline constexpr int kFireTypeAllHeroes1 = 100;
inline constexpr int kFireTypeAllHeroes2 = 200;

// Path kinds, from the hit-mark field of the missile's first frame.
inline constexpr int kFirePathNone = 0;
inline constexpr int kFirePathLine = 1;
inline constexpr int kFirePathArc = 2;
inline constexpr int kFirePathLevel = 3;     // straight, keeping its height
inline constexpr int kFirePathVertical = 4;  // straight, keeping its x
// An initial offset of this value starts the missile at the target's coordinate.
inline constexpr int kFireAtTarget = 1779;

// What Process reports for a row.
inline constexpr int kFireReportNone = 0;
inline constexpr int kFireReportHit = 1;
inline constexpr int kFireReport100 = 2;
inline constexpr int kFireReport200 = 3;

struct _FIREDATA {
  int16_t fkind = -1;  // -1 = free
  int16_t owner = -1;
  int16_t motion = 0;  // motion id in the owner's motions
  int16_t frame = 0, tick = 0;
  int16_t boxW = -1, boxH = -1;
  int16_t angle = 0;
  int16_t tx = 0, ty = 0;
  float fx = 0, fy = 0;
  Point2D pathPoints[kFirePathMax] = {};
  int pathLen = 0, pathPos = 0;
  uint8_t started = 0, arrived = 0;
  int nextMotion = 0;
  int16_t target = -1;       // the row aimed at, -1 none
  int16_t spawnMotion = -1;  // the motion a frame asked to spawn (scene message 3)
  uint8_t spawned = 0;       // made by another missile: spawns no further ones
  uint8_t fresh = 0;         // made during this step of the pool: first steps next time
};

class CFireCtrl {
 public:
  CFireCtrl() { Initialize(); }

  void Initialize();
  // A missile in the first free slot, or -1 when all 50 are in flight.
  int Create(int type, int x, int y, int owner, int motion, int tx, int ty, int nextMotion = 0,
             int target = -1);
  // Scene message 3: a further missile from missile `index` (its position, kind, owner and the
  // motion its frame named), aimed at row `target`.
  int CreateFromFire(int index, int target);
  // Steps the row's missiles. Returns kFireReportHit when one hit (`hits` counts them), else
  // the report of a visual missile, else kFireReportNone.
  int Process(CUnitCtrl* units, int row, int* hits = nullptr);
  void Draw(CUnitCtrl* units, int row);
  // True when no missile is in flight.
  bool FireEnd() const;
  void Destroy(int index);
  const _FIREDATA* GetFire(int index) const;

 private:
  int StepOne(CUnitCtrl& units, int index);
  void StartFlight(CUnitCtrl& units, _FIREDATA& f, int motionIndex);
  bool EndFlight(_FIREDATA& f);

  _FIREDATA m_Fire[kFireMax];
};

extern CFireCtrl* g_FireCtrl;
