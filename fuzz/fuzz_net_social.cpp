// Fuzzes the client's handlers of the mail, nickname, commerce, friend and ranking answers: the
// first byte picks the answer code (4029..4059), the rest is its body, handled as the frame
// thread handles a received packet. Whatever the body, every count stays within its list and
// the body, every kept nickname and gift text is terminated inside its field, and a restored
// support cool-down stays within its 30 minutes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/support/FuzzCheck.h"
#include "net/AccountGlobals.h"
#include "net/CNetWorkCtrl.h"
#include "net/NetGlobals.h"
#include "net/SocialGlobals.h"
#include "proto/AccountMessages.h"
#include "proto/BuddyMessages.h"
#include "proto/GiftMessages.h"
#include "proto/Packet.h"
#include "proto/RankMessages.h"

using fuzzsupport::Check;

namespace {

constexpr int32_t kFirstAnswer = 4029;
constexpr int32_t kAnswers = 4059 - kFirstAnswer + 1;

bool Terminated(const char* text, size_t field) {
  return std::memchr(text, '\0', field) != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::QuietLog();
  if (size < 1 || size - 1 > static_cast<size_t>(proto::kBodyMax)) return 0;
  static CNetWorkCtrl* ctrl = new CNetWorkCtrl();
  g_NetWorkCtrl = ctrl;

  const int32_t code = kFirstAnswer + data[0] % kAnswers;
  std::vector<uint8_t> packet(proto::kHeaderSize + (size - 1));
  proto::Header h;
  h.code = code;
  h.length = static_cast<int32_t>(size - 1);
  proto::WriteHeader(packet.data(), h);
  if (size > 1) std::memcpy(packet.data() + proto::kHeaderSize, data + 1, size - 1);
  ctrl->HandleReceived(packet);

  Check(g_FriendCnt >= 0 && g_FriendCnt <= proto::kBuddyMax);
  Check(ctrl->m_ReqBuddyCnt >= 0 && ctrl->m_ReqBuddyCnt <= proto::kBuddyMax);
  Check(ctrl->m_RankCnt >= 0 && ctrl->m_RankCnt <= proto::kRankEntryMax);
  Check(g_NormalMailCnt >= 0 && g_NormalMailCnt <= proto::kMailBoxMax);
  Check(g_SPMailCnt >= 0 && g_SPMailCnt <= proto::kSpBoxMax);
  for (int i = 0; i < proto::kBuddyMax; ++i) {
    Check(Terminated(ctrl->m_BuddyList[i].nick, proto::kBuddyNickBytes));
    Check(Terminated(ctrl->m_ReqBuddyList[i].nick, proto::kBuddyNickBytes));
    Check(g_FriendTime[i] >= 0 && g_FriendTime[i] <= int64_t{proto::kBuddySupportCoolSeconds} * 1000);
  }
  for (const _RANKENTRY& e : ctrl->m_RankInfo.entry) Check(Terminated(e.nick, proto::kRankNickBytes));
  Check(g_ArenaRank >= 0 && g_ArenaRate >= 0);
  for (int i = 0; i < kMailRecordCount; ++i)
    Check(
        Terminated(reinterpret_cast<const char*>(g_MailData[i] + proto::kGiftTextAt), proto::kMailTextSize));
  return 0;
}
