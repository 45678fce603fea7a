// The battle's calls into the code above it, and what each answers while it is not installed.
#include "battle/CGameBattleLinks.h"

#include "engine/Log.h"

namespace {

BattleLinks g_Links;
int g_Skipped = 0;
bool g_Reported = false;

// Counts a call that found no function; the first one is logged.
void Skip(const char* what) {
  ++g_Skipped;
  if (g_Reported) return;
  g_Reported = true;
  engine::Log("battle: %s is not installed; the call is skipped", what);
}

}  // namespace

void SetBattleLinks(const BattleLinks& links) {
  g_Links = links;
}

const BattleLinks& GetBattleLinks() {
  return g_Links;
}

int GetSkippedBattleLinks() {
  return g_Skipped;
}

void ResetBattleLinks() {
  g_Links = BattleLinks{};
  g_Skipped = 0;
  g_Reported = false;
}

bool LinkGetStoryGroup(int fieldUnit, _BATTLEGROUPENTRY (*group)[kStoryGroupPlaces], int* background) {
  if (g_Links.GetStoryGroup != nullptr) return g_Links.GetStoryGroup(fieldUnit, group, background);
  Skip("GetStoryGroup");
  return false;
}

void LinkSetFieldLeaderAction(int action) {
  if (g_Links.SetFieldLeaderAction != nullptr)
    g_Links.SetFieldLeaderAction(action);
  else
    Skip("SetFieldLeaderAction");
}

// The quest box, the script and the popup are optional by nature: a battle without them is the
// usual case, so their absence is not counted.
void LinkQuestBoxProcess() {
  if (g_Links.QuestBoxProcess != nullptr) g_Links.QuestBoxProcess();
}

void LinkQuestBoxDraw() {
  if (g_Links.QuestBoxDraw != nullptr) g_Links.QuestBoxDraw();
}

bool LinkScriptExists() {
  return g_Links.ScriptExists != nullptr && g_Links.ScriptExists();
}

bool LinkScriptRunning() {
  return LinkScriptExists() && g_Links.ScriptRunning != nullptr && g_Links.ScriptRunning();
}

bool LinkScriptKeepFighting() {
  return LinkScriptRunning() && g_Links.ScriptKeepFighting != nullptr && g_Links.ScriptKeepFighting();
}

void LinkScriptProcess() {
  if (LinkScriptExists() && g_Links.ScriptProcess != nullptr) g_Links.ScriptProcess();
}

void LinkScriptDraw() {
  if (LinkScriptExists() && g_Links.ScriptDraw != nullptr) g_Links.ScriptDraw();
}

bool LinkScriptTouchIn(int x, int y) {
  return LinkScriptRunning() && g_Links.ScriptTouchIn != nullptr && g_Links.ScriptTouchIn(x, y);
}

void LinkScriptTouchMove(int x, int y) {
  if (LinkScriptRunning() && g_Links.ScriptTouchMove != nullptr) g_Links.ScriptTouchMove(x, y);
}

void LinkScriptTouchOut(int x, int y) {
  if (LinkScriptRunning() && g_Links.ScriptTouchOut != nullptr) g_Links.ScriptTouchOut(x, y);
}

void LinkScriptUnitDead(int wave, int position) {
  if (LinkScriptExists() && g_Links.ScriptUnitDead != nullptr) g_Links.ScriptUnitDead(wave, position);
}

void LinkScriptFree() {
  if (g_Links.ScriptFree != nullptr) g_Links.ScriptFree();
}

void LinkScriptNotify(int event, int a, int b) {
  if (LinkScriptRunning() && g_Links.ScriptNotify != nullptr) g_Links.ScriptNotify(event, a, b);
}

int LinkScriptAsk(int question) {
  return LinkScriptRunning() && g_Links.ScriptAsk != nullptr ? g_Links.ScriptAsk(question) : 0;
}

void LinkSetProcess(int next) {
  if (g_Links.SetProcess != nullptr)
    g_Links.SetProcess(next);
  else
    Skip("SetProcess");
}

void LinkShowBarBanner(int show) {
  if (g_Links.ShowBarBanner != nullptr)
    g_Links.ShowBarBanner(show);
  else
    Skip("ShowBarBanner");
}

void LinkKeyPopDia(int x, int y) {
  if (g_Links.KeyPopDia != nullptr)
    g_Links.KeyPopDia(x, y);
  else
    Skip("KeyPopDia");
}

void LinkDrawPopDia() {
  if (g_Links.DrawPopDia != nullptr) g_Links.DrawPopDia();
}
