// Reading the JSON description files with jsoncpp, with the file and the parser's message in
// the error.
#pragma once

#include <json/json.h>

#include <string>

namespace content {

bool ReadJsonFile(const std::string& path, Json::Value* root, std::string* error);

// Puts a description error into `error` and gives false, for `return Fail(error, "...")`.
inline bool Fail(std::string* error, const std::string& message) {
  *error = message;
  return false;
}

// A two-number array, [a, b] (the sizes and origins of the sheet descriptions).
inline Json::Value Pair(int a, int b) {
  Json::Value v(Json::arrayValue);
  v.append(a);
  v.append(b);
  return v;
}

}  // namespace content
