// Tests and replays: puts the frame loop's globals back to their start values, and takes down
// everything the start-up and the loaders built, so that the next launch starts fresh. The
// renderer that drew must still be alive (the sheets' textures belong to it).
#pragma once

// The frame loop's own globals: the scene (deleted), the switch, the timers, the banner state
// and the edit box input.
void ResetFrameGlobals();
// ResetFrameGlobals and the reset of every folder below, deleting every singleton.
void ResetGame();
