// The sound files: every effect and music loop of the description, synthesised and written as
// "sound/<name>.mp3" or "sound/<name>.ogg".
#pragma once

#include <json/json.h>

#include <string>

#include "content/gen/Output.h"

namespace content {

// Checks the sound list (unique names of at most 39 characters, a known format) without
// rendering anything.
bool CheckSounds(const Json::Value& root, std::string* error);
// Renders and writes sound number `index` of the list.
bool BuildSound(const Json::Value& root, int index, Output& out, std::string* error);

}  // namespace content
