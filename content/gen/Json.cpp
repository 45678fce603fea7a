// Strict JSON reading: comments are allowed (the description explains itself), trailing commas
// and duplicate keys are not.
#include "content/gen/Json.h"

#include <fstream>

namespace content {

bool ReadJsonFile(const std::string& path, Json::Value* root, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot open " + path;
    return false;
  }
  Json::CharReaderBuilder builder;
  builder["allowComments"] = true;
  builder["rejectDupKeys"] = true;
  builder["allowTrailingCommas"] = false;
  std::string errors;
  if (!Json::parseFromStream(builder, in, root, &errors)) {
    *error = path + ": " + errors;
    return false;
  }
  return true;
}

}  // namespace content
