// Loading the hero screen's sheets where the lobby's loading did not (the field).
#pragma once

// Loads the hero, enforcement and popup sheets (slots 34 to 53); a sheet already there stays.
void LoadHeroSheets();
// Unloads them again.
void UnloadHeroSheets();
