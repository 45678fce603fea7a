// The interpreter's life and flow: loading a script, the frame step (the quest box wait, the
// triggers or the running event), forming command groups by their chain marks, completing
// commands and ending an event, and selecting the units a command acts on.
#include "field/CScriptManager.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "battle/CUnitCtrl.h"
#include "data/CWorldmapInfo.h"
#include "data/DataFileCtrl.h"
#include "data/DataGlobals.h"
#include "engine/Log.h"
#include "engine/RunSummary.h"
#include "field/CAStar.h"
#include "field/CMapCtrl.h"
#include "field/FieldGlobals.h"
#include "render/CQuestBox.h"
#include "save/CFileManager.h"

// Plays one event at a time as a span of commands from curCmd up to, but not including, endCmd.
// SetCurrentCondition opens the span, ExecuteSetting sizes the group at its head, and ExecuteCtrl
// steps that group's unfinished commands once a frame. A command finishes only through
// SetNextExecute, which moves to the next group or calls EndEvent when the last one is through.
// The handlers and the triggers share this state through the manager's fields, so Initialize has
// to reset them before another script is read.
CScriptManager* g_Script = nullptr;
CScriptManager* g_BattleScript = nullptr;

namespace {

constexpr int kPartyRowsLast = 3;
// From 1001 up the number selects by param2: 1003 picks the units whose param2 is 3. 1000 itself
// is still compared with param1.
constexpr int kParam2Select = 1001;
constexpr int kParam2Offset = 1000;

bool OnStoryMap() {
  return g_PlayWorldIndex >= 0 && g_PlayWorldIndex <= kLastStoryWorld && g_PlayMode == kPlayField;
}

}  // namespace

void PublishScriptSummary() {
  // The running event and its current command ("-1" while none runs), for checks from outside.
  engine::AddSummaryField("event", [] {
    return g_Script != nullptr && g_Script->isRun()
               ? std::to_string(g_Script->curEvent) + ":" + std::to_string(g_Script->curCmd)
               : std::string("-1");
  });
}

CScriptManager::CScriptManager() {
  Initialize();
}

CScriptManager::~CScriptManager() {
  Free();
}

// Resets the ScriptData in place and allocates it only when there is none, so this also revives a
// manager after Free.
void CScriptManager::Initialize() {
  if (data == nullptr) data = new ScriptData();
  *data = ScriptData{};
  running = 0;
  curEvent = curCmd = endCmd = -1;
  groupSize = groupDone = 0;
  waitClick = 0;
  line[0] = '\0';
  lineLength = typed = 0;
  speaker = -1;
  delay = 0;
  screenEffect = kScreenBlack;
  screenCount = 0;
  std::fill(std::begin(switches), std::end(switches), 0);
  lastItemCode = -1;
  lastItemCount = 0;
  dropX = dropY = -1;
  selectedCount = 0;
  clickId = clickResult = -1;
  pointCount = 0;
  handPass = handStep = 0;
  rectCount = -1;
  puzzleTarget = puzzleResult = -1;
  questAnswer = -1;
  confirmMode = 0;
  yesNoBox = 0;
  tutoPicture = -1;
  tutoAlpha = 0;
  specialMode = 0;
  pressedButton = -1;
  for (auto& row : uiFlag) std::fill(std::begin(row), std::end(row), 0);
  scrollLeft = 0;
  scrollDir = -1;
  for (_SCRIPTUNIT& u : unitState) u = _SCRIPTUNIT{};
  talkUnit = -1;
  std::fill(std::begin(m_Said), std::end(m_Said), 0);
  // This global is shared by all managers, so initializing any of them drops the pending talk.
  g_TalkUnitIndex = -1;
}

void CScriptManager::Free() {
  delete data;
  data = nullptr;
  running = 0;
}

int CScriptManager::Load(const char* file) {
  Initialize();
  DataFileCtrl reader;
  if (file == nullptr || !reader.Open(file)) {
    engine::Log("script %s: no such file, no event runs", file != nullptr ? file : "(none)");
    // The screen starts black for the map's opening event to fade in; with no script nothing
    // would ever lift it.
    screenEffect = kScreenNone;
    return 0;
  }
  ReadScript(reader, data, file);
  reader.Close();
  if (!HasOpeningEvent()) screenEffect = kScreenNone;
  return 1;
}

// Needs data to be allocated. An at-once event already marked done does not count, because it
// would never run to lift the black screen.
bool CScriptManager::HasOpeningEvent() const {
  for (int e = 0; e < data->eventCount; ++e)
    if (data->events[e].evKind == kTrigAtOnce && data->events[e].evDone == 0) return true;
  return false;
}

void CScriptManager::LoadMemory(const uint8_t* bytes, size_t size) {
  Initialize();
  DataFileCtrl reader;
  reader.OpenMemory(bytes, size, false);
  ReadScript(reader, data, nullptr);
  if (!HasOpeningEvent()) screenEffect = kScreenNone;
}

int CScriptManager::Process() {
  if (data == nullptr) return 0;
  if (g_Box != nullptr) {
    ProcessQuestBox();
    return running;
  }
  // Starting from 0, the picture is fully opaque after 11 frames: ten steps reach 250 and the next
  // is capped at 255.
  if (tutoPicture >= 0) tutoAlpha = std::min(tutoAlpha + 25, 255);
  if (running)
    ExecuteCtrl();
  else
    CheckCondition();
  return running;
}

void CScriptManager::ProcessQuestBox() {
  // A quest box is up: nothing else runs until it has closed.
  if (!g_Box->IsClosed()) return;
  // The manager deletes the box here, and the script goes on with the next frame, since Process
  // returns right after this call.
  delete g_Box;
  g_Box = nullptr;
}

// Starts event e without executing anything yet; its first group runs on the next Process.
void CScriptManager::SetCurrentCondition(int e) {
  const _SCRIPTEVENT& ev = data->events[e];
  running = 1;
  curEvent = e;
  curCmd = ev.evFirst;
  endCmd = ev.evEnd;
  // Events can fire more than once, so marks left by an earlier run must go, or SetNextExecute
  // would ignore the commands and the event would never end.
  for (int i = ev.evFirst; i < ev.evEnd; ++i) data->commands[i].started = data->commands[i].done = 0;
  engine::Log("SLOT:%d", e);
  if (curCmd >= endCmd) {
    EndEvent();
    return;
  }
  ExecuteSetting();
}

// Chain marks 1, 1, 2, 0 give a group of three, then a group of one. With 1, 1, 0 the group is
// two, because an unchained command is never drawn in.
void CScriptManager::ExecuteSetting() {
  groupDone = 0;
  if (data->commands[curCmd].chain == 0) {
    groupSize = 1;
    return;
  }
  // The run of chained commands up to the first that closes it, never past the event's end.
  int last = curCmd;
  while (last < endCmd - 1 && data->commands[last].chain != 2 && data->commands[last + 1].chain != 0) ++last;
  groupSize = last - curCmd + 1;
}

// Commands of a group run side by side: each unfinished one gets one step a frame, and a slow one
// does not hold up the others.
void CScriptManager::ExecuteCtrl() {
  const int first = curCmd, event = curEvent;
  for (int i = first; i < first + groupSize && i < endCmd; ++i) {
    if (data->commands[i].done) continue;
    Execute(i);
    // A completed group has moved on; the next group runs from the next frame.
    if (!running || curCmd != first || curEvent != event) break;
  }
}

// Counts a command as complete. The done test makes a second report harmless, and the group moves
// on only when all its members are through, in whatever order. This may start the next group or
// end the event, so callers must not rely on curCmd afterwards.
void CScriptManager::SetNextExecute(int i) {
  if (i < 0 || i >= data->commandCount || data->commands[i].done) return;
  data->commands[i].done = 1;
  ++groupDone;
  waitClick = 0;
  if (groupDone < groupSize) return;
  curCmd += groupSize;
  if (curCmd >= endCmd)
    EndEvent();
  else
    ExecuteSetting();
}

void CScriptManager::EndEvent() {
  running = 0;
  waitClick = 0;
  groupSize = groupDone = 0;
  // Only the field script on a story map saves; the battle script's events end without it. The
  // leader's position and the camera are stored first, so they are current when SaveStage runs.
  if (this == g_Script && OnStoryMap() && g_FileManager != nullptr) {
    if (g_UnitCtrl != nullptr && g_MapCtrl != nullptr)
      if (const _UNITDATA* leader = g_UnitCtrl->GetUnit(0)) {
        g_LoadX = leader->x;
        g_LoadY = leader->y;
        g_LoadScrollX = g_MapCtrl->scrollX;
        g_LoadScrollY = g_MapCtrl->scrollY;
      }
    g_FileManager->SaveStage();
  }
  if (talkUnit >= 0 && g_UnitCtrl != nullptr) {
    if (_UNITDATA* u = g_UnitCtrl->GetUnit(talkUnit)) {
      _SCRIPTUNIT& s = unitState[talkUnit];
      // -1 means that no facing was saved, and the unit keeps the one it has.
      if (s.savedFacing >= 0) u->facing = s.savedFacing;
      s.savedFacing = -1;
      s.talking = 0;
      int col = 0, row = 0;
      // Meet stopped the unit, so it is sent back to its patrol point here. A walk that a command
      // gave it in the meantime is kept.
      if (g_MapCtrl != nullptr && u->pathLength == 0 &&
          g_MapCtrl->GetPatrolPoint(talkUnit, u->patrolIndex, &col, &row) > 0)
        WalkUnitTo(talkUnit, col, row);
    }
  }
  talkUnit = -1;
  g_TalkUnitIndex = -1;
}

// Fills selected with the unit rows a command acts on. Outside the special worlds 0 to 3 are the
// party's rows themselves; other numbers are matched against param1 or param2 and can select
// several units.
void CScriptManager::MakeCtrlUnit(int p1) {
  selectedCount = 0;
  if (p1 < 0 || g_UnitCtrl == nullptr) return;  // no unit: the command acts on none
  const int used = std::clamp(g_UnitCtrl->unitCount, 0, kUnitMax);
  if (g_PlayWorldIndex < kFirstSpecialWorld && p1 <= kPartyRowsLast) {
    if (p1 < used && g_UnitCtrl->units[p1].unitId >= 0) selected[selectedCount++] = p1;
    return;
  }
  for (int row = 0; row < used && selectedCount < kScriptSelectMax; ++row) {
    const _UNITDATA& u = g_UnitCtrl->units[row];
    if (u.unitId < 0) continue;
    if (p1 >= kParam2Select ? u.param2 == p1 - kParam2Offset : u.param1 == p1)
      selected[selectedCount++] = row;
  }
}

// The row must be a valid unit row. On failure the unit's present path stays untouched, and a path
// holding nothing but the starting cell counts as failure too.
bool CScriptManager::WalkUnitTo(int row, int col, int cellRow) {
  if (g_UnitCtrl == nullptr) return false;
  int16_t cols[kUnitPathMax], rows[kUnitPathMax];
  const int n = FindCells(g_UnitCtrl->units[row].x / kMapGridCell, g_UnitCtrl->units[row].y / kMapGridCell,
                          col, cellRow, cols, rows);
  if (n <= 0) return false;
  g_UnitCtrl->SetPath(row, cols, rows, n);
  return true;
}

// The search result lives in the shared path finder and is copied out before another search
// replaces it. A path longer than kUnitPathMax is cut, so the walk then ends short of the target.
int CScriptManager::FindCells(int fromCol, int fromRow, int toCol, int toRow, int16_t* cols, int16_t* rows) {
  if (g_Aster == nullptr || g_Aster->FindPath(fromCol, fromRow, toCol, toRow, 0) != kPathFound) return 0;
  g_Aster->MakePathInfo();
  const int total = g_Aster->GetTotalPathCnt();
  int n = 0;
  // The first cell is the one the walker stands on.
  for (int k = 1; k < total && n < kUnitPathMax; ++k, ++n) {
    cols[n] = static_cast<int16_t>(g_Aster->GetQueueX(k));
    rows[n] = static_cast<int16_t>(g_Aster->GetQueueY(k));
  }
  return n;
}

void CScriptManager::Execute(int i) {
  _SCRIPTCMD& c = data->commands[i];
  // The first handler to return true owns the op. That does not mean the command is complete: one
  // that needs more frames leaves done at 0 and is executed again next frame.
  if (ExecuteTalk(i, c) || ExecuteUnits(i, c) || ExecuteWorld(i, c) || ExecuteBattle(i, c)) return;
  // Ops without an action complete at once, so a script that holds one never freezes the field.
  char what[64];
  std::snprintf(what, sizeof what, "op %d has no action, it completes at once", c.op);
  SayOnce(c.op, what);
  SetNextExecute(i);
}

// Keeps one bit per op, cleared by Initialize: op 58 is bit 2 of byte 7. Ops above 255 share the
// last bit.
void CScriptManager::SayOnce(int op, const char* what) {
  const int bit = std::clamp(op, 0, 255);
  const int byte = bit / 8 % static_cast<int>(sizeof m_Said);
  if (m_Said[byte] & (1 << (bit % 8))) return;
  m_Said[byte] = static_cast<uint8_t>(m_Said[byte] | (1 << (bit % 8)));
  engine::Log("script: %s", what);
}

// A number counts only once its semicolon is reached: "12;-5;7" gives 12 and -5. Empty fields are
// skipped, other characters are ignored, and null text gives 0.
int CScriptManager::ParseList(const char* text, int* values, int cap) {
  int n = 0;
  int v = 0, sign = 1;
  bool digits = false;
  for (const char* p = text; p != nullptr && *p != '\0'; ++p) {
    if (*p == '-' && !digits) {
      sign = -1;
    } else if (*p >= '0' && *p <= '9') {
      // Digits past this limit are dropped, which keeps v at 999999 or below and prevents
      // overflow.
      if (v < 100000) v = v * 10 + (*p - '0');
      digits = true;
    } else if (*p == ';') {
      if (digits && n < cap) values[n++] = sign * v;
      v = 0;
      sign = 1;
      digits = false;
    }
  }
  return n;
}
