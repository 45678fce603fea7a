// How a battle ends: victory with the dungeon's clear marks, gold, experience and item drop,
// defeat with the offer to continue for a diamond, and the continue itself.
#include <algorithm>
#include <cstdlib>

#include "battle/CGameBattle.h"
#include "battle/CGameBattleGlobals.h"
#include "battle/CUnitCtrl.h"
#include "battle/CUnitCtrlHooks.h"
#include "data/CEncryption.h"
#include "data/CInventory.h"
#include "data/CMissionCtrl.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "data/DataGlobals.h"
#include "data/ItemTable.h"
#include "data/SaveHooks.h"
#include "engine/Log.h"
#include "net/CNetWorkCtrl.h"
#include "render/CUICtrl.h"
#include "save/CFileManager.h"

namespace {

constexpr int kBuyContinue = 10026;
constexpr int kMetalItem = 2200;
// Drop classes 30..32 give heal potions, 40..42 SP potions: 2, 4 or 6 of them.
constexpr int kHealPotionClass = 30;
constexpr int kSpPotionClass = 40;
constexpr int kPotionClassSpan = 3;
constexpr int kPotionStep = 2;
constexpr int kRandomHeroStage = 109;
constexpr int kStagesCounted = 10;
constexpr int kMarkOpen = 1;
constexpr int kMarkCleared = 2;
constexpr int kMarkSeen = 3;
constexpr int kGoldBoostCount = 3;  // more bought boosts than this raise the gold by a tenth
constexpr int kDropSlotNone = 3;

// A clear mark by index, or null outside the table: the index formula of the saves and the
// server runs past its table for the last pages.
uint8_t* StageMark(int index) {
  return index >= 0 && index < kDungeonClearSize ? &g_DugeonClear[index] : nullptr;
}

uint8_t* TitleMark(int index) {
  return index >= 0 && index < kDungeonTitleClearSize ? &g_DugeonTitleClear[index] : nullptr;
}

void OpenMark(uint8_t* mark) {
  if (mark != nullptr && *mark == 0) *mark = kMarkOpen;
}

void Regist(int key, int p1 = -1) {
  if (g_NetWorkCtrl != nullptr) g_NetWorkCtrl->RegistPacket(key, p1, -1, -1);
}

void SaveInventory() {
  if (g_FileManager != nullptr) g_FileManager->SaveInventory();
}

}  // namespace

void CGameBattle::SetResultButton(int id, bool on) {
  if (!resultUi) return;
  resultUi->SetShow(id, on ? 1 : 0);
  resultUi->SetEnable(id, on ? 1 : 0);
}

void CGameBattle::SetVictory() {
  if (victoryDone != 0) return;
  victoryDone = 1;
  result = kResultOver;
  // The material world's metal.
  if (g_PlayWorldIndex == kMaterialWorld && g_GetMetalrial != 0 && g_Invetory != nullptr) {
    g_Invetory->InsertItem(kMetalItem, 1, kGradeRolled);
    rewardItem = kMetalItem;
    rewardCount = 1;
  }
  // A dungeon's marks and rewards.
  if (g_Dungeon == kBattleDungeon) GiveDungeonReward();
  // The exit button, the saves and the heroes' updates.
  SetResultButton(kButtonExit, true);
  SetResultButton(kButtonLeave, false);
  SaveInventory();
  for (int i = 0; i < kHeroRowCount; ++i) {
    const int hero = GetPartyHero(i);
    if (hero >= 0) Regist(kPacketUpdateUnitInfo, hero);
  }
  g_GetMetalrial = 0;
}

void CGameBattle::MarkDungeonClear() {
  const int type = g_DungeonType, page = g_DungeonPage, stage = g_DungeonIdx;
  const int first = type * kDungeonClearTypeStride + page * kDungeonClearPageStride;
  const int index = first + stage;
  if (uint8_t* mark = StageMark(index))
    *mark = kMarkCleared;
  else
    engine::Log("battle: clear mark %d of stage %d (dungeon %d, type %d) is outside the marks", index, stage,
                page, type);

  const uint8_t* heroStage = StageMark(type * kDungeonClearTypeStride + kRandomHeroStage);
  if (heroStage != nullptr && *heroStage == kMarkCleared && g_UnitSlot != nullptr) {
    // Once every hero is owned there is none to give.
    const int hero = g_UnitSlot->MakeRandHero();
    if (hero >= 0) {
      g_GetHeroIdx = hero;
      g_UnitSlot->Insert(hero);
      SaveInventory();
    }
  }

  int cleared = 0;
  for (int s = 0; s < kStagesCounted; ++s) {
    const uint8_t* mark = StageMark(first + s);
    if (mark != nullptr && *mark == kMarkCleared) ++cleared;
  }
  uint8_t* title = TitleMark(type * kDungeonTitleTypeStride + page);
  if (cleared >= starsNeeded) {
    if (title != nullptr) *title = kMarkCleared;
    OpenMark(TitleMark(type * kDungeonTitleTypeStride + page + 1));
    OpenMark(StageMark(first + kDungeonClearPageStride));
  } else {
    if (title != nullptr && *title == kMarkOpen) *title = kMarkSeen;
    OpenMark(StageMark(index + 1));
  }
  if (g_FileManager != nullptr) g_FileManager->Insert(kJobSave, kFileDungeon);
  Regist(kPacketStageClear);
}

void CGameBattle::GiveDungeonReward() {
  MarkDungeonClear();

  // Gold.
  int gold = dungeonGold;
  if (g_BuffCnt > kGoldBoostCount) gold = static_cast<int>(gold + gold * 10.0 / 100);
  if (g_Enc != nullptr) g_Enc->_ADD(&g_GOLD, gold);
  goldGained = gold;
  Regist(kPacketUpdateUserInfo);
  if (g_Mission != nullptr) g_Mission->CheckLobbyMission(kLobbyEventGold, gold, 0);

  // Experience.
  if (g_UnitSlot != nullptr) {
    for (int i = 0; i < kHeroRowCount; ++i) {
      const int hero = GetPartyHero(i);
      if (hero >= 0) g_UnitSlot->AddExp(hero, units ? units->GetUnitStat(i) : nullptr, dungeonExp);
    }
  }

  // The drop: the first slot whose summed chance passes the roll.
  const int roll = static_cast<int>(lrand48() % 100);
  int slot = -1;
  int sum = 0;
  for (int k = 0; k < kStageSetSize && slot < 0; ++k) {
    sum += dropChance[k];
    if (sum > roll) slot = k;
  }
  if (slot == kDropSlotNone) slot = -1;
  if (dropClass[0] >= kHealPotionClass && dropClass[0] < kHealPotionClass + kPotionClassSpan &&
      (lrand48() & 1) != 0)
    dropClass[0] += kSpPotionClass - kHealPotionClass;
  const int c = dropClass[0];
  int item = -1, count = 1;
  if (c >= kHealPotionClass && c < kHealPotionClass + kPotionClassSpan) {
    item = kHealPotion;
    count = kPotionStep * (c - kHealPotionClass + 1);
  } else if (c >= kSpPotionClass && c < kSpPotionClass + kPotionClassSpan) {
    item = kSpPotion;
    count = kPotionStep * (c - kSpPotionClass + 1);
  } else if (slot >= 0) {
    item = RollDropItem(slot);
  }
  if (item >= 0 && g_Invetory != nullptr) {
    g_Invetory->InsertItem(item, count, kGradeRolled);
    rewardItem = item;
    rewardCount = count;
  }
  SaveInventory();
}

int CGameBattle::RollDropItem(int slot) {
  if (g_Invetory == nullptr || slot < 0 || slot >= kStageSetSize) return -1;
  const int n = static_cast<int>(lrand48() % 100);
  if (n == 0) return -1;
  // Walking the catalogue again and again until the n-th match lands on match (n - 1) mod m;
  // counting the matches first gives that entry without the walk, and ends when there is none.
  const int wanted = dropClass[slot];
  const int total = g_Invetory->GetItemTableCount();
  int matches = 0;
  for (int i = 0; i < total; ++i)
    if (g_Invetory->GetItemTableData(i)->dropClass == wanted) ++matches;
  if (matches == 0) {
    engine::Log("battle: no item of drop class %d; the drop gives nothing", wanted);
    return -1;
  }
  int left = (n - 1) % matches;
  for (int i = 0; i < total; ++i) {
    const _ITEMDATA* item = g_Invetory->GetItemTableData(i);
    if (item->dropClass == wanted && left-- == 0) return item->code;
  }
  return -1;
}

void CGameBattle::SetDefeat() {
  phaseTimer = 0;
  result = kResultDefeat;
  SetResultButton(kButtonContinue, true);
  SetResultButton(kButtonLeave, true);
}

void CGameBattle::ContinueAfterDefeat() {
  if (result != kResultDefeat) return;
  if (g_Enc == nullptr || g_Enc->GetValue(&g_Jewel) < 1) {
    g_DiaBuyPop = 1;
    return;
  }
  g_Enc->_ADD(&g_Jewel, -1);
  Regist(kPacketBuyItem, kBuyContinue);
  Regist(kPacketUpdateUserInfo);
  SetResultButton(kButtonContinue, false);
  SetResultButton(kButtonLeave, false);
  SetResultButton(kButtonExit, false);
  for (int i = 0; i < kHeroRowCount; ++i) {
    const int hero = GetPartyHero(i);
    _UNITDATA* u = units ? units->GetUnit(i) : nullptr;
    if (hero < 0 || u == nullptr || u->unitId < 0 || g_UnitSlot == nullptr) continue;
    g_UnitSlot->SetHP(hero, g_UnitSlot->GetOrgHP(hero));
    u->action = u->pendingAction = kActionIdle;
    u->frameIndex = u->frameTick = 0;
    u->restart = 1;
    units->ResetMotionBuffer(i);
  }
  phase = kPhaseInput;
  result = kResultNone;
  resultAlpha = 0;
}
