// The mail box and the SP box: the lists the server gives, taking a gift, and a mission reward
// the game puts into its own mail box. The lists replace the box; the texts of the gifts the
// server makes itself are shown in the player's language.
#include <algorithm>
#include <climits>
#include <cstring>

#include "engine/Log.h"
#include "net/CNetWorkCtrl.h"
#include "net/NetBodies.h"
#include "net/NetGlobals.h"
#include "proto/AccountMessages.h"
#include "proto/GiftMessages.h"
#include "render/Font.h"

static_assert(kMailRecordSize == proto::kMailRecordWireSize && kSpMailFirst == proto::kMailBoxMax &&
              kMailRecordCount == proto::kMailBoxMax + proto::kSpBoxMax);

namespace {

constexpr int kTextMissionGift = 356;
constexpr int kTextAttendGift = 321;
// The language texts that stand in for the server's gift names are copied up to this size.
constexpr size_t kLangGiftTextSize = 100;

const char* GiftLangText(int id) {
  return g_Font != nullptr ? g_Font->GetString(id) : "";
}

// Ages are kept in milliseconds; an age too long for the field stays at its largest.
int32_t AgeMillis(int32_t age, int64_t unit) {
  const int64_t ms = static_cast<int64_t>(std::max(age, 0)) * unit;
  return static_cast<int32_t>(std::min<int64_t>(ms, INT32_MAX));
}

// One received gift into a record of the mail table: id, client reward code, age, amount, text.
void StoreGift(uint8_t* record, proto::GiftValues v, int64_t ageUnit, bool mailBox) {
  v.code = proto::ClientRewardCode(v.code);
  v.age = AgeMillis(v.age, ageUnit);
  const char* shown = v.text;
  if (mailBox && std::strcmp(v.text, proto::kMissionGiftText) == 0) shown = GiftLangText(kTextMissionGift);
  if (std::strcmp(v.text, proto::kAttendGiftText) == 0) shown = GiftLangText(kTextAttendGift);
  if (shown != v.text) {
    char lang[kLangGiftTextSize] = {};
    std::strncpy(lang, shown, sizeof lang - 1);
    std::memcpy(v.text, lang, sizeof lang);
  }
  proto::WriteGiftRecord(record, v, proto::kMailTextSize);
}

}  // namespace

void CNetWorkCtrl::RecvCheckGift(const proto::PacketView& packet) {
  EndWait();
  std::memset(g_MailData, 0, static_cast<size_t>(kSpMailFirst) * kMailRecordSize);
  const int n = proto::BoundedRecordCount(packet, proto::kMailRecordWireSize, proto::kMailBoxMax);
  for (int i = 0; i < n; ++i) {
    proto::GiftValues v;
    proto::ReadGiftRecord(packet.Body() + 4 + static_cast<size_t>(i) * proto::kMailRecordWireSize,
                          proto::kMailTextSize, &v);
    StoreGift(g_MailData[i], v, 60000, true);
  }
  g_NormalMailCnt = n;
  if (n > 0) g_MailNew = 1;
}

void CNetWorkCtrl::RecvCheckSPBox(const proto::PacketView& packet) {
  EndWait();
  std::memset(g_MailData[kSpMailFirst], 0, static_cast<size_t>(proto::kSpBoxMax) * kMailRecordSize);
  const int n = proto::BoundedRecordCount(packet, proto::kSpRecordWireSize, proto::kSpBoxMax);
  for (int i = 0; i < n; ++i) {
    proto::GiftValues v;
    proto::ReadGiftRecord(packet.Body() + 4 + static_cast<size_t>(i) * proto::kSpRecordWireSize,
                          proto::kSpTextSize, &v);
    StoreGift(g_MailData[kSpMailFirst + i], v, 1000, false);
  }
  g_SPMailCnt = n;
  if (n > 0) g_MailNew = 1;
}

int CNetWorkCtrl::SendTakeGift(int32_t code, int giftId) {
  uint8_t* body = reinterpret_cast<uint8_t*>(m_SendPacket->body);
  proto::PutU64(body, 0, netbody::CurrentAccount());
  proto::PutI32(body, proto::kAccountIdSize, giftId);
  return SendBody(code, proto::kTakeGiftSize);
}

int CNetWorkCtrl::SendAddGift(int code, int amount, int mesSlot) {
  if (mesSlot < 0 || mesSlot >= kMesSlotCount) {
    engine::Log("SendAddGift: ticker slot %d does not exist; nothing sent", mesSlot);
    return kSendSkipped;
  }
  uint8_t* body = reinterpret_cast<uint8_t*>(m_SendPacket->body);
  std::memset(body, 0, proto::kAddGiftSize);
  proto::PutU64(body, 0, netbody::CurrentAccount());
  proto::PutI32(body, 8, code);
  proto::PutI32(body, 12, amount);
  const char* text = g_MesBuff[mesSlot];
  std::memcpy(body + proto::kAddGiftTextAt, text,
              std::min(std::strlen(text), static_cast<size_t>(proto::kAddGiftTextSize - 1)));
  return SendBody(proto::kCodeAddGift, proto::kAddGiftSize);
}

void CNetWorkCtrl::RecvGiftResult(const proto::PacketView&) {
  EndWait();
}
