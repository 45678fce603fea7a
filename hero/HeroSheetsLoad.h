// Loading the hero screen's sheets where the lobby's loading did not (the field).
#pragma once

// Loads the hero, enforcement and popup sheets (slots 34 to 53) and the message popup's (23 to
// 25); a sheet already there stays.
void LoadHeroSheets();
// Loads only the message popup's sheets.
void LoadPopupSheets();
// Unloads them again.
void UnloadHeroSheets();
