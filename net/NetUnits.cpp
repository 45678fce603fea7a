// The hero messages: the roster's heroes with their equipment, level, hit points, awakening and
// experience, and the account's position buffs, sent one hero at a time and given back whole.
#include <cstring>

#include "data/CUnitSlot.h"
#include "engine/Log.h"
#include "net/CNetWorkCtrl.h"
#include "net/NetBodies.h"
#include "proto/AccountMessages.h"

namespace {

// Heroes every new account starts with, all in the party.
constexpr int kStartHeroes = 4;

}  // namespace

// Sends one hero's current roster state. A hero without a slot is inserted first, so calling this
// can change the roster; without a roster or a usable slot nothing is sent.
int CNetWorkCtrl::SendUpdateUnitInfo(int hero) {
  if (g_UnitSlot == nullptr) return kSendSkipped;
  int at = g_UnitSlot->GetUnitSlot(hero);
  if (at < 0) at = g_UnitSlot->Insert(hero);
  const _UNITSLOT* unit = at >= 0 ? g_UnitSlot->GetSlot(at) : nullptr;
  if (unit == nullptr) {
    engine::Log("SendUpdateUnitInfo: hero %d cannot be in the roster; nothing sent", hero);
    return kSendSkipped;
  }
  engine::Log("SendUpdateUnitInfo()");
  proto::UnitValues v;
  v.hero = unit->hero;
  std::memcpy(v.equip, unit->equip, sizeof v.equip);
  v.level = unit->level;
  v.hp = unit->hp;
  v.awaken = unit->awaken;
  v.exp = unit->exp;
  // Position buffs belong to the account, not the hero, yet every hero record carries the full
  // set.
  for (int i = 0; i < kPositionBuffCount; ++i) v.posBuff[i] = g_UnitSlot->GetPositionBuff(i);
  // The record is built directly in the shared send packet, so it has to be complete before
  // SendBody is called with the same record size.
  proto::WriteUnitRecord(reinterpret_cast<uint8_t*>(m_SendPacket->body), netbody::CurrentAccount(), v);
  return SendBody(proto::kCodeUpdateUnitInfo, proto::kUnitRecordSize);
}

void CNetWorkCtrl::RecvGetUnitInfo(const proto::PacketView& packet) {
  EndWait();
  if (g_UnitSlot == nullptr) return;
  const int n = proto::BoundedRecordCount(packet, proto::kUnitRecordSize, kRosterMax);
  int applied = 0;
  // A fresh v for each record matters: equipment values missing from its list stay at the default
  // -1 instead of keeping the previous hero's.
  for (int i = 0; i < n; ++i) {
    proto::UnitValues v;
    proto::ReadUnitRecord(packet.Body() + 4 + static_cast<size_t>(i) * proto::kUnitRecordSize, &v);
    // The buffs are taken from the first record only, and before the hero check, so they apply
    // even if that hero is dropped. Values of 0 or less become 1.
    if (i == 0)
      for (int b = 0; b < kPositionBuffCount; ++b)
        g_UnitSlot->SetPositionBuff(b, v.posBuff[b] <= 0 ? 1 : v.posBuff[b]);
    if (!netbody::KnownHero(v.hero)) {
      engine::Log("RecvGetUnitInfo: hero %d is not in the unit table; dropped", v.hero);
      continue;
    }
    const int at = g_UnitSlot->Insert(v.hero);
    _UNITSLOT* unit = at >= 0 ? g_UnitSlot->GetSlot(at) : nullptr;
    if (unit == nullptr) continue;
    std::memcpy(unit->equip, v.equip, sizeof unit->equip);
    unit->level = v.level;
    unit->hp = v.hp;
    unit->awaken = v.awaken;
    unit->exp = v.exp;
    ++applied;
  }
  // No usable record is taken to mean a new account, which gets heroes 0 to 3 in roster and party.
  if (n == 0) {
    for (int hero = 0; hero < kStartHeroes; ++hero) {
      g_UnitSlot->Insert(hero);
      g_UnitSlot->InsertParty(hero, -1);
    }
  }
  if (applied < n) engine::Log("RecvGetUnitInfo: %d of %d heroes applied", applied, n);
}

void CNetWorkCtrl::RecvUpDataUnitInfo(const proto::PacketView&) {
  EndWait();
}
