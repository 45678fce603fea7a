// Fuzzes the client's handling of the arena match's server messages: the bytes are a series of
// messages 4001..4015 (one byte picks the code, two give the body length, the body follows), each
// dispatched by the real controller as a received packet. Whatever they say, the match globals
// stay inside the ranges the battle relies on.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "data/CInventory.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "data/CUtil.h"
#include "data/ListData.h"
#include "engine/Log.h"
#include "fuzz/support/FuzzCheck.h"
#include "net/ArenaGlobals.h"
#include "net/ArenaOpponent.h"
#include "net/CNetWorkCtrl.h"
#include "net/NetGlobals.h"
#include "proto/ArenaMessages.h"
#include "proto/Packet.h"

using fuzzsupport::Check;

namespace {

// All eight bytes are equal, so the id copied into g_UserID is the same in either byte order.
constexpr uint64_t kMe = 0x0101010101010101ull;
constexpr int32_t kFirstCode = 4001;
constexpr int kCodes = 15;

void SetUpOnce() {
  engine::SetLogSink([](std::string_view) {});
  g_Util = new CUtil();
  g_UnitSlot = new CUnitSlot();
  g_Invetory = new CInventory();
  // The item table has 20 entries, and the weapon check in CheckRanges repeats that 20 as its
  // bound, so the two must change together.
  g_Invetory->SetItemTable(std::vector<_ITEMDATA>(20));
  const char names[] = "a;b;c;d;e;f;g;h;";
  CUtil::ParseListData(&g_UnitName, names, static_cast<int>(sizeof names - 1));
  g_NetWorkCtrl = new CNetWorkCtrl();
}

void CheckRanges() {
  // This check comes first because the count bounds the loop below it.
  Check(g_RecvRuneCnt >= 0 && g_RecvRuneCnt <= proto::kRuneKindListMax);
  for (int i = 0; i < g_RecvRuneCnt; ++i)
    Check(g_RecVRuneList[i] >= 0 && g_RecVRuneList[i] <= proto::kCreditedKindMax);
  // The count includes four bytes ahead of the buffer's content, so a full buffer gives
  // kDebugBufferSize + 4.
  Check(g_debugCnt >= 0 && g_debugCnt - 4 <= kDebugBufferSize);
  Check(g_Util->randCursor >= 0 && g_Util->randCursor <= proto::kSyncCursorMax);
  for (int16_t v : g_Util->randTable) Check(v >= 0 && v < proto::kArenaRandRange);
  for (uint8_t r : g_RuneListBuffer) Check(r < proto::kArenaRuneKinds);
  Check(g_OppGrade >= 0 && g_OppGrade < proto::kArenaGrades);
  Check(g_strOppName[kArenaNameSize - 1] == '\0');
  for (const ACCOUNTUNITINFO& info : g_OppsiteInfo) {
    Check(info.hero == proto::kArenaEmptyHero || (info.hero >= 0 && info.hero < g_UnitName.count));
    Check(info.weaponItem == -1 || (info.weaponItem >= 0 && info.weaponItem < 20));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    SetUpOnce();
    return true;
  }();
  (void)ready;
  // The globals outlive a call and SetUpOnce runs only once, so they are reset here to keep one
  // input's result from depending on the input before it.
  ResetArenaGlobals();
  ResetArenaOpponents();
  std::memcpy(g_UserID, &kMe, sizeof kMe);
  g_Util->SetRandTable(nullptr, 0);
  for (int16_t& v : g_Util->randTable) v = 0;
  g_UnitSlot->Init();
  std::vector<uint8_t> packet;
  // A message needs its three leading bytes; one or two left over at the end are ignored.
  for (size_t at = 0; at + 3 <= size;) {
    const int32_t code = kFirstCode + data[at] % kCodes;
    // The low byte comes first: 0x10 then 0x01 gives 272.
    size_t length = static_cast<size_t>(data[at + 1]) | static_cast<size_t>(data[at + 2]) << 8;
    at += 3;
    // A length beyond the input is cut to what is left, so 272 with 10 bytes remaining becomes 10.
    // The header below carries the cut length, without the header's own size.
    if (length > size - at) length = size - at;
    packet.assign(proto::kHeaderSize + length, 0);
    proto::Header h;
    h.code = code;
    h.length = static_cast<int32_t>(length);
    proto::WriteHeader(packet.data(), h);
    if (length > 0) std::memcpy(packet.data() + proto::kHeaderSize, data + at, length);
    at += length;
    g_NetWorkCtrl->HandleReceived(packet);
    // State carries over between messages, so checking after each one ties a failure to the
    // message that caused it.
    CheckRanges();
  }
  return 0;
}
