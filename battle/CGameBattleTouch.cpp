// The battle's touches: the order in which the popups, the script, the menus, the result screen,
// the focus mark, the quick items and the board get them.
#include <cstdlib>

#include "battle/ArenaSend.h"
#include "battle/CGameBattle.h"
#include "battle/CGameBattleGlobals.h"
#include "battle/CGameBattleLinks.h"
#include "battle/CUnitCtrl.h"
#include "data/CInventory.h"
#include "data/CMissionCtrlGlobals.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "data/ItemTable.h"
#include "render/CUICtrl.h"
#include "render/Sound.h"
#include "save/CFileManager.h"

namespace {

// The dead corner at the top left, and the menu corner at the top right.
constexpr int kDeadCornerRight = 99, kDeadCornerBottom = 49;
constexpr int kMenuLeft = 756, kMenuHeight = 39, kMenuArenaDrop = 40;
constexpr int kMenuControls[] = {5, 6, 7};
// The focus mark: a touch up to 42 pixels beside an enemy place and up to 111 above it.
constexpr int kFocusHalfWidth = 42, kFocusHeight = 111;
// Quick items: three slots 60 pixels apart on the left edge.
constexpr int kQuickLeft = 9, kQuickRight = 80, kQuickTouchTop = 290, kQuickBottom = 472,
              kQuickTouchPitch = 60;
constexpr int kSpPotionGain = 3;
constexpr int kHealPercent = 30;
constexpr int kUseItemSound = 40;

}  // namespace

void CGameBattle::ToggleMenu(bool withControl7) {
  menuOpen = menuOpen != 0 ? 0 : 1;
  // Closing hides all three, whichever way the menu was opened, so that nothing stays behind.
  const int count = withControl7 || menuOpen == 0 ? 3 : 2;
  if (g_UICtrl != nullptr) {
    for (int i = 0; i < count; ++i) {
      g_UICtrl->SetShow(kMenuControls[i], menuOpen);
      g_UICtrl->SetEnable(kMenuControls[i], menuOpen);
    }
  }
  // The banner bar comes with the corner's menu; it goes with any menu (it covers the board).
  if (!withControl7 || menuOpen == 0) LinkShowBarBanner(menuOpen);
}

bool CGameBattle::InMenuCorner(int x, int y) const {
  const int menuTop = g_Dungeon == kBattleArena ? kMenuArenaDrop : 0;
  return x > kMenuLeft && x < 800 && y >= menuTop && y < menuTop + kMenuHeight;
}

bool CGameBattle::IsPaused() const {
  // A match against another player cannot be stopped: its menu only covers the board.
  return (menuOpen != 0 || resultUiActive != 0) && g_Dungeon != kBattleArena;
}

void CGameBattle::TouchIn(int x, int y) {
  touchX = static_cast<float>(x);
  touchY = static_cast<float>(y);
  if (g_DiaBuyPop != 0) {
    LinkKeyPopDia(x, y);
    return;
  }
  if (g_GameStartUP == 0 || g_RaidUIProc > 0 || startRefused != 0) return;
  if (resultUiActive != 0) {
    if (resultUi) resultUi->TouchIn(x, y);
    return;
  }
  // The open menu owns the touches: its buttons, or the corner again to close it.
  if (menuOpen != 0 && result == kResultNone) {
    if (InMenuCorner(x, y)) {
      ToggleMenu(false);
      return;
    }
    if (g_UICtrl != nullptr) g_UICtrl->TouchIn(x, y);
    return;
  }
  if (x >= 1 && x <= kDeadCornerRight && y >= 1 && y <= kDeadCornerBottom) return;
  if (g_BattleProc > 0) return;
  if (LinkScriptTouchIn(x, y)) return;
  if (g_UICtrl != nullptr && g_UICtrl->TouchIn(x, y)) return;
  if (result > kResultNone) {
    // The buttons come with the full veil.
    if (resultUi && resultAlpha >= kResultAlphaFull) resultUi->TouchIn(x, y);
    return;
  }
  if (InMenuCorner(x, y)) {
    ToggleMenu(false);
    return;
  }
  if (phase == kPhaseInput && ToggleFocus(x, y)) return;
  if (UseQuickItem(x, y)) return;
  if (ZoomTouchIn(x, y)) return;
  if (SkillTouchIn(x, y)) return;
  RuneTouchIn(x, y);
}

void CGameBattle::TouchMove(int x, int y) {
  touchX = static_cast<float>(x);
  touchY = static_cast<float>(y);
  if (startRefused != 0) return;
  if (resultUiActive != 0 || result > kResultNone) {
    if (resultUi) resultUi->TouchMove(x, y);
    return;
  }
  if (g_UICtrl != nullptr) g_UICtrl->TouchMove(x, y);
  if (menuOpen == 0) RuneTouchMove(x, y);
}

void CGameBattle::TouchOut(int x, int y) {
  if (startRefused != 0) return;
  if (resultUiActive != 0 || result > kResultNone) {
    if (resultUi) resultUi->TouchOut(x, y);
  } else {
    if (g_UICtrl != nullptr) g_UICtrl->TouchOut(x, y);
    if (menuOpen == 0) RuneTouchOut(x, y);
  }
  touchX = touchY = -100;
}

bool CGameBattle::ToggleFocus(int x, int y) {
  for (int p = 0; p < kSidePlaces; ++p) {
    const int ex = static_cast<int>(enemySlotPoints[p].x);
    const int ey = static_cast<int>(enemySlotPoints[p].y);
    if (std::abs(x - ex) > kFocusHalfWidth || y < ey - kFocusHeight || y > ey) continue;
    // An empty or dead place may be marked; the target choice drops such a mark.
    focusTarget = focusTarget == p ? -1 : p;
    if (g_Dungeon == kBattleArena) ArenaSendGameAction(kArenaActionFocus, focusTarget);
    return true;
  }
  return false;
}

bool CGameBattle::UseQuickItem(int x, int y) {
  if (CheckZoom() || g_Dungeon == kBattleArena) return false;
  if (!(x > kQuickLeft && x < kQuickRight && y > kQuickTouchTop && y < kQuickBottom)) return false;
  const int slot = (y - kQuickTouchTop) / kQuickTouchPitch;
  if (slot >= kQuickSlots) return false;
  if (quickItemCount[slot] > 0) {
    const int item = quickItemId[slot];
    if (item == kSpPotion) {
      g_MP += kSpPotionGain;
    } else if (item == kHealPotion && g_UnitSlot != nullptr) {
      for (int i = 0; i < kHeroRowCount; ++i) {
        if (!IsHeroTakingPart(i) || GetRowHP(i) < 1 || units->GetUnit(i)->action == kActionDead) continue;
        const int hero = GetPartyHero(i);
        g_UnitSlot->AccountHP(hero, g_UnitSlot->GetOrgHP(hero) * kHealPercent / 100);
      }
    }
    if (--quickItemCount[slot] <= 0) {
      quickItemCount[slot] = 0;
      quickItemId[slot] = 0;
    }
    if (g_Invetory != nullptr) g_Invetory->DeleteItem(item, 1);
    if (g_FileManager != nullptr) g_FileManager->SaveInventory();
  }
  if (g_Sound != nullptr) g_Sound->Play(kUseItemSound, false);
  return true;
}
