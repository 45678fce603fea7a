// Reading the JSON description files with jsoncpp, with the file and the parser's message in
// the error.
#pragma once

#include <json/json.h>

#include <string>

namespace content {

bool ReadJsonFile(const std::string& path, Json::Value* root, std::string* error);

}  // namespace content
