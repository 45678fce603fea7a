// The arena battle's drawing: the veil while the opponent is awaited, the turn banners, the
// turns left, and the score sheet of the result.
#include <algorithm>

#include "battle/BattleSheets.h"
#include "battle/CGameBattle.h"
#include "battle/CGameBattleGlobals.h"
#include "net/AccountGlobals.h"
#include "net/ArenaGlobals.h"
#include "render/Graphics.h"

namespace {

constexpr int kArenaSheet = kArenaBattleSheet;
constexpr int kFrameMyTurn = 0, kFrameOppTurn = 1, kFrameWaiting = 2, kFrameTurnsLeft = 3;
constexpr int kVeilAlpha = 150;
constexpr int kBannerX = 400, kBannerRestY = 76;
// The turns left stand at the top in the middle, between the SP gauge and the skill buttons.
constexpr int kTurnsX = 360, kTurnsY = 24, kTurnsNumberX = 470;
constexpr int kScoreFrame = 10;
constexpr int kScoreX = 400, kScoreY = 250;
constexpr int kScoreNumberY = 275;
constexpr int kScoreFont = 5;  // the small digits
constexpr int kScoreGainFont = 7;
constexpr int kScoreLeftX = 300, kScoreMidX = 400, kScoreRightX = 500;
constexpr int kStreakBonusStep = 2, kStreakBonusMax = 20;

}  // namespace

int CGameBattle::ArenaScoreAfter() const {
  const int grade = std::clamp(g_UserGrade, 0, proto::kArenaGrades - 1);
  if (result == kResultOver) {
    const int streak = std::clamp(g_ArenaContinueWin - 1, 0, kStreakBonusMax);
    return g_MyGameScore + gradeWinScore[grade] + kStreakBonusStep * streak;
  }
  return g_MyGameScore + gradeLoseScore[grade];
}

void CGameBattle::ArenaDraw() {
  if (g_Grp == nullptr) return;
  if (g_GameStartUP == 0 && result == kResultNone) {
    g_Grp->FillRectAlpha(0, 0, kBattleScreenW, kBattleScreenH, 0, 0, 0, kVeilAlpha);
    g_Grp->SpriteBlt(kArenaSheet, kFrameWaiting, kBattleScreenW / 2, kBattleScreenH / 2);
    return;
  }
  if (result == kResultNone) {
    if (myTurnBanner > 0) g_Grp->SpriteBlt(kArenaSheet, kFrameMyTurn, kBannerX, kBannerRestY + myTurnBannerY);
    if (oppTurnBanner > 0)
      g_Grp->SpriteBlt(kArenaSheet, kFrameOppTurn, kBannerX, kBannerRestY + oppTurnBannerY);
    g_Grp->SpriteBlt(kArenaSheet, kFrameTurnsLeft, kTurnsX, kTurnsY);
    g_Grp->DrawImageNumber(kScoreFont, std::max(0, turnsLeft), kTurnsNumberX, kTurnsY, 0);
    return;
  }
  if (resultAlpha < kResultAlphaFull) return;
  // The score sheet: the score before, the change, and the score after the match.
  const int after = ArenaScoreAfter();
  g_Grp->SpriteBlt(kResultSheet, kScoreFrame, kScoreX, kScoreY);
  g_Grp->DrawImageNumber(kScoreFont, g_MyGameScore, kScoreLeftX, kScoreNumberY, 1);
  g_Grp->DrawImageNumber(kScoreGainFont, after - g_MyGameScore, kScoreMidX, kScoreNumberY, 1);
  g_Grp->DrawImageNumber(kScoreFont, after, kScoreRightX, kScoreNumberY, 1);
}
