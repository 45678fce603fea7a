// The battle scene: the party against waves of enemies, in story, dungeon and arena battles. One
// class split by topic: the turn flow (CGameBattle.cpp), loading the units, the banners, the
// result and rewards, messages, touches, drawing, the rune board, the combat rules and the arena.
#pragma once

#include <cstdint>
#include <memory>

#include "data/CDungeonInfo.h"
#include "data/CUnitSlotGlobals.h"
#include "data/CUtil.h"
#include "data/IProcess.h"

class CUnitCtrl;
class CUICtrl;

// --- Battle kinds (g_Dungeon, DungeonKind) ---
// Every value but dungeon and arena is a battle begun on the field (the special worlds use 3).
inline bool IsStoryBattle(int dungeon) {
  return dungeon != kBattleDungeon && dungeon != kBattleArena;
}

struct _UNITSLOT;
// A stage a battle can be started on: it was read and its first wave holds an enemy.
bool StageCanStart(const _STAGEDATA* stage);
// The same for stage `stage` of dungeon `dungeon` in the list of `type`, read from the package in
// the current language.
bool DungeonStageCanStart(int type, int dungeon, int stage);

// --- Arena: the scene messages of the match and the game actions (message 10) ---
inline constexpr int kArenaMessRunes = 9;
inline constexpr int kArenaMessAction = 10;
inline constexpr int kArenaMessTurnChange = 11;
inline constexpr int kArenaMessResult = 12;
inline constexpr int kArenaMessStandBy = 13;
inline constexpr int kArenaMessOpponentLeft = 15;
inline constexpr int kArenaActionFocus = 0;
inline constexpr int kArenaActionAwaken = 1;
inline constexpr int kArenaActionSkill = 2;
inline constexpr int kArenaActionAwakenEnd = 3;
inline constexpr int kArenaActionCursor = 4;
inline constexpr int kArenaActionSync = 5;
inline constexpr int kArenaActionChangeCount = 6;
inline constexpr int kArenaActionColour = 7;
// A row number of one device as the other names it: 0-3 and 4-7 swap; -1 outside 0..7.
int ArenaMirrorRow(int row);
// This device moves first (g_StartID is its account).
bool ArenaIsStarter();
// Where a row's unit steps in a frame: its row, or in an arena match the row the room creator
// gives it, so that both devices resolve the hits of one frame, and draw their rolls, in one order.
int ArenaStepOrder(int row);

// --- Phases ---
enum BattlePhase : int { kPhaseInput = 0, kPhaseChain = 1, kPhaseAttack = 2, kPhaseWaveClear = 3 };

// --- Results ---
enum BattleResult : int { kResultNone = 0, kResultOver = 1, kResultDefeat = 2 };

// --- The board ---
inline constexpr int kBoardCols = 10;
inline constexpr int kBoardRows = 3;
inline constexpr int kBoardCells = kBoardCols * kBoardRows;
inline constexpr int kConsumedMax = 1000;
inline constexpr int kRuneKindCredited = 5;  // kinds 0..4 are counted per turn
// Rune kinds beyond the four hero colours, and the states of a cell (selection and life).
inline constexpr int kRuneHeal = 4;
inline constexpr int kRuneWild = 5;
inline constexpr int kRuneBlocked = 6;
inline constexpr int kRuneSelIdle = 0;
inline constexpr int kRuneSelHead = 1;
inline constexpr int kRuneSelConsumed = 2;
inline constexpr int kRuneSelReleased = 5;
inline constexpr int kRuneLifeRefill = 3;
inline constexpr int kRuneLifeSettled = 4;
inline constexpr int kCurseNone = 0;
inline constexpr int kCurseBound = 1;
inline constexpr int kCurseHidden = 2;
inline constexpr int kCurseBomb = 3;

// --- Sides and places ---
inline constexpr int kSidePlaces = 4;
inline constexpr int kHeroRowCount = 4;
inline constexpr int kEnemyFirstRow = 4;
inline constexpr int kBattleUnitRows = 40;
inline constexpr int kBattleWaves = kWaveMax;  // 10 waves of 4 places
inline constexpr int kStoryLastWave = 3;       // a story battle is won after wave index 3
inline constexpr int kPickupSlots = 16;
inline constexpr int kQuickSlots = 3;
inline constexpr int kRuneLogMax = 100;
inline constexpr int kRuneLogEntryBytes = 5;
// The rune log's markers: (24, 24) a chain starts, (25, 25) it ends; a hold tick is logged as
// (-1, -1), which travels as the bytes (255, 255).
inline constexpr int kRuneLogStart = 24;
inline constexpr int kRuneLogEnd = 25;
inline constexpr int kRuneLogTick = -1;
inline constexpr uint8_t kRuneLogTickByte = 255;
// The highest board kind a colour change or a snapshot may name.
inline constexpr int kRuneKindLast = 6;
// Where the colour-change counter shows.
inline constexpr int kChangeCounterX = 24, kChangeCounterY = 72;
inline constexpr int kBattleScreenW = 800, kBattleScreenH = 480;
// The 64-bit FNV-1a hash the state hashes use.
inline constexpr uint64_t kFnvOffset = 1469598103934665603ull;
inline constexpr uint64_t kFnvPrime = 1099511628211ull;

// The result screen's dimming grows by 15 a frame up to 175; the wave banner slides from -120.
inline constexpr int kResultAlphaFull = 175;
inline constexpr int kResultAlphaStep = 15;
inline constexpr int kWaveBannerTop = -120;

// Result and pause buttons of resultUi.
inline constexpr int kButtonContinue = 1;
inline constexpr int kButtonLeave = 2;
inline constexpr int kButtonExit = 3;
inline constexpr int kButtonGiveUp = 6;
inline constexpr int kButtonPauseResume = 8;

// One cell of the rune board: ten 32-bit ints in this order.
struct _RUNE {
  int32_t kind;       // 0-3 attack runes, 4 heal, 5 wild, 6 blocked
  int32_t nextKind;   // the rune waiting under it
  int32_t selState;   // 0 idle, 1 chain head, 2 consumed, 5 head released
  int32_t lifeState;  // 4 settled, 3 being replaced
  int32_t selTimer;
  int32_t lifeTimer;
  int32_t curse;       // 0 none, 1 bound, 2 hidden colour, 3 bomb
  int32_t curseTurns;  // turns left of a binding
  int32_t col;
  int32_t row;
};
static_assert(sizeof(_RUNE) == 40, "ten ints");

class CGameBattle : public IProcess {
 public:
  CGameBattle();
  ~CGameBattle() override;
  CGameBattle(const CGameBattle&) = delete;
  CGameBattle& operator=(const CGameBattle&) = delete;

  // --- The scene interface ---
  void Draw() override;
  void Process() override;
  void Init() override;
  void Free() override;
  void TouchIn(int x, int y) override;
  void TouchOut(int x, int y) override;
  void TouchMove(int x, int y) override;
  int SendMess(int type, int a, int b, int c) override;

  // The battle whose Init ran last and that is not freed yet (the unit controller's events and
  // the effects reach it through this), or null.
  static CGameBattle* GetCurrent();
  // An event of the unit controller `units` (kUnitEvent...), for the running battle when the
  // units are its own.
  static void OnUnitEvent(CUnitCtrl& units, int row, int event);
  // Adds result=, wave=, turn= and hash= to the summary line of a headless run: the live battle,
  // or the last one freed (CGameBattleSummary.cpp).
  static void PublishSummary();
  // Keeps this battle's summary for after it is freed.
  void KeepSummary() const;
  // The level-up effect over the unit of `hero` in the running battle; nothing when no battle
  // runs or the hero is not in its party (CGameBattleLevelUp.cpp).
  static void ShowLevelUpEffect(int hero);

  // --- Turn flow (CGameBattle.cpp) ---
  void InitNextTurn();
  // Phase 2: true once every unit is idle again and no deaths are left to resolve.
  void ProcessAttackEnd();
  void ProcessWaveEnd();
  // A unit's action step told the battle something (kUnitEvent... of CUnitCtrlHooks.h).
  void HandleUnitEvent(int row, int event);
  int GetUnitSlot(int i) const { return i; }
  // The hero id of party place i, -1 when the place is empty.
  int GetPartyHero(int i) const;
  // The row's HP: roster HP for the hero rows, the unit's own for the others.
  int GetRowHP(int row) const;
  bool IsHeroTakingPart(int i) const;

  // --- Setting up (CGameBattleLoad.cpp) ---
  void LoadUnit();
  // Puts the units of a side on its places; true when no unit was placed.
  bool SetUnitPosition(int wave, bool heroSide);
  // False when the stage or the enemy group cannot be read or holds no enemy in its first wave:
  // such a battle must not start, or it would be won in its first turn.
  bool LoadDungeonEnemies();
  bool LoadStoryEnemies();
  // The battle found nothing to fight at its start: it tells the player, goes back to where it
  // was started from, and runs no rule, so nothing is cleared, paid or given.
  void RefuseStart();
  uint8_t startRefused = 0;

  // --- Banners (CGameBattleBanner.cpp) ---
  void BattleStartProc();
  void BattleStartDraw();
  void WaveBannerProc();
  void WaveBannerDraw();

  // --- Result and rewards (CGameBattleResult.cpp) ---
  void SetVictory();
  void SetDefeat();
  void GiveDungeonReward();
  void MarkDungeonClear();
  // The item a drop slot gives (its class against the item table), or -1.
  int RollDropItem(int slot);
  void ContinueAfterDefeat();

  // --- Messages (CGameBattleMess.cpp) ---
  int ResultButton(int id);
  void StoryPickup(int item);
  void ResetBossGauge();
  int ScriptCommand(int type, int a, int b, int c);

  // --- Touches (CGameBattleTouch.cpp) ---
  bool UseQuickItem(int x, int y);
  bool ToggleFocus(int x, int y);
  // The menu corner: controls 5 and 6 and the banner bar; message 5 also takes control 7.
  void ToggleMenu(bool withControl7);
  void SetResultButton(int id, bool on);

  // --- Drawing (CGameBattleDraw.cpp) ---
  void DrawUnits();
  void DrawUnitBars(int row, int side);
  void DrawCountdowns();
  void DrawHud();
  void DrawQuickItems();
  void DrawResult();
  // The pause menu over the battle: a veil, the panel, its title and buttons.
  void DrawPauseMenu();
  // The corner that opens and closes the menu (40 pixels lower in the arena).
  bool InMenuCorner(int x, int y) const;
  // The menu or the pause popup is up: nothing behind it advances (outside the arena).
  bool IsPaused() const;
  // One hero's panel of the result screen beside its face at (x, y).
  void DrawHeroResult(int i, int hero, const _UNITSLOT& s, int x, int y);
  void RaidUIDraw();
  void RaidStartDraw();

  // --- The rune board (CGameBattleRune.cpp) ---
  void InitRune();
  void SetState(int rune, int state);
  void ProcessRune(int rune);
  void DrawRune(int rune);
  // Every rune's picture, the veil over the board, the zoom button, the hold gauge and the
  // multiplier.
  void DrawRuneBoard();
  int InsertRuneCtrl(int col, int row);
  int CheckUseSp(int col, int row);
  void SetUnitMotion(int kind);
  void CheckRuneSkill();
  void SetRuneSkill();
  bool CheckZoom() const;
  // The zoom buttons; true when the touch was theirs.
  bool ZoomTouchIn(int x, int y);
  // The board's parts of the touches; RuneTouchIn is true when it took the touch.
  bool RuneTouchIn(int x, int y);
  void RuneTouchMove(int x, int y);
  void RuneTouchOut(int x, int y);
  // Phase 1: the hold timer.
  void ProcessChargeAttack();
  // Where a cell's picture is centred on screen, plain or zoomed.
  Point2D GetRunePos(int rune) const;
  // The end of board input: the arena logs and sends it to the opponent.
  void SendRuneInputEnd();
  // Ends the chain: the end of input, the head consumed (unless it is a blocked cell or
  // `consumeHead` is false), then the attacks.
  void EndChain(bool consumeHead);

  // --- Combat rules (CGameBattleCombat.cpp) ---
  void SetAttack();
  void GetTarget(int row, bool all);
  void SetMonsterAttack(int row);
  // True when the pending counter-attack is still valid and set up.
  bool SetReAttack();
  void UseSkill(int row);
  void SetAwakening(int row, bool on);
  void CheckPassiveDelete(int row);
  void RunPassive(int row);
  // A melee hit frame of `row` (or one of its missiles arrived): resolve it on its targets.
  void ResolveHit(int row, bool missile);
  // The hero skill buttons; true when the touch was theirs.
  bool SkillTouchIn(int x, int y);
  void DrawSkillButtons();
  // The status steps of a turn change: damage over time, then every status timer.
  void ApplyPoisonTurn();
  void CountDownStatuses();
  // The unit whose counter-attack is running, -1 none: its hits raise no further counter, so
  // two units that both counter cannot answer each other for ever.
  int counterRow = -1;
  // A hash of what the rules decide (every unit, the heroes' HP, the board, the phase and wave,
  // the three random cursors): two plays of the same input agree on it after every turn.
  uint64_t GetStateHash() const;

  // --- Arena (CGameBattleArena.cpp) ---
  void ArenaInit();
  void LoadArenaUnits();
  void ArenaStartTurn();
  void ArenaInitNextTurn();
  void ArenaProcess();
  void ArenaDraw();
  int ArenaSendMess(int type, int a, int b, int c);
  void CheckTurnResult();
  void CheckAddFriend();
  void InQueueRune(int col, int row);
  void SendPacket();
  void InitRuneBuffer();
  void NetDataProcess();
  void DeQueueRune();
  // The replay of the opponent's chain has used up its packet and waits for the next one: the
  // battle's rules hold still, so the replay keeps the frames of the chain it replays.
  bool ReplayStalled() const;
  // Message 9: a log packet of n entries in g_RecvRuneBuffer (CGameBattleArenaReplay.cpp).
  void ReceiveRunePacket(int n);
  // One replayed log entry; false when it ended the chain.
  bool ApplyLogEntry(const uint8_t* e);
  // Message 10 (CGameBattleArenaAction.cpp).
  void ReceiveGameAction(int action, int value);
  void SendSnapshot();
  void ApplySnapshot();
  // The opponent's hero on `row` awakens: its effect, and its timer from its own bonus.
  void ArenaAwaken(int row);
  // Turn flow (CGameBattleArenaTurn.cpp).
  void ArenaStarted();
  // The end of a turn: the passive device's cursor, and the active device's comparison of it.
  void CheckCursors();
  void ApplyTurnChange();
  void StepTurnTimer();
  void ArenaResult(bool won);
  // Total HP of the living units of a side: the opponent's rows 4-7 or the own rows 0-3.
  int SideTotalHP(bool opponent) const;
  // No cell of the board is lit, consumed or waiting for its refill.
  bool BoardAtRest() const;
  // The match state in the room creator's orientation: both devices of a match compute the same
  // value (CGameBattleArenaHash.cpp). Logged at every turn change.
  uint64_t GetArenaStateHash() const;
  void LogArenaTurn() const;
  // Adds arena= (the hash above at the last turn change) to a headless run's summary line; at
  // the end of the match the device logs its own final hash too.
  static void PublishArenaSummary();
  void KeepArenaSummary() const;
  // The match's battle goes: its final hash is logged and the player's own SP comes back from
  // g_RememberSP, where the match's start kept it.
  void ArenaFree();
  // The result sheet's score: the current one and the one after this match.
  int ArenaScoreAfter() const;

  // --- State (the names of the rules) ---
  std::unique_ptr<CUnitCtrl> units;
  int phaseTimer = 0;
  int phase = kPhaseInput;
  _RUNE board[kBoardCells] = {};
  float multiplier = 1.0f;
  int headIndex = -1;
  int headKind = -1;
  int holdFrames = 0;
  int consumed[kConsumedMax] = {};
  int consumedCount = 0;
  int changeCount = 0;
  int chainLength = 0;
  int waveIndex = 0;
  int turnCount = 0;  // turn changes so far, for the run's summary line
  int waveCount = 0;
  uint8_t playerTurn = 0;
  uint8_t boardInput = 0;
  int kindCount[kRuneKindCredited] = {};
  int lastKind = -1;
  int waveTable[kBattleWaves][kSidePlaces] = {};
  int waveLevel[kBattleWaves][kSidePlaces] = {};
  int heroPositions[kSidePlaces] = {-1, -1, -1, -1};
  int enemyPositions[kSidePlaces] = {-1, -1, -1, -1};
  uint8_t waveFirstTurn = 0;
  int expBefore[kHeroRowCount] = {};
  int goldGained = 0;
  int dropCodes[kPickupSlots] = {};
  int dropCounts[kPickupSlots] = {};
  int result = kResultNone;
  int resultAlpha = 0;
  std::unique_ptr<CUICtrl> resultUi;
  uint8_t resultUiActive = 0;
  int quickItemId[kQuickSlots] = {};
  int quickItemCount[kQuickSlots] = {};
  int focusTarget = -1;
  int opponentFocus = -1;
  int waveBanner = 0;
  int waveBannerY = 0;
  int frameCounter = 0;
  uint8_t menuOpen = 0;
  float touchX = 0, touchY = 0;
  int raidCombo = 0, raidBlink = 0, raidBlinkTimer = 0;
  uint8_t resultSent = 0;
  Point2D heroSlotPoints[kSidePlaces] = {};
  Point2D enemySlotPoints[kSidePlaces] = {};
  int enemyMaxHpTotal = 0;
  int heroMaxHpTotal = 0;
  int rewardItem = -1;
  int rewardCount = 0;  // pieces of rewardItem given
  int dungeonExp = 0, dungeonGold = 0;
  int dropClass[kStageSetSize] = {};
  int dropChance[kStageSetSize] = {};
  int starsNeeded = 0;
  // Per row, for the combat rules: credited runes of its colour this turn and the attack motions
  // of its action (at most 4); clearing them is the has-attacked mark of a new turn.
  int hits[kBattleUnitRows] = {};
  int attacks[kBattleUnitRows] = {};
  // The boss intro's four scrolling pieces.
  int raidScroll[4] = {};
  // Victory is granted once.
  uint8_t victoryDone = 0;
  // Awakening switches asked for by the effects, applied at the next Draw: 0 none, 1 on, 2 off.
  uint8_t awakenChange[kBattleUnitRows] = {};

  // Arena traffic.
  uint8_t runeLog[kRuneLogMax][kRuneLogEntryBytes] = {};
  int runeLogCount = 0;
  int logFrame = 0;
  uint8_t logActive = 0;
  uint32_t logSentAt = 0;
  uint8_t tickMark = 0;
  int turnsLeft = 0;
  int turnTimer = 0;
  uint8_t lastTurnCheck = 0;
  uint8_t turnChangeReceived = 0;
  uint8_t cursorCheckDue = 0;
  uint8_t turnChangeDue = 0;
  int myTurnBanner = 0, myTurnBannerY = 0;
  int oppTurnBanner = 0, oppTurnBannerY = 0;
  uint8_t turnTimerUnchecked = 0;
  // The replay's next entry and the entries of the packet being replayed.
  int replayAt = 0;
  int replayCount = 0;
  // The end marker tells the opponent the chain stopped at a blocked cell with its head kept.
  uint8_t endKeepsHead = 0;
  // The hold timer ran out of SP: the chain ends after this frame's log step.
  uint8_t holdEndDue = 0;
  // The passive device's cursor (action 4), compared once this device's turn is at rest.
  int pendingCursor = 0;
  uint8_t cursorReceived = 0;

 private:
  void ResetTurnChain();
  void CountDownEnemies(bool* anyActed);
  bool AllEnemiesDead() const;
  bool AllHeroesDead() const;
  bool UnitsSettled() const;
  bool ResolveDeaths();
  void KillUnit(int row, int side);
  void ClearTargetLists();
  void RemoveFadedDead();
  void CountDownAwakening();
};
