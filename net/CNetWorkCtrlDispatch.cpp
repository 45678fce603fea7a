// The controller's senders and the dispatch table by answer code. Each answer has a handler and
// the body length it needs; a message family adds its senders and handlers here as it is built,
// and until then its answer is logged and dropped.
#include <cstring>

#include "engine/Log.h"
#include "net/CNetWorkCtrl.h"
#include "net/NetGlobals.h"
#include "proto/ListText.h"

namespace {

struct AnswerHandler {
  int32_t code;
  void (CNetWorkCtrl::*recv)(const proto::PacketView&);
  size_t minLength;  // a shorter body is logged and dropped
};

long long AccountNumber() {
  int64_t id = 0;
  std::memcpy(&id, g_UserID, sizeof id);
  return static_cast<long long>(id);
}

}  // namespace

int CNetWorkCtrl::SendPacket(_TPacket& packet) {
  const int sent = Send(packet);
  if (sent == proto::WireSize(packet)) ++m_WaitCnt;
  return sent;
}

int CNetWorkCtrl::SendAccountRequest(int32_t code) {
  proto::SetHeader(*m_SendPacket, code, kUserIdSize);
  std::memcpy(m_SendPacket->body, g_UserID, kUserIdSize);
  return SendPacket(*m_SendPacket);
}

CNetWorkCtrl::SendResult CNetWorkCtrl::SendQueued(const proto::RequestInfo& info, int entry) {
  (void)entry;
  int sent = 0;
  switch (info.key) {
    // The requests whose whole body is the account number.
    case 3001:
      engine::Log("SendLoginUser()");
      sent = SendAccountRequest(info.request);
      break;
    case 3055:
      engine::Log("[PLAY ALIVE] %lld ", AccountNumber());
      sent = SendAccountRequest(info.request);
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
      sent = SendAccountRequest(info.request);
      break;
    default:
      return SendResult::kNoSender;
  }
  return sent == proto::kHeaderSize + kUserIdSize ? SendResult::kSent : SendResult::kFailed;
}

void CNetWorkCtrl::SendLeaveGame() {
  engine::Log("SendLeaveGame");
  SendAccountRequest(proto::kCodeLeaveGame);
}

void CNetWorkCtrl::SendPlayAlive() {
  RegistPacket(proto::kCodePlayAlive, -1, -1, -1);
}

void CNetWorkCtrl::RecvPlayAlive(const proto::PacketView&) {
  if (m_WaitCnt > 0) --m_WaitCnt;
}

void CNetWorkCtrl::Dispatch(const proto::PacketView& packet) {
  static constexpr AnswerHandler kHandlers[] = {
      {proto::kCodeAnswerPlayAlive, &CNetWorkCtrl::RecvPlayAlive, 0},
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
  if (proto::IsHandledAnswer(code)) {
    // Its handler comes with its message family; the wait it ends is ended all the same.
    engine::Log("RECV:%d not handled yet: dropped", code);
    if (m_WaitCnt > 0) --m_WaitCnt;
  } else {
    engine::Log("RECV:%d unknown code: ignored", code);
  }
}

int CNetWorkCtrl::MergeData(char* dst, size_t dstCap, const void* data, int count, int width) {
  const int n = proto::MergeListText(dst, dstCap, data, count, width);
  if (n < 0) engine::Log("MergeData: %d values of width %d do not fit in %zu bytes", count, width, dstCap);
  return n;
}

int CNetWorkCtrl::ParseData(void* out, size_t outCap, const char* text, int width) {
  const proto::ListParse r =
      proto::ParseListText(out, outCap, text, text != nullptr ? std::strlen(text) : 0, width);
  if (r.written < r.values)
    engine::Log("ParseData: %d values, only %d fit in %zu bytes", r.values, r.written, outCap);
  return r.consumed;
}

void CNetWorkCtrl::InsertMessText(const char* text) {
  if (g_MesSlotCnt < 0 || g_MesSlotCnt >= kMesSlotCount) g_MesSlotCnt = 0;
  std::strncpy(g_MesBuff[g_MesSlotCnt], text != nullptr ? text : "", kMesSlotSize - 1);
  g_MesBuff[g_MesSlotCnt][kMesSlotSize - 1] = '\0';
  g_MesSlotCnt = (g_MesSlotCnt + 1) % kMesSlotCount;
}
