// The controller's senders and the dispatch table by answer code. Each answer has a handler and
// the body length it needs; a message family adds its senders and handlers here as it is built,
// and until then its answer is logged and dropped.
#include <cstring>

#include "engine/Log.h"
#include "net/CNetWorkCtrl.h"
#include "net/NetGlobals.h"
#include "proto/AccountMessages.h"
#include "proto/ArenaMessages.h"
#include "proto/BuddyMessages.h"
#include "proto/CommerceMessages.h"
#include "proto/ListText.h"
#include "proto/RankMessages.h"

namespace {

// One row of the table in Dispatch. recv is a pointer to member, so it needs an object at the
// call, and minLength is compared with the body size alone, without the header. A minimum of 0
// lets an empty body through.
struct AnswerHandler {
  int32_t code;
  void (CNetWorkCtrl::*recv)(const proto::PacketView&);
  size_t minLength;  // a shorter body is logged and dropped
};

// Reads the leading eight bytes of g_UserID in the machine's own byte order, for the log line
// only. memcpy avoids an unaligned or wrongly typed read of the id buffer.
long long AccountNumber() {
  int64_t id = 0;
  std::memcpy(&id, g_UserID, sizeof id);
  return static_cast<long long>(id);
}

}  // namespace

// Only a packet sent in full raises m_WaitCnt; a short or failed send leaves it alone, so no
// answer is counted for it. The raw result goes back to the caller, who must compare it with the
// full size.
int CNetWorkCtrl::SendPacket(_TPacket& packet) {
  const int sent = Send(packet);
  if (sent == proto::WireSize(packet)) ++m_WaitCnt;
  return sent;
}

// Builds the packet in the shared m_SendPacket, overwriting what was there. It returns the byte
// count from SendPacket, not kSendDone, so SendQueued compares it with header plus id size before
// reporting success.
int CNetWorkCtrl::SendAccountRequest(int32_t code) {
  proto::SetHeader(*m_SendPacket, code, kUserIdSize);
  std::memcpy(m_SendPacket->body, g_UserID, kUserIdSize);
  return SendPacket(*m_SendPacket);
}

// The caller must have put its length bytes into m_SendPacket->body already; only the header is
// written here. Unlike SendAccountRequest it returns a send result: kSendDone for a complete
// packet, 0 for anything less.
int CNetWorkCtrl::SendBody(int32_t code, int length) {
  proto::SetHeader(*m_SendPacket, code, length);
  return SendPacket(*m_SendPacket) == proto::kHeaderSize + length ? kSendDone : 0;
}

// The count stops at zero because an answer can arrive when nothing is counted, for example after
// ClearQueue has reset it.
void CNetWorkCtrl::EndWait() {
  if (m_WaitCnt > 0) --m_WaitCnt;
}

// Picks the sender by info.key and reduces its result to what SendRegistPacket needs: kSent lets
// it wait for the answer or advance, kSkipped and kNoSender make it pass over the entry, and
// kFailed leaves the entry armed. The caller must have checked that entry lies inside the queue.
CNetWorkCtrl::QueuedSend CNetWorkCtrl::SendQueued(const proto::RequestInfo& info, int entry) {
  // The parameters are read but not cleared, so a request armed again by ReSendPacket goes out
  // with the same values.
  const int p1 = m_PacketParam1[entry];
  const int p2 = m_PacketParam2[entry];
  const int p3 = m_PacketParam3[entry];
  int result = 0;
  switch (info.key) {
    case 3000:
      result = SendRegistUser();
      break;
    case 3016:
      result = SendGetUserInfo();
      break;
    case 3017:
      result = SendUpdateUserInfo();
      break;
    case 3019:
      result = SendUpdatePlayInfo();
      break;
    case 3021:
      result = SendUpdateUnitInfo(p1);
      break;
    case 3023:
      result = SendUpdateItemInfo(p1);
      break;
    case 3025:
      result = SendUpdateMissionInfo();
      break;
    case 3042:
      result = SendDeleteItemInfo(p1);
      break;
    case 3043:
      result = SendUpdateParty();
      break;
    case 3048:
      result = SendCheckPacket(p1, p2, p3);
      break;
    case 3054:
      result = SendCheckAccount();
      break;
    case 3056:
      result = EndLog();
      break;
    case 3029:
    case 3031:
      // Both keys share one sender, and info.request tells it which code to put on the wire.
      result = SendTakeGift(info.request, p1);
      break;
    case 3049:
      result = SendAddGift(p1, p2, p3);
      break;
    case 3038:
      result = SendCheckNick();
      break;
    case 3039:
      result = SendRegistNick();
      break;
    case 3037:
      // In the three trade cases the second argument equals the number of queue parameters passed
      // on, and the remaining places are zero: 3037 passes 1 with p1, 3041 passes 2 with p1 and
      // p2.
      result = SendTrade(info.request, 1, p1, 0, 0);
      break;
    case 3041:
      result = SendTrade(info.request, 2, p1, p2, 0);
      break;
    case 3040:
      result = SendTrade(info.request, 3, p1, p2, p3);
      break;
    case 3057:
      result = SendCoupon();
      break;
    case 3034:
    case 3053:
      result = SendBuddyPair(info.request, p1, proto::kBuddyPairSize);
      break;
    case 3045:
      result = SendBuddyPoint(p1);
      break;
    case 3047:
    case 3051:
      result = SendBuddyNick(info.request);
      break;
    case 3033:
      result = SendAddBuddy(p1, p2);
      break;
    case 3050:
      result = SendReqAddBuddy(p1);
      break;
    // The requests whose whole body is the account number.
    case 3001:
      result = SendLoginUser();
      break;
    case 3008:
      result = SendReadyGame();
      break;
    case 3055:
      engine::Log("[PLAY ALIVE] %lld ", AccountNumber());
      // The byte count must be turned into a send result here, since the test after the switch
      // knows only kSendDone and kSendSkipped.
      result = SendAccountRequest(info.request) == proto::kHeaderSize + kUserIdSize ? kSendDone : 0;
      break;
    case 3002:
    case 3004:
    case 3018:
    case 3020:
    case 3022:
    case 3024:
    case 3027:
    case 3028:
    case 3030:
    case 3035:
    case 3036:
    case 3044:
    case 3046:
    case 3052:
      result = SendAccountRequest(info.request) == proto::kHeaderSize + kUserIdSize ? kSendDone : 0;
      break;
    default:
      // Nothing was sent, so no answer will come; the separate result lets the caller move the
      // queue on instead of waiting.
      return QueuedSend::kNoSender;
  }
  if (result == kSendDone) return QueuedSend::kSent;
  return result == kSendSkipped ? QueuedSend::kSkipped : QueuedSend::kFailed;
}

// Nothing is sent here: the request is queued and goes out when its turn comes. CheckAlivePacket
// recognises this code in m_SendCode and drops the request quietly on a lost connection or
// time-out, where others raise the error box.
void CNetWorkCtrl::SendPlayAlive() {
  RegistPacket(proto::kCodePlayAlive, -1, -1, -1);
}

void CNetWorkCtrl::RecvPlayAlive(const proto::PacketView&) {
  EndWait();
}

// Runs the handler of the first row whose code matches. The queue does not depend on the outcome:
// HandlePacket compares the code with m_AwaitCode after this returns, even if the packet was
// dropped.
void CNetWorkCtrl::Dispatch(const proto::PacketView& packet) {
  // Each code needs a single row, as a second one would never be reached. The minimum is only a
  // lower bound, so a handler reading further must check the size itself. For example, 4048 with a
  // 6-byte body is dropped because 6 is below 8, while 20 bytes pass.
  static constexpr AnswerHandler kHandlers[] = {
      {proto::kCodeAnswerPlayAlive, &CNetWorkCtrl::RecvPlayAlive, 0},
      {4000, &CNetWorkCtrl::RecvRegistUser, proto::kRegistUserAnswerSize},
      {4054, &CNetWorkCtrl::RecvCheckAccount, proto::kResultSize},
      {4016, &CNetWorkCtrl::RecvGetUserInfo, proto::kUserInfoAnswerSize},
      {4017, &CNetWorkCtrl::RecvUpdataUserInfo, 0},
      {4018, &CNetWorkCtrl::RecvGetPlayInfo, proto::kAccountIdSize},
      {4019, &CNetWorkCtrl::RecvUpdatePlayInfo, 0},
      {4020, &CNetWorkCtrl::RecvGetUnitInfo, 4},
      {4021, &CNetWorkCtrl::RecvUpDataUnitInfo, 0},
      {4022, &CNetWorkCtrl::RecvGetItemInfo, 4},
      {4023, &CNetWorkCtrl::RecvUpdateItemInfo, 0},
      {4042, &CNetWorkCtrl::RecvDeleteItemInfo, 0},
      {4024, &CNetWorkCtrl::RecvGetMisionInfo, proto::kAccountIdSize},
      {4025, &CNetWorkCtrl::RecvUpdateMissionInfo, 0},
      {4044, &CNetWorkCtrl::RecvGetParty, proto::kPartyInfoSize},
      {4043, &CNetWorkCtrl::RecvUpdateParty, 0},
      {4027, &CNetWorkCtrl::RecvCheckNoti, proto::kNoticeTextAt},
      {4048, &CNetWorkCtrl::RecvCheckPacket, 8},
      {4059, &CNetWorkCtrl::RecvCheckGift, 4},
      {4030, &CNetWorkCtrl::RecvCheckSPBox, 4},
      {4029, &CNetWorkCtrl::RecvGiftResult, 0},
      {4031, &CNetWorkCtrl::RecvGiftResult, 0},
      {4049, &CNetWorkCtrl::RecvGiftResult, 0},
      {4038, &CNetWorkCtrl::RecvCheckNick, proto::kResultSize},
      {4039, &CNetWorkCtrl::RecvRegistNick, proto::kResultSize},
      {4037, &CNetWorkCtrl::RecvTradeResult, 0},
      {4041, &CNetWorkCtrl::RecvTradeResult, 0},
      {4040, &CNetWorkCtrl::RecvTradeResult, 0},
      {4057, &CNetWorkCtrl::RecvCoupon, proto::kResultSize},
      {4036, &CNetWorkCtrl::RecvGenSP, proto::kGenSpAnswerSize},
      {4035, &CNetWorkCtrl::RecvGetBuddyList, 4},
      {4052, &CNetWorkCtrl::RecvReqBuddyList, 4},
      {4033, &CNetWorkCtrl::RecvAddBuddy, proto::kResultSize},
      {4045, &CNetWorkCtrl::RecvBuddyPoint, 0},
      {4034, &CNetWorkCtrl::RecvBuddyResult, 0},
      {4053, &CNetWorkCtrl::RecvBuddyResult, 0},
      {4051, &CNetWorkCtrl::RecvBuddyResult, 0},
      {4047, &CNetWorkCtrl::RecvBuddyResult, 0},
      {4050, &CNetWorkCtrl::RecvBuddyResult, 0},
      {4046, &CNetWorkCtrl::RecvCheckRank, proto::kRankBlockSize},
      {4001, &CNetWorkCtrl::RecvLoginUser, proto::kArenaAccountSize},
      {4002, &CNetWorkCtrl::RecvJoinChannel, proto::kResultSize},
      {4003, &CNetWorkCtrl::RecvLeaveChannel, 0},
      {4004, &CNetWorkCtrl::RecvQuickMatchGame, 2 * proto::kArenaAccountSize},
      {4007, &CNetWorkCtrl::RecvLeaveGame, proto::kArenaAccountSize},
      {4008, &CNetWorkCtrl::RecvReadyGame, proto::kArenaAccountSize},
      {4010, &CNetWorkCtrl::RecvStandBy, 0},
      {4011, &CNetWorkCtrl::RecvStartGame, proto::kStartGameSize},
      {4012, &CNetWorkCtrl::RecvGameData, proto::kArenaAccountSize},
      {4013, &CNetWorkCtrl::RecvGameAction, proto::kGameActionSize},
      {4014, &CNetWorkCtrl::RecvTurnChange, proto::kArenaAccountSize},
      {4015, &CNetWorkCtrl::RecvResult, proto::kArenaAccountSize},
  };
  const int32_t code = packet.Code();
  for (const AnswerHandler& h : kHandlers) {
    if (h.code != code) continue;
    if (packet.BodySize() < h.minLength) {
      engine::Log("RECV:%d body of %zu bytes is shorter than %zu: dropped", code, packet.BodySize(),
                  h.minLength);
      return;
    }
    (this->*h.recv)(packet);
    return;
  }
  // No row matched. A known answer still ends its wait, while an unknown code leaves the count
  // untouched.
  if (proto::IsHandledAnswer(code)) {
    // Its handler comes with its message family; the wait it ends is ended all the same.
    engine::Log("RECV:%d not handled yet: dropped", code);
    if (m_WaitCnt > 0) --m_WaitCnt;
  } else {
    engine::Log("RECV:%d unknown code: ignored", code);
  }
}

// A negative result means the text did not fit; it is logged and returned, so callers must test it
// before using it as a length.
int CNetWorkCtrl::MergeData(char* dst, size_t dstCap, const void* data, int count, int width) {
  const int n = proto::MergeListText(dst, dstCap, data, count, width);
  if (n < 0) engine::Log("MergeData: %d values of width %d do not fit in %zu bytes", count, width, dstCap);
  return n;
}

// A null text is parsed as an empty one; any other must be NUL-terminated for strlen. The return
// value is what the parser consumed, not the number of values stored, so a list cut short by
// outCap shows only in the log.
int CNetWorkCtrl::ParseData(void* out, size_t outCap, const char* text, int width) {
  const proto::ListParse r =
      proto::ParseListText(out, outCap, text, text != nullptr ? std::strlen(text) : 0, width);
  if (r.written < r.values)
    engine::Log("ParseData: %d values, only %d fit in %zu bytes", r.values, r.written, outCap);
  return r.consumed;
}

// Stores the text in a ring of slots, overwriting the oldest once all are used. A null text still
// takes a slot, as an empty line.
void CNetWorkCtrl::InsertMessText(const char* text) {
  // The index is a global, so it is brought back into range before it is used on the array.
  if (g_MesSlotCnt < 0 || g_MesSlotCnt >= kMesSlotCount) g_MesSlotCnt = 0;
  std::strncpy(g_MesBuff[g_MesSlotCnt], text != nullptr ? text : "", kMesSlotSize - 1);
  // strncpy writes no terminator when the text fills the space it was given, so the last byte is
  // set by hand.
  g_MesBuff[g_MesSlotCnt][kMesSlotSize - 1] = '\0';
  g_MesSlotCnt = (g_MesSlotCnt + 1) % kMesSlotCount;
}
