// The dungeon lists' part of a headless run's summary line: which list rests open, the dungeon
// opened in it and how many of its stages may be started, as the player sees them.
#include <string>

#include "engine/RunSummary.h"
#include "lobby/CDungeonList.h"
#include "render/CUICtrl.h"

namespace {

// The list screen the lobby shows, or null; the summary is read after the run, when the lobby
// may long be gone.
const CDungeonList* g_Shown = nullptr;

// The category whose list stands shown, or -1.
int ShownCategory() {
  if (g_Shown == nullptr) return -1;
  for (int k = 0; k < kSelCategories; ++k) {
    const CDungeonList::SelList& l = g_Shown->GetList(k);
    if (l.open && l.x == kListShownX) return k;
  }
  return -1;
}

}  // namespace

void CDungeonList::PublishSummary(const CDungeonList* shown) {
  g_Shown = shown;
  engine::AddSummaryField("list", [] { return std::to_string(ShownCategory()); });
  engine::AddSummaryField("dungeon", [] {
    const int k = ShownCategory();
    return std::to_string(k >= 0 ? g_Shown->GetList(k).selected : -1);
  });
  engine::AddSummaryField("enabled", [] {
    const int k = ShownCategory();
    if (k < 0 || g_Shown->GetList(k).selected < 0) return std::string("0");
    int n = 0;
    for (int s = 0; s < g_Shown->StageCount(k); ++s)
      n += IsStageEnabled(k, g_Shown->GetList(k).selected, s) ? 1 : 0;
    return std::to_string(n);
  });
}

CDungeonList::~CDungeonList() {
  if (g_Shown == this) PublishSummary(nullptr);
}
