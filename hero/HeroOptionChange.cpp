// The option change: for diamonds, the base options of equipment of grade 2 or more are rolled
// anew once the screen's counter has run its course.
#include "data/CInventory.h"
#include "data/SaveHooks.h"
#include "hero/CItemAction.h"
#include "hero/HeroTables.h"

namespace {

// Drives one reroll through the shared m_OptionSlot, m_OptionCounter and m_OptionDone.
// CreateChangeOption chooses the item, PayOptionChange takes the price and starts the counter at
// 1, and repeated ProcessOptionChange calls advance it until the new options are rolled and saved.
constexpr int kFirstChangeGrade = 2;

}  // namespace

bool CItemAction::CreateChangeOption(int slot) {
  if (ItemCategory(slot) != kItemKindEquip || g_Invetory->GetSlot(slot)->grade < kFirstChangeGrade)
    return false;
  m_OptionSlot = slot;
  m_OptionCounter = 0;
  m_OptionDone = false;
  return true;
}

void CItemAction::CloseChangeOption() {
  m_OptionSlot = -1;
  m_OptionCounter = 0;
  m_OptionDone = false;
}

ActionResult CItemAction::PayOptionChange() {
  // A running counter blocks a second payment for the same roll.
  if (m_OptionSlot < 0 || m_OptionCounter > 0) return ActionResult::kNothing;
  if (!PayJewel(kOptionChangePrice)) return ActionResult::kNoJewel;
  HookRegistPacket(kPacketUpdateUserInfo);
  HookRegistPacket(kPacketBuyItem, kCodeOptionChange);
  m_OptionCounter = 1;
  m_OptionDone = false;
  return ActionResult::kDone;
}

bool CItemAction::ProcessOptionChange() {
  // Zero means idle: nothing rolls until a change is paid.
  if (m_OptionCounter <= 0) return false;
  m_OptionCounter += kOptionChangeStep;
  if (m_OptionCounter < kOptionChangeEnd) return false;
  m_OptionCounter = 0;
  _INVENSLOT* s = g_Invetory != nullptr ? g_Invetory->GetSlot(m_OptionSlot) : nullptr;
  if (s == nullptr || s->item < 0) return false;
  // Places below grade - 1 hold the base options: grade 4 clears places 0 to 2 and leaves 3
  // onward, the range DestroyJewels clears.
  const int base = ValidGrade(s->grade) - 1;
  for (int place = 0; place < base && place < kOptionPlaces; ++place) {
    s->optType[place] = kNoOption;
    s->optValue[place] = 0;
  }
  g_Invetory->AddItemOption(m_OptionSlot);
  HookSaveInventory();
  HookRegistPacket(kPacketUpdateItemInfo, m_OptionSlot);
  m_OptionDone = true;
  return true;
}
