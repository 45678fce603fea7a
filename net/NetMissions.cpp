// The lobby mission messages: the state and progress of the daily, relay, event and achievement
// missions. Progress travels as one byte, so a value the wire wrapped never lowers a larger one
// the device holds.
#include <cstdint>

#include "data/CMissionCtrlGlobals.h"
#include "data/SaveHooks.h"
#include "engine/Log.h"
#include "net/CNetWorkCtrl.h"
#include "net/NetBodies.h"
#include "proto/AccountMessages.h"

namespace {

constexpr int kMessMissions = 28;
constexpr int kByteMax = 255;

_LOBBYMISSION* Table(int region, int* count) {
  static constexpr int kTables[proto::kMissionRegions] = {kDayMissionTable, kRelayMissionTable,
                                                          kEventMissionTable, kAchieveMissionTable};
  return GetLobbyMissionTable(kTables[region], count);
}

}  // namespace

int CNetWorkCtrl::SendUpdateMissionInfo() {
  engine::Log("SendUpdateMissionInfo()");
  proto::MissionValues v;
  int total = 0;
  for (int r = 0; r < proto::kMissionRegions; ++r) {
    int count = 0;
    const _LOBBYMISSION* table = Table(r, &count);
    for (int m = 0; m < count && m < proto::kMissionRegionCount[r]; ++m) {
      v.state[r][m] = static_cast<uint8_t>(table[m].lmState);
      v.progress[r][m] = static_cast<uint8_t>(table[m].lmProgress);
      ++total;
    }
  }
  const int written =
      proto::WriteMissionInfo(reinterpret_cast<uint8_t*>(m_SendPacket->body), netbody::CurrentAccount(), v);
  if (written < total)
    engine::Log("SendUpdateMissionInfo: %d of %d missions fit their regions", written, total);
  return SendBody(proto::kCodeUpdateMissionInfo, proto::kMissionInfoSize);
}

void CNetWorkCtrl::RecvGetMisionInfo(const proto::PacketView& packet) {
  EndWait();
  proto::MissionValues v;
  proto::ReadMissionInfo(packet, &v);
  for (int r = 0; r < proto::kMissionRegions; ++r) {
    int count = 0;
    _LOBBYMISSION* table = Table(r, &count);
    for (int m = 0; m < count && m < proto::kMissionRegionCount[r]; ++m) {
      // A mission the region did not carry keeps what the device has.
      if (!v.present[r][m]) continue;
      table[m].lmState = v.state[r][m];
      if (table[m].lmProgress <= kByteMax) table[m].lmProgress = v.progress[r][m];
    }
  }
  SendSceneMess(kMessMissions, 0, 0, 0);
}

void CNetWorkCtrl::RecvUpdateMissionInfo(const proto::PacketView&) {
  EndWait();
}
