// The account messages: registering a new account, checking a typed account name, and the
// account values (level, gold, diamonds, costumes, arena standing, SP, tickets, friendship
// points) the server keeps and gives back.
#include <algorithm>
#include <cstring>

#include "data/CMissionCtrlGlobals.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "data/SaveHooks.h"
#include "engine/Log.h"
#include "net/AccountGlobals.h"
#include "net/CNetWorkCtrl.h"
#include "net/NetBodies.h"
#include "net/NetProgressLinks.h"
#include "proto/AccountMessages.h"

namespace {

// Scene messages these answers send.
constexpr int kMessRegistered = 10000;
constexpr int kMessNameRefused = 33;
constexpr int kMessUserInfo = 34;
constexpr int kCostumeMax = 5;

}  // namespace

int CNetWorkCtrl::SendRegistUser() {
  engine::Log("SendRegistUser()");
  // The body is the device id's raw bytes with no account number, because the server assigns that
  // in its answer.
  std::memcpy(m_SendPacket->body, g_DeviceID, proto::kRegistUserRequestSize);
  const int result = SendBody(proto::kCodeRegistUser, proto::kRegistUserRequestSize);
  // The first eight bytes of the device id are read as a number for the log line only. The logged
  // length is 0 unless the whole send succeeded.
  uint64_t device = 0;
  std::memcpy(&device, g_DeviceID, sizeof device);
  engine::Log("%d state   %llu len = %d", GetState(), static_cast<unsigned long long>(device),
              result == kSendDone ? proto::kHeaderSize + proto::kRegistUserRequestSize : 0);
  return result;
}

// The answer holds a result at byte 0 and the account number at byte 4. The account is stored
// whatever the result is, and before the scene is told, so the scene must judge success by the
// result it gets.
void CNetWorkCtrl::RecvRegistUser(const proto::PacketView& packet) {
  EndWait();
  const int32_t result = proto::GetI32(packet.Body(), 0);
  netbody::SetAccount(proto::GetU64(packet.Body(), 4));
  SendSceneMess(kMessRegistered, result, 0, 0);
}

int CNetWorkCtrl::SendCheckAccount() {
  // The field is 64 bytes: at most 63 of the typed name, always terminated.
  uint8_t* body = reinterpret_cast<uint8_t*>(m_SendPacket->body);
  std::memset(body, 0, proto::kCheckAccountRequestSize);
  // The length is bounded by the input buffer, so a name that fills it without a terminator is not
  // read past its end.
  const size_t n = strnlen(g_strInputID, sizeof g_strInputID);
  std::memcpy(body, g_strInputID, std::min<size_t>(n, proto::kCheckAccountNameMax));
  return SendBody(proto::kCodeCheckAccount, proto::kCheckAccountRequestSize);
}

// Only the answer 1 accepts the name, and it queues the registration at once. With any other value
// nothing is queued and the scene hears that the name was refused.
void CNetWorkCtrl::RecvCheckAccount(const proto::PacketView& packet) {
  EndWait();
  if (proto::GetI32(packet.Body(), 0) == 1) {
    g_invalidID = 0;
    RegistPacket(proto::kCodeRegistUser, -1, -1, -1);
  } else {
    SendSceneMess(kMessNameRefused, 0, 0, 0);
  }
}

// The account is looked up by device id, since its number may not be known yet; RecvGetUserInfo
// stores the number from the answer.
int CNetWorkCtrl::SendGetUserInfo() {
  std::memcpy(m_SendPacket->body, g_DeviceID, kDeviceIdSize);
  return SendBody(proto::kCodeGetUserInfo, kDeviceIdSize);
}

void CNetWorkCtrl::RecvGetUserInfo(const proto::PacketView& packet) {
  EndWait();
  proto::UserValues v;
  // An answer that cannot be read changes no value and sends no scene message, but the wait has
  // already ended.
  if (!proto::ReadUserInfoAnswer(packet, &v)) return;
  netbody::SetAccount(v.account);
  CEncryption& enc = netbody::Enc();
  enc.SetValue(&g_GOLD, v.gold);
  enc.SetValue(&g_Jewel, v.jewel);
  // A costume value above 5 is stored as 0, while 5 itself is kept.
  for (int i = 0; i < kCostumeCount; ++i) g_Costume[i] = v.costume[i] > kCostumeMax ? 0 : v.costume[i];
  g_EnterPoint = v.enterPoint;
  g_SP = v.sp;
  g_UserGrade = v.grade;
  g_MyGameScore = v.score;
  g_ArenaContinueWin = v.winStreak;
  g_PlayArenaCnt = v.arenaCount;
  // The stored day is one less than the server's and never negative: 5 becomes 4, and both 1 and 0
  // become 0.
  g_AttendDay = std::max(0, v.attendDay - 1);
  g_BuddyPoint = v.buddyPoint;
  g_MP = v.mp;
  // Without the unit table, the level, slots and experience are dropped and the SP stays uncapped.
  // With it, 120 SP against a maximum of 100 is stored as 100.
  if (g_UnitSlot != nullptr) {
    g_UnitSlot->accountLevel = v.level;
    g_UnitSlot->invenSlots = v.invenSlots;
    g_UnitSlot->accountExp = v.exp;
    g_SP = std::min(g_SP, g_UnitSlot->GetMaxSP());
  }
  const NetProgressLinks& links = GetNetProgressLinks();
  if (links.nickName != nullptr && links.nickNameSize > 0) {
    // Clearing the field and copying at most one byte less than its size keeps the nickname
    // terminated, even when it is cut.
    std::memset(links.nickName, 0, links.nickNameSize);
    std::strncpy(links.nickName, v.nickName, links.nickNameSize - 1);
  }
  SendSceneMess(kMessUserInfo, v.account != 0 ? 1 : 0, 0, 0);
}

// Gathers the current globals into one record, reading gold and diamonds through the encryption
// object because they are stored guarded. Without the unit table, its four values go out as
// UserValues initialises them.
int CNetWorkCtrl::SendUpdateUserInfo() {
  engine::Log("SendUpdateUserInfo");
  proto::UserValues v;
  v.account = netbody::CurrentAccount();
  CEncryption& enc = netbody::Enc();
  v.gold = enc.GetValue(&g_GOLD);
  v.jewel = enc.GetValue(&g_Jewel);
  for (int i = 0; i < kCostumeCount; ++i) v.costume[i] = g_Costume[i];
  v.grade = g_UserGrade;
  v.winStreak = g_ArenaContinueWin;
  v.arenaCount = g_PlayArenaCnt;
  v.sp = g_SP;
  v.enterPoint = g_EnterPoint;
  // During an arena match g_MP is the match's SP; the account keeps the SP put aside at its start.
  v.mp = g_Dungeon == kBattleArena ? g_RememberSP : g_MP;
  v.buddyPoint = g_BuddyPoint;
  if (g_UnitSlot != nullptr) {
    v.level = g_UnitSlot->accountLevel;
    v.exp = g_UnitSlot->accountExp;
    v.maxSp = g_UnitSlot->GetMaxSP();
    v.invenSlots = g_UnitSlot->invenSlots;
  }
  proto::WriteUserInfoUpdate(reinterpret_cast<uint8_t*>(m_SendPacket->body), v);
  return SendBody(proto::kCodeUpdateUserInfo, proto::kUserInfoUpdateSize);
}

void CNetWorkCtrl::RecvUpdataUserInfo(const proto::PacketView&) {
  EndWait();
}

int CNetWorkCtrl::EndLog() {
  proto::PutU64(reinterpret_cast<uint8_t*>(m_SendPacket->body), 0, netbody::CurrentAccount());
  const int result = SendBody(proto::kCodeEndLog, proto::kAccountIdSize);
  const NetProgressLinks& links = GetNetProgressLinks();
  // The exit flag is raised whatever the send returned, so a lost connection does not keep the
  // game open.
  if (links.exitGame != nullptr) *links.exitGame = 1;
  return result;
}
