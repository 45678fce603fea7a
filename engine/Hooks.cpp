// The skipped-hook counts and their once-per-name log lines.
#include "engine/Hooks.h"

#include <cstring>

#include "engine/Log.h"

namespace engine {

namespace {

// Far more than the hooks there are; a name beyond it is still logged, only not counted.
constexpr int kMaxNames = 128;

struct Skipped {
  const char* name;
  int calls;
};
Skipped g_Skipped[kMaxNames] = {};
int g_SkippedCount = 0;

Skipped* Find(const char* name) {
  for (int i = 0; i < g_SkippedCount; ++i)
    if (std::strcmp(g_Skipped[i].name, name) == 0) return &g_Skipped[i];
  return nullptr;
}

}  // namespace

void ReportMissingHook(const char* name) {
  if (Skipped* s = Find(name)) {
    ++s->calls;
    return;
  }
  Log("hook %s is not installed: the call is skipped", name);
  if (g_SkippedCount < kMaxNames) g_Skipped[g_SkippedCount++] = {name, 1};
}

int GetMissingHookCalls(const char* name) {
  const Skipped* s = Find(name);
  return s != nullptr ? s->calls : 0;
}

void ResetMissingHooks() {
  g_SkippedCount = 0;
}

void AppendMissingHooks(const char* table, const HookField* fields, int count,
                        std::vector<std::string>* out) {
  for (int i = 0; i < count; ++i)
    if (!fields[i].installed) out->push_back(std::string(table) + "." + fields[i].name);
}

}  // namespace engine
