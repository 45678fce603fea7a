// The battle's calls into the code above it, and what each answers while it is not installed.
#include "battle/CGameBattleLinks.h"

#include <iterator>

#include "engine/Hooks.h"

namespace {

// The one table all the Link functions below go through. Its fields start null, and each call
// looks its function up again, so a newly installed table takes effect from the next call. The
// script calls pass up to two gates first, LinkScriptExists and then LinkScriptRunning, before
// their own function is looked up.
BattleLinks g_Links;

// The installed function, or null after reporting the skip under `name`.
template <typename Fn>
Fn Get(Fn fn, const char* name) {
  // Only reports; the null still goes back to the caller, which has to test it before calling.
  if (fn == nullptr) engine::ReportMissingHook(name);
  return fn;
}

}  // namespace

void SetBattleLinks(const BattleLinks& links) {
  // Replaces the whole table, so a field left null in `links` drops a function installed earlier.
  // To change one call, copy GetBattleLinks(), change the copy and install that.
  g_Links = links;
}

const BattleLinks& GetBattleLinks() {
  // A reference to the live table, not a snapshot: to restore the links later, keep a copy, since
  // the next SetBattleLinks or ResetBattleLinks changes what it shows.
  return g_Links;
}

void ResetBattleLinks() {
  g_Links = BattleLinks{};
}

void AppendMissingBattleLinks(std::vector<std::string>* out) {
  const BattleLinks& l = g_Links;
  // Kept by hand next to the struct: a call added to BattleLinks needs its entry here, or the
  // start-up check will not name it when it is missing.
  const engine::HookField fields[] = {
      {"GetStoryGroup", l.GetStoryGroup != nullptr},
      {"SetFieldLeaderAction", l.SetFieldLeaderAction != nullptr},
      {"QuestBoxProcess", l.QuestBoxProcess != nullptr},
      {"QuestBoxDraw", l.QuestBoxDraw != nullptr},
      {"ScriptExists", l.ScriptExists != nullptr},
      {"ScriptRunning", l.ScriptRunning != nullptr},
      {"ScriptKeepFighting", l.ScriptKeepFighting != nullptr},
      {"ScriptProcess", l.ScriptProcess != nullptr},
      {"ScriptDraw", l.ScriptDraw != nullptr},
      {"ScriptTouchIn", l.ScriptTouchIn != nullptr},
      {"ScriptTouchMove", l.ScriptTouchMove != nullptr},
      {"ScriptTouchOut", l.ScriptTouchOut != nullptr},
      {"ScriptUnitDead", l.ScriptUnitDead != nullptr},
      {"ScriptFree", l.ScriptFree != nullptr},
      {"ScriptNotify", l.ScriptNotify != nullptr},
      {"ScriptAsk", l.ScriptAsk != nullptr},
      {"SetProcess", l.SetProcess != nullptr},
      {"ShowBarBanner", l.ShowBarBanner != nullptr},
      {"KeyPopDia", l.KeyPopDia != nullptr},
      {"DrawPopDia", l.DrawPopDia != nullptr},
      {"OfferArenaFriend", l.OfferArenaFriend != nullptr},
  };
  engine::AppendMissingHooks("BattleLinks", fields, static_cast<int>(std::size(fields)), out);
}

bool LinkGetStoryGroup(int fieldUnit, _BATTLEGROUPENTRY (*group)[kStoryGroupPlaces], int* background) {
  auto fn = Get(g_Links.GetStoryGroup, "BattleLinks.GetStoryGroup");
  // Without the function `group` and `background` are not written, so the caller must check the
  // answer before reading them.
  return fn != nullptr && fn(fieldUnit, group, background);
}

void LinkSetFieldLeaderAction(int action) {
  if (auto fn = Get(g_Links.SetFieldLeaderAction, "BattleLinks.SetFieldLeaderAction")) fn(action);
}

void LinkQuestBoxProcess() {
  if (auto fn = Get(g_Links.QuestBoxProcess, "BattleLinks.QuestBoxProcess")) fn();
}

void LinkQuestBoxDraw() {
  if (auto fn = Get(g_Links.QuestBoxDraw, "BattleLinks.QuestBoxDraw")) fn();
}

// A battle without a script is the usual case: the script's calls other than ScriptExists run
// only while it says a script is there (and, for most, running).
bool LinkScriptExists() {
  auto fn = Get(g_Links.ScriptExists, "BattleLinks.ScriptExists");
  return fn != nullptr && fn();
}

bool LinkScriptRunning() {
  // Asking for existence first keeps a battle without a script from reporting ScriptRunning as a
  // missing hook.
  if (!LinkScriptExists()) return false;
  auto fn = Get(g_Links.ScriptRunning, "BattleLinks.ScriptRunning");
  return fn != nullptr && fn();
}

bool LinkScriptKeepFighting() {
  // Passes both gates, so one call can ask ScriptExists, ScriptRunning and ScriptKeepFighting in
  // that order; the first false ends it.
  if (!LinkScriptRunning()) return false;
  auto fn = Get(g_Links.ScriptKeepFighting, "BattleLinks.ScriptKeepFighting");
  return fn != nullptr && fn();
}

void LinkScriptProcess() {
  // Needs only that a script exists, not that an event is running, so the script is also stepped
  // between its events.
  if (!LinkScriptExists()) return;
  if (auto fn = Get(g_Links.ScriptProcess, "BattleLinks.ScriptProcess")) fn();
}

void LinkScriptDraw() {
  if (!LinkScriptExists()) return;
  if (auto fn = Get(g_Links.ScriptDraw, "BattleLinks.ScriptDraw")) fn();
}

bool LinkScriptTouchIn(int x, int y) {
  // False also when no event is running, which tells the caller that the script did not take the
  // touch.
  if (!LinkScriptRunning()) return false;
  auto fn = Get(g_Links.ScriptTouchIn, "BattleLinks.ScriptTouchIn");
  return fn != nullptr && fn(x, y);
}

void LinkScriptTouchMove(int x, int y) {
  if (!LinkScriptRunning()) return;
  if (auto fn = Get(g_Links.ScriptTouchMove, "BattleLinks.ScriptTouchMove")) fn(x, y);
}

void LinkScriptTouchOut(int x, int y) {
  if (!LinkScriptRunning()) return;
  if (auto fn = Get(g_Links.ScriptTouchOut, "BattleLinks.ScriptTouchOut")) fn(x, y);
}

void LinkScriptUnitDead(int wave, int position) {
  // Gated on existence alone, unlike the touches and notices, so deaths reach the script between
  // events as well.
  if (!LinkScriptExists()) return;
  if (auto fn = Get(g_Links.ScriptUnitDead, "BattleLinks.ScriptUnitDead")) fn(wave, position);
}

void LinkScriptFree() {
  // The one script call besides ScriptExists with no gate: the installed function is called even
  // when no script exists.
  if (auto fn = Get(g_Links.ScriptFree, "BattleLinks.ScriptFree")) fn();
}

void LinkScriptNotify(int event, int a, int b) {
  if (!LinkScriptRunning()) return;
  if (auto fn = Get(g_Links.ScriptNotify, "BattleLinks.ScriptNotify")) fn(event, a, b);
}

int LinkScriptAsk(int question) {
  // 0 stands both for no running script and for a script that answers no, so callers cannot tell
  // the two apart.
  if (!LinkScriptRunning()) return 0;
  auto fn = Get(g_Links.ScriptAsk, "BattleLinks.ScriptAsk");
  return fn != nullptr ? fn(question) : 0;
}

void LinkSetProcess(int next) {
  if (auto fn = Get(g_Links.SetProcess, "BattleLinks.SetProcess")) fn(next);
}

void LinkShowBarBanner(int show) {
  if (auto fn = Get(g_Links.ShowBarBanner, "BattleLinks.ShowBarBanner")) fn(show);
}

void LinkKeyPopDia(int x, int y) {
  if (auto fn = Get(g_Links.KeyPopDia, "BattleLinks.KeyPopDia")) fn(x, y);
}

void LinkOfferArenaFriend() {
  if (auto fn = Get(g_Links.OfferArenaFriend, "BattleLinks.OfferArenaFriend")) fn();
}

void LinkDrawPopDia() {
  // CGameBattle::Draw calls this last, while g_DiaBuyPop is set, so the offer lies over everything
  // else it draws.
  if (auto fn = Get(g_Links.DrawPopDia, "BattleLinks.DrawPopDia")) fn();
}
