// The resets of the frame loop's globals and of the whole game.
#include "frame/FrameReset.h"

#include <cstring>

#include "battle/CGameBattleGlobals.h"
#include "battle/CGameBattleLinks.h"
#include "battle/CUnitCtrl.h"
#include "battle/CUnitCtrlHooks.h"
#include "data/CMissionCtrlGlobals.h"
#include "data/CUnitSlotGlobals.h"
#include "data/DataGlobals.h"
#include "data/IProcess.h"
#include "data/SaveHooks.h"
#include "engine/Hooks.h"
#include "field/CAStar.h"
#include "field/CFieldItem.h"
#include "field/CMapCtrl.h"
#include "field/CScriptManager.h"
#include "field/FieldGlobals.h"
#include "field/ScriptGlobals.h"
#include "frame/CGameManager.h"
#include "frame/EditInput.h"
#include "frame/FrameGlobals.h"
#include "frame/FrameTimers.h"
#include "frame/HostBanner.h"
#include "lobby/CGameLobby.h"
#include "lobby/LobbyGlobals.h"
#include "lobby/LobbyLinks.h"
#include "lobby/LobbyScreens.h"
#include "net/AccountGlobals.h"
#include "net/ArenaGlobals.h"
#include "net/CHttpCtrl2.h"
#include "net/CNetWorkCtrl.h"
#include "net/HttpGlobals.h"
#include "net/NetGlobals.h"
#include "net/SocialGlobals.h"
#include "render/CMessage.h"
#include "render/CQuestBox.h"
#include "render/Font.h"
#include "render/Graphics.h"
#include "render/Sound.h"
#include "save/CFileManager.h"
#include "save/SaveState.h"

namespace {

template <class T>
void Delete(T*& object) {
  delete object;
  object = nullptr;
}

}  // namespace

void ResetFrameGlobals() {
  Delete(g_Proc);
  Delete(g_NetWorkBox);
  NextState = 0;
  g_StartBlack = 1;
  OldID = kNoTouch;
  g_TickTime = 0;
  g_ExitGame = 0;
  g_ReStart = 0;
  g_NetClose = 0;

  g_SpChargeTimer = kSpChargeMillis;
  std::memset(g_UnityAdTimer, 0, sizeof g_UnityAdTimer);
  g_VungleTimer = _ADTIMER{};
  g_MinUnityTimerSlot = -1;
  std::memset(g_EventTimer, 0, sizeof g_EventTimer);
  std::memset(g_RaidTimer, 0, sizeof g_RaidTimer);
  std::memset(g_EventTimeData, 0, sizeof g_EventTimeData);
  std::memset(g_RaidTimeData, 0, sizeof g_RaidTimeData);

  g_hideckeckCnt = 0;
  g_hidecheckTime = 0;
  g_LoadBanner = 0;
  g_BannerCheckTimer = 0;
  g_WaitBanner = 0;
  bannerCnt = 0;

  g_InputType = 0;
  g_InputPos = 0;
  g_InputState = 0;
  g_NickButtonSet = 0;
  CGameManager::SetSubSceneFactory(nullptr);
}

void ResetGame() {
  ResetFrameGlobals();

  // Field and lobby.
  if (g_UnitCtrl != nullptr) g_UnitCtrl->Free();
  Delete(g_UnitCtrl);
  if (g_Script != nullptr) g_Script->Free();
  Delete(g_Script);
  Delete(g_BattleScript);
  ResetScriptGlobals();
  Delete(g_MapCtrl);
  Delete(g_Aster);
  Delete(g_FieldItem);
  Delete(g_Box);
  g_ScriptIndex = 0;
  g_ScriptMapLoad = 0;
  g_TalkUnitIndex = 0;
  g_DetailTuto = 0;
  ResetLobbyGlobals();
  ResetLobbyLinks();
  ResetLobbyScreenOpeners();

  // Save and network.
  Delete(g_FileManager);
  g_LoadX = kNoLoadPos;
  g_LoadY = kNoLoadPos;
  g_LoadScrollX = 0;
  g_LoadScrollY = 0;
  ResetSaveState();
  Delete(g_NetWorkCtrl);
  Delete(g_HttpCtrl);
  ResetNetGlobals();
  ResetAccountGlobals();
  ResetSocialGlobals();
  ResetArenaGlobals();
  ResetHttpGlobals();

  // Battle, presentation and data.
  ResetBattleLinks();
  ResetBattleGlobals();
  ResetUnitGlobals();
  ResetUIGlobals();
  Delete(g_Sound);
  for (int& option : g_GameOption) option = 1;
  Delete(g_Font);
  Delete(g_Grp);
  ResetMissionGlobals();
  ResetItemRosterGlobals();
  ResetSaveHooks();
  engine::ResetMissingHooks();
  ResetDataGlobals();
}
