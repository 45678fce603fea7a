// Collects the fields of the end-of-run summary line.
#include "engine/RunSummary.h"

#include <utility>
#include <vector>

namespace engine {

namespace {
// Holds named value functions and joins their results into one line of name=value pairs. The list
// is built on first use, so a field can be added during static initialisation. Values are computed
// when FormatSummary runs, not when they are added.
std::vector<std::pair<std::string, std::function<std::string()>>>& Fields() {
  static std::vector<std::pair<std::string, std::function<std::string()>>> fields;
  return fields;
}
}  // namespace

void AddSummaryField(const std::string& name, std::function<std::string()> value) {
  for (auto& field : Fields()) {
    if (field.first == name) {
      field.second = std::move(value);
      return;
    }
  }
  Fields().emplace_back(name, std::move(value));
}

std::string FormatSummary() {
  std::string line;
  for (const auto& [name, value] : Fields()) {
    if (!line.empty()) line += ' ';
    // A field with an empty function prints as "name=".
    line += name + "=" + (value ? value() : std::string());
  }
  return line;
}

void ClearSummaryFields() {
  Fields().clear();
}

}  // namespace engine
