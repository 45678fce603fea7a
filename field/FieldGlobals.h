// The story-play globals that the field scene and its scripts read and the loading of a game
// resets: which script of the map runs, the pending map load, the talk target and the detailed
// tutorial switch.
#pragma once

// Script number of the current map ("map_thema%d_%s.sif").
extern int g_ScriptIndex;
extern int g_ScriptMapLoad;
// The unit nearest the last touch; -1 none.
extern int g_TalkUnitIndex;
// 2 while the detailed tutorial runs outside the story worlds.
extern int g_DetailTuto;
