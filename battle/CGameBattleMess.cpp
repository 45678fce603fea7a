// The battle scene's messages: the result and pause buttons, the effects' awakening switches and
// item pick-ups, the pause, the boss gauge, and the battle script's commands on units.
#include <algorithm>

#include "battle/ArenaSend.h"
#include "battle/BattleSheets.h"
#include "battle/CGameBattle.h"
#include "battle/CGameBattleGlobals.h"
#include "battle/CGameBattleLinks.h"
#include "battle/CUnitCtrl.h"
#include "data/CEncryption.h"
#include "data/CInventory.h"
#include "data/CMissionCtrl.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "data/DataGlobals.h"
#include "data/HoldToInt.h"
#include "data/SaveHooks.h"
#include "net/CNetWorkCtrl.h"
#include "render/CUICtrl.h"
#include "save/CFileManager.h"

namespace {

// Receives the battle's numbered messages and acts on them. SendMess handles buttons, effect
// feedback and the pause itself, passes arena types to ArenaSendMess and leaves every type it does
// not know to ScriptCommand. ScriptCommand finds its unit by id; a hero's HP and awakening count
// live in g_UnitSlot, an enemy's HP in its unit record. Presses on the result buttons go through
// ResultButton, which mostly decides the next scene.
constexpr int kPauseFrame = 2;
constexpr int kPauseX = 270, kPauseY = 340;

// Script commands on units.
constexpr int kScriptAwakenCount = 117;
constexpr int kScriptHideHero = 131;
constexpr int kScriptSetHp = 141;
constexpr int kScriptBoardCell = 142;
constexpr int kScriptGuard = 145;
constexpr int kScriptRevive = 146;
constexpr int kScriptClearStatus = 147;
// SetUnitHide's codes for hiding and showing a hero in a battle.
constexpr int kHideHeroCode = 7;
constexpr int kShowHeroCode = 8;
// Board cells from the script: values from 100 on stand for the kind value - 100.
constexpr int kBoardValueBase = 100;

void RegistRequest(int key) {
  if (g_NetWorkCtrl != nullptr) g_NetWorkCtrl->RegistPacket(key, -1, -1, -1);
}

}  // namespace

// What a, b and c mean depends on the type: a is a button id, a unit row, an item or a place. Most
// types answer 0; type 22 is a query.
int CGameBattle::SendMess(int type, int a, int b, int c) {
  switch (type) {
    case 0:
      // Only clicks: a message box's "opened" event is no button press.
      return b == kEventBoxOpened ? 0 : ResultButton(a);
    case 4:
    case 5:
      if (a >= 0 && a < kBattleUnitRows) {
        // Type 4 notes 1 and type 5 notes 2 for the row; type 5 also ends the running awakening
        // time. The range check comes first because a indexes the array.
        awakenChange[a] = type == 4 ? 1 : 2;
        if (type == 5 && units) units->GetUnit(a)->awakenTimer = 0;
      }
      return 0;
    case 6:
      // Clears the unit's effect handle, so it no longer refers to that effect.
      if (_UNITDATA* u = units ? units->GetUnit(a) : nullptr) u->effectHandle = -1;
      return 0;
    case 8:
      StoryPickup(a);
      return 0;
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 24:
      return ArenaSendMess(type, a, b, c);
    case 15:
      if (g_Dungeon == kBattleArena) return ArenaSendMess(type, a, b, c);
      // Only an undecided battle can be paused; once a result is set the button is not created.
      if (result == kResultNone && resultUi) {
        resultUiActive = 1;
        resultUi->Create(kUITypeButton, kButtonPauseResume, kPauseX, kPauseY, 0, 0);
        resultUi->SetImage(kButtonPauseResume, kPauseSheet, kPauseFrame);
        SetResultButton(kButtonPauseResume, true);
      }
      return 0;
    case 22:
      if (a < 0 || a >= kSidePlaces) return -1;
      // Gives the unit row at place a of the current wave, or -1 for an empty place. The clamp
      // keeps the index valid whatever waveIndex holds.
      return waveTable[std::clamp(waveIndex, 0, kBattleWaves - 1)][a];
    case 27:
      ResetBossGauge();
      return 0;
    case 35:
      // ToggleMenu is called only while the menu is closed, so a repeated message changes nothing.
      if (menuOpen == 0) ToggleMenu(true);
      return 0;
    default:
      return ScriptCommand(type, a, b, c);
  }
}

int CGameBattle::ResultButton(int id) {
  const bool arena = g_Dungeon == kBattleArena;
  switch (id) {
    case kButtonContinue:
      ContinueAfterDefeat();
      break;
    case kButtonLeave:
      g_ShowFullBanner = 1;
      if (arena) {
        CheckAddFriend();
        ArenaSendLeaveGame();
      }
      LinkSetProcess(kSceneLobby);
      break;
    case kButtonExit:
      g_ShowFullBanner = 1;
      // A story battle returns to the field and skips the mission check, stage-clear packet and
      // save below, which belong to the way back to the lobby.
      if (IsStoryBattle(g_Dungeon)) {
        SendSceneMess(1, kPlayField, 0, 0);
        break;
      }
      if (arena) {
        ArenaSendLeaveGame();
        CheckAddFriend();
      }
      if (g_Mission != nullptr) g_Mission->CheckLobbyMission(kLobbyEventDungeon, g_Dungeon, 0);
      RegistRequest(kPacketStageClear);
      if (g_FileManager != nullptr) g_FileManager->Insert(kJobSave, kFileLevel);
      LinkSetProcess(kSceneLobby);
      break;
    case 5:
      ToggleMenu(true);
      break;
    case kButtonGiveUp:
      g_ShowFullBanner = 1;
      if (arena) ArenaSendLeaveGame();
      LinkSetProcess(kSceneLobby);
      break;
    case kButtonPauseResume:
      if (resultUi) resultUi->Destroy(kButtonPauseResume);
      resultUiActive = 0;
      // With the result no longer kResultNone, another type 15 message cannot bring the pause
      // button back; from here the exit button is the way out.
      result = kResultOver;
      SetResultButton(kButtonExit, true);
      SetResultButton(kButtonLeave, false);
      break;
    default:
      break;
  }
  return 0;
}

void CGameBattle::StoryPickup(int item) {
  // Item 0 is one gold coin, not an inventory item, which is why 0 can mark a free quick slot
  // below.
  if (item == 0) {
    if (g_Enc != nullptr) g_Enc->_ADD(&g_GOLD, 1);
    RegistRequest(kPacketUpdateUserInfo);
    if (g_Mission != nullptr) g_Mission->CheckLobbyMission(kLobbyEventGold, 1, 0);
    ++goldGained;
    return;
  }
  if (item < 0 || g_Invetory == nullptr) return;
  // Must come before the quick slots are updated: a slot that already shows this item takes its
  // new count from the inventory.
  g_Invetory->InsertItem(item, 1, kGradeRolled);
  int* slot = std::find(std::begin(quickItemId), std::end(quickItemId), item);
  if (slot != std::end(quickItemId)) {
    quickItemCount[slot - quickItemId] = g_Invetory->CheckItem(item);
  } else if ((slot = std::find(std::begin(quickItemId), std::end(quickItemId), 0)) != std::end(quickItemId)) {
    *slot = item;
    quickItemCount[slot - quickItemId] = 1;
  }
  // Sixteen kinds are counted for the result screen; a seventeenth is kept but not listed.
  for (int i = 0; i < kPickupSlots; ++i) {
    // All entries are searched for the same code before a free one (-1) is taken, so an item
    // picked up twice raises one count instead of filling two entries.
    if (dropCodes[i] == item) {
      ++dropCounts[i];
      return;
    }
  }
  for (int i = 0; i < kPickupSlots; ++i) {
    if (dropCodes[i] != -1) continue;
    dropCodes[i] = item;
    dropCounts[i] = 1;
    return;
  }
}

// Takes the enemies' maximum HP from the records of those now on the field, so it must run after
// SetUnitPosition has placed the wave and added its levels.
void CGameBattle::ResetBossGauge() {
  raidCombo = 0;
  enemyMaxHpTotal = heroMaxHpTotal = 0;
  if (!units) return;
  // Summed in a wider type, then held to the int range, so large maximums cannot overflow.
  long long enemies = 0, heroes = 0;
  for (int p = 0; p < kSidePlaces; ++p) {
    const _UNITDATA* u = units->GetUnit(enemyPositions[p]);
    if (u != nullptr && u->unitId >= 0) enemies += u->maxHp;
  }
  for (int i = 0; i < kHeroRowCount; ++i) {
    const int hero = GetPartyHero(i);
    if (hero >= 0 && g_UnitSlot != nullptr) heroes += g_UnitSlot->GetOrgHP(hero);
  }
  enemyMaxHpTotal = HoldToInt(enemies);
  heroMaxHpTotal = HoldToInt(heroes);
}

namespace {

// The script names units by unit id: the heroes first, then the enemies on their places.
int FindUnitById(const CGameBattle& b, int unitId) {
  if (!b.units) return -1;
  for (int i = 0; i < kHeroRowCount; ++i)
    if (b.units->GetUnit(i)->unitId == unitId && unitId >= 0) return i;
  for (int p = 0; p < kSidePlaces; ++p) {
    const _UNITDATA* u = b.units->GetUnit(b.enemyPositions[p]);
    // Returns the row, not the place. Only enemies now on their places are found; those of waves
    // still to come are not.
    if (u != nullptr && u->unitId == unitId && unitId >= 0) return b.enemyPositions[p];
  }
  return -1;
}

}  // namespace

int CGameBattle::ScriptCommand(int type, int a, int b, int) {
  // Handled before the unit lookup because a is a cell index here, not a unit id.
  if (type == kScriptBoardCell) {
    if (a < 0 || a >= kBoardCells) return 0;
    // 103 and 3 both give kind 3. A kind outside 0 to kRuneKindLast leaves the cell as it is, and
    // nothing but the kind is changed.
    const int kind = b >= kBoardValueBase ? b - kBoardValueBase : b;
    if (kind >= 0 && kind <= kRuneKindLast) board[a].kind = kind;
    return 0;
  }
  // SendMess sends every unknown type here, so anything that is not a unit command ends without a
  // lookup.
  if (type != kScriptAwakenCount && type != kScriptHideHero && type != kScriptSetHp && type != kScriptGuard &&
      type != kScriptRevive && type != kScriptClearStatus)
    return 0;
  const int row = FindUnitById(*this, a);
  if (row < 0) return 0;
  _UNITDATA* u = units->GetUnit(row);
  // -1 for an enemy row; the cases below use it to tell whose data to change.
  const int hero = row < kHeroRowCount ? GetPartyHero(row) : -1;
  switch (type) {
    case kScriptAwakenCount:
      if (hero >= 0 && g_UnitSlot != nullptr) g_UnitSlot->SetAwakenCount(hero, std::clamp(b, 0, kAwakenMax));
      break;
    case kScriptHideHero:
      if (row < kHeroRowCount && (b == kHideHeroCode || b == kShowHeroCode))
        g_BattleSlot[row] = b == kHideHeroCode ? 1 : 0;
      break;
    case kScriptSetHp:
      if (hero >= 0 && g_UnitSlot != nullptr)
        g_UnitSlot->SetHP(hero, std::clamp(b, 0, std::max(0, g_UnitSlot->GetOrgHP(hero))));
      else if (hero < 0)
        u->hp = std::clamp(b, 0, std::max(0, u->maxHp));
      break;
    case kScriptGuard:
      // A negative count from the script becomes 0, no guard turns.
      u->guardTurns = std::max(0, b);
      break;
    case kScriptRevive:
      u->reviveFlag = b != 0 ? 1 : 0;
      break;
    case kScriptClearStatus:
      std::fill(std::begin(u->effectTurns), std::end(u->effectTurns), kStatusOff);
      break;
    default:
      break;
  }
  return 0;
}
