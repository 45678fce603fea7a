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
#include "save/SaveWriter.h"

namespace {

// Long enough for a full queue of commits on a loaded machine.
constexpr int kResetWritesWaitMs = 30000;

// Takes the pointer by reference so that the global itself becomes null, not a copy. Deleting null
// does nothing, so a singleton that was never built, or a second reset, needs no test. T must be a
// complete type here for its destructor to run, hence the class headers above.
template <class T>
void DeleteOwned(T*& object) {
  delete object;
  object = nullptr;
}

}  // namespace

void ResetFrameGlobals() {
  // ResetGame calls this function first, so the scene is destroyed while the field, network, sound
  // and sheet singletons still exist.
  DeleteOwned(g_Proc);
  DeleteOwned(g_NetWorkBox);
  NextState = 0;
  g_StartBlack = 1;
  OldID = kNoTouch;
  g_TickTime = 0;
  g_ExitGame = 0;
  g_ReStart = 0;
  g_NetClose = 0;

  // The recharge goes back to a full interval, unlike the countdowns below, where 0 means not
  // running.
  g_SpChargeTimer = kSpChargeMillis;
  std::memset(g_UnityAdTimer, 0, sizeof g_UnityAdTimer);
  g_VungleTimer = _ADTIMER{};
  // -1 means no slot, since 0 is a valid index.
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
  // Free has to run while the object still exists. The null test protects only that member call.
  DeleteOwned(g_UnitCtrl);
  if (g_Script != nullptr) g_Script->Free();
  DeleteOwned(g_Script);
  DeleteOwned(g_BattleScript);
  ResetScriptGlobals();
  DeleteOwned(g_MapCtrl);
  DeleteOwned(g_Aster);
  DeleteOwned(g_FieldItem);
  DeleteOwned(g_Box);
  g_ScriptIndex = 0;
  g_ScriptMapLoad = 0;
  g_TalkUnitIndex = 0;
  g_DetailTuto = 0;
  ResetLobbyGlobals();
  ResetLobbyLinks();
  ResetLobbyScreenOpeners();

  // Save and network. What this run handed to the writer thread lands now, while its save
  // folder still exists, and a failure of it is not reported to the next launch.
  GetSaveWriter().WaitIdle(kResetWritesWaitMs);
  // Has to follow the wait: a commit still in progress could add a failure after the list was
  // emptied. The wait is bounded by kResetWritesWaitMs, 30000 ms or 30 seconds.
  GetSaveWriter().TakeFailures(nullptr);
  // Goes after the wait, so the queued writes are given their time before the save manager
  // disappears.
  DeleteOwned(g_FileManager);
  g_LoadX = kNoLoadPos;
  g_LoadY = kNoLoadPos;
  g_LoadScrollX = 0;
  g_LoadScrollY = 0;
  ResetSaveState();
  DeleteOwned(g_NetWorkCtrl);
  DeleteOwned(g_HttpCtrl);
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
  DeleteOwned(g_Sound);
  // The reference makes the loop write into the array itself. Options start at 1, not 0.
  for (int& option : g_GameOption) option = 1;
  DeleteOwned(g_Font);
  // The sheets go after the scene, the field objects and the font, so those are destroyed while
  // g_Grp is still there.
  DeleteOwned(g_Grp);
  ResetMissionGlobals();
  ResetItemRosterGlobals();
  // The hooks that InstallGameHooks set are cleared by this and the link resets above, so it must
  // run again before the next game starts.
  ResetSaveHooks();
  engine::ResetMissingHooks();
  ResetDataGlobals();
}
