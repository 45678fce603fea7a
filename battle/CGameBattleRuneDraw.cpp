// Drawing the rune board: each cell's waiting and shown rune scaled by its states, the curses
// (hue cycle, jitter, chains), blocked cells, the turn's glint, the veil during attacks, the
// zoom button, the hold gauge and the multiplier.
#include <algorithm>

#include "battle/BattleSheets.h"
#include "battle/CGameBattle.h"
#include "battle/CGameBattleGlobals.h"
#include "battle/CGameBattleLinks.h"
#include "data/CMissionCtrlGlobals.h"
#include "render/Font.h"
#include "render/Graphics.h"

namespace {

constexpr int kRuneSheet = 81;        // "rune": kinds 0..5, 6 hidden colour, 7 bomb, 8 blocked bars
constexpr int kRuneEffectSheet = 82;  // "rune_effect": the glint of the turn
constexpr int kBindSheet = 708;       // "rune_bind": three frames of chains
constexpr int kHiddenFrame = 6;
constexpr int kBombFrame = 7;
constexpr int kBlockedBarsFrame = 8;
constexpr int kZoomInFrame = 2, kZoomOutFrame = 3;
constexpr int kZoomButtonX = 768, kZoomInY = 313, kZoomOutY = 192;

constexpr float kPlainScale = 1.0f, kZoomScale = 1.3f;
constexpr float kConsumedScale = 0.5f, kConsumedZoomScale = 0.65f;
constexpr float kScaleStep = 0.1f;
constexpr float kGrowStep = 0.1f, kGrowZoomStep = 0.13f;
constexpr int kBlockedShade = 150;
constexpr int kBindFrameSteps = 3, kBindFrames = 3;
constexpr int kHueSteps = 36, kHueDegreesPerStep = 10, kHueSector = 60;
constexpr int kHueLevel = 120;
constexpr int kGlintFrames = 12, kGlintFrameSteps = 3;

// The board's area, veiled while the attacks run.
constexpr int kPlainLeft = 92, kPlainTop = 288, kPlainWidth = 610, kPlainHeight = 183;
constexpr int kZoomLeft = 3, kZoomTop = 240, kZoomWidth = 794, kZoomHeight = 240;
constexpr int kBoardVeilAlpha = 120;  // the board while the attacks play

// The hold gauge under the SP gauge fills from 60 to 120 frames of holding.
constexpr int kGaugeX = 20, kGaugeY = 32, kGaugeWidth = 53, kGaugeHeight = 5;
constexpr int kGaugeFrom = 60, kGaugeSpan = 60;
// The multiplier: whole part and tenths beside the board.
constexpr int kMultiplierFont = 10;
constexpr int kMultiplierX = 768, kMultiplierY = 390, kMultiplierZoomY = 150;

// Tint channels for the six sectors of the hue circle: red, yellow, green, cyan, blue, magenta.
constexpr int kHueChannels[6] = {kEffectRed,   kEffectRed | kEffectGreen,
                                 kEffectGreen, kEffectGreen | kEffectBlue,
                                 kEffectBlue,  kEffectRed | kEffectBlue};

// Shakes and jitters are cosmetic: they come from the frame count and the cell, never from a
// random stream the rules draw from.
int Wobble(int frame, int rune, int salt, int span) {
  const unsigned h =
      static_cast<unsigned>(frame) * 2654435761u ^ static_cast<unsigned>(rune * 97 + salt) * 40503u;
  return static_cast<int>((h >> 13) % static_cast<unsigned>(span));
}

float StateScale(int state, int timer, bool zoom) {
  const float t = static_cast<float>(timer);
  switch (state) {
    case kRuneSelIdle:
      return zoom ? kZoomScale : kPlainScale;
    case kRuneSelHead:
    case kRuneSelReleased:
      return (zoom ? kZoomScale : kPlainScale) - kScaleStep * t;
    case kRuneSelConsumed:
      return (zoom ? kConsumedZoomScale : kConsumedScale) - kScaleStep * t;
    case kRuneLifeRefill:
      return (zoom ? kGrowZoomStep : kGrowStep) * t;
    default:
      return 0.0f;  // settled: the waiting rune is not drawn
  }
}

void Blt(int sheet, int frame, int x, int y, float scale, int alpha = kOpaque, int effect = 0,
         int colour = 0) {
  g_Grp->SpriteBlt3(sheet, frame, x, y, scale, scale, alpha, effect, colour, 0);
}

}  // namespace

void CGameBattle::DrawRune(int rune) {
  if (g_Grp == nullptr || rune < 0 || rune >= kBoardCells) return;
  const _RUNE& r = board[rune];
  const bool zoom = CheckZoom();
  const Point2D at = GetRunePos(rune);
  int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
  if (phase == kPhaseChain && multiplier > 1.0f) {
    x += (Wobble(frameCounter, rune, 1, 3) - 1) * 2;
    y += (Wobble(frameCounter, rune, 2, 3) - 1) * 2;
  }

  // The rune waiting under the cell grows in while the shown one shrinks away.
  const float grow = StateScale(r.lifeState, r.lifeTimer, zoom);
  if (grow > 0.0f) Blt(kRuneSheet, r.nextKind, x, y, grow);

  const float scale = StateScale(r.selState, r.selTimer, zoom);
  if (scale <= 0.0f) return;
  const bool settled = r.lifeState == kRuneLifeSettled;
  if (r.kind == kRuneBlocked) {
    // A blocked cell shows a darkened rune of a colour set by its place, under bars.
    const int frame = (rune % kBoardCols + rune / kBoardCols) % 4;
    Blt(kRuneSheet, frame, x, y, scale);
    Blt(kRuneSheet, frame, x, y, scale, kBlockedShade, kEffectFlat, 0);
    Blt(kRuneSheet, kBlockedBarsFrame, x, y, scale);
    return;
  }
  if (settled && r.curse == kCurseHidden) {
    const int hue = (frameCounter % kHueSteps) * kHueDegreesPerStep;
    Blt(kRuneSheet, kHiddenFrame, x, y, scale, kOpaque, kHueChannels[hue / kHueSector], kHueLevel);
  } else if (settled && r.curse == kCurseBomb) {
    Blt(kRuneSheet, kBombFrame, x + Wobble(frameCounter, rune, 3, 5) - 2,
        y + Wobble(frameCounter, rune, 4, 5) - 2, scale);
  } else if (settled && r.curse == kCurseBound) {
    Blt(kRuneSheet, r.kind, x, y, scale, kOpaque, kEffectGrey, 0);
    Blt(kBindSheet, (frameCounter % (kBindFrameSteps * kBindFrames)) / kBindFrameSteps, x, y, scale);
  } else {
    Blt(kRuneSheet, r.kind, x, y, scale);
  }
  // The glint that opens the player's turn, once every 180 frames.
  if (phase == kPhaseInput && playerTurn != 0 && settled && frameCounter < kGlintFrames)
    Blt(kRuneEffectSheet, frameCounter / kGlintFrameSteps, x, y, scale);
}

void CGameBattle::DrawRuneBoard() {
  if (g_Grp == nullptr) return;
  const bool zoom = CheckZoom();
  for (int i = 0; i < kBoardCells; ++i) DrawRune(i);
  if (phase >= kPhaseAttack) {
    if (zoom)
      g_Grp->FillRectAlpha(kZoomLeft, kZoomTop, kZoomWidth, kZoomHeight, 0, 0, 0, kBoardVeilAlpha);
    else
      g_Grp->FillRectAlpha(kPlainLeft, kPlainTop, kPlainWidth, kPlainHeight, 0, 0, 0, kBoardVeilAlpha);
  }
  if (g_ZoomFix == 0 && !LinkScriptRunning())
    g_Grp->SpriteBlt(kHudSheet, zoom ? kZoomOutFrame : kZoomInFrame, kZoomButtonX,
                     zoom ? kZoomOutY : kZoomInY);
  if (phase == kPhaseChain && g_MP >= 1 && holdFrames > kGaugeFrom) {
    const int w = std::min(kGaugeWidth, (holdFrames - kGaugeFrom) * kGaugeWidth / kGaugeSpan);
    g_Grp->FillRect(kGaugeX, kGaugeY, kGaugeWidth, kGaugeHeight, 30, 30, 40, 200);
    g_Grp->FillRect(kGaugeX, kGaugeY, w, kGaugeHeight, 255, 170, 40, 255);
  }
  if (multiplier > 1.0f) {
    // Tenths, rounded so that 1.0 plus five ticks reads 1.5.
    const int tenths =
        static_cast<int>(multiplier * 10.0f + 0.5f);  // NOLINT(bugprone-incorrect-roundings): > 1
    const int y = zoom ? kMultiplierZoomY : kMultiplierY;
    g_Grp->DrawImageNumber(kMultiplierFont, tenths / 10, kMultiplierX - 4, y, kAlignRight);
    g_Grp->FillRect(kMultiplierX - 2, y + 12, 4, 4, 255, 255, 255, 255);
    g_Grp->DrawImageNumber(kMultiplierFont, tenths % 10, kMultiplierX + 4, y, kAlignLeft);
  }
}
