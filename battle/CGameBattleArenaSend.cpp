// The arena battle's messages to the opponent, handed to the game-server controller.
#include "battle/ArenaSend.h"
#include "net/CNetWorkCtrl.h"

namespace {

ArenaSendTap g_Tap = nullptr;

// Each sender that calls this does so before its own null check on the controller, so an installed
// tap sees the message even with no controller. The tap gets the caller's own pointer, not a copy,
// and a and b stay 0 for messages without arguments.
void Tap(ArenaSent what, int a = 0, int b = 0, const uint8_t* data = nullptr, int len = 0) {
  if (g_Tap != nullptr) g_Tap(ArenaSentMessage{what, a, b, data, len});
}

char* AsChars(const uint8_t* data) {
  // The controller's senders take the bytes as the wire layout's char buffer; they only read it.
  return const_cast<char*>(reinterpret_cast<const char*>(data));
}

}  // namespace

// One tap is held at a time: a new one replaces the last, and null turns the reporting off.
void SetArenaSendTap(ArenaSendTap tap) {
  g_Tap = tap;
}

void ArenaSendGameData(const uint8_t* data, int len) {
  Tap(ArenaSent::kGameData, 0, 0, data, len);
  if (g_NetWorkCtrl != nullptr) g_NetWorkCtrl->SendGameData(AsChars(data), len);
}

void ArenaSendGameAction(int action, int value) {
  Tap(ArenaSent::kAction, action, value);
  if (g_NetWorkCtrl != nullptr) g_NetWorkCtrl->SendGameAction(action, value);
}

void ArenaSendSync(const uint8_t* data, int len) {
  Tap(ArenaSent::kSync, 0, 0, data, len);
  if (g_NetWorkCtrl != nullptr) g_NetWorkCtrl->SendSync(AsChars(data), len);
}

void ArenaSendTurnChange() {
  Tap(ArenaSent::kTurnChange);
  if (g_NetWorkCtrl != nullptr) g_NetWorkCtrl->SendTurnChange();
}

// The tap receives the outcome in a, as 1 for a win and 0 for a loss.
void ArenaSendResult(bool win) {
  Tap(ArenaSent::kResult, win ? 1 : 0);
  if (g_NetWorkCtrl != nullptr) g_NetWorkCtrl->SendResult(win);
}

void ArenaSendStandBy() {
  Tap(ArenaSent::kStandBy);
  if (g_NetWorkCtrl != nullptr) g_NetWorkCtrl->SendStandBy();
}

void ArenaSendNickName() {
  Tap(ArenaSent::kNickName);
  if (g_NetWorkCtrl != nullptr) g_NetWorkCtrl->SendNickName();
}

void ArenaSendLeaveGame() {
  Tap(ArenaSent::kLeave);
  if (g_NetWorkCtrl != nullptr) g_NetWorkCtrl->SendLeaveGame();
}

// Unlike the other senders here, this one bypasses the tap, so code that watches the tap gets no
// record of it.
void ArenaSendUpdateUserInfo() {
  if (g_NetWorkCtrl != nullptr) g_NetWorkCtrl->SendUpdateUserInfo();
}
