// The two banners that hold a battle's frame while they run: the start banner of a battle begun
// on the field, and the wave banner of a dungeon's new wave.
#include <algorithm>

#include "battle/BattleSheets.h"
#include "battle/CGameBattle.h"
#include "battle/CGameBattleGlobals.h"
#include "data/CUnitSlotGlobals.h"
#include "render/Graphics.h"

namespace {

// Start banner.
constexpr int kBandStep = 40;
constexpr int kBandStop = 180;
constexpr int kBandHeight = 120;
constexpr int kBandAlpha = 170;
constexpr int kTextStep = 80;
constexpr int kTextStop = 400;
constexpr int kFlashStep = 25;
constexpr int kPulseStep = 10;
constexpr int kPulseTop = 100;
constexpr int kFadeFull = 255;
constexpr int kFadeOutStep = 20;
constexpr int kStateFlashOn = 2, kStateFlashOff = 3, kStatePulseUp = 4, kStatePulseDown = 5, kStateCount = 6;
// From state 6 on the state is also a frame counter, so this and the next three values are points
// in time: changing one moves when its step happens.
constexpr int kStateRelit = 11;
constexpr int kStateLightLast = 13;
constexpr int kStateBandLast = 14;
constexpr int kStateSplit = 18;
constexpr int kLightSheet = 67;

// Wave banner.
constexpr int kWaveStep = 10;
constexpr int kWaveShown = 2;
constexpr int kWaveLeaving = 32;
constexpr int kWaveOff = -121;
constexpr int kWaveBandHeight = 90;
constexpr int kWaveNumberFont = 0;

}  // namespace

// Advances the start banner one step per call. State 1 begins it, and state 0 matches no branch,
// so calls while it is off change nothing.
void CGameBattle::BattleStartProc() {
  int& state = g_BattleProc;
  if (state == 1) {
    if (g_BattleRectY1 < kBandStop) {
      g_BattleRectY1 = std::min(kBandStop, g_BattleRectY1 + kBandStep);
    } else {
      g_BattleTextX += kTextStep;
      if (g_BattleTextX >= kTextStop) {
        g_BattleTextX = kTextStop;
        state = kStateFlashOn;
      }
    }
  } else if (state == kStateFlashOn) {
    g_BattleFade += kFlashStep;
    // From 0 the steps of 25 reach 250 after ten frames; the eleventh gives 275, which is held at
    // 255 to stay a valid alpha.
    if (g_BattleFade > kFadeFull - 1) {
      g_BattleFade = kFadeFull;
      state = kStateFlashOff;
    }
  } else if (state == kStateFlashOff) {
    g_BattleFade -= kFlashStep;
    if (g_BattleFade < 1) {
      g_BattleFade = 0;
      state = kStatePulseUp;
    }
  } else if (state == kStatePulseUp) {
    g_BattleFade += kPulseStep;
    if (g_BattleFade >= kPulseTop) state = kStatePulseDown;
  } else if (state == kStatePulseDown) {
    g_BattleFade -= kPulseStep;
    if (g_BattleFade < 1) {
      g_BattleFade = 0;
      state = kStateCount;
    }
  } else if (state >= kStateCount) {
    ++state;
    // The pulse left the fade at 0. Without this refill the first fade-out step at state 18 would
    // go below 0 and end the banner at once.
    if (state == kStateRelit) g_BattleFade = kFadeFull;
    if (state >= kStateSplit) {
      // The fade-out takes 13 frames: 255 falls to 15 after twelve steps, and the thirteenth ends
      // it.
      g_BattleFade -= kFadeOutStep;
      g_BattleTextX -= kTextStep;
      // The fade steps by 20 from 255 and never lands on 0 itself: the banner ends once it is out.
      if (g_BattleFade <= 0) {
        g_BattleFade = 0;
        state = 0;
      }
    }
  }
}

void CGameBattle::BattleStartDraw() {
  if (g_Grp == nullptr || g_BattleProc <= 0) return;
  const int state = g_BattleProc;
  // The black cover over the whole screen belongs to the flash, so it stops before the pulse
  // reuses the same fade value for the text.
  if (g_Dungeon != kBattleDungeon && state <= kStateFlashOff)
    g_Grp->FillRectAlpha(0, 0, 800, 480, 0, 0, 0, g_BattleFade);
  if (state <= kStateBandLast) g_Grp->FillRectAlpha(0, g_BattleRectY1, 800, kBandHeight, 0, 0, 0, kBandAlpha);
  const int middle = g_BattleRectY1 + kBandHeight / 2;
  if (state < kStateSplit) {
    const bool pulsing = state == kStatePulseUp || state == kStatePulseDown;
    g_Grp->SpriteBlt2(kStartTextSheet, 1, g_BattleTextX, middle, pulsing ? g_BattleFade : kFadeFull, 0, 0, 0);
  }
  if (state >= kStateCount && state <= kStateLightLast)
    g_Grp->SpriteBlt(kLightSheet, (state - kStateCount) / 2, 400, middle);
  if (state >= kStateSplit) {
    g_Grp->SpriteBlt2(kStartTextSheet, 0, g_BattleTextX, middle, g_BattleFade, 0, 0, 0);
    // The second copy mirrors the first about x 400, so the text parts in both directions: at
    // state 18 they stand at 320 and 480.
    g_Grp->SpriteBlt2(kStartTextSheet, 0, 800 - g_BattleTextX, middle, g_BattleFade, 0, 0, 0);
  }
}

// Call this only while waveBanner is non-zero: at 0 the counting branch would raise it to 1 and
// start the slide again.
void CGameBattle::WaveBannerProc() {
  if (waveBanner == 1) {
    waveBannerY = std::min(0, waveBannerY + kWaveStep);
    if (waveBannerY == 0) waveBanner = kWaveShown;
  } else if (waveBanner < kWaveLeaving) {
    // The state doubles as the hold timer, counting from 2 to 32, which keeps the banner in place
    // for 30 frames.
    ++waveBanner;
  } else {
    waveBannerY -= kWaveStep;
    // From 0 the steps of 10 pass -121 at -130, by which time the band, 90 high, is wholly above
    // the screen.
    if (waveBannerY <= kWaveOff) waveBanner = 0;
  }
}

void CGameBattle::WaveBannerDraw() {
  if (g_Grp == nullptr || waveBanner <= 0) return;
  const int y = waveBannerY + kWaveBandHeight;
  g_Grp->FillRectAlpha(0, waveBannerY, 800, kWaveBandHeight, 0, 0, 0, kBandAlpha);
  g_Grp->SetFillZeroNumber(2);
  // waveIndex counts from 0, so the first wave is shown as 1.
  g_Grp->DrawImageNumber(kWaveNumberFont, waveIndex + 1, 380, y - kWaveBandHeight / 2, 2);
  g_Grp->SetFillZeroNumber(2);
  g_Grp->DrawImageNumber(kWaveNumberFont, waveCount, 420, y - kWaveBandHeight / 2, 0);
  // The stroke between the wave and the count.
  const int mid = y - kWaveBandHeight / 2;
  g_Grp->DrawLine(404, mid - 10, 396, mid + 10, 255, 220, 120);
}
