// The story-play globals that the field scene and its scripts read and the loading of a game
// resets: the field's unit controller, which script of the map runs, the pending map load, the
// talk target and the detailed tutorial switch.
#pragma once

class CUnitCtrl;

// The field scene's units: the party and the map's units (the battle keeps its own).
extern CUnitCtrl* g_UnitCtrl;

// Script number of the current map ("map_thema%d_%s.sif").
extern int g_ScriptIndex;
extern int g_ScriptMapLoad;
// The unit nearest the last touch; -1 none.
extern int g_TalkUnitIndex;
// 2 while the detailed tutorial runs outside the story worlds.
extern int g_DetailTuto;

// Worlds 0 to kLastStoryWorld are the story's; the event and raid worlds come after.
inline constexpr int kLastStoryWorld = 98;
