// The projectile pool: creating missiles, laying out their paths on the first step, flying them
// frame by frame, the hit box test, spawned missiles, and the end of a flight.
#include "battle/CFireCtrl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "battle/CUnitCtrl.h"
#include "data/DataGlobals.h"

CFireCtrl* g_FireCtrl = nullptr;

namespace {

// Scene message of the game container that makes a further missile from one in flight.
constexpr int kMessSpawnFire = 3;
constexpr float kRadToDeg = 180.0f / 3.141592f;
constexpr int kLoopFrame = 2;  // frames 0 and 1 carry the path and the hit box

int Report(int type) {
  if (type == kFireTypeAllHeroes1) return kFireReport100;
  if (type == kFireTypeAllHeroes2) return kFireReport200;
  return kFireReportHit;
}

}  // namespace

void CFireCtrl::Initialize() {
  for (_FIREDATA& f : m_Fire) f = _FIREDATA{};
}

int CFireCtrl::Create(int type, int x, int y, int owner, int motion, int tx, int ty, int nextMotion,
                      int target) {
  if (type < 0) return -1;
  for (int i = 0; i < kFireMax; ++i) {
    _FIREDATA& f = m_Fire[i];
    if (f.fkind != -1) continue;
    f = _FIREDATA{};
    f.fkind = static_cast<int16_t>(type);
    f.owner = static_cast<int16_t>(owner);
    f.motion = static_cast<int16_t>(motion);
    f.fx = static_cast<float>(x);
    f.fy = static_cast<float>(y);
    f.tx = static_cast<int16_t>(tx);
    f.ty = static_cast<int16_t>(ty);
    f.nextMotion = nextMotion;
    f.target = static_cast<int16_t>(target);
    return i;
  }
  return -1;
}

int CFireCtrl::CreateFromFire(int index, int target) {
  if (index < 0 || index >= kFireMax) return -1;
  const _FIREDATA& from = m_Fire[index];
  if (from.fkind == -1 || from.spawnMotion < 0) return -1;
  const _FIREDATA source = from;
  m_Fire[index].spawnMotion = -1;
  const int made = Create(source.fkind, static_cast<int>(source.fx), static_cast<int>(source.fy),
                          source.owner, source.spawnMotion, source.tx, source.ty, 0, target);
  if (made >= 0) {
    // A missile spawned by another spawns nothing itself: data naming its own motion would
    // otherwise fill the pool and keep the attack phase open.
    m_Fire[made].spawned = 1;
    m_Fire[made].fresh = 1;
  }
  return made;
}

void CFireCtrl::Destroy(int index) {
  if (index >= 0 && index < kFireMax) m_Fire[index].fkind = -1;
}

const _FIREDATA* CFireCtrl::GetFire(int index) const {
  return index >= 0 && index < kFireMax && m_Fire[index].fkind != -1 ? &m_Fire[index] : nullptr;
}

bool CFireCtrl::FireEnd() const {
  for (const _FIREDATA& f : m_Fire)
    if (f.fkind != -1) return false;
  return true;
}

int CFireCtrl::Process(CUnitCtrl* units, int row, int* hits) {
  if (hits != nullptr) *hits = 0;
  if (units == nullptr) return kFireReportNone;
  int report = kFireReportNone;
  for (int i = 0; i < kFireMax; ++i) {
    _FIREDATA& f = m_Fire[i];
    if (f.fkind == -1 || f.owner != row) continue;
    if (f.fresh) continue;  // made while this pool was stepping: it starts next time
    const int r = StepOne(*units, i);
    if (r == kFireReportHit) {
      if (hits != nullptr) ++*hits;
      report = kFireReportHit;
    } else if (r != kFireReportNone && report == kFireReportNone) {
      report = r;
    }
  }
  for (_FIREDATA& f : m_Fire)
    if (f.owner == row) f.fresh = 0;
  return report;
}

void CFireCtrl::StartFlight(CUnitCtrl& units, _FIREDATA& f, int motionIndex) {
  const _UNITDATA& owner = *units.GetUnit(f.owner);
  const _MOTIONFRAME& first = *owner.motion.GetFrame(motionIndex, 0);
  const bool mirror = units.IsMirrored(f.owner);
  const int x0 = first.dx == kFireAtTarget ? f.tx : static_cast<int>(f.fx) + (mirror ? -first.dx : first.dx);
  const int y0 = first.dy == kFireAtTarget ? f.ty : static_cast<int>(f.fy) + first.dy;
  f.fx = static_cast<float>(x0);
  f.fy = static_cast<float>(y0);
  // Over `duration` steps, kept within what the path holds.
  const int duration = std::clamp<int>(first.duration, kFireDurationMin, kFireDurationMax);
  int ex = f.tx, ey = f.ty;
  switch (first.hitMark) {
    case kFirePathLevel:
      ey = y0;
      break;
    case kFirePathVertical:
      ex = x0;
      break;
    default:
      break;
  }
  f.pathLen = 0;
  f.pathPos = 0;
  if (first.hitMark == kFirePathLine || first.hitMark == kFirePathLevel ||
      first.hitMark == kFirePathVertical) {
    const int span = std::max(std::abs(ex - x0), std::abs(ey - y0));
    const int step = std::max(1, span / duration);
    CUtil::PointMove(f.pathPoints, x0, y0, ex, ey, step, &f.pathLen, kFirePathMax);
    if (first.hitMark == kFirePathLine && first.sound == 1) {
      const float deg = std::atan2(static_cast<float>(ey - y0), static_cast<float>(ex - x0)) * kRadToDeg;
      f.angle = static_cast<int16_t>((static_cast<int>(deg) + 360) % 360);
    }
  } else if (first.hitMark == kFirePathArc) {
    // Through a point a third of the way, lifted by half the height difference.
    const float lift = std::abs(static_cast<float>(ey - y0)) / 2;
    const Point2D c[3] = {{static_cast<float>(x0), static_cast<float>(y0)},
                          {x0 + (ex - x0) / 3.0f, y0 + (ey - y0) / 3.0f - lift},
                          {static_cast<float>(ex), static_cast<float>(ey)}};
    CUtil::ComputeBezier3P(c, duration, f.pathPoints);
    f.pathLen = duration;
  }
  const _MOTIONFRAME* second = owner.motion.GetFrame(motionIndex, 1);
  f.boxW = second != nullptr ? second->dx : -1;
  f.boxH = second != nullptr ? second->dy : -1;
  f.started = 1;
}

bool CFireCtrl::EndFlight(_FIREDATA& f) {
  if (f.nextMotion > 0) {
    f.motion = static_cast<int16_t>(f.nextMotion);
    f.nextMotion = 0;
    f.frame = 0;
    f.tick = 0;
    f.pathLen = f.pathPos = 0;
    return false;
  }
  f.fkind = -1;
  return true;
}

int CFireCtrl::StepOne(CUnitCtrl& units, int index) {
  _FIREDATA& f = m_Fire[index];
  const _UNITDATA* owner = units.GetUnit(f.owner);
  const int motionIndex = owner != nullptr ? owner->motion.GetMotionSlot(f.motion) : -1;
  const _MOTIONINFO* motion = owner != nullptr ? owner->motion.GetMotion(motionIndex) : nullptr;
  if (motion == nullptr) {
    f.fkind = -1;  // nothing to fly: the owner's file has no such motion
    return kFireReportNone;
  }
  const bool mirror = units.IsMirrored(f.owner);
  bool firstStep = false;
  if (!f.started) {
    StartFlight(units, f, motionIndex);
    firstStep = true;
  } else {
    // Frame 0 shows for one step (its duration is the path's); later frames last duration + 2
    // steps, the step a frame starts on included.
    const _MOTIONFRAME* now = owner->motion.GetFrame(motionIndex, f.frame);
    ++f.tick;
    if (f.frame == 0 || now == nullptr || f.tick > now->duration + 1) {
      ++f.frame;
      f.tick = 0;
      firstStep = true;
      if (f.frame > motion->lastFrame) {
        if (f.pathLen > 0 && f.pathPos < f.pathLen) {
          f.frame = static_cast<int16_t>(std::min(kLoopFrame, static_cast<int>(motion->lastFrame)));
        } else if (f.pathLen == 0) {
          if (EndFlight(f)) return kFireReportNone;
          return StepOne(units, index);  // the follow-on motion starts at once
        } else {
          f.frame = motion->lastFrame;
        }
      }
    }
  }
  const _MOTIONFRAME* frame = owner->motion.GetFrame(motionIndex, f.frame);

  if (f.pathLen > 0) {
    if (f.pathPos >= f.pathLen) {
      EndFlight(f);
      return kFireReportNone;
    }
    f.fx = f.pathPoints[f.pathPos].x;
    f.fy = f.pathPoints[f.pathPos].y;
    ++f.pathPos;
  } else if (frame != nullptr && f.frame >= kLoopFrame) {
    f.fx += static_cast<float>(mirror ? -frame->dx : frame->dx);
    f.fy += static_cast<float>(frame->dy);
  }

  if (firstStep && frame != nullptr && frame->projectile > 0 && !f.spawned) {
    f.spawnMotion = static_cast<int16_t>(frame->projectile + kMissileMotionBase);
    SendSceneMess(kMessSpawnFire, index, f.target, 0);
  }

  if (!f.arrived && f.boxW >= 0 && std::abs(f.fx - f.tx) < f.boxW && f.fy > f.ty - f.boxH && f.fy < f.ty) {
    f.arrived = 1;
    return Report(f.fkind);
  }
  return kFireReportNone;
}
