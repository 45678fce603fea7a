// The rune board's sheets: the runes of the six kinds (each with a shape of its own as well as a
// colour), the hidden-colour and bomb runes, the bars of a blocked cell, the chains of a bound
// rune, the turn's glint and the bomb and colour-change effects, from "runes.json".
#pragma once

#include <string>

#include "content/gen/Art.h"
#include "content/gen/Output.h"

namespace content {

// Registers the rune painters, reads "runes.json" under `inDir` and writes every sheet it
// describes (the same sheet format as the files under "sheets/"). False with a message on the
// first problem.
bool BuildRuneContent(const std::string& inDir, const Palette& palette, Output& out, std::string* error);

}  // namespace content
