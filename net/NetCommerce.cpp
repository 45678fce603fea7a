// Purchases, sales and upgrades sent to the server's record; the gift code, whose answer shows the
// popup of its result (a code that gave its reward brings the mail box up to date); and the SP the
// server counted.
#include <algorithm>
#include <cstring>

#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "engine/Log.h"
#include "net/AccountGlobals.h"
#include "net/CNetWorkCtrl.h"
#include "net/NetBodies.h"
#include "net/NetGlobals.h"
#include "net/NetProgressLinks.h"
#include "proto/AccountMessages.h"
#include "proto/CommerceMessages.h"
#include "proto/GiftMessages.h"
#include "render/CMessage.h"
#include "render/Font.h"

namespace {

// The popup texts of each gift-code answer: given, used before, anything else.
constexpr int kTextCouponGiven[2] = {348, 349};
constexpr int kTextCouponUsed[2] = {350, 351};
constexpr int kTextCouponOther[2] = {352, 353};
constexpr char kCouponTitle[] = "Gift Code";

const char* LangText(int id) {
  return g_Font != nullptr ? g_Font->GetString(id) : "";
}

}  // namespace

int CNetWorkCtrl::SendTrade(int32_t code, int values, int a, int b, int c) {
  uint8_t* body = reinterpret_cast<uint8_t*>(m_SendPacket->body);
  proto::PutU64(body, 0, netbody::CurrentAccount());
  const int v[3] = {a, b, c};
  for (int i = 0; i < values; ++i)
    proto::PutI32(body, proto::kAccountIdSize + 4 * static_cast<size_t>(i), v[i]);
  return SendBody(code, proto::kAccountIdSize + 4 * values);
}

int CNetWorkCtrl::SendCoupon() {
  uint8_t* body = reinterpret_cast<uint8_t*>(m_SendPacket->body);
  std::memset(body, 0, proto::kCouponSize);
  proto::PutU64(body, 0, netbody::CurrentAccount());
  // A longer entry is cut to the field's 15 characters.
  const size_t n = strnlen(g_strInputEmail, proto::kCouponCodeMax);
  std::memcpy(body + proto::kCouponCodeAt, g_strInputEmail, n);
  return SendBody(proto::kCodeCoupon, proto::kCouponSize);
}

void CNetWorkCtrl::RecvTradeResult(const proto::PacketView&) {
  EndWait();
}

void CNetWorkCtrl::RecvCoupon(const proto::PacketView& packet) {
  EndWait();
  const int32_t result = proto::GetI32(packet.Body(), 0);
  const int* texts = kTextCouponOther;
  if (result == proto::kCouponGiven) texts = kTextCouponGiven;
  if (result == proto::kCouponUsedBefore) texts = kTextCouponUsed;
  if (g_Message != nullptr)
    g_Message->CreatePopUp(kPopupNotice, kCouponTitle, LangText(texts[0]), LangText(texts[1]),
                           kPopupOneButton, -1, 0, -1, 0);
  g_InputGiftCode = 0;
  // The reward waits in the mail box.
  if (result == proto::kCouponGiven) RegistPacket(proto::kKeyCheckGift, -1, -1, -1);
}

void CNetWorkCtrl::RecvGenSP(const proto::PacketView& packet) {
  EndWait();
  const uint8_t* body = packet.Body();
  if (proto::GetI32(body, 0) != 1) {
    engine::Log("GenSP: the server counted no SP");
    return;
  }
  const int sp = std::max(proto::GetI32(body, 4), 0);
  g_SP = g_UnitSlot != nullptr ? std::min(sp, g_UnitSlot->GetMaxSP()) : sp;
  const int seconds = std::clamp(proto::GetI32(body, 8), 0, proto::kSpSecondsPerPoint);
  const NetProgressLinks& l = GetNetProgressLinks();
  if (l.spChargeTimer != nullptr) *l.spChargeTimer = static_cast<int64_t>(seconds) * 1000;
}
