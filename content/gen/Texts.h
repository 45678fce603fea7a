// The language files, the name lists and the font files: small text content with strict checks
// of the limits the game's readers have.
#pragma once

#include <json/json.h>

#include <string>

#include "content/gen/Output.h"

namespace content {

// "text/kor.lan" and "text/eng.lan" from the text table: ids 1..N without gaps, both languages.
bool BuildLanguageFiles(const Json::Value& root, Output& out, std::string* error);

// Semicolon list files; a list marked "en" also gets its twin with "en_" before the whole path.
bool BuildListFiles(const Json::Value& root, Output& out, std::string* error);

// Font files: "face=<TTF base name>\nsize=<design size>\n"; the face must exist in `fontDir`.
bool BuildFontFiles(const Json::Value& root, const std::string& fontDir, Output& out, std::string* error);

// True when `text` is well-formed UTF-8.
bool IsValidUtf8(const std::string& text);

}  // namespace content
