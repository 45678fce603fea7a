// The dungeon lists with their stage files, and the story worlds with their missions: fixed and
// length-prefixed little-endian records, each written in Korean and as its "en_" twin.
#pragma once

#include <json/json.h>

#include <string>

#include "content/gen/Output.h"

namespace content {

// Reads "dungeons.json" and "worlds.json" under `inDir`, checks them against the limits of the
// game's readers and writes every ".dun" list with one ".btl" per stage, and per world
// "map/thema<n>/world<n>.wrd" and ".mis"; each with its "en_" twin. False with a message on the
// first problem.
bool BuildDungeonContent(const std::string& inDir, Output& out, std::string* error);

// The two halves, from descriptions already read.
bool BuildDungeonFiles(const Json::Value& root, Output& out, std::string* error);
bool BuildWorldFiles(const Json::Value& root, Output& out, std::string* error);

}  // namespace content
