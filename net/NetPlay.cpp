// The story and dungeon progress messages: the chapters opened and in use, the stage and dungeon
// clear marks and the raid and event opening dates, from which the raid and event countdowns
// are worked out against today's date.
#include <cstring>

#include "data/CUtil.h"
#include "engine/Log.h"
#include "net/CNetWorkCtrl.h"
#include "net/NetBodies.h"
#include "net/NetProgressLinks.h"
#include "proto/AccountMessages.h"

namespace {

static_assert(kNetStoryChapters == proto::kStoryChapters && kNetStageClears == proto::kStageClears &&
              kNetDungeonClears == proto::kDungeonClears);
static_assert(sizeof(_TIMERDATA) * kNetRaidCount == proto::kRaidTimeBytes &&
              sizeof(_TIMERDATA) * kNetEventCount * kNetEventEntries == proto::kEventTimeBytes);

constexpr int64_t kRaidWindowMs = 43200000;
constexpr int64_t kEventWindowMs = 3600000;
// Marks every account starts with: the first dungeon of each list and the first stage of each.
constexpr int kDefaultDungeons[] = {0, 25, 50, 51};
constexpr int kDefaultStages[] = {0, 125, 250, 255};

bool LinksReady(const NetProgressLinks& l) {
  return l.storyModeOpen != nullptr && l.storyModeUse != nullptr && l.dugeonClear != nullptr &&
         l.dugeonTitleClear != nullptr && l.raidTimeData != nullptr && l.eventTimeData != nullptr &&
         l.raidTimer != nullptr && l.eventTimer != nullptr;
}

long long DaySeconds(const _TIMERDATA& t) {
  return t.day * 86400LL + t.hour * 3600LL + t.minute * 60LL + t.second;
}

// Milliseconds left of the window that opened at `open`, or 0 when it is over or not this month.
int64_t WindowLeft(const _TIMERDATA& open, const _TIMERDATA& now, int64_t windowMs) {
  if (open.year != now.year || open.month != now.month) return 0;
  const int64_t left = (DaySeconds(open) - DaySeconds(now)) * 1000 + windowMs;
  return left < 0 ? 0 : left;
}

_TIMERDATA Today() {
  _TIMERDATA now{};
  if (g_Util != nullptr) {
    g_Util->GetDate(&now);
  } else {
    CUtil util;
    util.GetDate(&now);
  }
  return now;
}

}  // namespace

int CNetWorkCtrl::SendUpdatePlayInfo() {
  const NetProgressLinks& l = GetNetProgressLinks();
  if (!LinksReady(l)) {
    engine::Log("SendUpdatePlayInfo: the progress state is not installed; nothing sent");
    return kSendSkipped;
  }
  engine::Log("SendGetPlayInfo()");
  proto::PlayValues v;
  v.account = netbody::CurrentAccount();
  for (int i = 0; i < kNetStoryChapters; ++i) {
    v.storyOpen[i] = static_cast<uint8_t>(l.storyModeOpen[i]);
    v.storyUse[i] = static_cast<uint8_t>(l.storyModeUse[i]);
  }
  std::memcpy(v.stageClear, l.dugeonClear, sizeof v.stageClear);
  std::memcpy(v.dungeonClear, l.dugeonTitleClear, sizeof v.dungeonClear);
  std::memcpy(v.raidTimes, l.raidTimeData, sizeof v.raidTimes);
  std::memcpy(v.eventTimes, l.eventTimeData, sizeof v.eventTimes);
  if (!proto::WritePlayInfo(reinterpret_cast<uint8_t*>(m_SendPacket->body), v))
    engine::Log("SendUpdatePlayInfo: the progress lists do not fit %d bytes; the rest is left out",
                proto::kPlayTextSize);
  return SendBody(proto::kCodeUpdatePlayInfo, proto::kPlayInfoSize);
}

void CNetWorkCtrl::RecvGetPlayInfo(const proto::PacketView& packet) {
  EndWait();
  const NetProgressLinks& l = GetNetProgressLinks();
  if (!LinksReady(l)) {
    engine::Log("RecvGetPlayInfo: the progress state is not installed; answer dropped");
    return;
  }
  // Lists the text lacks come out empty: the answer replaces the whole area.
  proto::PlayValues v;
  if (!proto::ReadPlayInfo(packet, &v)) return;
  netbody::SetAccount(v.account);
  for (int i = 0; i < kNetStoryChapters; ++i) {
    l.storyModeOpen[i] = v.storyOpen[i];
    l.storyModeUse[i] = v.storyUse[i];
  }
  l.storyModeOpen[0] = 1;
  std::memcpy(l.dugeonClear, v.stageClear, sizeof v.stageClear);
  std::memcpy(l.dugeonTitleClear, v.dungeonClear, sizeof v.dungeonClear);
  std::memcpy(l.raidTimeData, v.raidTimes, sizeof v.raidTimes);
  std::memcpy(l.eventTimeData, v.eventTimes, sizeof v.eventTimes);

  const _TIMERDATA now = Today();
  for (int r = 0; r < kNetRaidCount; ++r)
    if (l.raidTimeData[r].day != 0) l.raidTimer[r] = WindowLeft(l.raidTimeData[r], now, kRaidWindowMs);
  for (int e = 0; e < kNetEventCount * kNetEventEntries; ++e)
    if (l.eventTimeData[e].day != 0) l.eventTimer[e] = WindowLeft(l.eventTimeData[e], now, kEventWindowMs);

  bool defaulted = false;
  for (int d : kDefaultDungeons) {
    if (l.dugeonTitleClear[d] == 0) {
      l.dugeonTitleClear[d] = 1;
      defaulted = true;
    }
  }
  for (int s : kDefaultStages) {
    if (l.dugeonClear[s] == 0) {
      l.dugeonClear[s] = 1;
      defaulted = true;
    }
  }
  if (defaulted) RegistPacket(proto::kCodeUpdatePlayInfo, -1, -1, -1);
}

void CNetWorkCtrl::RecvUpdatePlayInfo(const proto::PacketView&) {
  EndWait();
}
