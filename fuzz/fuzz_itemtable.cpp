// Fuzzes the item table reader, then puts every item read through the inventory: inserting,
// option values, deleting and compaction must hold up whatever the records say.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "data/CInventory.h"
#include "data/DataFileCtrl.h"
#include "data/ItemTable.h"
#include "engine/Log.h"
#include "fuzz/support/FuzzCheck.h"

using fuzzsupport::Check;

namespace {

constexpr int kItemsExercised = 24;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  fuzzsupport::QuietLog();
  // Kept across inputs, so each run has to clear the slots and set its own table before inserting.
  static CInventory* inv = new CInventory();

  DataFileCtrl file;
  file.OpenMemory(bytes, size, false);
  std::vector<_ITEMDATA> table;
  const int count = ReadItemTable(file, &table);
  Check(count == static_cast<int>(table.size()));
  // A record takes at least kItemRecordMinBytes, so a higher count would mean items the input has
  // no bytes for.
  Check(count <= static_cast<int>(size / kItemRecordMinBytes) && count <= kItemTableMax);
  for (const _ITEMDATA& item : table) {
    Check(memchr(item.name, '\0', sizeof item.name) != nullptr);
    Check(memchr(item.description, '\0', sizeof item.description) != nullptr);
  }

  inv->ClearAllSlots();
  inv->SetItemTable(table);
  for (int i = 0; i < count && i < kItemsExercised; ++i) {
    const _ITEMDATA& item = table[static_cast<size_t>(i)];
    // The second argument cycles 1, 2, 3; even i passes kGradeRolled and odd i passes 1, 3, 5 or
    // 7, so i = 3 inserts with 1 and grade 3.
    const int slot = inv->InsertItem(item.code, 1 + i % 3, i % 2 == 0 ? kGradeRolled : i % 8);
    Check(slot >= -1 && slot < kInvenSlotMax);
    for (int s = 0; s < 4; ++s) {
      for (int place = 0; place < kOptionPlaces; ++place) (void)inv->GetItemOption(s, place);
      inv->UpgradeItemOption(s);
      inv->AddJewelOption(s, 0);
      (void)inv->GetItemName(s, true);
    }
  }
  // An empty table has no table[0] to name.
  if (count > 0) inv->DeleteItem(table[0].code, 2);
  inv->DeleteItemSlot(1);
  inv->SortItemSlot();
  int used = 0;
  for (const _INVENSLOT& s : inv->m_Slot) used += s.item >= 0 ? 1 : 0;
  // Together with the loop below this shows the slots are compacted: as many are filled as
  // slotCount says, and they are the first ones, with no gap between.
  Check(used == inv->slotCount);
  for (int i = 0; i < used; ++i) Check(inv->m_Slot[i].item >= 0);
  return 0;
}
