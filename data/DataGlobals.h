// The frame and play globals that the data rules read or raise, and the one reset of every global
// this folder defines. They live here because data is the lowest folder that reads them.
#pragma once

#include "data/SaveHooks.h"

// Frame counter, 0..65535, stepped by the frame loop; drives every blink and cycle.
extern int g_ProcTimer;
// Number of the current scene: 1 title, 2 lobby, 3 the game container.
extern int g_ProcState;
// Scene numbers (g_ProcState and the argument of SetProcess).
enum SceneId : int { kSceneStart = 0, kSceneTitle = 1, kSceneLobby = 2, kSceneGame = 3 };
// Play mode inside the game container: 0 field, 1 battle.
extern int g_PlayMode;
enum PlayMode : int { kPlayField = 0, kPlayBattle = 1 };
// Story chapter being played; -1 the prologue field, 99 and above the special worlds.
extern int g_PlayWorldIndex;
inline constexpr int kNoWorld = -1;
// Set when the field should save the inventory at its next save point.
extern unsigned char g_bSaveInven;

// Asks for an inventory save when the field is on screen (game container in field mode).
void CheckFieldSave();

// A message reaches the current scene through SaveHooks.SceneMessage (SendSceneMess), so that
// the data rules that notify the scene (the pause message) need no scene header.

// Puts every global of this folder back to its start value, frees the name lists and deletes the
// utility and guarded-number singletons (start-up creates them again). It also returns the C
// library's lrand48 to its never-seeded state, so that a reset followed by start-up builds the
// same random table as a fresh process does. For tests and replays only.
void ResetDataGlobals();
