// The nickname: the typed nickname is checked with the server, a free one registered at once,
// a taken one answered with the box that keeps the player in nickname entry.
#include <algorithm>
#include <cstring>

#include "engine/Log.h"
#include "net/AccountGlobals.h"
#include "net/CNetWorkCtrl.h"
#include "net/NetBodies.h"
#include "net/NetGlobals.h"
#include "net/NetProgressLinks.h"
#include "proto/AccountMessages.h"
#include "proto/NickMessages.h"
#include "render/CQuestBox.h"
#include "render/Font.h"

namespace {

constexpr int kTextNickTaken = 283;

// g_TmpNickName into a nickname field, cut so that the field keeps its terminator.
void PutTypedNick(uint8_t* field) {
  std::memset(field, 0, proto::kNickFieldBytes);
  const size_t n = std::min(std::strlen(g_TmpNickName), static_cast<size_t>(proto::kNickMax));
  std::memcpy(field, g_TmpNickName, n);
}

}  // namespace

int CNetWorkCtrl::SendCheckNick() {
  uint8_t* body = reinterpret_cast<uint8_t*>(m_SendPacket->body);
  std::memset(body, 0, proto::kNickRequestSize);
  PutTypedNick(body);
  return SendBody(proto::kCodeCheckNick, proto::kNickRequestSize);
}

int CNetWorkCtrl::SendRegistNick() {
  uint8_t* body = reinterpret_cast<uint8_t*>(m_SendPacket->body);
  proto::PutU64(body, 0, netbody::CurrentAccount());
  PutTypedNick(body + proto::kAccountIdSize);
  return SendBody(proto::kCodeRegistNick, proto::kNickRequestSize);
}

void CNetWorkCtrl::RecvCheckNick(const proto::PacketView& packet) {
  EndWait();
  if (proto::GetI32(packet.Body(), 0) == proto::kNickAccepted) {
    RegistPacket(proto::kCodeRegistNick, -1, -1, -1);
    return;
  }
  delete g_NetWorkBox;
  g_NetWorkBox = new CQuestBox();
  g_NetWorkBox->Create(77, 0, 400, 240, 19, 19, 20, 10,
                       g_Font != nullptr ? g_Font->GetString(kTextNickTaken) : "", 0, 0);
}

void CNetWorkCtrl::RecvRegistNick(const proto::PacketView& packet) {
  EndWait();
  if (proto::GetI32(packet.Body(), 0) != proto::kNickAccepted) {
    engine::Log("RegistNick: the server kept no nickname");
    return;
  }
  const NetProgressLinks& l = GetNetProgressLinks();
  if (l.nickName != nullptr && l.nickNameSize > 0) {
    std::memset(l.nickName, 0, l.nickNameSize);
    const size_t n =
        strnlen(g_TmpNickName, std::min(l.nickNameSize - 1, static_cast<size_t>(proto::kNickMax)));
    std::memcpy(l.nickName, g_TmpNickName, n);
  }
  g_NickNameMode = 0;
  if (l.nickRegistered != nullptr) l.nickRegistered();
}
