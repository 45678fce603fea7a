// The item messages: one inventory slot sent at a time, a slot deleted, and the whole inventory
// given back, which replaces every one of the 400 slots.
#include <cstring>

#include "data/CInventory.h"
#include "engine/Log.h"
#include "net/CNetWorkCtrl.h"
#include "net/NetBodies.h"
#include "proto/AccountMessages.h"

// Carries inventory slots between g_Invetory and the server's item records. Sending copies one
// slot into a record behind the account number, while the full answer rebuilds the inventory from
// its records and then recounts the held slots. The update and delete answers just end the wait.
// The sizes asserted here must agree, because the slot loop and the raw copies of the jewel and
// option arrays rely on them.
static_assert(kInvenSlotMax == proto::kItemSlots && kOptionPlaces == proto::kItemListValues &&
              kJewelPlaces == proto::kItemListValues);

int CNetWorkCtrl::SendUpdateItemInfo(int slot) {
  const _INVENSLOT* s = g_Invetory != nullptr ? g_Invetory->GetSlot(slot) : nullptr;
  if (s == nullptr) {
    engine::Log("SendUpdateItemInfo: slot %d does not exist; nothing sent", slot);
    return kSendSkipped;
  }
  engine::Log("SendUpdateItemInfo()");
  proto::ItemValues v;
  v.slot = slot;
  v.kind = s->item;
  v.upgrade = s->upgrade;
  v.enforceExp = s->enforceExp;
  v.grade = s->grade;
  v.isNew = s->isNew;
  v.time = s->insertTime;
  v.count = s->count;
  std::memcpy(v.jewel, s->jewel, sizeof v.jewel);
  std::memcpy(v.optType, s->optType, sizeof v.optType);
  std::memcpy(v.optValue, s->optValue, sizeof v.optValue);
  uint8_t* body = reinterpret_cast<uint8_t*>(m_SendPacket->body);
  proto::PutU64(body, 0, netbody::CurrentAccount());
  proto::WriteItemRecord(body + proto::kAccountIdSize, v);
  return SendBody(proto::kCodeUpdateItemInfo, proto::kItemUpdateSize);
}

// Sends just the slot number behind the account; the local inventory is neither read nor changed
// here.
int CNetWorkCtrl::SendDeleteItemInfo(int slot) {
  uint8_t* body = reinterpret_cast<uint8_t*>(m_SendPacket->body);
  proto::PutU64(body, 0, netbody::CurrentAccount());
  proto::PutI32(body, proto::kAccountIdSize, slot);
  return SendBody(proto::kCodeDeleteItemInfo, proto::kDeleteItemSize);
}

void CNetWorkCtrl::RecvGetItemInfo(const proto::PacketView& packet) {
  // The wait ends before the inventory is checked, so an answer that cannot be stored still
  // releases it.
  EndWait();
  if (g_Invetory == nullptr) return;
  // Emptying comes first because the answer may name fewer slots than exist; those it leaves out
  // must not keep old items.
  g_Invetory->ClearAllSlots();
  const int n = proto::BoundedRecordCount(packet, proto::kItemRecordSize, kInvenSlotMax);
  const int kinds = g_Invetory->GetItemTableCount();
  int held = 0;
  for (int i = 0; i < n; ++i) {
    proto::ItemValues v;
    // Records start after the 4-byte count, so record 2 lies at 4 + 2 * kItemRecordSize.
    proto::ReadItemRecord(packet.Body() + 4 + static_cast<size_t>(i) * proto::kItemRecordSize, &v);
    _INVENSLOT* s = g_Invetory->GetSlot(v.slot);
    if (s == nullptr) {
      engine::Log("RecvGetItemInfo: slot %d does not exist; skipped", v.slot);
      continue;
    }
    // Valid kinds run from 0 to kinds - 1: with 300 in the table, 299 is stored and 300 empties
    // the slot.
    if (v.kind >= kinds) {
      engine::Log("RecvGetItemInfo: item %d of slot %d is not in the item table; left empty", v.kind, v.slot);
      g_Invetory->EmptySlot(v.slot);
      continue;
    }
    // A negative kind means an empty slot. It is emptied again because an earlier record of the
    // same answer may have filled it.
    if (v.kind < 0) {
      g_Invetory->EmptySlot(v.slot);
      continue;
    }
    s->item = v.kind;
    s->upgrade = v.upgrade;
    s->enforceExp = v.enforceExp;
    s->grade = v.grade;
    s->isNew = static_cast<uint8_t>(v.isNew);
    s->insertTime = static_cast<uint32_t>(v.time);
    s->count = v.count;
    std::memcpy(s->jewel, v.jewel, sizeof s->jewel);
    std::memcpy(s->optType, v.optType, sizeof s->optType);
    std::memcpy(s->optValue, v.optValue, sizeof s->optValue);
  }
  // Counted from the slots, so a slot the answer names twice counts once.
  for (int slot = 0; slot < kInvenSlotMax; ++slot)
    if (g_Invetory->GetSlot(slot)->item >= 0) ++held;
  g_Invetory->slotCount = held;
}

void CNetWorkCtrl::RecvUpdateItemInfo(const proto::PacketView&) {
  EndWait();
}

void CNetWorkCtrl::RecvDeleteItemInfo(const proto::PacketView&) {
  EndWait();
}
