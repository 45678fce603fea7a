// The developer's shortcut into a dungeon battle (`emberveil --battle TYPE:DUNGEON:STAGE`): once
// the title has built the game's data, the battle is set up as the lobby would and scene 3 starts.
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
