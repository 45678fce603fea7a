// The effect ring: creation with each kind's set-up and follow-ups, the lifetimes, the
// movements of the drop and the combo banner, and the messages the effects owe the scene.
#include "battle/CEffectCtrl.h"

#include <algorithm>
#include <cstdlib>

#include "data/DataGlobals.h"
#include "data/ItemTable.h"
#include "render/Graphics.h"

CEffectCtrl* g_EffectCtrl = nullptr;

namespace {

// Lifetime of each kind: freed once the timer passes `limit` (or reaches it when `at`).
struct Lifetime {
  int limit;
  bool at;
};
constexpr int kNoLimit = -2;   // never freed by time
constexpr int kOwnLimit = -3;  // the kind counts its own life
constexpr Lifetime kLifetimes[kEffectKindCount] = {
    {10, false}, {40, false},        {40, false},        {25, false}, {25, false}, {23, true},  {4, false},
    {28, false}, {kOwnLimit, false}, {kOwnLimit, false}, {10, false}, {12, false}, {52, false}, {6, false},
    {20, true},  {40, true},         {20, true},         {60, false}, {-1, false}, {-1, false}, {14, false},
    {10, false}, {40, false},        {kNoLimit, false},  {40, false}, {35, false}, {35, false}, {25, false},
    {35, false}, {35, false},        {-1, false},        {-1, false}, {40, true},  {23, false}};
// Kind 12 lasts by its first argument (0, 1, 2); the table's entry is that of 2.
constexpr Lifetime kTouchBurst[] = {{37, true}, {45, true}, {52, false}};

constexpr float kNumberStep = 0.125f;
constexpr float kNumberScale = 1.3f;
constexpr float kCritNumberScale = 1.5f;
constexpr int kStrikeDrop = 40;

// The item drop: a hop up, gravity, then a rest on the ground.
constexpr int kDropJump = 20;
constexpr int kDropGravity = 4;
constexpr int kDropRest = 30;
constexpr int kDropGoldBelow = 90;    // roll 0..89: one gold
constexpr int kDropPotionAbove = 94;  // 95..99: the SP potion; otherwise the HP potion
constexpr int kDropGold = 0;

// The combo banner slides in to x 780, holds 32 steps, then rises and fades.
constexpr int kComboSlide = 20;
constexpr int kComboStop = 780;
constexpr int kComboHold = 32;
constexpr int kComboRise = 20;
constexpr int kComboFade = 20;

// Follow-ups of a status mark (kind 24): by status kind, for a positive and another value.
int StatusFollowUp(int status, float value) {
  switch (status) {
    case 6:
      return 27;
    case 11:
      return value > 0 ? 25 : 29;
    case 12:
      return value > 0 ? 33 : 32;
    case 13:
      return value > 0 ? 26 : 28;
    default:
      return -1;
  }
}

Lifetime LifetimeOf(const _EFFECTDATA& e) {
  if (e.kind == 12) {
    const int a = static_cast<int>(e.a);
    return kTouchBurst[std::clamp(a, 0, 2)];
  }
  if (e.kind < 0 || e.kind >= kEffectKindCount) return {-1, false};
  return kLifetimes[e.kind];
}

// Numbers landing on one spot within half a second of each other would be drawn over each other
// into a heap: each newer one stands a line higher, and a little aside, than those still there.
constexpr int kStackFrames = 30;
constexpr int kStackReach = 16;
constexpr int kStackLine = 24;
constexpr int kStackAside = 12;

bool IsNumber(int kind) {
  return kind == kEffectNumber || kind == kEffectCritNumber || kind == kEffectStrike || kind == kEffectHeal;
}

void Send(int type, float a) {
  SendSceneMess(type, static_cast<int>(a), 0, 0);
}

}  // namespace

void CEffectCtrl::Initialize() {
  for (_EFFECTDATA& e : m_Effect) e = _EFFECTDATA{};
  m_Next = 0;
}

const _EFFECTDATA* CEffectCtrl::GetEffect(int index) const {
  return index >= 0 && index < kEffectMax && m_Effect[index].kind != -1 ? &m_Effect[index] : nullptr;
}

void CEffectCtrl::Destroy(int index) {
  if (index >= 0 && index < kEffectMax) m_Effect[index].kind = -1;
}

void CEffectCtrl::Retire(int index) {
  _EFFECTDATA& e = m_Effect[index];
  // An awakening given up early still switches the unit, and its unit forgets the handle.
  if (e.kind == kEffectAwakenStart || e.kind == kEffectAwakenEnd) {
    if (!e.sent) Send(e.kind == kEffectAwakenStart ? kMessAwakenOn : kMessAwakenOff, e.a);
    Send(kMessEffectDone, e.a);
  }
  e.kind = -1;
}

int CEffectCtrl::Create(int kind, int x, int y, float a, float b, float c, float d) {
  const int index = m_Next;
  m_Next = (m_Next + 1) % kEffectMax;
  if (m_Effect[index].kind != -1) Retire(index);
  _EFFECTDATA& e = m_Effect[index];
  e = _EFFECTDATA{};
  e.kind = static_cast<int16_t>(kind);
  e.ex = static_cast<int16_t>(x);
  e.ey = static_cast<int16_t>(y);
  e.a = a, e.b = b, e.c = c, e.d = d;
  if (IsNumber(kind)) StackNumber(index);
  switch (kind) {
    case kEffectNumber:
    case kEffectCritNumber:
      e.b = a * kNumberStep;
      e.scale = kind == kEffectNumber ? kNumberScale : kCritNumberScale;
      break;
    case kEffectStrike:
      e.scale = kNumberScale;
      e.ey = static_cast<int16_t>(y + kStrikeDrop);
      break;
    case kEffectRuneFly: {
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      const Point2D control[4] = {
          {fx, fy}, {(fx + a) / 3, 2 * b - fy}, {2 * (fx + a) / 3, 2 * fy - b}, {a, b}};
      CUtil::ComputeBezier(control, kEffectCurvePoints, e.curve, e.curveLen);
      break;
    }
    case kEffectItemDrop:
      if (static_cast<int>(a) == kItemDropRoll) {
        const int roll = static_cast<int>(lrand48() % 100);
        const int item =
            roll < kDropGoldBelow ? kDropGold : (roll > kDropPotionAbove ? kSpPotion : kHealPotion);
        e.a = static_cast<float>(item);
        SendSceneMess(kMessItemDrop, item, 0, 0);
      }
      e.speed = kDropJump;
      e.startY = e.ey;
      break;
    default:
      break;
  }
  if (kind == kEffectStatus) {
    const int follow = StatusFollowUp(static_cast<int>(a), c);
    if (follow >= 0) Create(follow, x, y, a, b, c, d);
  }
  return index;
}

void CEffectCtrl::StackNumber(int index) {
  _EFFECTDATA& e = m_Effect[index];
  e.originX = e.ex;
  e.originY = e.ey;
  int below = 0;
  for (int i = 0; i < kEffectMax; ++i) {
    const _EFFECTDATA& o = m_Effect[i];
    if (i == index || !IsNumber(o.kind) || o.timer >= kStackFrames) continue;
    if (std::abs(o.originX - e.originX) <= kStackReach && std::abs(o.originY - e.originY) <= kStackReach)
      ++below;
  }
  if (below == 0) return;
  e.ey = static_cast<int16_t>(e.ey - below * kStackLine);
  e.ex = static_cast<int16_t>(e.ex + (below % 2 == 1 ? kStackAside : -kStackAside));
}

bool CEffectCtrl::StepKind(_EFFECTDATA& e) {
  if (e.kind == kEffectItemDrop) {
    if (e.hold == 0 && (e.speed > 0 || e.ey < e.startY)) {
      e.ey = static_cast<int16_t>(e.ey - e.speed);
      e.speed -= kDropGravity;
      if (e.ey >= e.startY && e.speed < 0) {
        e.ey = e.startY;
        e.hold = 1;
      }
    } else if (++e.hold > kDropRest) {
      return false;
    }
    ++e.timer;
    return true;
  }
  // The combo banner.
  if (e.ex > kComboStop) {
    e.ex = static_cast<int16_t>(std::max(kComboStop, e.ex - kComboSlide));
  } else if (e.hold < kComboHold) {
    ++e.hold;
  } else {
    e.ey = static_cast<int16_t>(e.ey - kComboRise);
    e.fade += kComboFade;
    if (e.fade >= kOpaque) return false;
  }
  ++e.timer;
  return true;
}

void CEffectCtrl::Process() {
  for (int i = 0; i < kEffectMax; ++i) {
    _EFFECTDATA& e = m_Effect[i];
    if (e.kind == -1) continue;
    const Lifetime life = LifetimeOf(e);
    if (life.limit == kNoLimit) continue;  // kept inert until its slot is reused
    bool alive = true;
    if (life.limit == kOwnLimit) {
      alive = StepKind(e);
    } else if (e.timer > life.limit || (life.at && e.timer >= life.limit)) {
      alive = false;
    } else {
      ++e.timer;
    }
    if (!alive) {
      const _EFFECTDATA done = e;
      e.kind = -1;
      if (done.kind == kEffectAwakenStart || done.kind == kEffectAwakenEnd) {
        if (!done.sent) Send(done.kind == kEffectAwakenStart ? kMessAwakenOn : kMessAwakenOff, done.a);
        Send(kMessEffectDone, done.a);
      } else if (done.kind == kEffectRuneFly) {
        Create(kEffectSparkle, static_cast<int>(done.a), static_cast<int>(done.b));
      }
      continue;
    }
    if ((e.kind == kEffectAwakenStart || e.kind == kEffectAwakenEnd) && e.timer == kAwakenSwitchFrame &&
        !e.sent) {
      e.sent = 1;
      Send(e.kind == kEffectAwakenStart ? kMessAwakenOn : kMessAwakenOff, e.a);
    }
  }
}
