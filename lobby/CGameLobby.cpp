// The lobby's flow: building the scene, bringing it to rest (first start, the new day, the empty
// party, the new hero), the per-frame step and the release.
#include "lobby/CGameLobby.h"
#include "lobby/LobbyShared.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "battle/CEffectCtrl.h"
#include "battle/CGameBattleGlobals.h"
#include "battle/CUnitCtrl.h"
#include "battle/CUnitCtrlHooks.h"
#include "data/CDungeonInfo.h"
#include "data/CInventory.h"
#include "data/CMissionCtrl.h"
#include "data/CMissionCtrlGlobals.h"
#include "data/CMissionCtrlTables.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "data/CUtil.h"
#include "data/DataFileCtrl.h"
#include "data/DataGlobals.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "field/CScriptManager.h"
#include "field/FieldGlobals.h"
#include "field/ScriptGlobals.h"
#include "lobby/DungeonSelect.h"
#include "lobby/LobbyGlobals.h"
#include "lobby/LobbyLinks.h"
#include "lobby/LobbyScreens.h"
#include "net/CNetWorkCtrl.h"
#include "net/NetGlobals.h"
#include "render/CMessage.h"
#include "render/CQuestBox.h"
#include "render/CUICtrl.h"
#include "render/Font.h"
#include "render/Graphics.h"
#include "save/CFileManager.h"

namespace {

CGameLobby* g_Current = nullptr;

constexpr const char* kDungeonLists[3] = {"dungeon/technical/tclist.dun", "dungeon/raid/raidlist.dun",
                                          "dungeon/event/eventlist.dun"};
constexpr const char* kEnDungeonLists[3] = {"en_dungeon/technical/tclist.dun", "en_dungeon/raid/raidlist.dun",
                                            "en_dungeon/event/eventlist.dun"};
constexpr int kEnforceEffectFirstSlot = 47;
constexpr int kEnforceEffectCount = 7;
constexpr int kFirstStartText = 61;
constexpr int kMatchTimeoutText = 72;
constexpr int kOpponentTextBefore = 280;
constexpr int kOpponentTextAfter = 281;
constexpr int64_t kMatchTimeoutMillis = 20000;
constexpr int kIdleEvery = 100;
constexpr int kDetailTutoDone = 2;
// The quest box of the lobby's notices: 20 x 10 tiles of 19 pixels on the dialog sheet.
constexpr int kBoxSheet = 77;
constexpr int kBoxTile = 19;
constexpr int kBoxCols = 20;
constexpr int kBoxRows = 10;

// Where the party stands: on the dais left of the game menu, the front pair a little lower.
constexpr int kPartyX[kPartyMax] = {100, 185, 270, 355};
constexpr int kPartyY[kPartyMax] = {318, 338, 318, 338};

int32_t NoticeInt(int offset) {
  int32_t v = 0;
  std::memcpy(&v, g_NotiMessage + offset, sizeof v);
  return v;
}

}  // namespace

CGameLobby::CGameLobby() = default;

CGameLobby::~CGameLobby() {
  // Free releases everything and leaves nulls; a lobby dropped without it (a reset tearing the
  // game down) still releases what it owns and leaves no current pointer behind.
  delete m_pUI;
  delete m_pPopUI;
  delete m_pHeroPopup;
  for (CDungeonInfo* d : m_pDungeonInfo) delete d;
  delete m_pUnitCtrl;
  delete m_pQuestBox;
  delete m_pNickField;
  if (g_Current == this) g_Current = nullptr;
}

CGameLobby* CGameLobby::GetCurrent() {
  return g_Current;
}

int CGameLobby::CheckInventory() {
  if (g_Invetory == nullptr || g_UnitSlot == nullptr) return 1;
  return g_Invetory->GetInventoryCount() >= g_UnitSlot->GetTotalInvenSlot() ? 0 : 1;
}

void CGameLobby::Init() {
  engine::Log("LOBBY IN");
  g_Current = this;
  PublishSummary();

  // The scene state and the controls.
  m_Tab = kTabNone;
  m_MenuY = -480;
  m_PopupLock = 0;
  m_SelectFor = -1;
  m_FriendSelCnt = m_ItemSelCnt = 0;
  g_ZoomFix = 0;
  g_SPBuyPop = 0;
  g_RegistBtn = 0;
  g_PopupCtrl = 0;
  if (g_Message != nullptr) g_Message->InitPopUp();
  for (int& s : g_FriendSelect)
    if (s == 1) s = 0;
  for (int& s : g_ItemSelect) s = 0;
  delete m_pUI;
  m_pUI = new CUICtrl();
  delete m_pPopUI;
  m_pPopUI = new CUICtrl();
  CreateControls();

  // The three dungeon lists.
  for (int i = 0; i < 3; ++i) {
    delete m_pDungeonInfo[i];
    m_pDungeonInfo[i] = new CDungeonInfo();
    m_pDungeonInfo[i]->Load(g_Korean ? kDungeonLists[i] : kEnDungeonLists[i]);
  }

  // The party's unit controller.
  delete m_pUnitCtrl;
  m_pUnitCtrl = new CUnitCtrl();

  // The enforcement effects.
  char name[40];
  if (g_Grp != nullptr) {
    for (int i = 0; i < kEnforceEffectCount; ++i) {
      std::snprintf(name, sizeof name, "enforce/effect_%d", i + 1);
      g_Grp->LoadSprite(kEnforceEffectFirstSlot + i, name);
    }
  }

  // The lobby tutorial.
  if (g_LobbyScriptSet) {
    delete g_LobbyScript;
    g_LobbyScript = new CScriptManager();
    g_LobbyScript->Load(g_Korean ? "map/thema0/l0.sct" : "en_map/thema0/l0.sct");
    g_LobbyScript->screenEffect = kScreenFadeInBlack;
  }

  // The offer to befriend the last arena opponent.
  if (g_RegistFriend && g_Message != nullptr) {
    char text[kPopupTextMax + 1];
    std::snprintf(text, sizeof text, "%s %s %s", LanguageText(kOpponentTextBefore), g_strOppName,
                  LanguageText(kOpponentTextAfter));
    g_Message->CreatePopUp(kPopupOpponent, "FRIEND", text, "", kPopupTwoButtons, -1, 0, -1, 0);
    g_RegistFriend = 0;
  }

  // At rest.
  const bool fromArena = g_Dungeon == 2;
  StandByLobby();
  if (fromArena) g_Dungeon = 0;
  if (g_Grp != nullptr && m_pNickField == nullptr) m_pNickField = g_Grp->LoadImage("nickfiled");
  LobbyShowBarBanner(0);
  if (g_FirstLobby && LobbyIsBannerLoaded()) LobbySetAdMob(2);
  g_FirstLobby = 0;
  g_UploadDataState = 0;
  // A battle's level-up is shown once the lobby is up.
  if (g_LevelPop) OpenLevelUpPopup();
}

void CGameLobby::StandByLobby() {
  if (g_Mission != nullptr) g_Mission->CheckLobbyMission(kLobbyEventArenaGrade, 0, 0);

  // The first login of a new day.
  if (NoticeInt(kNoticeNewDayOffset) == 1) {
    g_Attend = 1;
    for (_LOBBYMISSION& m : g_DayMission)
      if (m.lmState == kLobbyTaken) m.lmState = kLobbyRunning;
    if (g_FileManager != nullptr) g_FileManager->SaveMission();
    if (g_Mission != nullptr) g_Mission->CheckLobbyMission(kLobbyEventGameLoaded, 0, 0);
    const int32_t cleared = 0;
    std::memcpy(g_NotiMessage + kNoticeNewDayOffset, &cleared, sizeof cleared);
  } else {
    g_Attend = 0;
  }

  // A new player's party.
  if (g_UnitSlot != nullptr && g_UnitSlot->partyCount == 0) {
    for (int hero = 0; hero < kPartyMax; ++hero) {
      g_UnitSlot->Insert(hero);
      g_UnitSlot->InsertParty(hero, hero);
    }
    SaveFile(kFileParty);
    SaveFile(kFileInventory);
  }

  // The party on screen.
  LoadParty();

  // Attendance.
  if (g_Attend) OpenScreen(LobbyScreen::kAttend, kTabAttend, 0);

  // The first start: a box that says where to begin, which the player closes.
  if (g_DetailTuto == kDetailTutoDone) {
    g_FirstStart = 0;
    SaveFile(kFileTutorial);
  }
  if (g_FirstStart && g_LobbyScript == nullptr) ShowFirstStartBox();

  // Coming back from the arena or a dungeon list: their screens reopen them.
  if (g_Dungeon == 2) OpenScreen(LobbyScreen::kArena, kTabArena, 0);
  if (g_Dungeon == 1) OpenScreen(LobbyScreen::kDungeon, kTabNone, kSelReturn + g_DungeonType);

  // A hero was obtained.
  if (g_GetHeroIdx != -1) ShowNewHero();

  // Missions changed while away.
  if (g_MissionPakcetRegist) {
    if (g_FileManager != nullptr) g_FileManager->SaveMission();
    Regist(3025);
    g_MissionPakcetRegist = 0;
  }
}

void CGameLobby::ShowFirstStartBox() {
  if (g_Box != nullptr) return;
  g_Box = new CQuestBox();
  g_Box->Create(kBoxSheet, 0, 400, 240, kBoxTile, kBoxTile, kBoxCols, kBoxRows, LanguageText(kFirstStartText),
                kQuestBoxPlain, 0);
}

void CGameLobby::ShowNewHero() {
  if (g_UnitSlot == nullptr) return;
  g_UnitSlot->Insert(g_GetHeroIdx);
  SaveFile(kFileInventory);
  if (g_Grp != nullptr && g_GetHeroIdx >= kFirstRandomHero && g_GetHeroIdx <= kLastRandomHero) {
    char name[24];
    std::snprintf(name, sizeof name, "face/face%d", g_heroface[g_GetHeroIdx - kFirstRandomHero]);
    g_Grp->LoadSprite(kHeroFaceSheet, name);
  }
  delete m_pHeroPopup;
  m_pHeroPopup = new CUICtrl();
  m_pHeroPopup->Create(kUITypeButton, kCtrlHeroExchange, 260, 386, 0, 0);
  m_pHeroPopup->SetImage(kCtrlHeroExchange, 23, 1);
  m_pHeroPopup->SetSecondImage(kCtrlHeroExchange, 24, 8);
  m_pHeroPopup->SetNumber(kCtrlHeroExchange, 21, kHeroSwapPrice, 30, 0, 1);
  m_pHeroPopup->Create(kUITypeButton, kCtrlHeroAccept, 592, 44, 0, 0);
  m_pHeroPopup->SetImage(kCtrlHeroAccept, 23, 5);
  m_pHeroPopup->SetSecondImage(kCtrlHeroAccept, 24, 9);
}

void CGameLobby::LoadParty() {
  if (m_pUnitCtrl == nullptr || g_UnitSlot == nullptr) return;
  for (int place = 0; place < kPartyMax; ++place) {
    const int hero = g_UnitSlot->party[place];
    if (hero == m_PartyHero[place]) continue;
    if (m_PartyHero[place] >= 0) m_pUnitCtrl->Free(place);
    m_PartyHero[place] = hero;
    if (hero < 0) continue;
    m_pUnitCtrl->LoadUnitData(place, hero, false);
    g_UnitSlot->SetLoadUnitSlot(hero, place);
  }
  PlaceParty();
}

void CGameLobby::PlaceParty() {
  for (int place = 0; place < kPartyMax; ++place) {
    _UNITDATA* u = m_pUnitCtrl->GetUnit(place);
    m_PartyX[place] = kPartyX[place];
    m_PartyY[place] = kPartyY[place];
    if (u == nullptr || u->unitId < 0) continue;
    u->x = kPartyX[place];
    u->y = kPartyY[place];
    u->position = static_cast<int16_t>(place);
  }
}

void CGameLobby::ReleaseClosed() {
  m_pClosedScreen.reset();
  m_pClosedHeroPopup.reset();
}

void CGameLobby::Process() {
  ReleaseClosed();
  ++m_Frame;
  CheckDayChange();

  // The new-hero popup, the tutorial script, the fade.
  if (m_pHeroPopup != nullptr) m_pHeroPopup->Process();
  if (g_LobbyScript != nullptr) {
    g_LobbyScript->Process();
    // The tutorial's last command asks to leave it; the script goes only after its own step.
    if (g_ScriptMapLoad && g_SetTitle) {
      g_ScriptMapLoad = g_SetTitle = 0;
      SendMess(kLobbyMessScriptDone, 0, 0, 0);
    }
  }
  if (m_Tab != kTabAttend) ProcessFade();

  // The arena's wait for an opponent runs out.
  if (m_MatchStart >= 0 && static_cast<int64_t>(CUtil::_TimeGetTime()) - m_MatchStart > kMatchTimeoutMillis) {
    m_MatchStart = -1;
    m_pUI->SetEnable(470, 1);
    delete m_pQuestBox;
    m_pQuestBox = new CQuestBox();
    m_pQuestBox->Create(kBoxSheet, 0, 400, 240, kBoxTile, kBoxTile, kBoxCols, kBoxRows,
                        LanguageText(kMatchTimeoutText), kQuestBoxPlain, 0);
    if (g_NetWorkCtrl != nullptr) g_NetWorkCtrl->SendLeaveGame();
    SendMess(kLobbyMessMatchEnd, 0, 0, 0);
  }
  if (m_pQuestBox != nullptr) {
    m_pQuestBox->Process();
    if (m_pQuestBox->IsClosed()) {
      delete m_pQuestBox;
      m_pQuestBox = nullptr;
    }
  }

  // The nickname can be checked once something is typed.
  if (m_NickInput) m_pPopUI->SetEnable(kCtrlCheckNick, g_TmpNickName[0] != '\0' ? 1 : 0);
  m_pUI->Process();
  m_pPopUI->Process();
  if (g_Message != nullptr) {
    g_Message->UIProcess();
    g_Message->Process();
  }
  if ((m_FriendPopup || m_ItemPopup) && g_FriendCtrl != nullptr) g_FriendCtrl->Process();

  // Modal screens take the frame alone.
  if (g_Box != nullptr) {
    g_Box->Process();
    if (g_Box->IsClosed()) {
      delete g_Box;
      g_Box = nullptr;
    }
    return;
  }
  if (m_pScreen != nullptr) {
    m_pScreen->Process();
    if (m_pScreen->IsDone()) CloseScreen();
    if (m_Tab == kTabShop || m_Tab == kTabHero) return;
  }

  // The leaves, the party and the game menu.
  ProcessLeaves();
  ProcessParty();
  ProcessGameMenu();
}

void CGameLobby::CheckDayChange() {
  if (g_FileManager == nullptr || !g_FileManager->m_bDayChecked || g_Util == nullptr) return;
  _TIMERDATA now{};
  g_Util->GetDate(&now);
  if (now.month == g_FileManager->m_SaveMonth && now.day == g_FileManager->m_SaveDay) return;
  g_FileManager->m_SaveMonth = now.month;
  g_FileManager->m_SaveDay = now.day;
  g_FileManager->Insert(kJobSave, kFileDay);
  FillDayMissions(&LanguageText);
  g_FileManager->SaveMission();
}

void CGameLobby::ProcessParty() {
  if (m_pUnitCtrl == nullptr) return;
  // Now and then one hero stretches: the idle motion starts over.
  if (m_Frame % kIdleEvery == 0) {
    const int place = static_cast<int>(lrand48() % kPartyMax);
    _UNITDATA* u = m_pUnitCtrl->GetUnit(place);
    if (u != nullptr && u->unitId >= 0 && u->action == kActionIdle) {
      u->frameIndex = 0;
      u->frameTick = 0;
    }
  }
  for (int place = 0; place < kPartyMax; ++place) {
    if (m_PartyHero[place] < 0) continue;
    m_pUnitCtrl->Unit_BattleProc(place);
    // The lobby's heroes stay on their places whatever their motion moves.
    _UNITDATA* u = m_pUnitCtrl->GetUnit(place);
    u->x = m_PartyX[place];
    u->y = m_PartyY[place];
  }
}

void CGameLobby::ProcessGameMenu() {
  // The menu drops in from above, halving the distance left each frame.
  if (m_MenuY < 0) {
    m_MenuY /= 2;
  }
  const int y = m_MenuY + 240;
  for (int id = kCtrlStory; id <= kCtrlArena; ++id) m_pUI->SetPos(id, 630, y);
}

void CGameLobby::Free() {
  engine::Log("LOBBY OUT");
  CloseScreen();
  ReleaseClosed();
  if (m_NickInput) CloseNickInput();
  delete m_pUI;
  m_pUI = nullptr;
  delete m_pPopUI;
  m_pPopUI = nullptr;
  delete m_pHeroPopup;
  m_pHeroPopup = nullptr;
  for (CDungeonInfo*& d : m_pDungeonInfo) {
    delete d;
    d = nullptr;
  }
  delete m_pUnitCtrl;
  m_pUnitCtrl = nullptr;
  delete m_pQuestBox;
  m_pQuestBox = nullptr;
  delete g_Box;
  g_Box = nullptr;
  if (g_Message != nullptr) g_Message->InitPopUp();
  if (g_FriendCtrl != nullptr) FreeFriendPopUp();
  g_SPBuyPop = 0;
  g_RegistBtn = 0;
  g_PopupCtrl = 0;
  if (g_Grp != nullptr)
    for (int i = 0; i < kEnforceEffectCount; ++i) g_Grp->UnloadSprite(kEnforceEffectFirstSlot + i);
  delete m_pNickField;
  m_pNickField = nullptr;
  if (g_Current == this) g_Current = nullptr;
}
