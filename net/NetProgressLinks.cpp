// The installed table of the progress state the account messages reach.
#include "net/NetProgressLinks.h"

namespace {

// Keeps one process-wide table of pointers to progress state that lives elsewhere. The setter
// replaces the table as a whole, the getter lends it by reference, and a third function names the
// entries still null. Until a table is installed each pointer is null.
NetProgressLinks g_Links;

}  // namespace

void SetNetProgressLinks(const NetProgressLinks& links) {
  // Copies only the pointers and sizes, so the arrays behind them must outlive their use through
  // this table.
  g_Links = links;
}

const NetProgressLinks& GetNetProgressLinks() {
  return g_Links;
}

void AppendMissingNetProgressLinks(std::vector<std::string>* out) {
  // A function pointer does not convert implicitly to const void*, so nickRegistered is
  // represented by the table's own address when set.
  const struct {
    const void* p;
    const char* name;
  } entries[] = {{g_Links.storyModeOpen, "storyModeOpen"},
                 {g_Links.storyModeUse, "storyModeUse"},
                 {g_Links.dugeonClear, "dugeonClear"},
                 {g_Links.dugeonTitleClear, "dugeonTitleClear"},
                 {g_Links.raidTimeData, "raidTimeData"},
                 {g_Links.eventTimeData, "eventTimeData"},
                 {g_Links.raidTimer, "raidTimer"},
                 {g_Links.eventTimer, "eventTimer"},
                 {g_Links.nickName, "nickName"},
                 {g_Links.notiMessage, "notiMessage"},
                 {g_Links.reStart, "reStart"},
                 {g_Links.exitGame, "exitGame"},
                 {g_Links.spChargeTimer, "spChargeTimer"},
                 {g_Links.nickRegistered != nullptr ? &g_Links : nullptr, "nickRegistered"}};
  for (const auto& e : entries)
    if (e.p == nullptr) out->push_back(std::string("NetProgressLinks.") + e.name);
}
