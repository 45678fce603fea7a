// Friends: the friend list with each friend's support cool-down, the requests waiting for an
// answer, asking and answering by account or nickname, removal, support in co-op and friendship
// points. The lists replace what the controller held; every nickname is kept terminated.
#include <algorithm>
#include <cstring>

#include "data/SaveHooks.h"
#include "engine/Log.h"
#include "net/CNetWorkCtrl.h"
#include "net/NetBodies.h"
#include "net/NetGlobals.h"
#include "net/SocialGlobals.h"
#include "proto/AccountMessages.h"
#include "proto/BuddyMessages.h"

static_assert(kFriendSelectCount == proto::kBuddyMax);

namespace {

// Scene messages these answers send.
constexpr int kMessBuddyRequests = 30;
constexpr int kMessBuddyPoint = 32;
// g_FriendSelect values.
constexpr int32_t kFriendFree = 0;
constexpr int32_t kFriendUsed = 2;
constexpr int64_t kSupportCoolMillis = int64_t{proto::kBuddySupportCoolSeconds} * 1000;
// A server that keeps answering "ask again" is asked this many more times, then left alone, so
// that the waiting screen cannot spin for ever.
constexpr int kAddBuddyRepeatMax = 3;

// Reads the answer's list into `list` (cleared past its end); the number of records.
int ReadBuddyList(const proto::PacketView& packet, _BUDDYDATA* list) {
  const int n = proto::BoundedRecordCount(packet, proto::kBuddyRecordSize, proto::kBuddyMax);
  std::memset(list, 0, sizeof(_BUDDYDATA) * proto::kBuddyMax);
  for (int i = 0; i < n; ++i)
    proto::ReadBuddyRecord(packet.Body() + 4 + static_cast<size_t>(i) * proto::kBuddyRecordSize, &list[i]);
  return n;
}

// g_TmpNickName into a nickname field, cut so that the field keeps its terminator.
void PutTypedBuddyNick(uint8_t* field) {
  std::memset(field, 0, proto::kBuddyNickBytes);
  std::memcpy(field, g_TmpNickName, strnlen(g_TmpNickName, proto::kBuddyNickBytes - 1));
}

}  // namespace

int CNetWorkCtrl::SendBuddyPair(int32_t code, int friendIdx, int length) {
  if (friendIdx < 0 || friendIdx >= std::min(g_FriendCnt, proto::kBuddyMax)) {
    engine::Log("SEND:%d friend %d is not in the list of %d; nothing sent", code, friendIdx, g_FriendCnt);
    return kSendSkipped;
  }
  uint8_t* body = reinterpret_cast<uint8_t*>(m_SendPacket->body);
  std::memset(body, 0, static_cast<size_t>(length));
  proto::PutU64(body, 0, netbody::CurrentAccount());
  proto::PutU64(body, proto::kAccountIdSize, m_BuddyList[friendIdx].account);
  return SendBody(code, length);
}

int CNetWorkCtrl::SendBuddyNick(int32_t code) {
  uint8_t* body = reinterpret_cast<uint8_t*>(m_SendPacket->body);
  proto::PutU64(body, 0, netbody::CurrentAccount());
  PutTypedBuddyNick(body + proto::kAccountIdSize);
  return SendBody(code, proto::kBuddyNickRequestSize);
}

int CNetWorkCtrl::SendBuddyPoint(int friendIdx) {
  const int sent = SendBuddyPair(proto::kCodeBuddyPoint, friendIdx, proto::kBuddyPointSize);
  if (sent == kSendDone) m_BuddyPointIdx = friendIdx;
  return sent;
}

int CNetWorkCtrl::SendAddBuddy(int requestIdx, int value) {
  if (requestIdx < 0 || requestIdx >= std::min(m_ReqBuddyCnt, proto::kBuddyMax)) {
    engine::Log("SEND:3033 request %d is not in the list of %d; nothing sent", requestIdx, m_ReqBuddyCnt);
    return kSendSkipped;
  }
  if (value != proto::kAddBuddyRepeat) m_AddBuddyRepeats = 0;
  uint8_t* body = reinterpret_cast<uint8_t*>(m_SendPacket->body);
  proto::PutU64(body, 0, netbody::CurrentAccount());
  proto::PutU64(body, proto::kAccountIdSize, m_ReqBuddyList[requestIdx].account);
  proto::PutI32(body, 16, value);
  m_AddBuddyIdx = requestIdx;
  return SendBody(proto::kCodeAddBuddy, proto::kAddBuddySize);
}

int CNetWorkCtrl::SendReqAddBuddy(int a) {
  uint8_t* body = reinterpret_cast<uint8_t*>(m_SendPacket->body);
  proto::PutU64(body, 0, netbody::CurrentAccount());
  proto::PutI32(body, 8, a);
  proto::PutI32(body, 12, 0);
  return SendBody(proto::kCodeReqAddBuddy, proto::kReqAddBuddySize);
}

void CNetWorkCtrl::RecvGetBuddyList(const proto::PacketView& packet) {
  EndWait();
  g_FriendCnt = ReadBuddyList(packet, m_BuddyList);
  // The list may hold other friends at each place now: every place starts free, and a friend
  // whose support was used within the cool-down arrives used with the time it has left.
  for (int i = 0; i < proto::kBuddyMax; ++i) {
    g_FriendSelect[i] = kFriendFree;
    g_FriendImgae[i] = 0;
    g_FriendTime[i] = 0;
    const int32_t s = i < g_FriendCnt ? m_BuddyList[i].supportSeconds : 0;
    if (s >= 1 && s < proto::kBuddySupportCoolSeconds) {
      g_FriendSelect[i] = kFriendUsed;
      g_FriendImgae[i] = 1;
      g_FriendTime[i] = kSupportCoolMillis - int64_t{1000} * s;
    }
  }
}

void CNetWorkCtrl::RecvReqBuddyList(const proto::PacketView& packet) {
  EndWait();
  m_ReqBuddyCnt = ReadBuddyList(packet, m_ReqBuddyList);
  SendSceneMess(kMessBuddyRequests, m_ReqBuddyCnt, 0, 0);
}

void CNetWorkCtrl::RecvAddBuddy(const proto::PacketView& packet) {
  EndWait();
  if (proto::GetI32(packet.Body(), 0) < proto::kAddBuddyRetryFrom) return;
  if (m_AddBuddyRepeats >= kAddBuddyRepeatMax) {
    engine::Log("AddBuddy: the server asked again %d times; request %d left as it is", m_AddBuddyRepeats,
                m_AddBuddyIdx);
    return;
  }
  ++m_AddBuddyRepeats;
  RegistPacket(proto::kCodeAddBuddy, m_AddBuddyIdx, proto::kAddBuddyRepeat, -1);
}

void CNetWorkCtrl::RecvBuddyPoint(const proto::PacketView&) {
  EndWait();
  SendSceneMess(kMessBuddyPoint, m_BuddyPointIdx, 0, 0);
}

void CNetWorkCtrl::RecvBuddyResult(const proto::PacketView&) {
  EndWait();
}
