// The event scripts of the story: each map's scripts, the battle scripts the story starts and
// the lobby tutorial, written from a readable description in Korean and as "en_" twins.
#pragma once

#include <string>

#include "content/gen/Output.h"

namespace content {

// Reads "scripts.json" (and "worlds.json" for the maps and missions a script names) under
// `inDir` and writes every ".sct". False with a message on the first problem: an op, a trigger
// or a parameter the game does not know, a text missing in one language or too long, a map, a
// mission or a script file that is not there.
bool BuildScriptContent(const std::string& inDir, Output& out, std::string* error);

}  // namespace content
