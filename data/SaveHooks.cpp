// The data folder's installed calls into the folders above it.
#include "data/SaveHooks.h"

#include <iterator>

#include "engine/Hooks.h"

namespace {

// Holds the installed function table and routes the calls of the data rules through it. Installing
// copies a whole table into this one object; each wrapper then hands its function pointer, a
// report name and its arguments to a shared template that either calls or reports. Until a table
// is installed, the wrappers therefore only report.
SaveHooks g_Hooks;

// Calls `fn` when installed, else reports the skip under `name`.
template <typename Fn, typename... Args>
void Call(Fn fn, const char* name, Args... args) {
  // Nothing is returned either way, so a caller cannot learn whether the function ran.
  if (fn != nullptr)
    fn(args...);
  else
    engine::ReportMissingHook(name);
}

}  // namespace

void SetSaveHooks(const SaveHooks& hooks) {
  // Replaces the table as a whole: a field left null in the new one also removes the function
  // installed before.
  g_Hooks = hooks;
}

const SaveHooks& GetSaveHooks() {
  // A reference to the live table, so later installs and resets show through it; copy it to
  // restore it afterwards.
  return g_Hooks;
}

void ResetSaveHooks() {
  g_Hooks = SaveHooks{};
}

void AppendMissingSaveHooks(std::vector<std::string>* out) {
  const SaveHooks& h = g_Hooks;
  // Kept by hand: a function added to the struct needs a row here, or the start-up check will not
  // notice that it is missing.
  const engine::HookField fields[] = {
      {"SaveInventory", h.SaveInventory != nullptr}, {"SaveTimerInfo", h.SaveTimerInfo != nullptr},
      {"RegistPacket", h.RegistPacket != nullptr},   {"ScriptItem", h.ScriptItem != nullptr},
      {"LevelUpEffect", h.LevelUpEffect != nullptr}, {"CheckLobbyMission", h.CheckLobbyMission != nullptr},
      {"CheckMission", h.CheckMission != nullptr},   {"SceneMessage", h.SceneMessage != nullptr},
      {"MissionBox", h.MissionBox != nullptr},       {"ScriptIdxSave", h.ScriptIdxSave != nullptr},
  };
  engine::AppendMissingHooks("SaveHooks", fields, static_cast<int>(std::size(fields)), out);
}

void HookSaveInventory() {
  Call(g_Hooks.SaveInventory, "SaveHooks.SaveInventory");
}

void HookSaveTimerInfo() {
  Call(g_Hooks.SaveTimerInfo, "SaveHooks.SaveTimerInfo");
}

void HookRegistPacket(int key, int p1, int p2, int p3) {
  // Parameters the caller leaves out arrive as the declared defaults: key 3037 with p1 of 5 is
  // passed on as 3037, 5, -1, -1.
  Call(g_Hooks.RegistPacket, "SaveHooks.RegistPacket", key, p1, p2, p3);
}

void HookScriptItem(int code, int held) {
  Call(g_Hooks.ScriptItem, "SaveHooks.ScriptItem", code, held);
}

void HookLevelUpEffect(int hero) {
  Call(g_Hooks.LevelUpEffect, "SaveHooks.LevelUpEffect", hero);
}

void HookCheckLobbyMission(int type, int value, int extra) {
  Call(g_Hooks.CheckLobbyMission, "SaveHooks.CheckLobbyMission", type, value, extra);
}

void HookCheckMission(int type, int value, int value2) {
  Call(g_Hooks.CheckMission, "SaveHooks.CheckMission", type, value, value2);
}

void SendSceneMess(int type, int a, int b, int c) {
  Call(g_Hooks.SceneMessage, "SaveHooks.SceneMessage", type, a, b, c);
}

void ShowMissionBox(int mission) {
  Call(g_Hooks.MissionBox, "SaveHooks.MissionBox", mission);
}

void HookScriptIdxSave(const char* saveName, int value) {
  // The name is passed on as a bare pointer, so it must stay valid for the length of the call.
  Call(g_Hooks.ScriptIdxSave, "SaveHooks.ScriptIdxSave", saveName, value);
}
