// The dungeon lists with their stage files, and the story worlds with their missions: fixed and
// length-prefixed little-endian records, each written in Korean and as its "en_" twin.
#pragma once

#include <json/json.h>

#include <string>

#include "content/gen/Output.h"

namespace content {

// From dungeons.json: every ".dun" list and one ".btl" per stage.
bool BuildDungeonFiles(const Json::Value& root, Output& out, std::string* error);
// From worlds.json: "map/thema<n>/world<n>.wrd" and ".mis" per world.
bool BuildWorldFiles(const Json::Value& root, Output& out, std::string* error);

}  // namespace content
