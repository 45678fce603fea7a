// The field content: a map file for every map the world tables name, built from the readable
// block layouts of "maps.json", and the four tile sheets of every tile theme.
#pragma once

#include <string>

#include "content/gen/Art.h"
#include "content/gen/Output.h"

namespace content {

// Reads "maps.json" and "worlds.json" under `inDir` and writes every map file and tile sheet.
// False with a message on the first problem: a layout of the wrong size or with an unknown block,
// a map no world names or a world map without a layout, an exit that leads nowhere or a
// neighbour without an exit, a unit or patrol point on a blocked block.
bool BuildMapContent(const std::string& inDir, const Palette& palette, Output& out, std::string* error);

// Paints the tile sheets' frames; BuildMapContent registers them.
void RegisterMapArt(ArtRegistry& registry);

}  // namespace content
