// The developer's way into a dungeon battle without the lobby: "TYPE:DUNGEON:STAGE" sets what the
// lobby would set before it starts the game scene.
#pragma once

// Reads "TYPE:DUNGEON:STAGE": three integers, TYPE 0 technical, 1 raid or 2 event, DUNGEON and
// STAGE not negative. False (outputs untouched) for any other text.
bool ParseBattleStart(const char* text, int* type, int* dungeon, int* stage);

// Sets g_Dungeon 1, g_DungeonType, g_DungeonPage and g_DungeonIdx from the text, marks the opening
// tutorial as played, and gives a player whose party is empty the party of a new player (heroes 0
// to 3 in places 0 to 3). The roster (g_UnitSlot) must exist. The caller then asks for scene 3.
// False, with a log line and nothing changed, when the text does not parse or there is no roster.
bool SetupDungeonBattleStart(const char* text);
