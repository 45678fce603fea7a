// Sprite sheets from the description: every frame painted by its painter, packed into one PNG
// picture with extruded borders, and the ".ani" frame table beside it; English twins get "en_"
// before the last path component.
#pragma once

#include <json/json.h>

#include <string>
#include <vector>

#include "content/gen/Art.h"
#include "content/gen/Output.h"

namespace content {

struct SheetSpec {
  std::string name;        // package path without extension, e.g. "lobby/ui_main"
  std::vector<int> slots;  // the Graphics slots the game loads it into
  bool english = false;    // the name is in the language list: an "en_" twin exists
  int count = 0;           // frame count (at least every frame the description covers)
  Json::Value frames;      // the frame groups
  Json::Value numbers;     // image-number sets drawn from this sheet: id, first frame, purpose
  std::string source;      // description file, for messages
};

// Reads every sheet description under `dir` (files sorted by name). Ranges such as
// "face/face%d" with "range": [0, 7] become one sheet per number.
bool LoadSheetSpecs(const std::string& dir, std::vector<SheetSpec>* sheets, std::string* error);

// The twin's name: "en_" before the last path component.
std::string EnglishSheetName(const std::string& name);

// Paints and writes one sheet (and its twin). False with a message on a description error.
bool BuildSheet(const SheetSpec& sheet, const Palette& palette, Output& out, std::string* error);

}  // namespace content
