// The item and hero content: the item table files, the item and unit name lists and the item
// icon sheet, from "items.json" and "units.json" of the description.
#pragma once

#include <string>

#include "content/gen/Art.h"
#include "content/gen/Output.h"

namespace content {

// Reads both descriptions under `inDir`, checks them against what the game relies on (codes it
// names, tiers the random boxes draw, byte limits of its readers) and writes "item.itm",
// "en_item.itm", "iteminfo.dat", "unitinfo.dat" (each with its "en_" twin) and the sheet
// "item/icon". False with a message on the first problem.
bool BuildItemContent(const std::string& inDir, const Palette& palette, Output& out, std::string* error);

}  // namespace content
