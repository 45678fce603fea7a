// The developer's shortcuts into a dungeon battle (`emberveil --battle TYPE:DUNGEON:STAGE`) and
// onto a story world's field (`emberveil --story WORLD`): once the title has built the game's
// data, the game is set up as the lobby would and scene 3 starts.
#pragma once

// Remembers the start text; the title acts on it on its first frame. An empty text clears it.
void SetDeveloperBattle(const char* text);
bool HasDeveloperBattle();
// Called by the title scene: sets up the battle and asks for scene 3. False when nothing was
// pending or the text did not set up a battle (then the title carries on).
bool RunDeveloperBattle();
// Whether the package holds a stage for "TYPE:DUNGEON:STAGE" that a battle can start on (read
// quietly: the caller reports the one line that matters). False for a text that does not parse.
bool DeveloperBattleInPackage(const char* text);

// The story start: WORLD is the world's folder number ("map/thema<WORLD>"), 0 the prologue, 1..4
// the chapters, 100 and 101 the material and raid worlds. -1 clears it.
void SetDeveloperStory(int world);
bool HasDeveloperStory();
// Called by the title scene: the world, g_Dungeon 0 and the new player's party 0..3 are set and
// scene 3 is asked for. False when nothing was pending or the world file is not there.
bool RunDeveloperStory();
// Whether the package holds the world file of WORLD.
bool DeveloperStoryInPackage(int world);
// The developer's way into the lobby (`emberveil --lobby`): once the title has built the game's
// data, scene 2 starts as if the title had been left.
void SetDeveloperLobby(bool on);
bool HasDeveloperLobby();
// Called by the title scene: asks for scene 2 once. False when nothing was pending.
bool RunDeveloperLobby();
// The developer's way into an arena match (`emberveil --arena`): once the title has built the
// game's data, the player (with the new player's party when it has none) asks for a match as the
// arena lobby's start does, and the lobby shows under the matching screen until the match starts.
void SetDeveloperArena(bool on);
bool HasDeveloperArena();
// Called by the title scene: registers the matching once. False when nothing was pending.
bool RunDeveloperArena();
