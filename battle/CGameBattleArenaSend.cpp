// The arena battle's messages to the opponent, handed to the game-server controller.
#include "battle/ArenaSend.h"
#include "net/CNetWorkCtrl.h"

namespace {

char* AsChars(const uint8_t* data) {
  // The controller's senders take the bytes as the wire layout's char buffer; they only read it.
  return const_cast<char*>(reinterpret_cast<const char*>(data));
}

}  // namespace

void ArenaSendGameData(const uint8_t* data, int len) {
  if (g_NetWorkCtrl != nullptr) g_NetWorkCtrl->SendGameData(AsChars(data), len);
}

void ArenaSendGameAction(int action, int value) {
  if (g_NetWorkCtrl != nullptr) g_NetWorkCtrl->SendGameAction(action, value);
}

void ArenaSendSync(const uint8_t* data, int len) {
  if (g_NetWorkCtrl != nullptr) g_NetWorkCtrl->SendSync(AsChars(data), len);
}

void ArenaSendTurnChange() {
  if (g_NetWorkCtrl != nullptr) g_NetWorkCtrl->SendTurnChange();
}

void ArenaSendResult(bool win) {
  if (g_NetWorkCtrl != nullptr) g_NetWorkCtrl->SendResult(win);
}

void ArenaSendStandBy() {
  if (g_NetWorkCtrl != nullptr) g_NetWorkCtrl->SendStandBy();
}

void ArenaSendNickName() {
  if (g_NetWorkCtrl != nullptr) g_NetWorkCtrl->SendNickName();
}

void ArenaSendLeaveGame() {
  if (g_NetWorkCtrl != nullptr) g_NetWorkCtrl->SendLeaveGame();
}

void ArenaSendUpdateUserInfo() {
  if (g_NetWorkCtrl != nullptr) g_NetWorkCtrl->SendUpdateUserInfo();
}
