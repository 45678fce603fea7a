// The unit content: the motion files and sprite sheets of every battle unit (normal and
// awakened form, the heroes' costumes, weapon pictures per look, effect sheets), the field
// figures and the faces the other sheets leave out, from "units_art.json".
#pragma once

#include <string>

#include "content/gen/Art.h"
#include "content/gen/Output.h"

namespace content {

// Reads "units_art.json" with "units.json" (the heroes' weapons, skills and attack styles),
// "items.json" (weapon looks) and "dungeons.json" (the monsters the stages need) under `inDir`,
// and writes every unit file. False with a message on the first problem, including a content
// that leaves out a motion sound 1..28, a hit mark kind or a missile path kind.
bool BuildUnitContent(const std::string& inDir, const Palette& palette, Output& out, std::string* error);

}  // namespace content
