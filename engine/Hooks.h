// The one policy for a call that a lower folder makes into a higher one: each folder declares one
// table of functions, the frame installs it at start-up, and a call that finds no function is
// skipped, its hook's name logged once and the skip counted (tests read the counts).
#pragma once

#include <string>
#include <vector>

namespace engine {

// Records a skipped call of hook `name` ("Table.Field", a string literal); the first one of each
// name is logged. Allocates nothing, so a frame may call it.
void ReportMissingHook(const char* name);
// Calls of `name` skipped since the last reset.
int GetMissingHookCalls(const char* name);
// Forgets the counts and the names already logged.
void ResetMissingHooks();

// One field of a hook table for the start-up check: its name and whether it is installed.
struct HookField {
  const char* name;
  bool installed;
};

// Appends "table.field" for every field of `fields` that is not installed.
void AppendMissingHooks(const char* table, const HookField* fields, int count, std::vector<std::string>* out);

}  // namespace engine
