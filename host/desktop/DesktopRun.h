// The desktop program's run: sets up the platform layer from the options, runs the game's
// application delegate frame by frame (in a window at 60 frames per second, or headless as fast
// as possible), replays or records touches, writes screenshots and prints the summary line.
#pragma once

#include "host/desktop/Options.h"

namespace desktop {

// Returns the process exit code.
int Run(const Options& options);

}  // namespace desktop
