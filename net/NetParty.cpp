// The party messages: the four hero ids of the party, sent and given back; an answer with no
// party at all restores the starting party and tells the server.
#include "data/CUnitSlot.h"
#include "engine/Log.h"
#include "net/CNetWorkCtrl.h"
#include "net/NetBodies.h"
#include "proto/AccountMessages.h"

// Keeps the party in g_UnitSlot in step with the server. Sending writes the places in order behind
// the account number; receiving checks each id before the party is replaced, or falls back to the
// starting party and registers an update.
static_assert(kPartyMax == proto::kPartySlots);

int CNetWorkCtrl::SendUpdateParty() {
  if (g_UnitSlot == nullptr) return kSendSkipped;
  uint8_t* body = reinterpret_cast<uint8_t*>(m_SendPacket->body);
  proto::PutU64(body, 0, netbody::CurrentAccount());
  for (int i = 0; i < kPartyMax; ++i)
    proto::PutI32(body, proto::kAccountIdSize + 4 * static_cast<size_t>(i), g_UnitSlot->party[i]);
  return SendBody(proto::kCodeUpdateParty, proto::kPartyInfoSize);
}

void CNetWorkCtrl::RecvGetParty(const proto::PacketView& packet) {
  EndWait();
  if (g_UnitSlot == nullptr) return;
  int ids[kPartyMax];
  int size = 0;
  bool allZero = true;
  for (int i = 0; i < kPartyMax; ++i) {
    ids[i] = proto::GetI32(packet.Body(), proto::kAccountIdSize + 4 * static_cast<size_t>(i));
    if (ids[i] >= 0 && !netbody::KnownHero(ids[i])) {
      engine::Log("RecvGetParty: hero %d is not in the unit table; place %d left empty", ids[i], i);
      ids[i] = -1;
    }
    if (ids[i] >= 0) ++size;
    // Id 0 is a hero, so four zeros count as size 4 and need this separate test; 0, -1, -1, -1 is
    // kept as a party of one.
    if (ids[i] != 0) allZero = false;
  }
  if (size == 0 || allZero) {
    for (int i = 0; i < kPartyMax; ++i) g_UnitSlot->party[i] = i;
    g_UnitSlot->partyCount = kPartyMax;
    RegistPacket(proto::kCodeUpdateParty, -1, -1, -1);
    return;
  }
  // Gaps stay where they are: 5, -1, 7, -1 keeps its places and gives a count of 2.
  for (int i = 0; i < kPartyMax; ++i) g_UnitSlot->party[i] = ids[i];
  g_UnitSlot->partyCount = size;
}

void CNetWorkCtrl::RecvUpdateParty(const proto::PacketView&) {
  EndWait();
}
