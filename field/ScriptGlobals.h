// The switches that scripts set for the other parts of the game and that those parts read: the
// leave-the-story request, the UI button a tutorial waits for, the touch stop and the shop
// tutorial's scroll flag.
#pragma once

// A script asked to leave the story for the lobby (with g_ScriptMapLoad).
extern int g_SetTitle;
// The UI button a script waits for and the state it expects (command 52, trigger 17).
extern int g_CheckButtonID;
extern int g_CheckButtonSwitch;
// 1: touches are held back from the board while a tutorial points at something.
extern int g_TouchStop;
// The shop's tutorial scrolls its list.
extern int g_ShopScriptScroll;

// Puts the globals above back to their start values.
void ResetScriptGlobals();
