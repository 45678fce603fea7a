// The installed calls into the folders above data, and the count of those skipped.
#include "data/SaveHooks.h"

namespace {

SaveHooks g_Hooks;
int g_Skipped[kHookCallCount] = {};

// Calls `fn` when installed, else counts the skip.
template <typename Fn, typename... Args>
void Call(Fn fn, SaveHookCall call, Args... args) {
  if (fn != nullptr) {
    fn(args...);
  } else {
    ++g_Skipped[call];
  }
}

}  // namespace

void SetSaveHooks(const SaveHooks& hooks) {
  g_Hooks = hooks;
}

const SaveHooks& GetSaveHooks() {
  return g_Hooks;
}

int GetSkippedHookCalls(SaveHookCall call) {
  return call >= 0 && call < kHookCallCount ? g_Skipped[call] : 0;
}

void ResetSaveHooks() {
  g_Hooks = SaveHooks{};
  for (int& n : g_Skipped) n = 0;
}

void HookSaveInventory() {
  Call(g_Hooks.SaveInventory, kHookSaveInventory);
}

void HookSaveTimerInfo() {
  Call(g_Hooks.SaveTimerInfo, kHookSaveTimerInfo);
}

void HookRegistPacket(int key, int p1, int p2, int p3) {
  Call(g_Hooks.RegistPacket, kHookRegistPacket, key, p1, p2, p3);
}

void HookScriptItem(int code, int held) {
  Call(g_Hooks.ScriptItem, kHookScriptItem, code, held);
}

void HookLevelUpEffect(int hero) {
  Call(g_Hooks.LevelUpEffect, kHookLevelUpEffect, hero);
}

void HookCheckLobbyMission(int type, int value, int extra) {
  Call(g_Hooks.CheckLobbyMission, kHookCheckLobbyMission, type, value, extra);
}

void HookCheckMission(int type, int value, int value2) {
  Call(g_Hooks.CheckMission, kHookCheckMission, type, value, value2);
}
