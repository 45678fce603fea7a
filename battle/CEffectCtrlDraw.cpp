// Drawing the effects: numbers from the image-number fonts, flashes and marks from the battle's
// sheets, the flying rune along its curve, the item drop and the combo banner.
#include <algorithm>
#include <climits>
#include <cmath>

#include "battle/BattleSheets.h"
#include "battle/CEffectCtrl.h"
#include "data/CInventory.h"
#include "data/CUnitSlotGlobals.h"
#include "data/DataGlobals.h"
#include "render/Font.h"
#include "render/Graphics.h"
#include "render/ItemDraw.h"

namespace {

// Sheets.
constexpr int kHitSheet = 83;   // "hit_0": the normal hit flash
constexpr int kCritSheet = 84;  // "attk": the critical flash
constexpr int kCritLabelFrame = 62;
constexpr int kStarSheet = 93;         // "effectstar"
constexpr int kBlinkSheet = 94;        // "effectblink"
constexpr int kIconSheet = 97;         // "skill_icon"
constexpr int kLevelUpSheet = 98;      // "levelup"
constexpr int kCountSheet = 700;       // "count"
constexpr int kHealSheet = 702;        // "healeffect"
constexpr int kCurseSheet = 709;       // "ui_skil"
constexpr int kBombSheet = 710;        // "rune_bomb"
constexpr int kComboSheet = 814;       // "ui_combo"
constexpr int kStatusFontSheet = 828;  // "skill_font"

// Image-number fonts.
constexpr int kFontDamage = 26;
// Chosen when an effect's third argument is not zero; a zero there keeps the damage font.
constexpr int kFontHealValue = 4;
constexpr int kFontCrit = 2;
constexpr int kFontHeal = 3;
constexpr int kFontCounter = 17, kFontCounterAlt = 18;
constexpr int kFontAtRune = 16;

constexpr int kCounterX = 24, kCounterY = 72;
constexpr int kCounterBack = 11, kCounterIcon = 31, kCounterBlinkA = 32, kCounterBlinkB = 33;
constexpr int kAtRuneFrame = 10;
// Damage and critical numbers stand still for this many steps, then climb one pixel a step.
constexpr int kFloatAfter = 10;
// Taken off the scale each step until it is 1: a normal number starts at 1.3 and settles at step
// 6, a critical one starts at 1.5 and settles at step 10, just before it begins to rise.
constexpr float kShrinkStep = 0.05f;

// Icons of the status follow-ups (kinds 25..33).
int FollowUpIcon(int kind) {
  // StatusFollowUp picks these kinds. In each pair the higher icon is the positive value's: status
  // 11 gives kind 25 and icon 5 when positive, otherwise kind 29 and icon 4.
  switch (kind) {
    case 25:
      return 5;
    case 29:
      return 4;
    case 26:
      return 9;
    case 28:
      return 8;
    case 33:
      return 7;
    case 32:
      return 6;
    case 27:
      return 0;
    default:
      return -1;
  }
}

int FrameCount(int slot) {
  const SpriteSheet* sheet = g_Grp->GetSheet(slot);
  // A sheet that is not there counts as empty, so callers need no null check.
  return sheet != nullptr ? sheet->frameCount : 0;
}

// The timer as a frame of the sheet, `hold` steps each, held on the last frame.
int TimedFrame(int slot, int timer, int hold) {
  // With a hold of 2, timer 5 gives frame 2. The inner max turns the -1 of an empty sheet into
  // frame 0.
  return std::min(timer / hold, std::max(0, FrameCount(slot) - 1));
}

void Blt(int slot, int frame, int x, int y) {
  g_Grp->SpriteBlt(slot, frame, static_cast<float>(x), static_cast<float>(y), 0);
}

// The shown number held to the int range: an effect's value comes from damage sums a hostile unit
// file can push past it.
int ShownNumber(float value) {
  // NaN would pass through the clamp unchanged, and casting it to int is undefined.
  if (std::isnan(value)) return 0;
  // Clamped as double because a float cannot hold INT_MAX exactly: it rounds up to 2147483648,
  // which no longer fits an int.
  return static_cast<int>(std::clamp<double>(value, INT_MIN, INT_MAX));
}

void Number(int font, float value, int x, int y, float scale, int alpha = kOpaque) {
  g_Grp->DrawImageNumber(font, ShownNumber(value), x, y, alpha, 0, 0, scale, scale, kAlignCentre);
}

}  // namespace

void CEffectCtrl::Draw() {
  // The one check of g_Grp; DrawOne and the helpers above use it unchecked.
  if (g_Grp == nullptr) return;
  // Slot order, not age: once the ring has wrapped, a newer effect in a low slot is drawn before
  // older ones in higher slots.
  for (const _EFFECTDATA& e : m_Effect)
    if (e.kind != -1) DrawOne(e);
}

void CEffectCtrl::DrawOne(const _EFFECTDATA& e) {
  const int t = e.timer;
  const int rise = t > kFloatAfter ? t - kFloatAfter : 0;
  // The floor of 1 also leaves effects with the default scale at their full size from the first
  // step.
  const float shrink = std::max(1.0f, e.scale - kShrinkStep * static_cast<float>(t));
  switch (e.kind) {
    case kEffectCritFlash:
      Blt(kCritSheet, TimedFrame(kCritSheet, t, 2), e.ex, e.ey);
      break;
    case kEffectHitFlash:
      Blt(kHitSheet, TimedFrame(kHitSheet, t, 1), e.ex, e.ey);
      break;
    case kEffectNumber:
    case kEffectStrike:
      Number(e.c != 0 ? kFontHealValue : kFontDamage, e.a, e.ex, e.ey - rise, shrink);
      break;
    case kEffectCritNumber:
      // The label follows the number's rise but not its shrinking.
      Blt(kNumberSheet, kCritLabelFrame, e.ex, e.ey - rise - 20);
      Number(kFontCrit, e.a, e.ex, e.ey - rise, shrink);
      break;
    case kEffectAwakenStart:
    case kEffectAwakenEnd:
      Blt(kAwakenSheet, TimedFrame(kAwakenSheet, t, 2), e.ex, e.ey);
      break;
    // The points were computed in Create and end at (a, b), where Process puts a sparkle once the
    // flight is over.
    case kEffectRuneFly: {
      // The curve has 20 points; the effect lives a few steps longer and rests on the last.
      const Point2D& p = e.curve[std::min<int>(t, kEffectCurvePoints - 1)];
      Blt(kStarSheet, 0, static_cast<int>(p.x), static_cast<int>(p.y));
      break;
    }
    case kEffectSparkle:
    case kEffectTouchRing:
    case 17:
      // One sheet serves three lifetimes: a sparkle's timer gets to 5, so it shows frame 2 at
      // most, while the touch ring gets to 13 and frame 6.
      Blt(kBlinkSheet, TimedFrame(kBlinkSheet, t, 2), e.ex, e.ey);
      break;
    case kEffectLevelUp:
      Blt(kLevelUpSheet, 0, e.ex, e.ey - t);
      break;
    case kEffectItemDrop: {
      const int item = static_cast<int>(e.a);
      // Only positive items are looked up, as 0 is gold and has its own picture; an item without
      // data draws nothing.
      const _ITEMDATA* data = g_Invetory != nullptr && item > 0 ? g_Invetory->GetItemData(item) : nullptr;
      if (item <= 0)
        Blt(kItemSheet, 0, e.ex, e.ey);
      else if (data != nullptr)
        Blt(kItemIconSheet, GetItemIconFrame(*data), e.ex, e.ey);
      break;
    }
    case kEffectCombo:
      // The fade stays 0 while the banner slides in and holds, then grows by 20 a step in
      // StepKind.
      g_Grp->SpriteBlt2(kComboSheet, static_cast<int>(e.a), e.ex, e.ey, std::max(0, kOpaque - e.fade), 0, 0,
                        0);
      break;
    case kEffectArenaCount:
      Blt(kCountSheet, static_cast<int>(e.a), e.ex, e.ey);
      break;
    case 12:
      Blt(kAwakenSheet, TimedFrame(kAwakenSheet, t, 3), e.ex, e.ey);
      break;
    case kEffectHeal:
      Blt(kHealSheet, TimedFrame(kHealSheet, t, 2), e.ex, e.ey);
      Number(kFontHeal, e.a, e.ex, e.ey - t, 1.0f);
      break;
    case kEffectChangeCounter:
      Blt(kComboSheet, kCounterBack, kCounterX, kCounterY);
      Blt(kComboSheet, kCounterIcon, kCounterX, kCounterY);
      // The two frames swap every four steps: timers 0 to 3 show the first, 4 to 7 the second.
      Blt(kComboSheet, (t / 4) % 2 == 0 ? kCounterBlinkA : kCounterBlinkB, kCounterX, kCounterY);
      Number(e.c != 0 ? kFontCounterAlt : kFontCounter, e.a, kCounterX, kCounterY, 1.0f);
      break;
    case kEffectChangeAtRune:
      Blt(kComboSheet, kAtRuneFrame, e.ex, e.ey);
      Number(kFontAtRune, e.a, e.ex, e.ey, 1.0f);
      break;
    case kEffectBomb:
      Blt(kBombSheet, TimedFrame(kBombSheet, t, 2), e.ex, e.ey);
      break;
    case kEffectCurse:
      Blt(kCurseSheet, static_cast<int>(e.a), e.ex, e.ey);
      break;
    case kEffectStatus:
      // Rises at half the speed of its follow-up icon, so the two drift apart.
      Blt(kStatusFontSheet, static_cast<int>(e.a), e.ex, e.ey - t / 2);
      break;
    default: {
      // Kinds with neither a case nor an icon, such as kEffectPoisonTick, end here and draw
      // nothing.
      const int icon = FollowUpIcon(e.kind);
      if (icon >= 0)
        g_Grp->SpriteBlt2(kIconSheet, icon, e.ex, e.ey - t, std::max(0, kOpaque - 6 * t), 0, 0, 0);
      break;
    }
  }
}
