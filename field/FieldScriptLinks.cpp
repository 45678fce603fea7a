// The field's script calls that the frame installs into the lower folders' hook tables: items
// and mission boxes for the data rules, and g_BattleScript for the battle.
#include "field/FieldScriptLinks.h"

#include "battle/CGameBattleLinks.h"
#include "data/CMissionCtrl.h"
#include "field/CScriptManager.h"
#include "render/CQuestBox.h"

namespace {

constexpr int kMissionBoxSheet = 77, kMissionBoxTile = 19, kMissionBoxCols = 20, kMissionBoxRows = 10;

}  // namespace

void FieldScriptItem(int code, int held) {
  if (g_Script != nullptr) g_Script->ItemInserted(code, held);
}

void FieldMissionBox(int mission) {
  const _STORYMISSION* m = g_Mission != nullptr ? g_Mission->GetMission(mission) : nullptr;
  if (m == nullptr || g_Box != nullptr) return;
  g_Box = new CQuestBox();
  g_Box->Create(kMissionBoxSheet, 0, 400, 240, kMissionBoxTile, kMissionBoxTile, kMissionBoxCols,
                kMissionBoxRows, m->misText, mission + 1, mission);
}

bool BattleScriptExists() {
  return g_BattleScript != nullptr;
}

bool BattleScriptRunning() {
  return g_BattleScript != nullptr && g_BattleScript->isRun();
}

bool BattleScriptKeepFighting() {
  // An event still telling the tutorial holds the battle's end back.
  return BattleScriptRunning();
}

void BattleScriptProcess() {
  if (g_BattleScript != nullptr) g_BattleScript->Process();
}

void BattleScriptDraw() {
  if (g_BattleScript != nullptr) g_BattleScript->Draw();
}

bool BattleScriptTouchIn(int x, int y) {
  return g_BattleScript != nullptr && g_BattleScript->TouchIn(x, y);
}

void BattleScriptTouchMove(int x, int y) {
  if (g_BattleScript != nullptr) g_BattleScript->TouchMove(x, y);
}

void BattleScriptTouchOut(int x, int y) {
  if (g_BattleScript != nullptr) g_BattleScript->TouchOut(x, y);
}

void BattleScriptUnitDead(int, int) {}

void BattleScriptFree() {
  delete g_BattleScript;
  g_BattleScript = nullptr;
}

void BattleScriptNotify(int event, int a, int b) {
  if (g_BattleScript == nullptr) return;
  if (event == kScriptEventRuneClick) g_BattleScript->ClickIn(a, b);
  // The chain a puzzle wait asked for has ended; 1 when it reached the multiplier asked for.
  if (event == kScriptEventAttack) g_BattleScript->PuzzleDone(g_BattleScript->puzzleTarget, a);
}

int BattleScriptAsk(int question) {
  if (g_BattleScript == nullptr) return 0;
  if (question == kScriptAskClickMode)
    return g_BattleScript->clickId >= 0 && g_BattleScript->clickResult == -1;
  if (question == kScriptAskHoldsFight) return g_BattleScript->isRun() ? 1 : 0;
  if (question == kScriptAskWaitsAttack)
    return g_BattleScript->puzzleTarget >= 0 && g_BattleScript->puzzleResult == -1 ? 1 : 0;
  return 0;
}
