// Points the arena messages at the battle items, the new-hero mark, the first-arena file and the
// scene switch that the battle, save and frame folders own.
#include "battle/CGameBattleGlobals.h"
#include "battle/CUnitCtrlHooks.h"
#include "frame/FrameGlobals.h"
#include "frame/GameHooks.h"
#include "net/NetArenaLinks.h"
#include "save/CFileManager.h"

static_assert(kItemSelectCount == kNetArenaItems);

namespace {

constexpr int kGameScene = 3;

bool FirstArenaDone() {
  // LoadFirstArean answers 1 while the file is missing.
  return g_FileManager != nullptr && g_FileManager->LoadFirstArean() == 0;
}

void MarkFirstArena() {
  if (g_FileManager != nullptr) g_FileManager->SaveFirstArean();
}

void StartArenaBattle() {
  SetProcess(kGameScene);
}

}  // namespace

void InstallNetArenaLinks() {
  NetArenaLinks l;
  l.itemSelect = g_ItemSelect;
  l.getHeroIdx = &g_GetHeroIdx;
  l.firstArenaDone = &FirstArenaDone;
  l.markFirstArena = &MarkFirstArena;
  l.startBattle = &StartArenaBattle;
  SetNetArenaLinks(l);
}
