// The dungeon lists of the lobby: the technical, raid and event lists that slide in beside the
// game menu, the dungeon opened in one of them with its stage buttons below it, and the start.
#pragma once

#include "lobby/LobbyScreens.h"

class CGameLobby;
struct _DUNGEONDATA;

inline constexpr int kSelCategories = 3;  // 0 technical, 1 raid, 2 event
// The opener's argument: the category, plus kSelReturn to reopen it at rest with g_DungeonPage
// open again (coming back from a battle).
inline constexpr int kSelReturn = 16;

// The id bases of category k; 0 for k outside 0..2.
int GetStartBtnIndex(int k);      // list entries
int GetGameStartBtnIndex(int k);  // stage buttons
int GetScorllIndex(int k);        // list scroller
int GetStageScrollIndex(int k);   // stage scroller

// The clear mark of a stage is set: only those stages may be started. Any index that falls
// outside the saved table is not cleared.
bool IsStageEnabled(int k, int page, int stage);

// What the game scene reads to play stage `stage` of dungeon `page` of category k: g_Dungeon 1,
// g_DungeonType, g_DungeonPage, g_DungeonIdx, and the battle conditions and curses of the dungeon
// record (both cleared first; a null record sets none). The lobby and the developer start both
// come through here.
void SetDungeonStartGlobals(int k, int page, int stage, const _DUNGEONDATA* dungeon);

// Sets the start of stage `stage` of dungeon `page` of category k as above, with the dungeon's
// record read from its list in the current language. False (nothing set) for k outside 0..2.
bool PrepareDungeonStart(int k, int page, int stage);

// Loads story world `world` (its folder number: 0 the prologue, 1..4 the chapters, 100 and up
// the raid worlds) and its field missions in the current language, and sets g_PlayWorldIndex to
// world - 1 and g_Dungeon 0 for the field. False, with nothing set, when the world file is not
// in the package. The lobby's chapters and the developer's story start both come through here.
bool PrepareWorldStart(int world);

// The co-op friends chosen for the start (state 1) become used (state 2) with the used marker
// and a 30-minute cool-down, and their support is reported to the game server.
void SetFriendTime();
// A start refused for want of SP forgets the friends chosen for it.
void DropFriendSelection();
// Makes the party the battle reads whole: places naming a hero no longer owned are emptied, the
// count follows, and an empty party takes the first owned heroes, so no start has no heroes.
void SetParty();

// Installs the dungeon list opener into the lobby's screen table.
void InstallDungeonSelect();
