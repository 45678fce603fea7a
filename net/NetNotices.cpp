// The notice and the operator's commands: the version check with the server's notice shown in a
// box, and the commands that make the game delete an item or send every hero again.
#include <algorithm>
#include <cstring>

#include "data/CUnitSlot.h"
#include "engine/Log.h"
#include "net/CNetWorkCtrl.h"
#include "net/NetBodies.h"
#include "net/NetProgressLinks.h"
#include "proto/AccountMessages.h"
#include "render/CQuestBox.h"
#include "render/Font.h"

namespace {

// Shows the server's notice in g_Box and carries out the commands the server sends back. The
// notice answer is kept raw for the progress state and also cut into a terminated text for the
// box. A command answer does no work itself but registers the delete or hero update requests that
// follow.
constexpr int kTextNoNotice = 29;
constexpr char kNewVersionText[] = "New Version Launch! Please ReInstall!";

}  // namespace

void CNetWorkCtrl::RecvCheckNoti(const proto::PacketView& packet) {
  EndWait();
  const NetProgressLinks& l = GetNetProgressLinks();
  if (l.notiMessage != nullptr) {
    // Cleared first, so an answer shorter than the buffer leaves zeros behind it and no rest of an
    // earlier notice.
    std::memset(l.notiMessage, 0, l.notiMessageSize);
    packet.Bytes(0, l.notiMessage, std::min<size_t>(l.notiMessageSize, packet.BodySize()));
  }
  // The notice is terminated at its field's end whatever the server sent.
  char notice[proto::kNoticeTextSize + 1] = {};
  // Without this check the unsigned subtraction below would wrap to a huge room for a body that
  // ends before the text.
  if (packet.BodySize() > static_cast<size_t>(proto::kNoticeTextAt)) {
    const size_t room = packet.BodySize() - proto::kNoticeTextAt;
    const uint8_t* text = packet.Body() + proto::kNoticeTextAt;
    std::memcpy(
        notice, text,
        proto::FieldTextLength(text, std::min<size_t>(room, static_cast<size_t>(proto::kNoticeTextSize))));
  }
  const char* shown = notice;
  if (proto::GetI32(packet.Body(), 0) != proto::kNoticeVersionCurrent) {
    shown = kNewVersionText;
    if (l.reStart != nullptr) *l.reStart = 1;
  } else if (notice[0] == '\0') {
    shown = g_Font != nullptr ? g_Font->GetString(kTextNoNotice) : "";
  }
  delete g_Box;
  g_Box = new CQuestBox();
  g_Box->Create(77, 0, 400, 240, 19, 19, 20, 10, shown, 0, 0);
}

int CNetWorkCtrl::SendCheckPacket(int a, int b, int c) {
  engine::Log("SendCheckPacket ");
  // This body starts with the three values at bytes 0, 4 and 8; no account number goes before
  // them.
  uint8_t* body = reinterpret_cast<uint8_t*>(m_SendPacket->body);
  proto::PutI32(body, 0, a);
  proto::PutI32(body, 4, b);
  proto::PutI32(body, 8, c);
  return SendBody(proto::kCodeCheckPacket, proto::kCheckPacketSize);
}

void CNetWorkCtrl::RecvCheckPacket(const proto::PacketView& packet) {
  EndWait();
  const int32_t command = proto::GetI32(packet.Body(), 0);
  const int32_t argument = proto::GetI32(packet.Body(), 4);
  if (command == proto::kCommandDeleteItem) {
    RegistPacket(proto::kCodeDeleteItemInfo, argument, -1, -1);
  } else if (command == proto::kCommandResendUnits && g_UnitSlot != nullptr) {
    // One request is registered per held slot, naming the hero's id and not the slot index.
    for (int i = 0; i < g_UnitSlot->count; ++i)
      RegistPacket(proto::kCodeUpdateUnitInfo, g_UnitSlot->slot[i].hero, -1, -1);
  }
}
