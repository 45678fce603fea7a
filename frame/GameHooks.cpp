// Installs the lower folders' hook tables with the save manager, the network controller, the
// missions, the battle's effects, the field and the current scene.
#include "frame/GameHooks.h"

#include "battle/CGameBattle.h"
#include "battle/CGameBattleLinks.h"
#include "data/CMissionCtrlGlobals.h"
#include "data/SaveHooks.h"
#include "engine/Log.h"
#include "field/FieldBattleLinks.h"
#include "field/FieldScreens.h"
#include "field/FieldScriptLinks.h"
#include "frame/DiamondOffer.h"
#include "frame/FrameGlobals.h"
#include "frame/HeroScreens.h"
#include "frame/HostBanner.h"
#include "frame/OptionScreens.h"
#include "lobby/CArenaScreen.h"
#include "lobby/CAttendScreen.h"
#include "lobby/CMissionScreen.h"
#include "lobby/LobbyGlobals.h"
#include "lobby/LobbyLinks.h"
#include "lobby/LobbyShop.h"
#include "net/CNetWorkCtrl.h"
#include "net/NetArenaLinks.h"
#include "net/NetProgressLinks.h"
#include "render/CMessage.h"
#include "render/CQuestBox.h"
#include "save/CFileManager.h"
#include "shop/CFieldShop.h"

namespace {

// The client keeps only the count of the server's friend list: an opponent is offered while the
// list has room; the server refuses a name already on it.
void OfferArenaFriend() {
  // Only raises the flag; no request is sent from here. An empty opponent name offers nothing, and
  // neither does a count that has reached kLobbyFriendCount, while one below it still does.
  if (g_FriendCnt < kLobbyFriendCount && g_strOppName[0] != 0) g_RegistFriend = 1;
}

// The manager is looked up at each call, so the hook can be installed before it is built and
// outlive its deletion in ResetGame. Without a manager the save is dropped silently; the two
// wrappers below do the same.
void SaveInventory() {
  if (g_FileManager != nullptr) g_FileManager->SaveInventory();
}

void SaveTimerInfo() {
  if (g_FileManager != nullptr) g_FileManager->SaveTimerInfo();
}

void SaveScriptIdx(const char* saveName, int value) {
  if (g_FileManager != nullptr) g_FileManager->SaveScriptIdx(saveName, value);
}

// Drops the scene's answer, so a caller of this hook cannot tell whether a scene was there to
// receive the message.
void SceneMessage(int type, int a, int b, int c) {
  SendProcMess(type, a, b, c);
}

// Wraps SetProcess because the link returns nothing, while SetProcess returns the scene number.
void RequestScene(int next) {
  SetProcess(next);
}

void QuestBoxProcess() {
  if (g_Box != nullptr) g_Box->Process();
}

void QuestBoxDraw() {
  if (g_Box != nullptr) g_Box->Draw();
}

}  // namespace

// Fills three local tables, hands them over, then runs the installers that set up their own
// tables, and checks for gaps last.
void InstallGameHooks() {
  SaveHooks data;
  UiHooks ui;
  BattleLinks battle;
  // Has to come before the assignments below, which overwrite its placeholders for GetStoryGroup
  // and SetFieldLeaderAction; called later, it would put them back over the real functions.
  // OpponentPortrait is not assigned again here, so its placeholder, which answers -1, stays in
  // use.
  InstallPendingHooks(&data, &ui, &battle);
  ui.FriendPortrait = &FriendPortrait;

  data.SaveInventory = &SaveInventory;
  data.SaveTimerInfo = &SaveTimerInfo;
  data.ScriptIdxSave = &SaveScriptIdx;
  data.RegistPacket = &CNetWorkCtrl::RegistRequest;
  data.LevelUpEffect = &CGameBattle::ShowLevelUpEffect;
  data.CheckLobbyMission = &ForwardCheckLobbyMission;
  data.CheckMission = &ForwardCheckMission;
  data.SceneMessage = &SceneMessage;
  data.ScriptItem = &FieldScriptItem;
  data.MissionBox = &FieldMissionBox;

  battle.GetStoryGroup = &FieldGetStoryGroup;
  battle.SetFieldLeaderAction = &FieldSetLeaderAction;
  battle.QuestBoxProcess = &QuestBoxProcess;
  battle.QuestBoxDraw = &QuestBoxDraw;
  battle.SetProcess = &RequestScene;
  battle.ShowBarBanner = &ShowBarBanner;
  battle.KeyPopDia = &KeyPopDia;
  battle.DrawPopDia = &DrawPopDia;
  battle.OfferArenaFriend = &OfferArenaFriend;
  battle.ScriptExists = &BattleScriptExists;
  battle.ScriptRunning = &BattleScriptRunning;
  battle.ScriptKeepFighting = &BattleScriptKeepFighting;
  battle.ScriptProcess = &BattleScriptProcess;
  battle.ScriptDraw = &BattleScriptDraw;
  battle.ScriptTouchIn = &BattleScriptTouchIn;
  battle.ScriptTouchMove = &BattleScriptTouchMove;
  battle.ScriptTouchOut = &BattleScriptTouchOut;
  battle.ScriptUnitDead = &BattleScriptUnitDead;
  battle.ScriptFree = &BattleScriptFree;
  battle.ScriptNotify = &BattleScriptNotify;
  battle.ScriptAsk = &BattleScriptAsk;

  // The tables are handed over only once filled: a field assigned to these locals belongs above
  // this point.
  SetSaveHooks(data);
  SetUiHooks(ui);
  SetBattleLinks(battle);
  InstallLobbyLinks();
  InstallNetProgressLinks();
  InstallNetArenaLinks();
  InstallHeroScreens();
  InstallLobbyShop();
  // Reads the current table, changes one field and writes it back. InstallHeroScreens has already
  // stored its functions there, so starting from an empty FieldScreens would lose them.
  FieldScreens fieldScreens = GetFieldScreens();
  fieldScreens.OpenShop = &OpenFieldShop;
  SetFieldScreens(fieldScreens);
  InstallOptionScreens();
  InstallMissionScreen();
  InstallAttendScreen();
  InstallArenaScreen();
  // Stays last, because a table checked before its installer ran would be reported as missing. A
  // gap is only logged, and the start continues.
  for (const std::string& name : MissingGameHooks())
    engine::Log("hook %s: nothing installs it", name.c_str());
}

// The helpers append to one list, so the names come out grouped by table in the order of the
// calls. A new hook table needs its own call here, or its gaps go unreported.
std::vector<std::string> MissingGameHooks() {
  std::vector<std::string> missing;
  AppendMissingSaveHooks(&missing);
  AppendMissingUiHooks(&missing);
  AppendMissingBattleLinks(&missing);
  AppendMissingLobbyLinks(&missing);
  AppendMissingNetProgressLinks(&missing);
  AppendMissingNetArenaLinks(&missing);
  return missing;
}
