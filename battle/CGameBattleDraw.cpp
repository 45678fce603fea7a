// The battle's drawing: background, units in their depth order with marks and bars, the enemies'
// countdowns, the HUD and quick items, the boss HUD and intro, the pause popup and the result.
#include <algorithm>

#include "battle/BattleSheets.h"
#include "battle/CEffectCtrl.h"
#include "battle/CGameBattle.h"
#include "battle/CGameBattleGlobals.h"
#include "battle/CGameBattleLinks.h"
#include "battle/CUnitCtrl.h"
#include "data/CInventory.h"
#include "data/CMissionCtrlGlobals.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "data/DataGlobals.h"
#include "data/HoldToInt.h"
#include "data/ItemTable.h"
#include "render/CUICtrl.h"
#include "render/Font.h"
#include "render/Graphics.h"
#include "render/ItemDraw.h"

namespace {

constexpr int kBackgroundSheet = 80;
constexpr int kTargetSheet = 96;
constexpr int kLifeSheet = 88;
constexpr int kLifeBarWidth = 41;
constexpr int kLifeBarHeight = 4;
constexpr int kHudSpFrame = 0;  // and its fill, frame 1
constexpr int kHudSpLabelFrame = 8;
constexpr int kSpGaugeX = 12, kSpGaugeY = 12, kSpLabelX = 30;
constexpr int kSpFillWidth = 156, kSpFillHeight = 12;
constexpr int kHudQuickFrame = 6;
constexpr int kHudCountFrame = 7;
constexpr int kCountdownFont = 1;
constexpr int kSpFont = 10;
constexpr int kSmallFont = 5;
constexpr int kHealPotionFrame = 1, kSpPotionFrame = 2;
constexpr int kQuickX = 44, kQuickTop = 320, kQuickPitch = 60;
constexpr int kBlinkFrames = 8;
constexpr int kAwakenMaxCount = 8;

// Units are drawn lane by lane, upper lane first (places 0 and 1 hold positions 1 and 2); within a
// lane the side that waits goes first so that the acting side walks over it.
struct DrawSlot {
  int side, index;
};
constexpr DrawSlot kTurnDrawOrder[2][2 * kSidePlaces] = {
    // playerTurn 0: the enemies act.
    {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}},
    // playerTurn 1: the heroes act.
    {{1, 0}, {1, 1}, {0, 0}, {0, 1}, {1, 2}, {1, 3}, {0, 2}, {0, 3}},
};

// Boss HUD.
constexpr int kBossSheet = 701;
constexpr int kBossBarBack = 1, kBossBarHero = 2, kBossBarEnemy = 3, kBossPipEmpty = 4, kBossPipFull = 5;
constexpr int kBossBarWidth = 296, kBossBarHeight = 16;
constexpr int kBossEnemyBarX = 60, kBossHeroBarX = 444, kBossBarY = 44;
constexpr int kBossPipX = 170, kBossPipY = 80, kBossPipPitch = 24, kBossPips = 3;
struct BossName {
  int set, text;
};
constexpr BossName kBossNames[] = {{10, 260}, {13, 267}, {14, 235}, {28, 16}};
constexpr int kBossIntroSheet = 851;
constexpr int kBossIntroFrames = 180;
constexpr int kBossScrollStep = 38;

// Result screen: inside the 600 x 400 panel around the centre, the title, then four hero panels
// (face, level, experience gained, the bar and the experience against the next level), the
// reward row, and the buttons (placed by Init) with the revive offer above them after a defeat.
constexpr int kResultTitleY = 92;
constexpr int kHeroColumnX = 150, kHeroRowY = 170, kHeroColumnPitch = 290, kHeroRowPitch = 72;
constexpr int kHeroTextX = 40;        // the words start right of the face
constexpr int kHeroPanelRight = 250;  // and end here, as the bar does
constexpr int kExpBarWidth = kHeroPanelRight - kHeroTextX;
// The words of a hero panel (sheet 68) and their half widths; the small digits are 12 wide.
constexpr int kWordLevel = 14, kWordExp = 15, kWordNext = 16, kWordGained = 17;
constexpr int kWordHalf[] = {24, 32, 32, 32};
constexpr int kDigitWidth = 12, kWordGap = 4;
constexpr int kCoinFrame = 3;
constexpr int kItemBackFrame = 5;
constexpr int kReviveFrame = 13;
constexpr int kResultRewardY = 312;
constexpr int kCoinX = 170, kGoldX = 196, kRewardItemX = 620;
constexpr int kReviveY = 350;
constexpr int kPickupX = 290, kPickupPitch = 56, kPickupRight = 660;
constexpr int kMenuVeilAlpha = 150;  // the battle under the pause menu and the boss banner
constexpr int kPausePanelFrame = 0, kPauseTitleFrame = 4, kPauseCornerFrame = 5;
constexpr int kPauseCornerArenaDrop = 40;

int ExpBarWidth(int hero) {
  const _UNITSLOT* s = g_UnitSlot->GetSlot(g_UnitSlot->GetUnitSlot(hero));
  if (s == nullptr) return 0;
  const int start = s->level > 1 ? g_UnitSlot->GetLevelExp(hero, s->level - 1) : 0;
  const int end = g_UnitSlot->GetLevelExp(hero, s->level);
  if (end <= start) return kExpBarWidth;
  const long long part = static_cast<long long>(std::clamp(s->exp - start, 0, end - start)) * kExpBarWidth;
  return static_cast<int>(part / (end - start));
}

}  // namespace

void CGameBattle::Draw() {
  if (g_Grp != nullptr && units) {
    if (g_BgFadeProc > 0)
      g_Grp->FillRectAlpha(0, 0, kBattleScreenW, kBattleScreenH, 0, 0, 0, g_BgFadeProc);
    else
      g_Grp->SpriteBlt(kBackgroundSheet, 0, kBattleScreenW / 2, kBattleScreenH / 2);
    DrawUnits();
    DrawRuneBoard();
    DrawHud();
    DrawSkillButtons();
    DrawQuickItems();
    if (g_EffectCtrl != nullptr) g_EffectCtrl->Draw();
    if (g_RaidUISet > 0) RaidUIDraw();
    LinkQuestBoxDraw();
    WaveBannerDraw();
    BattleStartDraw();
    DrawResult();
    DrawPauseMenu();
    if (LinkScriptExists()) {
      if (g_RaidUISet > 0 && g_RaidUIProc > 0) {
        RaidStartDraw();
        if (++g_RaidUIProc > kBossIntroFrames) g_RaidUIProc = 0;
      } else {
        LinkScriptDraw();
      }
    }
  }
  // The effects asked for these switches during the frame; they happen here, after the drawing.
  for (int row = 0; row < kBattleUnitRows && units; ++row) {
    if (awakenChange[row] == 0) continue;
    const bool on = awakenChange[row] == 1;
    awakenChange[row] = 0;
    SetAwakening(row, on);
  }
  if (units && g_Dungeon == kBattleArena) ArenaDraw();
  if (g_DiaBuyPop != 0) LinkDrawPopDia();
}

void CGameBattle::DrawUnits() {
  for (const DrawSlot& slot : kTurnDrawOrder[playerTurn != 0 ? 1 : 0]) {
    const int row = (slot.side == 0 ? heroPositions : enemyPositions)[slot.index];
    const _UNITDATA* u = units->GetUnit(row);
    if (u == nullptr || u->unitId < 0) continue;
    if (slot.side == 0 && !IsHeroTakingPart(row)) continue;
    units->Unit_BattleDraw(row, slot.side);
    const bool marked =
        slot.side == 1 ? (focusTarget >= 0 && u->position == focusTarget) : opponentFocus == row;
    if (marked && u->action != kActionDead)
      g_Grp->SpriteBlt(kTargetSheet, (frameCounter / kBlinkFrames) % 2, u->x, u->y - u->height / 2);
    DrawUnitBars(row, slot.side);
  }
  // The counters stay while the player chains: they are what the chain is planned against.
  if ((phase == kPhaseInput || phase == kPhaseChain) && g_Dungeon != kBattleArena) DrawCountdowns();
}

void CGameBattle::DrawUnitBars(int row, int side) {
  const _UNITDATA* u = units->GetUnit(row);
  if (u->action == kActionDead) return;
  const int hero = side == 0 ? GetPartyHero(row) : -1;
  const int hp = GetRowHP(row);
  const int maxHp = side == 0 ? (g_UnitSlot != nullptr ? g_UnitSlot->GetOrgHP(hero) : 0) : u->maxHp;
  if (hp < 1) return;
  const int x = u->x - kLifeBarWidth / 2;
  const int y = u->y - u->height - 12;
  // A unit without a known maximum (its motion file is missing) has no bar to scale.
  if (maxHp > 0) {
    g_Grp->SpriteBlt(kLifeSheet, 0, x, y);
    const int w = static_cast<int>(static_cast<long long>(std::min(hp, maxHp)) * kLifeBarWidth / maxHp);
    g_Grp->SpriteBlt4(kLifeSheet, 1, x, y, 0, 0, w, kLifeBarHeight, 255, 0, 0, 0);
  }
  if (side != 0 || g_UnitSlot == nullptr) return;
  if (u->awakened != 0 && u->awakenTimer > 0) {
    g_Grp->DrawImageNumber(kSmallFont, (u->awakenTimer + 59) / 60, u->x, y - 10, 1);
    return;
  }
  const int count = std::clamp(g_UnitSlot->GetAwakenCount(hero), 0, kAwakenMaxCount);
  const bool full = count == kAwakenMaxCount;
  if (count > 0 && (!full || (frameCounter / kBlinkFrames) % 2 == 0))
    g_Grp->FillRect(x, y + 6, kLifeBarWidth * count / kAwakenMaxCount, 3, 90, 200, 255, 255);
}

void CGameBattle::DrawCountdowns() {
  for (int row : enemyPositions) {
    const _UNITDATA* u = units->GetUnit(row);
    if (u == nullptr || u->unitId < 0 || (u->action != kActionIdle && u->action != kActionWeak)) continue;
    const int y = u->y - u->height - 34;
    g_Grp->SpriteBlt(kHudSheet, kHudCountFrame, u->x, y);
    g_Grp->DrawImageNumber(kCountdownFont, std::max<int>(0, u->countdown), u->x, y, 1);
  }
}

void CGameBattle::DrawHud() {
  // The SP gauge: its back, the fill cut to the SP against the account's maximum, its name and
  // the number.
  g_Grp->SpriteBlt(kHudSheet, kHudSpFrame, kSpGaugeX, kSpGaugeY);
  const int spMax = g_UnitSlot != nullptr ? std::max(1, g_UnitSlot->GetMaxSP()) : 1;
  const int fill = kSpFillWidth * std::clamp(g_MP, 0, spMax) / spMax;
  if (fill > 0)
    g_Grp->SpriteBlt4(kHudSheet, kHudSpFrame + 1, kSpGaugeX, kSpGaugeY, 0, 0, fill, kSpFillHeight, 255, 0, 0,
                      0);
  g_Grp->SpriteBlt(kHudSheet, kHudSpLabelFrame, kSpLabelX, kSpGaugeY + 8);
  g_Grp->DrawImageNumber(kSpFont, g_MP, 92, 20, 1);
  // The corner the pause menu opens from.
  if (result == kResultNone && resultUiActive == 0)
    g_Grp->SpriteBlt(kPauseSheet, kPauseCornerFrame, kBattleScreenW / 2,
                     kBattleScreenH / 2 + (g_Dungeon == kBattleArena ? kPauseCornerArenaDrop : 0));
}

void CGameBattle::DrawPauseMenu() {
  if (menuOpen == 0 || result != kResultNone || g_UICtrl == nullptr) return;
  g_Grp->FillRectAlpha(0, 0, kBattleScreenW, kBattleScreenH, 0, 0, 0, kMenuVeilAlpha);
  g_Grp->SpriteBlt(kPauseSheet, kPausePanelFrame, kBattleScreenW / 2, kBattleScreenH / 2);
  g_Grp->SpriteBlt(kPauseSheet, kPauseTitleFrame, kBattleScreenW / 2, kBattleScreenH / 2);
  g_UICtrl->Draw();
}

void CGameBattle::DrawQuickItems() {
  if (CheckZoom() || g_Dungeon == kBattleArena) return;
  for (int i = 0; i < kQuickSlots; ++i) {
    const int y = kQuickTop + kQuickPitch * i;
    g_Grp->SpriteBlt(kHudSheet, kHudQuickFrame, kQuickX, y);
    const int item = quickItemId[i];
    if (item == 0) continue;
    if (item == kHealPotion || item == kSpPotion)
      g_Grp->SpriteBlt(kItemSheet, item == kHealPotion ? kHealPotionFrame : kSpPotionFrame, kQuickX, y);
    else if (g_Invetory != nullptr)
      DrawItem(*g_Invetory, item, kQuickX, y, -1);
    g_Grp->DrawImageNumber(kSmallFont, quickItemCount[i], kQuickX + 18, y + 18, 1);
  }
}

void CGameBattle::RaidUIDraw() {
  long long enemySum = 0, heroSum = 0;
  for (int row : enemyPositions) {
    const _UNITDATA* u = units->GetUnit(row);
    if (u != nullptr && u->unitId >= 0) enemySum += std::max(0, u->hp);
  }
  for (int i = 0; i < kHeroRowCount; ++i)
    if (GetPartyHero(i) >= 0) heroSum += std::max(0, GetRowHP(i));
  const int enemyHp = HoldToInt(enemySum), heroHp = HoldToInt(heroSum);
  const int enemyMax = std::max(enemyMaxHpTotal, heroMaxHpTotal);
  g_Grp->SpriteBlt(kBossSheet, kBossBarBack, kBossEnemyBarX, kBossBarY);
  g_Grp->SpriteBlt(kBossSheet, kBossBarBack, kBossHeroBarX, kBossBarY);
  // Totals of 0 (no boss gauge taken yet) leave the bars empty.
  if (enemyMax > 0) {
    const int w =
        static_cast<int>(static_cast<long long>(std::min(enemyHp, enemyMax)) * kBossBarWidth / enemyMax);
    g_Grp->SpriteBlt4(kBossSheet, kBossBarEnemy, kBossEnemyBarX, kBossBarY, 0, 0, w, kBossBarHeight, 255, 0,
                      0, 0);
  }
  if (heroMaxHpTotal > 0) {
    const int w = static_cast<int>(static_cast<long long>(std::min(heroHp, heroMaxHpTotal)) * kBossBarWidth /
                                   heroMaxHpTotal);
    g_Grp->SpriteBlt4(kBossSheet, kBossBarHero, kBossHeroBarX, kBossBarY, 0, 0, w, kBossBarHeight, 255, 0, 0,
                      0);
  }
  g_Grp->SpriteBlt(kBossSheet, 0, kBattleScreenW / 2, kBossBarY + 8);
  for (const BossName& n : kBossNames)
    if (n.set == g_RaidUISet && g_Font != nullptr)
      g_Font->DrawText(n.text, kBossEnemyBarX, kBossBarY - 14, 0, 255, 255, 255, 255);
  for (int i = 0; i < kBossPips; ++i) {
    bool full = i < raidCombo;
    if (raidBlinkTimer > 0 && i == raidBlink) full = raidBlinkTimer % 2 == 0;
    g_Grp->SpriteBlt(kBossSheet, full ? kBossPipFull : kBossPipEmpty, kBossPipX + kBossPipPitch * i,
                     kBossPipY);
  }
  if (raidBlinkTimer > 0) --raidBlinkTimer;
}

void CGameBattle::RaidStartDraw() {
  // Two halves of the banner slide in from both sides and meet in the middle.
  raidScroll[1] = std::min(0, raidScroll[1] + kBossScrollStep);
  raidScroll[3] = std::max(0, raidScroll[3] - kBossScrollStep);
  g_Grp->FillRectAlpha(0, 0, kBattleScreenW, kBattleScreenH, 0, 0, 0, kMenuVeilAlpha);
  g_Grp->FillRectAlpha(raidScroll[1], 190, kBattleScreenW, 100, 120, 0, 0, 200);
  g_Grp->SpriteBlt(kBossIntroSheet, 0, kBattleScreenW / 2 + raidScroll[3], kBattleScreenH / 2);
}

void CGameBattle::DrawResult() {
  if (result == kResultNone) {
    // The pause popup.
    if (resultUiActive == 0 || !resultUi) return;
    g_Grp->FillRectAlpha(0, 0, kBattleScreenW, kBattleScreenH, 0, 0, 0, kMenuVeilAlpha);
    g_Grp->SpriteBlt(kPauseSheet, kPausePanelFrame, kBattleScreenW / 2, kBattleScreenH / 2);
    g_Grp->SpriteBlt(kPauseSheet, kPauseTitleFrame, kBattleScreenW / 2, kBattleScreenH / 2);
    resultUi->Draw();
    return;
  }
  g_Grp->FillRectAlpha(0, 0, kBattleScreenW, kBattleScreenH, 0, 0, 0, resultAlpha);
  if (resultAlpha < kResultAlphaFull) return;
  const bool arena = g_Dungeon == kBattleArena;
  g_Grp->SpriteBlt(kResultSheet, 0, kBattleScreenW / 2, kBattleScreenH / 2);
  int title = result == kResultOver ? 1 : 6;
  if (arena) title = result == kResultOver ? 11 : 12;
  g_Grp->SpriteBlt(kResultSheet, title, kBattleScreenW / 2, kResultTitleY);
  for (int i = 0; i < kHeroRowCount && g_UnitSlot != nullptr; ++i) {
    const int hero = GetPartyHero(i);
    const _UNITSLOT* s = hero >= 0 ? g_UnitSlot->GetSlot(g_UnitSlot->GetUnitSlot(hero)) : nullptr;
    if (s == nullptr) continue;
    const int x = kHeroColumnX + kHeroColumnPitch * (i % 2);
    const int y = kHeroRowY + kHeroRowPitch * (i / 2);
    g_Grp->SpriteBlt(kFaceSheet, hero, x, y);
    DrawHeroResult(i, hero, *s, x, y);
  }
  g_Grp->SpriteBlt(kResultSheet, kCoinFrame, kCoinX, kResultRewardY);
  g_Grp->DrawImageNumber(kSmallFont + 3, goldGained, kGoldX, kResultRewardY, 0);
  if (g_Dungeon == kBattleDungeon || g_PlayWorldIndex >= kMaterialWorld) {
    if (rewardItem >= 0) {
      g_Grp->SpriteBlt(kResultSheet, kItemBackFrame, kRewardItemX, kResultRewardY);
      if (rewardItem == kHealPotion || rewardItem == kSpPotion)
        g_Grp->SpriteBlt(kItemSheet, rewardItem == kHealPotion ? kHealPotionFrame : kSpPotionFrame,
                         kRewardItemX, kResultRewardY);
      else if (g_Invetory != nullptr)
        DrawItem(*g_Invetory, rewardItem, kRewardItemX, kResultRewardY, -1);
      if (rewardCount > 1)
        g_Grp->DrawImageNumber(kSmallFont, rewardCount, kRewardItemX + 20, kResultRewardY + 20, 1);
    }
  } else if (IsStoryBattle(g_Dungeon)) {
    // The pick-ups in the reward row, as many as it holds; the rest are in the inventory.
    for (int i = 0; i < kPickupSlots && dropCodes[i] != -1; ++i) {
      const int x = kPickupX + kPickupPitch * i;
      if (x > kPickupRight) break;
      if (g_Invetory != nullptr) DrawItem(*g_Invetory, dropCodes[i], x, kResultRewardY, -1);
      g_Grp->DrawImageNumber(kSmallFont, dropCounts[i], x + 20, kResultRewardY + 20, 1);
    }
  }
  // The offer's picture names its price.
  if (result == kResultDefeat && !arena)
    g_Grp->SpriteBlt(kResultSheet, kReviveFrame, kBattleScreenW / 2, kReviveY);
  if (resultUi) resultUi->Draw();
}

namespace {

int DigitCount(int v) {
  int n = v < 0 ? 2 : 1;
  for (long long a = v < 0 ? -static_cast<long long>(v) : v; a >= 10; a /= 10) ++n;
  return n;
}

// A word of the result sheet and its number: from `x` rightwards, or ending at `x`.
void DrawLabelledNumber(int word, int font, int value, int x, int y, bool endsAtX) {
  const int half = kWordHalf[word - kWordLevel];
  if (endsAtX) {
    g_Grp->DrawImageNumber(font, value, x, y, 2);
    g_Grp->SpriteBlt(kResultSheet, word, x - DigitCount(value) * kDigitWidth - kWordGap - half, y);
  } else {
    g_Grp->SpriteBlt(kResultSheet, word, x + half, y);
    g_Grp->DrawImageNumber(font, value, x + 2 * half + kWordGap, y, 0);
  }
}

}  // namespace

void CGameBattle::DrawHeroResult(int i, int hero, const _UNITSLOT& s, int x, int y) {
  // Every number says what it is: the level and the experience gained over the bar, then the
  // experience and the experience of the next level, each on a line of its own so that numbers
  // of any length keep apart.
  g_Grp->FillRect(x + kHeroTextX, y - 8, kExpBarWidth, 6, 40, 40, 60, 255);
  g_Grp->FillRect(x + kHeroTextX, y - 8, ExpBarWidth(hero), 6, 90, 220, 120, 255);
  DrawLabelledNumber(kWordLevel, kSmallFont + 1, s.level, x + kHeroTextX, y - 20, false);
  DrawLabelledNumber(kWordGained, kSmallFont + 2, s.exp - expBefore[i], x + kHeroPanelRight, y - 20, true);
  DrawLabelledNumber(kWordExp, kSmallFont, s.exp, x + kHeroTextX, y + 8, false);
  DrawLabelledNumber(kWordNext, kSmallFont, g_UnitSlot->GetLevelExp(hero, s.level), x + kHeroTextX, y + 26,
                     false);
}
