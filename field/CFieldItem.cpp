// The field items' jump, landing and pick-up, and their drawing.
#include "field/CFieldItem.h"

#include <cstdio>
#include <cstdlib>

#include "battle/CUnitCtrl.h"
#include "data/CInventory.h"
#include "field/CMapCtrl.h"
#include "field/FieldGlobals.h"
#include "render/CMessage.h"
#include "render/Graphics.h"
#include "render/ItemDraw.h"

// Runs items dropped on the map through a fixed array of slots, where fiCode -1 marks a free one.
// Create fills a slot, Process moves it through its hop and then tests the leader's distance, and
// Draw shows one slot at the map's scroll. fiTimer drives both the hop and the look.
CFieldItem* g_FieldItem = nullptr;

namespace {

constexpr int kRiseFrames = 5, kFallFrames = 10, kLandAfter = 19;
constexpr int kJumpStep = 8;
constexpr int kPickReach = 29;  // on both axes
constexpr int kIconSheet = 807;
constexpr int kItemFadeStep = 25;
constexpr int kTickerBytes = 160;

}  // namespace

void CFieldItem::Initialize() {
  for (_FIELDITEM& it : items) it = _FIELDITEM{};
}

// Takes the first free slot; when none is free, the items stay as they are.
void CFieldItem::Create(int code, int x, int y) {
  for (_FIELDITEM& it : items) {
    if (it.fiCode != -1) continue;
    it = _FIELDITEM{};
    it.fiCode = code;
    it.fiX = static_cast<int16_t>(x);
    it.fiY = static_cast<int16_t>(y);
    return;
  }
}

void CFieldItem::Process() {
  const _UNITDATA* leader = g_UnitCtrl != nullptr ? g_UnitCtrl->GetUnit(0) : nullptr;
  for (_FIELDITEM& it : items) {
    if (it.fiCode == -1) continue;
    // From timer 0, five steps of -8 bring the lift to -40 and five of +8 return it to 0. The item
    // then rests until the timer reaches 20, and pick-up is tested from the next call on.
    if (!it.fiLanded) {
      if (it.fiTimer < kRiseFrames)
        it.fiLift = static_cast<int16_t>(it.fiLift - kJumpStep);
      else if (it.fiTimer < kFallFrames)
        it.fiLift = static_cast<int16_t>(it.fiLift + kJumpStep);
      ++it.fiTimer;
      if (it.fiTimer > kLandAfter) it.fiLanded = 1;
      continue;
    }
    if (leader == nullptr || leader->unitId < 0) continue;
    // The reach is a square, edge included: 29 pixels off on both axes still picks up, 30 on
    // either does not.
    if (std::abs(leader->x - it.fiX) > kPickReach || std::abs(leader->y - it.fiY) > kPickReach) continue;
    if (g_Invetory != nullptr) {
      g_Invetory->InsertItem(it.fiCode, 1, kGradeRolled);
      // The ticker names the item record code - 1, as the content expects; a record outside the
      // table gives no name.
      const _ITEMDATA* record = it.fiCode > 0 ? g_Invetory->GetItemTableData(it.fiCode - 1) : nullptr;
      if (record != nullptr && g_Message != nullptr) {
        char text[kTickerBytes];
        std::snprintf(text, sizeof text, "%s X %d", record->name, 1);
        g_Message->InsertMessage(text);
      }
    }
    it = _FIELDITEM{};
  }
}

void CFieldItem::Draw(int slot) {
  if (slot < 0 || slot >= kFieldItemMax || g_Grp == nullptr || g_MapCtrl == nullptr) return;
  const _FIELDITEM& it = items[slot];
  if (it.fiCode == -1) return;
  const int x = it.fiX + g_MapCtrl->scrollX, y = it.fiY + g_MapCtrl->scrollY + it.fiLift;
  // The fade value runs from 0 to 225 over timers 0 to 9.
  if (it.fiTimer <= 9)
    g_Grp->SpriteBlt2(kIconSheet, it.fiCode, x, y, it.fiTimer * kItemFadeStep, 0, 0, 0);
  else if (g_Invetory != nullptr)
    DrawItem(*g_Invetory, it.fiCode, x, y, -1);
}
