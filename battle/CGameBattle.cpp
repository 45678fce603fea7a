// The battle's turn flow: setting the scene up and freeing it, the per-frame order, the turn
// change with the enemies' countdowns, the end of an attack phase with its deaths and the end of
// a wave.
#include "battle/CGameBattle.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "battle/ArenaSend.h"
#include "battle/BattleSheets.h"
#include "battle/CEffectCtrl.h"
#include "battle/CFireCtrl.h"
#include "battle/CGameBattleGlobals.h"
#include "battle/CGameBattleLinks.h"
#include "battle/CUnitCtrl.h"
#include "data/CInventory.h"
#include "data/CMissionCtrl.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "data/DataFileCtrl.h"
#include "data/DataGlobals.h"
#include "data/ItemTable.h"
#include "data/SaveHooks.h"
#include "engine/FrameAllocations.h"
#include "engine/Log.h"
#include "net/CNetWorkCtrl.h"
#include "render/CMessage.h"
#include "render/CUICtrl.h"
#include "render/Font.h"
#include "render/Graphics.h"
#include "render/Sound.h"
#include "save/CFileManager.h"

namespace {

CGameBattle* g_CurrentBattle = nullptr;

constexpr int kFrameCounterWrap = 180;
constexpr int kBgFadeStep = 20;
constexpr int kBgFadeFull = 255;
constexpr int kWaveClearFrames = 60;
constexpr int kCurseChance = 25;  // percent: an acting dungeon enemy may curse the board first
constexpr int kDropChance = 25;   // percent: a dying story enemy drops something
constexpr int kStoryAttackerExp = 5;
constexpr int kMetalUnit = 36;
constexpr int kArenaTurnFrames = 1200;
constexpr int kMusicName = 5;  // "snd_5"
constexpr int kTextStageUnreadable = 361;

// The screen places of both sides, positions 0 to 3.
constexpr Point2D kHeroPoints[kSidePlaces] = {{600, 252}, {533, 208}, {667, 208}, {733, 252}};
constexpr Point2D kEnemyPoints[kSidePlaces] = {{200, 252}, {267, 208}, {133, 208}, {67, 252}};

// Sheets the battle loads for itself, and those it gives back when it goes.
struct SheetName {
  int slot;
  const char* name;
};
constexpr SheetName kInitSheets[] = {
    {87, "battle_shadow"}, {99, "battlecount"}, {702, "healeffect"}, {851, "ui_boss"}};
constexpr int kFreeSheets[] = {87, 99, 700, 701, 703, 82, 851, 702, kArenaBattleSheet};
constexpr int kUnitSheetFirst = 100;
constexpr int kUnitSheetLast = 699;

// The battle's image numbers on sheet 89: id and first digit frame.
struct NumberFont {
  int id, first;
};
constexpr NumberFont kNumberFonts[] = {{0, 33}, {1, 33}, {2, 11}, {3, 22},  {4, 22},  {5, 44},
                                       {6, 44}, {7, 44}, {8, 44}, {10, 63}, {20, 63}, {26, 0}};

// Controls of the global table the battle keeps off, and the result buttons.
constexpr int kGlobalFirstControl = 4;
constexpr int kGlobalLastControl = 7;
constexpr int kResultFirstFrame = 7;
// The buttons stand in the bottom row of the result panel, under the hero panels and the reward
// row, in both languages; continue and leave are shown together after a defeat, side by side.
constexpr int kResultButtonX = 400, kResultButtonY = 404;
constexpr int kResultPairOffset = 100;

// Quick items the inventory may hold.

int HeroRowOf(const CGameBattle& b, int row) {
  return row >= 0 && row < kHeroRowCount ? b.GetPartyHero(row) : -1;
}

}  // namespace

CGameBattle::CGameBattle() {
  std::copy(std::begin(kHeroPoints), std::end(kHeroPoints), heroSlotPoints);
  std::copy(std::begin(kEnemyPoints), std::end(kEnemyPoints), enemySlotPoints);
  for (auto& wave : waveTable) std::fill(std::begin(wave), std::end(wave), -1);
  std::fill(std::begin(dropCodes), std::end(dropCodes), -1);
}

CGameBattle::~CGameBattle() {
  if (g_CurrentBattle == this) g_CurrentBattle = nullptr;
}

CGameBattle* CGameBattle::GetCurrent() {
  return g_CurrentBattle;
}

int CGameBattle::GetPartyHero(int i) const {
  if (g_UnitSlot == nullptr || i < 0 || i >= kPartyMax) return -1;
  return g_UnitSlot->party[i];
}

bool CGameBattle::IsHeroTakingPart(int i) const {
  if (i < 0 || i >= kHeroRowCount || g_BattleSlot[i] == 1 || GetPartyHero(i) < 0) return false;
  const _UNITDATA* u = units ? units->GetUnit(i) : nullptr;
  return u != nullptr && u->unitId >= 0;
}

int CGameBattle::GetRowHP(int row) const {
  const int hero = HeroRowOf(*this, row);
  if (row >= 0 && row < kHeroRowCount)
    return hero >= 0 && g_UnitSlot != nullptr ? g_UnitSlot->GetHP(hero) : 0;
  const _UNITDATA* u = units ? units->GetUnit(row) : nullptr;
  return u != nullptr ? u->hp : 0;
}

// --- Init and Free ---

void CGameBattle::Init() {
  g_CurrentBattle = this;
  PublishSummary();
  const bool arena = g_Dungeon == kBattleArena;

  // The turn's marks and the switches every battle starts with.
  changeCount = 0;
  opponentFocus = -1;
  focusTarget = -1;
  std::fill(std::begin(g_SkillEable), std::end(g_SkillEable), 1);
  g_ChargeAttack = 1;
  frameCounter = 0;
  if (IsStoryBattle(g_Dungeon)) LinkSetFieldLeaderAction(kActionStand);
  g_GameStartUP = 1;
  if (arena) {
    if (g_Mission != nullptr) g_Mission->CheckLobbyMission(kLobbyEventBattle, 0, 0);
    ArenaInit();
  }

  // The battle's music and sheets.
  if (g_Sound != nullptr) {
    char music[16];
    std::snprintf(music, sizeof music, "snd_%d", kMusicName);
    g_Sound->Stop(kMusicSlot);
    g_Sound->Unload(kMusicSlot);
    g_Sound->Load(kMusicSlot, music);
    g_Sound->Play(kMusicSlot, true);
  }
  if (g_Grp != nullptr)
    for (const SheetName& s : kInitSheets) g_Grp->LoadSprite(s.slot, s.name);

  // The board and the image numbers.
  InitRune();
  if (g_Grp != nullptr)
    for (const NumberFont& f : kNumberFonts) g_Grp->CreateNumber(f.id, kNumberSheet, f.first, -1, 0);

  // The units and the first turn.
  phaseTimer = 0;
  phase = kPhaseInput;
  consumedCount = 0;
  units = std::make_unique<CUnitCtrl>();
  LoadUnit();
  waveFirstTurn = 1;
  InitNextTurn();

  // What the result screen compares with.
  for (int i = 0; i < kHeroRowCount; ++i) {
    const int hero = GetPartyHero(i);
    const _UNITSLOT* slot =
        hero >= 0 && g_UnitSlot != nullptr ? g_UnitSlot->GetSlot(g_UnitSlot->GetUnitSlot(hero)) : nullptr;
    expBefore[i] = slot != nullptr ? slot->exp : 0;
  }
  goldGained = 0;
  std::fill(std::begin(dropCodes), std::end(dropCodes), -1);
  std::fill(std::begin(dropCounts), std::end(dropCounts), 0);
  result = kResultNone;
  victoryDone = 0;

  // The result buttons, hidden until a result is shown.
  resultUi = std::make_unique<CUICtrl>();
  const int bx = kResultButtonX;
  const int by = kResultButtonY;
  const int buttonX[] = {bx - kResultPairOffset, bx + kResultPairOffset, bx};
  for (int i = 0; i < 3; ++i) {
    const int id = kButtonContinue + i;
    resultUi->Create(kUITypeButton, id, buttonX[i], by, 0, 0);
    resultUi->SetImage(id, kResultSheet, kResultFirstFrame + i);
    resultUi->SetShow(id, 0);
    resultUi->SetEnable(id, 0);
  }

  // Potions at hand.
  std::fill(std::begin(quickItemId), std::end(quickItemId), 0);
  std::fill(std::begin(quickItemCount), std::end(quickItemCount), 0);
  int quick = 0;
  if (g_Invetory != nullptr) {
    for (int code : {kHealPotion, kSpPotion}) {
      const int n = g_Invetory->CheckItem(code);
      if (n < 1) continue;
      quickItemId[quick] = code;
      quickItemCount[quick] = n;
      ++quick;
    }
  }

  // The script's first step; the global side menu stays closed.
  LinkScriptProcess();
  if (g_UICtrl != nullptr) {
    for (int id = kGlobalFirstControl; id <= kGlobalLastControl; ++id) {
      g_UICtrl->SetEnable(id, 0);
      g_UICtrl->SetShow(id, 0);
    }
  }
  menuOpen = 0;
  turnTimer = kArenaTurnFrames;
  turnTimerUnchecked = 1;

  // Arena HP with the equipment is part of the arena's set-up (LoadArenaUnits).

  // Dimming, boosts and the boss intro.
  g_BgFadeProc = g_BgFadeState = 0;
  g_GetMetalrial = 0;
  std::fill(std::begin(g_BuffEffectSet), std::end(g_BuffEffectSet), 0);
  if (arena ? g_ItemSelect[0] == 1 : g_BuffCnt > 0) g_BuffEffectSet[0] = 1;
  if (!arena && g_BuffCnt > 3) g_BuffEffectSet[3] = 1;
  raidScroll[0] = 0;
  raidScroll[1] = -912;
  raidScroll[2] = 0;
  raidScroll[3] = 912;
  raidCombo = raidBlink = raidBlinkTimer = 0;
  // A dungeon or arena battle opens with the banner of its first wave.
  if (g_Dungeon == kBattleDungeon || arena) {
    waveBanner = 1;
    waveBannerY = kWaveBannerTop;
  }
  if (startRefused != 0) RefuseStart();
}

void CGameBattle::RefuseStart() {
  engine::Log("battle: nothing to fight; back to where the battle was started from");
  if (g_Message != nullptr && g_Font != nullptr)
    g_Message->InsertMessage(g_Font->GetString(kTextStageUnreadable));
  if (IsStoryBattle(g_Dungeon))
    SendSceneMess(1, kPlayField, 0, 0);
  else
    LinkSetProcess(kSceneLobby);
}

void CGameBattle::Free() {
  KeepSummary();
  if (g_Dungeon == kBattleArena) ArenaFree();
  if (g_Grp != nullptr) {
    for (int slot : kFreeSheets) g_Grp->UnloadSprite(slot);
    for (int slot = kUnitSheetFirst; slot <= kUnitSheetLast; ++slot) g_Grp->UnloadSprite(slot);
  }
  if (g_Dungeon == kBattleDungeon && g_UnitSlot != nullptr && startRefused == 0) {
    for (int i = 0; i < kHeroRowCount; ++i) {
      const int hero = GetPartyHero(i);
      if (hero >= 0) g_UnitSlot->SetHP(hero, g_UnitSlot->GetOrgHP(hero));
    }
  }
  if (units) units->Free();
  units.reset();
  resultUi.reset();
  LinkScriptFree();
  g_RaidUISet = 0;
  g_RaidUIProc = 0;
  if (g_MissionPakcetRegist != 0) {
    engine::Log("MSAVE_1");
    if (g_FileManager != nullptr) g_FileManager->SaveMission();
    if (g_NetWorkCtrl != nullptr) g_NetWorkCtrl->RegistPacket(kPacketMissionSave, -1, -1, -1);
    g_MissionPakcetRegist = 0;
  }
  if (g_CurrentBattle == this) g_CurrentBattle = nullptr;
}

// --- The frame ---

void CGameBattle::Process() {
  // An awakened hero's sheets load one a frame.
  if (units && units->LoadNextAwakenSheet()) engine::MarkSceneWork();
  // A pause holds everything but its own buttons.
  if (IsPaused()) {
    if (menuOpen != 0 && g_UICtrl != nullptr) g_UICtrl->Process();
    if (resultUiActive != 0 && resultUi) resultUi->Process();
    return;
  }
  // A skill's dimming: a frame in which it still moves does nothing else.
  if (g_BgFadeState == 1 && g_BgFadeProc < kBgFadeFull) {
    g_BgFadeProc = std::min(kBgFadeFull, g_BgFadeProc + kBgFadeStep);
    return;
  }
  if (g_BgFadeState == 2) {
    g_BgFadeProc = std::max(0, g_BgFadeProc - kBgFadeStep);
    if (g_BgFadeProc == 0) g_BgFadeState = 0;
    return;
  }
  // The frame counter that the blinking marks and the wobbling runes read.
  if (++frameCounter > kFrameCounterWrap) frameCounter = 0;
  if (!units || startRefused != 0) return;
  // An arena replay waiting for the opponent's next packet holds the rules where they are.
  if (ReplayStalled()) {
    DeQueueRune();
    if (ReplayStalled()) return;
  }
  // The units on the eight places act, in ascending row order: the order is part of the rules
  // (hits and their rolls happen inside the step), so every device steps them alike.
  int rows[2 * kSidePlaces];
  int rowCount = 0;
  for (int p = 0; p < kSidePlaces; ++p) {
    const int hero = heroPositions[p];
    if (hero >= 0 && !(hero < kHeroRowCount && g_BattleSlot[hero] == 1)) rows[rowCount++] = hero;
    if (enemyPositions[p] >= 0) rows[rowCount++] = enemyPositions[p];
  }
  // Eight rows at most: an insertion sort (std::sort here trips a false array-bounds warning).
  // Both devices of an arena match step the rows in the room creator's order.
  for (int i = 1; i < rowCount; ++i)
    for (int j = i; j > 0 && ArenaStepOrder(rows[j - 1]) > ArenaStepOrder(rows[j]); --j)
      std::swap(rows[j - 1], rows[j]);
  for (int i = 0; i < rowCount; ++i) units->Unit_BattleProc(rows[i]);
  // A banner holds the frame.
  if (g_BattleProc > 0) {
    BattleStartProc();
    return;
  }
  if (waveBanner > 0) {
    WaveBannerProc();
    return;
  }
  // The quest box, the event script and the battle's controls.
  LinkQuestBoxProcess();
  LinkScriptProcess();
  if (g_UICtrl != nullptr) g_UICtrl->Process();
  // A chain under way charges the attack; a turn waiting for input counts down awakenings.
  if (phase == kPhaseChain)
    ProcessChargeAttack();
  else if (phase == kPhaseInput)
    CountDownAwakening();
  // The runes of the board, then the effects.
  for (int i = 0; i < kBoardCells; ++i) ProcessRune(i);
  if (g_EffectCtrl != nullptr) g_EffectCtrl->Process();
  // Enemies that have faded out leave their places.
  RemoveFadedDead();
  // The phase clock, and the end of an attack or of a cleared wave.
  ++phaseTimer;
  if (phase == kPhaseAttack)
    ProcessAttackEnd();
  else if (phase == kPhaseWaveClear)
    ProcessWaveEnd();
  // The arena's exchange with the other player.
  if (g_Dungeon == kBattleArena) ArenaProcess();
  // The pause popup and the result screen share their table.
  if (result > kResultNone) {
    if (g_Dungeon == kBattleDungeon && result != kResultDefeat) waveIndex = std::max(0, waveCount - 1);
    resultAlpha = std::min(kResultAlphaFull, resultAlpha + kResultAlphaStep);
  }
  if ((resultUiActive != 0 || result > kResultNone) && resultUi) resultUi->Process();
}

void CGameBattle::CountDownAwakening() {
  for (int i = 0; i < kHeroRowCount; ++i) {
    if (!IsHeroTakingPart(i)) continue;
    _UNITDATA* u = units->GetUnit(i);
    if ((u->action != kActionIdle && u->action != kActionWeak) || u->awakenTimer <= 0) continue;
    if (g_Dungeon == kBattleArena && playerTurn == 0) continue;
    if (--u->awakenTimer > 0) continue;
    if (g_EffectCtrl != nullptr && u->effectHandle == -1)
      u->effectHandle = g_EffectCtrl->Create(kEffectAwakenEnd, u->x, u->y, static_cast<float>(i));
  }
}

void CGameBattle::RemoveFadedDead() {
  const int w = std::clamp(waveIndex, 0, kBattleWaves - 1);
  for (int p = 0; p < kSidePlaces; ++p) {
    const _UNITDATA* u = units->GetUnit(waveTable[w][p]);
    if (u != nullptr && waveTable[w][p] >= kEnemyFirstRow && u->action == kActionDead && u->deathAlpha <= 0)
      waveTable[w][p] = -1;
  }
}

// --- The turn change ---

void CGameBattle::ResetTurnChain() {
  changeCount = 0;
  multiplier = 1.0f;
  headIndex = -1;
  consumedCount = 0;
  std::fill(std::begin(consumed), std::end(consumed), 0);
  std::fill(std::begin(kindCount), std::end(kindCount), 0);
  lastKind = -1;
  phase = kPhaseInput;
  chainLength = 0;
}

void CGameBattle::InitNextTurn() {
  if (!units) return;
  if (g_Dungeon == kBattleArena) {
    ArenaInitNextTurn();
    return;
  }
  // The chain of the turn that ended is forgotten.
  ResetTurnChain();
  // A pending counter-attack is all this turn change does.
  if (g_ReattackIndex != -1) {
    const int attacker = g_ReattackIndex;
    if (SetReAttack()) {
      units->ActionStart(attacker);
      phase = kPhaseAttack;
      phaseTimer = 0;
    }
    g_ReattackIndex = g_ReattackTarget = -1;
    return;
  }
  ++turnCount;
  // Poison bites, then every status counts down a turn.
  ApplyPoisonTurn();
  CountDownStatuses();
  // The enemies count down after the player's turn (not on a wave's first).
  bool anyActed = false;
  if (playerTurn != 0 && waveFirstTurn == 0) CountDownEnemies(&anyActed);
  // Who is still standing, before anyone acts.
  const bool enemiesDead = AllEnemiesDead();
  const bool heroesDead = AllHeroesDead();
  // The heroes' hits and attacks start from zero; guards wear off by a turn.
  for (int i = 0; i < kHeroRowCount; ++i) {
    hits[i] = attacks[i] = 0;
    _UNITDATA* u = units->GetUnit(i);
    if (u != nullptr && u->guardTurns > 0) --u->guardTurns;
  }
  // An enemy that acts takes the turn; otherwise it is the player's.
  if (anyActed) {
    phase = kPhaseAttack;
    phaseTimer = 0;
    playerTurn = 0;
  } else {
    playerTurn = 1;
  }
  waveFirstTurn = 0;
  // A cleared wave or a lost battle ends the turn change.
  if (enemiesDead) {
    phase = kPhaseWaveClear;
    phaseTimer = 0;
  } else if (heroesDead) {
    SetDefeat();
  }
  // A curse the enemies cast on the board takes effect.
  CheckRuneSkill();
}

void CGameBattle::CountDownEnemies(bool* anyActed) {
  for (int p = 0; p < kSidePlaces; ++p) {
    const int row = enemyPositions[p];
    _UNITDATA* u = units->GetUnit(row);
    if (u == nullptr || u->unitId < 0 || u->action == kActionDead || u->hp < 1) continue;
    // A frozen or stunned enemy neither counts down nor acts until the status ends.
    if (IsStatusOn(*u, kStatusFrozen) || IsStatusOn(*u, kStatusStun)) continue;
    --u->countdown;
    // At or below 0: a countdown driven below 0 by a bad interval still acts.
    if (u->countdown > 0) continue;
    if (g_Dungeon == kBattleDungeon && lrand48() % 100 < kCurseChance) SetRuneSkill();
    SetMonsterAttack(row);
    u->countdown = static_cast<int16_t>(std::max<int>(1, u->countdownMax));
    units->ActionStart(row);
    *anyActed = true;
  }
}

bool CGameBattle::AllEnemiesDead() const {
  for (int p = 0; p < kSidePlaces; ++p) {
    const _UNITDATA* u = units->GetUnit(enemyPositions[p]);
    if (u != nullptr && u->unitId >= 0 && u->action != kActionDead) return false;
  }
  return true;
}

bool CGameBattle::AllHeroesDead() const {
  for (int i = 0; i < kHeroRowCount; ++i) {
    if (!IsHeroTakingPart(i)) continue;
    if (units->GetUnit(i)->action != kActionDead && GetRowHP(i) >= 1) return false;
  }
  return true;
}

// --- The end of an attack phase ---

bool CGameBattle::UnitsSettled() const {
  if (g_FireCtrl != nullptr && !g_FireCtrl->FireEnd()) return false;
  for (int side = 0; side < 2; ++side) {
    const int* rows = side == 0 ? heroPositions : enemyPositions;
    for (int p = 0; p < kSidePlaces; ++p) {
      const int row = rows[p];
      const _UNITDATA* u = units->GetUnit(row);
      if (u == nullptr || u->unitId < 0) continue;
      if (row < kHeroRowCount && !IsHeroTakingPart(row)) continue;
      const int a = u->action;
      if (a == kActionIdle || a == kActionWeak || a == kActionDead) continue;
      if (a == kActionMove && u->queueLength == 0) continue;
      // An action whose motion the unit's file lacks would never end: it counts as done.
      const bool walking = u->pathLength > 0 && u->pathIndex < u->pathLength;
      if (!walking && !units->HasActionMotion(row, a)) continue;
      return false;
    }
  }
  return true;
}

void CGameBattle::ProcessAttackEnd() {
  if (!UnitsSettled()) return;
  // A return walk that finished lets the head the chain ended on fade back.
  for (_RUNE& r : board)
    if (r.selState == 1) r.selState = 5;
  if (ResolveDeaths()) return;
  ClearTargetLists();
  InitNextTurn();
}

bool CGameBattle::ResolveDeaths() {
  bool applied = false;
  for (int side = 0; side < 2; ++side) {
    const int* rows = side == 0 ? heroPositions : enemyPositions;
    for (int p = 0; p < kSidePlaces; ++p) {
      const int row = rows[p];
      _UNITDATA* u = units->GetUnit(row);
      if (u == nullptr || u->unitId < 0 || u->action == kActionDead) continue;
      if (side == 0 && !IsHeroTakingPart(row)) continue;
      if (GetRowHP(row) >= 1) continue;
      applied = true;
      if (u->awakened != 0) {
        // Awakened units lose the awakening instead of their life.
        if (side == 1 && g_Dungeon != kBattleArena) u->hp = 1;
        if (g_EffectCtrl != nullptr && u->effectHandle == -1)
          u->effectHandle = g_EffectCtrl->Create(kEffectAwakenEnd, u->x, u->y, static_cast<float>(row));
      } else if (u->reviveFlag != 0) {
        u->reviveFlag = 0;
        const int hero = HeroRowOf(*this, row);
        if (side == 0 && g_UnitSlot != nullptr)
          g_UnitSlot->SetHP(hero, g_UnitSlot->GetOrgHP(hero));
        else
          u->hp = u->maxHp;
      } else {
        KillUnit(row, side);
      }
    }
  }
  return applied;
}

void CGameBattle::KillUnit(int row, int side) {
  _UNITDATA* u = units->GetUnit(row);
  if (side == 1 && g_Dungeon != kBattleArena && focusTarget == u->position) focusTarget = -1;
  u->action = u->pendingAction = kActionDead;
  u->frameIndex = u->frameTick = 0;
  u->restart = 1;
  if (g_Mission != nullptr) g_Mission->CheckLobbyMission(kLobbyEventMonster, 0, 0);
  CheckPassiveDelete(row);
  if (side != 1) return;
  if (g_PlayWorldIndex == kMaterialWorld && u->unitId == kMetalUnit) g_GetMetalrial = 1;
  if (!IsStoryBattle(g_Dungeon)) return;
  if (!LinkScriptKeepFighting() && lrand48() % 100 < kDropChance && g_EffectCtrl != nullptr)
    g_EffectCtrl->Create(kEffectItemDrop, u->x, u->y, static_cast<float>(kItemDropRoll));
  if (g_UnitSlot == nullptr) return;
  for (int attacker : u->attackers) {
    const int hero = HeroRowOf(*this, attacker);
    if (hero >= 0) g_UnitSlot->AddExp(hero, units->GetUnitStat(attacker), kStoryAttackerExp);
  }
}

void CGameBattle::ClearTargetLists() {
  for (int side = 0; side < 2; ++side) {
    const int* rows = side == 0 ? heroPositions : enemyPositions;
    for (int p = 0; p < kSidePlaces; ++p) {
      _UNITDATA* u = units->GetUnit(rows[p]);
      if (u == nullptr) continue;
      std::fill(std::begin(u->targets), std::end(u->targets), -1);
      u->targetCount = 0;
      if (side == 1) units->ResetAttacker(rows[p]);
    }
  }
}

// --- The end of a wave ---

void CGameBattle::ProcessWaveEnd() {
  if (phaseTimer < kWaveClearFrames || result != kResultNone) return;
  ++waveIndex;
  focusTarget = opponentFocus = -1;
  const bool dungeon = g_Dungeon == kBattleDungeon;
  const bool more = dungeon ? waveIndex < waveCount : waveIndex <= kStoryLastWave;
  if (more && waveIndex < kBattleWaves && !SetUnitPosition(waveIndex, false)) {
    if (dungeon) {
      waveBanner = 1;
      waveBannerY = kWaveBannerTop;
    }
    waveFirstTurn = 1;
    InitNextTurn();
    return;
  }
  // No wave left: the battle is won, unless the script wants the fight to go on.
  waveIndex = std::min(waveIndex, kBattleWaves - 1);
  if (LinkScriptKeepFighting()) {
    phase = kPhaseInput;
    phaseTimer = 0;
    return;
  }
  SetVictory();
}

// --- The unit controller's events ---

void CGameBattle::OnUnitEvent(CUnitCtrl& ctrl, int row, int event) {
  CGameBattle* b = g_CurrentBattle;
  if (b != nullptr && b->units.get() == &ctrl) b->HandleUnitEvent(row, event);
}

void CGameBattle::HandleUnitEvent(int row, int event) {
  switch (event) {
    case kUnitEventMeleeHit:
      ResolveHit(row, false);
      break;
    case kUnitEventMissileHit:
      ResolveHit(row, true);
      break;
    case kUnitEventPassive:
      if (g_BattleState[2] != 1) RunPassive(row);
      break;
    case kUnitEventSkillEnd:
      if (g_BgFadeState != 0) g_BgFadeState = 2;
      break;
    case kUnitEventAwakenEnd:
      if (g_Dungeon == kBattleArena && row >= 0 && row < kHeroRowCount)
        ArenaSendGameAction(kArenaActionAwakenEnd, row);
      break;
    case kUnitEventDeathDone: {
      const _UNITDATA* u = units ? units->GetUnit(row) : nullptr;
      if (u != nullptr) LinkScriptUnitDead(u->wave, u->position);
      break;
    }
    default:
      break;
  }
}
