// The event script interpreter: g_Script for the current field map, g_BattleScript for scripted
// battles and g_LobbyScript for the lobby tutorial. While no event runs it tests the events'
// triggers every frame; a fired event runs its commands group by group until the last completes.
#pragma once

#include <cstdint>

#include "battle/CUnitCtrlData.h"
#include "field/ScriptData.h"

// Trigger kinds.
enum ScriptTrigger : int {
  kTrigAtOnce = 1,
  kTrigZone = 2,
  kTrigTalk = 3,
  kTrigDefeat = 4,
  kTrigNever = 5,
  kTrigItem = 6,
  kTrigSwitch = 7,
  kTrigClickHit = 11,
  kTrigClickMiss = 12,
  kTrigPuzzleHit = 13,
  kTrigPuzzleMiss = 14,
  kTrigMission = 15,
  kTrigUiFlag = 16,
  kTrigButton = 17,
};

inline constexpr int kScriptSwitchCount = 10;
inline constexpr int kScriptSelectMax = 50;
inline constexpr int kScriptPointMax = 32;
inline constexpr int kScriptLineBytes = 200;
inline constexpr int kScriptUiFlags = 10;
// The screen effects of command 10.
enum ScriptScreen : int {
  kScreenFadeInBlack = 0,
  kScreenFadeOutBlack = 1,
  kScreenBlack = 2,
  kScreenFadeInWhite = 3,
  kScreenFadeOutWhite = 4,
  kScreenWhite = 5,
  kScreenNone = 6,
  kScreenSpecial = 7,
};

// What the script keeps of each unit row beside the unit controller's record.
// (A unit's switch is its parameter 2, which the map sets and command 12 changes.)
struct _SCRIPTUNIT {
  int16_t emoticon = 0;  // shown emoticon + 1, 0 none
  int16_t emoFrame = 0;
  uint8_t emoClearing = 0;
  uint8_t talking = 0;
  int8_t savedFacing = -1;
  uint8_t stayDefeated = 0;
  int16_t followState = 0;
  int16_t battleState = 0;
  uint8_t effect = 0;
};

class CScriptManager {
 public:
  CScriptManager();
  ~CScriptManager();
  CScriptManager(const CScriptManager&) = delete;
  CScriptManager& operator=(const CScriptManager&) = delete;

  // Frees the old script and reads the file (a package path). A missing file leaves an empty
  // script. Returns 1 when the file was read.
  int Load(const char* file);
  // True when the script has a one-time event that fires at once: the event the black start
  // screen waits for.
  bool HasOpeningEvent() const;
  // The reading alone, from bytes in memory (fuzzing and tests).
  void LoadMemory(const uint8_t* bytes, size_t size);
  void Initialize();
  void Free();

  // One frame; returns `running`.
  int Process();
  bool isRun() const { return running != 0; }
  int GetCurExecuteIdx() const { return curCmd; }
  void Draw();
  // The yes and no buttons over the quest box while it asks the script's question.
  void DrawAnswerButtons();
  // True when the script used the touch (a conversation line, a hand, a picture, the yes/no box).
  bool TouchIn(int x, int y);
  void TouchMove(int x, int y);
  void TouchOut(int x, int y);
  // A board cell the battle's player touched while click points are set (command 43).
  void ClickIn(int x, int y);
  void SetUISwitch(int id, int state);
  // A UI button was pressed this frame (trigger 17).
  void ButtonPressed(int id);
  // The inventory reports an inserted item and the number now held (trigger 6).
  void ItemInserted(int code, int held);
  // The quest box on screen is the script's yes/no box, whose answers TouchIn takes.
  bool AsksYesNo() const { return yesNoBox != 0; }
  // The battle tells how the rune puzzle a script waits for (command 44) ended: 1 solved.
  void PuzzleDone(int target, int result);
  // The name of the current line's speaker, "" for none.
  const char* SpeakerName() const;

  // --- Parts the tests and the owners read ---
  ScriptData* data = nullptr;
  int running = 0;
  int curEvent = -1, curCmd = -1, endCmd = -1;
  int groupSize = 0, groupDone = 0;
  int waitClick = 0;
  char line[kScriptLineBytes] = {};
  int lineLength = 0;
  int typed = 0;  // bytes of the line shown so far
  int speaker = -1;
  int delay = 0;
  int screenEffect = kScreenBlack;
  int screenCount = 0;
  int switches[kScriptSwitchCount] = {};
  int lastItemCode = -1, lastItemCount = 0;
  int dropX = -1, dropY = -1;
  int selected[kScriptSelectMax] = {};
  int selectedCount = 0;
  int clickId = -1, clickResult = -1;
  float pointX[kScriptPointMax] = {}, pointY[kScriptPointMax] = {};
  int pointCount = 0;
  int handPass = 0, handStep = 0;
  int rectX = 0, rectY = 0, rectW = 0, rectH = 0, rectCount = -1;
  int puzzleTarget = -1, puzzleResult = -1;
  int questAnswer = -1;
  int confirmMode = 0;
  int yesNoBox = 0;
  int tutoPicture = -1, tutoAlpha = 0;
  int specialMode = 0;
  int pressedButton = -1;
  uint8_t uiFlag[kScriptUiFlags][kScriptUiFlags] = {};
  int scrollLeft = 0;  // pixels the running camera scroll still has to go
  int scrollDir = -1;
  _SCRIPTUNIT unitState[kUnitMax];
  // Where a unit that was talking stood facing before the talk.
  int talkUnit = -1;

  static constexpr int kEffectPosX[4] = {200, 267, 133, 67};
  static constexpr int kEffectPosY[4] = {252, 208, 208, 252};

 private:
  void CheckCondition();
  bool Meet(const _SCRIPTEVENT& ev);
  void SetCurrentCondition(int e);
  void ExecuteSetting();
  void ExecuteCtrl();
  void SetNextExecute(int i);
  void EndEvent();
  void MakeCtrlUnit(int p1);
  // Puts a field unit on a walk to a cell; false when no path leads there.
  bool WalkUnitTo(int row, int col, int cellRow);
  static int FindCells(int fromCol, int fromRow, int toCol, int toRow, int16_t* cols, int16_t* rows);
  // One command's step; each group file handles its ops and returns false for ops it does not own.
  void Execute(int i);
  bool ExecuteTalk(int i, _SCRIPTCMD& c);
  bool ExecuteUnits(int i, _SCRIPTCMD& c);
  bool ExecuteWorld(int i, _SCRIPTCMD& c);
  bool ExecuteBattle(int i, _SCRIPTCMD& c);
  void StartLine(int i, const _SCRIPTCMD& c);
  void ConverSationSkip();
  // Parses "a;b;c;" into values; returns how many were read (at most `cap`).
  static int ParseList(const char* text, int* values, int cap);
  void ProcessQuestBox();
  void DrawScreenEffect();
  void DrawConversation();
  void DrawPointers();
  void SayOnce(int op, const char* what);

  uint8_t m_Said[64] = {};
  int m_MadeTyped = -1;  // -1 until the current line is laid out in the font's text field
};

// The sprite slots a script loads its speaker's face and its tutorial picture into, and the frames
// the tutorial's hand rests on each point.
inline constexpr int kScriptFaceSlot = 76, kScriptPictureSlot = 704;
inline constexpr int kScriptHandFramesPerPoint = 30;

extern CScriptManager* g_Script;
// Adds the map script's running event to a headless run's summary line.
void PublishScriptSummary();
extern CScriptManager* g_BattleScript;
