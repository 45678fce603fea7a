// The popup's hooks into the network, mission and friend code, the purchase code, the message
// singleton and the one reset of every global of the control tables and the popup.
#include "engine/Log.h"
#include "render/CMessage.h"

CMessage* g_Message = nullptr;
int g_BuyItemCode = 0;

namespace {

RegistPacketHook g_RegistPacketHook = nullptr;
LobbyMissionHook g_LobbyMissionHook = nullptr;
FriendPortraitHook g_FriendPortraitHook = nullptr;
OpponentPortraitHook g_OpponentPortraitHook = nullptr;

}  // namespace

void SetRegistPacketHook(RegistPacketHook hook) {
  g_RegistPacketHook = hook;
}

void SetLobbyMissionHook(LobbyMissionHook hook) {
  g_LobbyMissionHook = hook;
}

void SetFriendPortraitHook(FriendPortraitHook hook) {
  g_FriendPortraitHook = hook;
}

void SetOpponentPortraitHook(OpponentPortraitHook hook) {
  g_OpponentPortraitHook = hook;
}

void CallRegistPacket(int key, int p1, int p2, int p3) {
  if (g_RegistPacketHook == nullptr) {
    engine::Log("RegistPacket(%d) skipped: no network controller", key);
    return;
  }
  g_RegistPacketHook(key, p1, p2, p3);
}

void CallLobbyMission(int type, int value, int extra) {
  if (g_LobbyMissionHook == nullptr) {
    engine::Log("CheckLobbyMission(%d) skipped: no mission controller", type);
    return;
  }
  g_LobbyMissionHook(type, value, extra);
}

// Drawing asks every frame: these stay quiet when unset (opening the popup says so once).
int CallFriendPortrait(int index) {
  return g_FriendPortraitHook != nullptr ? g_FriendPortraitHook(index) : -1;
}

int CallOpponentPortrait() {
  return g_OpponentPortraitHook != nullptr ? g_OpponentPortraitHook() : -1;
}

bool HasFriendPortraitHook() {
  return g_FriendPortraitHook != nullptr;
}

bool HasOpponentPortraitHook() {
  return g_OpponentPortraitHook != nullptr;
}

void ResetUIGlobals() {
  delete g_Message;
  g_Message = nullptr;
  delete g_UICtrl;
  g_UICtrl = nullptr;
  delete g_FriendCtrl;
  g_FriendCtrl = nullptr;
  g_PopupCtrl = 0;
  g_SPBuyPop = 0;
  g_RegistBtn = 0;
  g_MainScrollStop = 0;
  g_BuyItemCode = 0;
  g_RegistPacketHook = nullptr;
  g_LobbyMissionHook = nullptr;
  g_FriendPortraitHook = nullptr;
  g_OpponentPortraitHook = nullptr;
}
