// The installed table of what the arena messages reach above the network code.
#include "net/NetArenaLinks.h"

namespace {

// Every entry is null until the table is installed, so users test a pointer before following it.
NetArenaLinks g_ArenaLinks;

}  // namespace

void SetNetArenaLinks(const NetArenaLinks& links) {
  // The whole table is replaced: an entry left unset in the new one becomes null again.
  g_ArenaLinks = links;
}

const NetArenaLinks& GetNetArenaLinks() {
  return g_ArenaLinks;
}

// Names are appended and the list is not cleared first. A new field must be added to these
// entries, or its absence goes unreported.
void AppendMissingNetArenaLinks(std::vector<std::string>* out) {
  const struct {
    bool present;
    const char* name;
  } entries[] = {{g_ArenaLinks.itemSelect != nullptr, "itemSelect"},
                 {g_ArenaLinks.getHeroIdx != nullptr, "getHeroIdx"},
                 {g_ArenaLinks.firstArenaDone != nullptr, "firstArenaDone"},
                 {g_ArenaLinks.markFirstArena != nullptr, "markFirstArena"},
                 {g_ArenaLinks.startBattle != nullptr, "startBattle"}};
  for (const auto& e : entries)
    if (!e.present) out->push_back(std::string("NetArenaLinks.") + e.name);
}
