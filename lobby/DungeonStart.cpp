// The id bases of the three categories, the clear marks that enable stages, and the one setting
// of what the game scene plays for a dungeon stage.
#include "battle/CGameBattle.h"
#include "battle/CGameBattleGlobals.h"
#include "data/CDungeonInfo.h"
#include "data/CMissionCtrl.h"
#include "data/CUnitSlotGlobals.h"
#include "data/CWorldmapInfo.h"
#include "data/DataFileCtrl.h"
#include "data/DataGlobals.h"
#include "engine/Log.h"
#include "lobby/DungeonSelect.h"
#include "save/SaveState.h"

namespace {

// Every table here is indexed by category: 0 technical, 1 raid, 2 event. The control ids do not
// rise in that order, since the event bases lie below the raid ones, so code must look them up and
// not compute them from the category. Both start routines end by writing the globals the next
// scene plays from, g_Dungeon among them to tell a dungeon from a story field.
constexpr int kEntryBase[kSelCategories] = {20, 222, 121};
constexpr int kStageBase[kSelCategories] = {323, 345, 334};
constexpr int kListScroll[kSelCategories] = {479, 483, 481};
constexpr int kStageScroll[kSelCategories] = {480, 484, 482};
// Row 0 is English and row 1 Korean, matching the g_Korean index in PrepareDungeonStart.
constexpr const char* kListFile[2][kSelCategories] = {
    {"en_dungeon/technical/tclist.dun", "en_dungeon/raid/raidlist.dun", "en_dungeon/event/eventlist.dun"},
    {"dungeon/technical/tclist.dun", "dungeon/raid/raidlist.dun", "dungeon/event/eventlist.dun"}};

// Taking the array by reference fixes its length, so a table with another number of entries does
// not compile.
int Pick(const int (&table)[kSelCategories], int k) {
  return k >= 0 && k < kSelCategories ? table[k] : 0;
}

}  // namespace

int GetStartBtnIndex(int k) {
  return Pick(kEntryBase, k);
}
int GetGameStartBtnIndex(int k) {
  return Pick(kStageBase, k);
}
int GetScorllIndex(int k) {
  return Pick(kListScroll, k);
}
int GetStageScrollIndex(int k) {
  return Pick(kStageScroll, k);
}

bool IsStageEnabled(int k, int page, int stage) {
  // The saved table has 25 dungeons of 5 stages per category; the lists may hold more entries
  // and stages than that, and those can never have been cleared.
  if (k < 0 || k >= kSelCategories || page < 0 || stage < 0 || stage >= kDungeonClearPageStride) return false;
  // With 5 marks per dungeon and 125 per category, category 2, page 3, stage 4 is mark 250 + 15 +
  // 4 = 269.
  const int at = k * kDungeonClearTypeStride + page * kDungeonClearPageStride + stage;
  // Without the page test, page 25 of category 0 would give index 125 and read the first mark of
  // category 1.
  if (page >= kDungeonClearTypeStride / kDungeonClearPageStride || at >= kDungeonClearSize) return false;
  return g_DugeonClear[at] != 0;
}

void SetDungeonStartGlobals(int k, int page, int stage, const _DUNGEONDATA* dungeon) {
  g_Dungeon = kBattleDungeon;
  g_DungeonType = k;
  g_DungeonPage = page;
  g_DungeonIdx = stage;
  // Cleared before the null test, so a start without a record cannot inherit the conditions of the
  // previous battle.
  for (int& s : g_BattleState) s = 0;
  for (int& s : g_BattleSKill) s = 0;
  if (dungeon == nullptr) return;
  for (int i = 0; i < kBattleStateCount && i < kDunConditionCount; ++i)
    if (dungeon->dunTags[i] == 1) g_BattleState[i] = 1;
  // Curses share the tag array with the conditions and start at kDunCurseFirst. Both loops stop at
  // the shorter of the two counts, and only a tag of exactly 1 sets a flag.
  for (int j = 0; j < kBattleSkillCount && j < kDunCurseCount; ++j)
    if (dungeon->dunTags[kDunCurseFirst + j] == 1) g_BattleSKill[j] = 1;
}

bool PrepareDungeonStart(int k, int page, int stage) {
  if (k < 0 || k >= kSelCategories) return false;
  CDungeonInfo list;
  list.Load(kListFile[g_Korean ? 1 : 0][k]);
  // The tags are copied into globals and no pointer to the record is kept, so the local list may
  // end with this call.
  SetDungeonStartGlobals(k, page, stage, list.GetDungeoinList(page));
  return true;
}

bool PrepareWorldStart(int world) {
  char path[64];
  // The tests run left to right, so the path is built before Load reads it; a Load result of 0 or
  // less counts as failure.
  if (g_WorldmapInfo == nullptr ||
      !MakeLangPath(path, sizeof path, "map/thema%d/world%d.wrd", world, world) ||
      g_WorldmapInfo->Load(path) <= 0) {
    engine::Log("story world %d has no world file", world);
    return false;
  }
  if (g_Mission != nullptr && MakeLangPath(path, sizeof path, "map/thema%d/world%d.mis", world, world))
    g_Mission->Load(path);
  // World 1 gives index 0, matching the chapter index of story mode; the prologue, world 0, gives
  // -1.
  g_PlayWorldIndex = world - 1;
  g_Dungeon = 0;
  return true;
}
