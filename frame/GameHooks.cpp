// Installs the lower folders' hooks with the save manager, the network controller, the missions
// and the current scene.
#include "frame/GameHooks.h"

#include "battle/CGameBattleLinks.h"
#include "data/CMissionCtrlGlobals.h"
#include "data/DataGlobals.h"
#include "data/SaveHooks.h"
#include "frame/FrameGlobals.h"
#include "frame/HostBanner.h"
#include "net/CNetWorkCtrl.h"
#include "render/CMessage.h"
#include "save/CFileManager.h"

namespace {

void SaveInventory() {
  if (g_FileManager != nullptr) g_FileManager->SaveInventory();
}

void SaveTimerInfo() {
  if (g_FileManager != nullptr) g_FileManager->SaveTimerInfo();
}

void RegistPacket(int key, int p1, int p2, int p3) {
  if (g_NetWorkCtrl != nullptr) g_NetWorkCtrl->RegistPacket(key, p1, p2, p3);
}

void SceneMessage(int type, int a, int b, int c) {
  SendProcMess(type, a, b, c);
}

void RequestScene(int next) {
  SetProcess(next);
}

}  // namespace

void InstallGameHooks() {
  SetSceneMessageFn(&SceneMessage);

  SaveHooks hooks;
  hooks.SaveInventory = &SaveInventory;
  hooks.SaveTimerInfo = &SaveTimerInfo;
  hooks.RegistPacket = &RegistPacket;
  hooks.CheckLobbyMission = &ForwardCheckLobbyMission;
  hooks.CheckMission = &ForwardCheckMission;
  SetSaveHooks(hooks);

  SetRegistPacketHook(&RegistPacket);
  SetLobbyMissionHook(&ForwardCheckLobbyMission);

  BattleLinks links;
  links.SetProcess = &RequestScene;
  links.ShowBarBanner = &ShowBarBanner;
  SetBattleLinks(links);

  InstallLobbyLinks();
}
