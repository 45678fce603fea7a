// The arena match's senders: the channel and matching requests, the party for the opponent, and
// the battle's messages (rune logs, game actions, the board snapshot, the nickname, the turn
// change and the result). Apart from the queue's requests they go out at once and wait for no
// answer, so they never hold the player's touches back.
#include <algorithm>
#include <cstring>

#include "data/CUnitSlot.h"
#include "engine/Log.h"
#include "net/AccountGlobals.h"
#include "net/ArenaGlobals.h"
#include "net/CNetWorkCtrl.h"
#include "net/NetArenaLinks.h"
#include "net/NetBodies.h"
#include "net/NetProgressLinks.h"
#include "proto/AccountMessages.h"
#include "proto/ArenaMessages.h"

namespace {

uint8_t* Body(_TPacket* p) {
  return reinterpret_cast<uint8_t*>(p->body);
}

// The largest data a GameData or a snapshot may carry after its own fields.
constexpr int kGameDataMax = proto::kBodyMax - proto::kArenaAccountSize;

}  // namespace

// The body must be filled before this call, which writes only the header. Success means that Send
// reports the header and body together; a shorter count or an error gives 0.
int CNetWorkCtrl::SendArenaBody(int32_t code, int length) {
  proto::SetHeader(*m_SendPacket, code, length);
  const int wire = proto::kHeaderSize + length;
  return Send(*m_SendPacket) == wire ? kSendDone : 0;
}

int CNetWorkCtrl::SendArenaAccount(int32_t code) {
  proto::PutU64(Body(m_SendPacket), 0, netbody::CurrentAccount());
  return SendArenaBody(code, proto::kArenaAccountSize);
}

// The queue takes the three requests in this order: login, then channel, then match. Each one's
// answer handler ends the wait, which lets the queue go on to the next.
void CNetWorkCtrl::StartArenaMatching() {
  RegistPacket(proto::kCodeLoginUser, -1, -1, -1);
  RegistPacket(proto::kCodeJoinChannel, -1, -1, -1);
  RegistPacket(proto::kCodeQuickMatchGame, -1, -1, -1);
}

int CNetWorkCtrl::SendLoginUser() {
  engine::Log("SendLoginUser()");
  // SendAccountRequest gives a byte count, which is turned here into the queue's result: only a
  // full header and user id count as done.
  return SendAccountRequest(proto::kCodeLoginUser) == proto::kHeaderSize + kUserIdSize ? kSendDone : 0;
}

int CNetWorkCtrl::SendJoinChannel() {
  return SendAccountRequest(proto::kCodeJoinChannel) == proto::kHeaderSize + kUserIdSize ? kSendDone : 0;
}

int CNetWorkCtrl::SendQuickMatchGame() {
  return SendAccountRequest(proto::kCodeQuickMatchGame) == proto::kHeaderSize + kUserIdSize ? kSendDone : 0;
}

int CNetWorkCtrl::SendLeaveChannel() {
  const int result = SendArenaAccount(proto::kCodeLeaveChannel);
  // The state changes even if the send failed. RecvLeaveChannel later hides the match state and
  // queues the closing of the connection.
  m_MatchState = kMatchLeaving;
  return result;
}

// Leaves the match but not the channel; RecvLeaveGame sends the channel request when the server's
// message arrives.
void CNetWorkCtrl::SendLeaveGame() {
  engine::Log("SendLeaveGame");
  SendArenaAccount(proto::kCodeLeaveGame);
}

// Writes the account followed by one fixed-size record for each party place, in party order. The
// receiver reads the records by position, so an empty place must still be written.
void CNetWorkCtrl::FillReadyGame(uint8_t* body) {
  proto::PutU64(body, 0, netbody::CurrentAccount());
  const int* items = GetNetArenaLinks().itemSelect;
  for (int place = 0; place < proto::kArenaPartyPlaces; ++place) {
    ACCOUNTUNITINFO info{};
    int at = -1;
    if (g_UnitSlot != nullptr) {
      const int hero = g_UnitSlot->party[place];
      // The party holds hero ids, while the attributes are read by slot index, so the id is looked
      // up first. A negative result at either step marks the place empty.
      at = hero >= 0 ? g_UnitSlot->GetUnitSlot(hero) : -1;
    }
    // A missing unit table leaves the index at -1, so the first test also keeps the null pointer
    // from being used.
    if (at < 0 || !g_UnitSlot->GetTotalUnitAttr2(at, &info)) {
      // An empty place: the opponent must not fight a hero this device does not field.
      info = ACCOUNTUNITINFO{};
      info.hero = proto::kArenaEmptyHero;
      info.weaponItem = -1;
    }
    // The item choice belongs to the whole party, so each record carries the same flags, empty
    // places included. This must come after the reset above, which would clear them.
    for (int i = 0; i < kNetArenaItems; ++i)
      info.arenaItem[i] = static_cast<int16_t>(items != nullptr && items[i] != 0 ? 1 : 0);
    std::memcpy(body + proto::kArenaAccountSize + place * proto::kArenaUnitRecordSize, &info, sizeof info);
  }
}

int CNetWorkCtrl::SendReadyGame() {
  FillReadyGame(Body(m_SendPacket));
  return SendArenaBody(proto::kCodeReadyGame, proto::kReadyGameSize);
}

int CNetWorkCtrl::SendStandBy() {
  return SendArenaAccount(proto::kCodeStandBy);
}

// RecvReadyGame calls this only on the room creator's device once the opponent's party is in, so
// one side of the pair asks for the start.
int CNetWorkCtrl::SendStartGame() {
  return SendArenaAccount(proto::kCodeStartGame);
}

int CNetWorkCtrl::SendGameData(char* data, int len) {
  // The length is checked before anything is copied, so the data cannot run past the packet's
  // body. Null data is accepted with length 0, and then the account goes out alone.
  if (len < 0 || len > kGameDataMax || (len > 0 && data == nullptr)) {
    engine::Log("SendGameData: %d bytes refused", len);
    return 0;
  }
  uint8_t* body = Body(m_SendPacket);
  proto::PutU64(body, 0, netbody::CurrentAccount());
  if (len > 0) std::memcpy(body + proto::kArenaAccountSize, data, static_cast<size_t>(len));
  return SendArenaBody(proto::kCodeGameData, proto::kArenaAccountSize + len);
}

// The values are not checked here. The receiving side drops an unknown kind or a value outside its
// range: focus accepts -1 to 3, so a 4 would be ignored there.
int CNetWorkCtrl::SendGameAction(int kind, int value) {
  uint8_t* body = Body(m_SendPacket);
  proto::PutU64(body, 0, netbody::CurrentAccount());
  proto::PutI32(body, proto::kActionKindAt, kind);
  proto::PutI32(body, proto::kActionValueAt, value);
  return SendArenaBody(proto::kCodeGameAction, proto::kGameActionSize);
}

// The data must begin with the four-byte random cursor, followed by the 30 board kinds and
// anything after them. The length counts the cursor too, so 34 is the shortest snapshot
// RecvSnapshot accepts: 4 + 30.
int CNetWorkCtrl::SendSync(char* data, int len) {
  engine::Log("SEND SYNC");
  if (len < 0 || len > proto::kSyncMax || (len > 0 && data == nullptr)) {
    engine::Log("SendSync: %d bytes refused", len);
    return 0;
  }
  uint8_t* body = Body(m_SendPacket);
  proto::PutU64(body, 0, netbody::CurrentAccount());
  proto::PutI32(body, proto::kActionKindAt, proto::kActionSync);
  proto::PutI32(body, proto::kSyncLengthAt, len);
  if (len > 0) std::memcpy(body + proto::kSyncCursorAt, data, static_cast<size_t>(len));
  return SendArenaBody(proto::kCodeGameAction, proto::kSyncCursorAt + len);
}

// The name travels without a terminator, its length in front, cut to kArenaNickMax. With no
// nickname installed the length is 0, but the streak and grade still go out. The receiver keeps
// the grade as g_OppGrade, which SendResult uses for the loss.
int CNetWorkCtrl::SendNickName() {
  const NetProgressLinks& links = GetNetProgressLinks();
  size_t n = 0;
  if (links.nickName != nullptr && links.nickNameSize > 0)
    n = std::min<size_t>(strnlen(links.nickName, links.nickNameSize), proto::kArenaNickMax);
  uint8_t* body = Body(m_SendPacket);
  proto::PutU64(body, 0, netbody::CurrentAccount());
  proto::PutI32(body, proto::kActionKindAt, proto::kActionNickName);
  proto::PutI32(body, proto::kNickWinAt, g_ArenaContinueWin);
  proto::PutI32(body, proto::kNickGradeAt, g_UserGrade);
  proto::PutI32(body, proto::kNickLengthAt, static_cast<int32_t>(n));
  if (n > 0) std::memcpy(body + proto::kNickTextAt, links.nickName, n);
  return SendArenaBody(proto::kCodeGameAction, proto::kNickTextAt + static_cast<int>(n));
}

int CNetWorkCtrl::SendTurnChange() {
  return SendArenaAccount(proto::kCodeTurnChange);
}

int CNetWorkCtrl::SendResult(bool win) {
  // A loss sends nothing: the server decides it once the winner's result arrives.
  if (!win) return kSendSkipped;
  uint8_t* body = Body(m_SendPacket);
  proto::PutU64(body, 0, netbody::CurrentAccount());
  proto::PutU64(body, proto::kResultOpponentAt, ArenaOpponentAccount());
  // The gain is worked out from the streak before this win, so the increment must stay below: with
  // two wins behind, the gain uses 2 and the streak then becomes 3.
  proto::PutI32(body, proto::kResultGainAt, proto::ArenaWinGain(g_ArenaContinueWin, g_UserGrade));
  proto::PutI32(body, proto::kResultLossAt, proto::ArenaLossChange(g_OppGrade));
  ++g_ArenaContinueWin;
  // Tells RecvResult that this win is already in the streak, so it is not counted twice.
  // RecvStartGame clears it for the next match.
  m_ArenaResultSent = true;
  return SendArenaBody(proto::kCodeResult, proto::kResultRequestSize);
}
