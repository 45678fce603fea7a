// The effect ring (g_EffectCtrl): 40 short fixed animations (numbers, flashes, status marks, the
// awakening sequence, combo banners, item drops), some of which send messages to the scene.
#pragma once

#include <cstdint>

#include "data/CUtil.h"

inline constexpr int kEffectMax = 40;
inline constexpr int kEffectCurvePoints = 20;

// Effect kinds with a meaning of their own in the code.
inline constexpr int kEffectCritFlash = 0;
inline constexpr int kEffectNumber = 1;
inline constexpr int kEffectCritNumber = 2;
inline constexpr int kEffectAwakenStart = 3;
inline constexpr int kEffectAwakenEnd = 4;
inline constexpr int kEffectRuneFly = 5;
inline constexpr int kEffectSparkle = 6;
inline constexpr int kEffectLevelUp = 7;
inline constexpr int kEffectItemDrop = 8;
inline constexpr int kEffectCombo = 9;
inline constexpr int kEffectArenaCount = 10;
inline constexpr int kEffectTouchRing = 11;
inline constexpr int kEffectHitFlash = 13;
inline constexpr int kEffectHeal = 14;
inline constexpr int kEffectChangeCounter = 15;
inline constexpr int kEffectChangeAtRune = 16;
inline constexpr int kEffectBomb = 20;
inline constexpr int kEffectCurse = 21;
inline constexpr int kEffectStrike = 22;
inline constexpr int kEffectPoisonTick = 23;
inline constexpr int kEffectStatus = 24;
inline constexpr int kEffectKindCount = 34;

// Scene messages the effects send.
inline constexpr int kMessAwakenOn = 4;
inline constexpr int kMessAwakenOff = 5;
inline constexpr int kMessEffectDone = 6;
inline constexpr int kMessItemDrop = 8;
// The awakening switches this many frames after its effect started.
inline constexpr int kAwakenSwitchFrame = 15;
// Kind 8 with this item rolls the drop itself.
inline constexpr int kItemDropRoll = -1;

struct _EFFECTDATA {
  int16_t kind = -1;  // -1 = free
  int16_t ex = 0, ey = 0;
  int16_t timer = 0;
  float a = 0, b = 0, c = 0, d = 0;
  // Kind 5 flies along this curve; kept inline so that a reused slot leaks nothing.
  Point2D curve[kEffectCurvePoints] = {};
  int curveLen[kEffectCurvePoints] = {};  // the direction at each point, degrees
  int curveStep = 0;
  float scale = 1;
  int speed = 0;  // kind 8: vertical speed; kind 9: the phase
  int hold = 0;   // kind 8: steps since landing; kind 9: steps held
  int fade = 0;   // kind 9
  int16_t startY = 0;
  uint8_t sent = 0;  // kinds 3, 4: the switch message went out
  // Numbers: where they were asked for, before stacking moved them off numbers already there.
  int16_t originX = 0, originY = 0;
};

class CEffectCtrl {
 public:
  CEffectCtrl() { Initialize(); }

  // Frees every effect without messages.
  void Initialize();
  // Takes the next ring slot and returns its index. A slot still in use is given up first:
  // the awakening effects deliver the messages they still owe.
  int Create(int kind, int x, int y, float a = 0, float b = 0, float c = 0, float d = 0);
  void Destroy(int index);
  void Process();
  void Draw();
  const _EFFECTDATA* GetEffect(int index) const;
  int GetNextIndex() const { return m_Next; }

 private:
  void Retire(int index);
  bool StepKind(_EFFECTDATA& e);
  // Moves a new number off the numbers still rising on the same spot.
  void StackNumber(int index);
  void DrawOne(const _EFFECTDATA& e);

  _EFFECTDATA m_Effect[kEffectMax];
  int m_Next = 0;
};

extern CEffectCtrl* g_EffectCtrl;
