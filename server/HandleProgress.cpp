// The progress requests: story and dungeon progress, heroes, items, missions and the party,
// each Get answered from the store and each Update kept in one transaction.
#include <vector>

#include "proto/AccountMessages.h"
#include "server/MessageTable.h"
#include "server/ServerLog.h"

namespace server {

namespace {

// Get handlers load values for the request's account and write them into an answer body; Update
// handlers parse the packet, save, and finish through Kept, which logs a failure and sends 1 or 0.
// Rows are saved under r.account, not under an account number read from the body. Unit and item
// lists share one layout, a four-byte count followed by fixed-size records.
constexpr int32_t kAnswer = proto::kAnswerOffset;

// The save call is an argument here, so it has already run when this starts. The answer code is
// derived from the request code, which callers pass without the offset.
void Kept(Request& r, int32_t request, bool ok, const char* what) {
  if (!ok) Log("account %016llx: %s not kept", static_cast<unsigned long long>(r.account), what);
  r.Result(request + kAnswer, ok ? 1 : 0);
}

}  // namespace

void HandleGetPlayInfo(Request& r) {
  proto::PlayValues v;
  r.store.LoadPlay(r.account, &v);
  // Set after the load, so the answer names the asking account whatever the load left in v.
  v.account = r.account;
  uint8_t* body = r.Answer(proto::kCodeGetPlayInfo + kAnswer, proto::kPlayInfoSize);
  // The answer is already in the output by now, so text that does not fit is logged and the answer
  // stays.
  if (!proto::WritePlayInfo(body, v))
    Log("GetPlayInfo: the progress of %016llx does not fit the text",
        static_cast<unsigned long long>(r.account));
}

void HandleUpdatePlayInfo(Request& r) {
  // Lists the text lacks keep what was stored.
  proto::PlayValues v;
  r.store.LoadPlay(r.account, &v);
  // Must come between load and save: the packet's values go over the stored ones, and loading
  // afterwards would undo the update.
  proto::ReadPlayInfo(r.packet, &v);
  Kept(r, proto::kCodeUpdatePlayInfo, r.store.SavePlay(r.account, v), "play info");
}

void HandleGetUnitInfo(Request& r) {
  std::vector<proto::UnitValues> units;
  r.store.LoadUnits(r.account, &units);
  // Sized from the loaded list, so the load has to come first; two heroes take 4 + 2 *
  // kUnitRecordSize bytes.
  uint8_t* body = r.Answer(proto::kCodeGetUnitInfo + kAnswer, 4 + units.size() * proto::kUnitRecordSize);
  proto::PutI32(body, 0, static_cast<int32_t>(units.size()));
  for (size_t i = 0; i < units.size(); ++i)
    proto::WriteUnitRecord(body + 4 + i * proto::kUnitRecordSize, r.account, units[i]);
}

void HandleUpdateUnitInfo(Request& r) {
  proto::UnitValues v;
  proto::ReadUnitRecord(r.packet.Body(), &v);
  Kept(r, proto::kCodeUpdateUnitInfo, r.store.SaveUnit(r.account, v), "hero");
}

void HandleGetItemInfo(Request& r) {
  std::vector<proto::ItemValues> items;
  r.store.LoadItems(r.account, &items);
  uint8_t* body = r.Answer(proto::kCodeGetItemInfo + kAnswer, 4 + items.size() * proto::kItemRecordSize);
  proto::PutI32(body, 0, static_cast<int32_t>(items.size()));
  for (size_t i = 0; i < items.size(); ++i)
    proto::WriteItemRecord(body + 4 + i * proto::kItemRecordSize, items[i]);
}

void HandleUpdateItemInfo(Request& r) {
  proto::ItemValues v;
  // The item record starts behind the account number, unlike the hero record, which is read from
  // the start of the body.
  proto::ReadItemRecord(r.packet.Body() + proto::kAccountIdSize, &v);
  Kept(r, proto::kCodeUpdateItemInfo, r.store.SaveItem(r.account, v), "item");
}

void HandleDeleteItemInfo(Request& r) {
  const int32_t slot = proto::GetI32(r.packet.Body(), proto::kAccountIdSize);
  Kept(r, proto::kCodeDeleteItemInfo, r.store.DeleteItem(r.account, slot), "item deletion");
}

void HandleGetMissionInfo(Request& r) {
  proto::MissionValues v;
  r.store.LoadMissions(r.account, &v);
  proto::WriteMissionInfo(r.Answer(proto::kCodeGetMissionInfo + kAnswer, proto::kMissionInfoSize), r.account,
                          v);
}

void HandleUpdateMissionInfo(Request& r) {
  proto::MissionValues v;
  proto::ReadMissionInfo(r.packet, &v);
  Kept(r, proto::kCodeUpdateMissionInfo, r.store.SaveMissions(r.account, v), "missions");
}

void HandleGetParty(Request& r) {
  int32_t party[proto::kPartySlots];
  r.store.LoadParty(r.account, party);
  uint8_t* body = r.Answer(proto::kCodeGetParty + kAnswer, proto::kPartyInfoSize);
  proto::PutU64(body, 0, r.account);
  // Slots follow the eight-byte account number, four bytes each: slot 2 lies at byte 16.
  // HandleUpdateParty reads the same offsets.
  for (int i = 0; i < proto::kPartySlots; ++i) proto::PutI32(body, 8 + 4 * static_cast<size_t>(i), party[i]);
}

void HandleUpdateParty(Request& r) {
  int32_t party[proto::kPartySlots];
  for (int i = 0; i < proto::kPartySlots; ++i)
    party[i] = proto::GetI32(r.packet.Body(), 8 + 4 * static_cast<size_t>(i));
  Kept(r, proto::kCodeUpdateParty, r.store.SaveParty(r.account, party), "party");
}

}  // namespace server
