// The lobby's messages: the notifications of SendMess and every control of CtrlMessageHandler.
// Controls of the sub-screens go to the open screen first; the story and dungeon selection and
// the screens not built yet are reached through their openers.
#include <cstring>

#include "battle/CUnitCtrl.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "engine/Log.h"
#include "field/CScriptManager.h"
#include "lobby/CGameLobby.h"
#include "lobby/LobbyGlobals.h"
#include "lobby/LobbyLinks.h"
#include "lobby/LobbyScreens.h"
#include "net/CNetWorkCtrl.h"
#include "net/NetGlobals.h"
#include "render/CMessage.h"
#include "render/CUICtrl.h"
#include "save/CFileManager.h"

namespace {

constexpr int kCheckNickKey = 3038;
constexpr int kNewHeroRow = 4;  // the accepted hero's unit, off the party's places

bool InRange(int v, int lo, int hi) {
  return v >= lo && v <= hi;
}

}  // namespace

int CGameLobby::SendMess(int type, int a, int b, int c) {
  switch (type) {
    case kLobbyMessCtrl:
      // The tutorial script may wait for this button.
      if (g_LobbyScript != nullptr) g_LobbyScript->ButtonPressed(a);
      // The game menu sleeps while a sub-screen is open.
      if (InRange(a, kCtrlStory, kCtrlArena) && m_Tab != kTabNone) return 0;
      CtrlMessageHandler(a, b);
      break;
    case kLobbyMessHeroSprite: {
      // Only the four party places have sprites to load.
      if (!InRange(a, 0, kPartyMax - 1) || g_UnitSlot == nullptr || m_pUnitCtrl == nullptr) return 0;
      const int hero = g_UnitSlot->party[a];
      if (hero < 0) return 0;
      m_pUnitCtrl->LoadUnitData(a, hero, b != 0);
      m_PartyHero[a] = hero;
      PlaceParty();
      break;
    }
    case kLobbyMessMatchEnd:
      m_MatchStart = -1;
      m_pUI->SetEnable(470, 1);
      if (m_pScreen != nullptr) m_pScreen->Notify(type, a, b, c);  // the arena's start button
      break;
    case kLobbyMessScriptDone:
      if (g_LobbyScript != nullptr) g_LobbyScript->Free();
      delete g_LobbyScript;
      g_LobbyScript = nullptr;
      LobbySetProcess(3);
      break;
    case kLobbyMessOpenSP:
      SetBuySPPop(0);
      break;
    case kLobbyMessSpecial:
      StartSpecialBattle();
      break;
    case kLobbyMessHeroAccepted:
      if (g_UnitSlot != nullptr && m_pUnitCtrl != nullptr && a >= 0) {
        m_pUnitCtrl->LoadUnitData(kNewHeroRow, a, false);
        g_UnitSlot->SetLoadUnitSlot(a, kNewHeroRow);
        if (g_FileManager != nullptr) g_FileManager->Insert(kJobSave, kFileInventory);
      }
      break;
    case kLobbyMessNickButton:
      m_pPopUI->SetEnable(kCtrlCheckNick, a == 1 ? 1 : 0);
      break;
    case kLobbyMessMissions:
      StandByLobby();
      break;
    case kLobbyMessEventButton:
    case kLobbyMessFriends:
    case kLobbyMessRanks:
      // The dungeon lists and the arena screen keep these up to date while they are open.
      if (m_pScreen != nullptr) m_pScreen->Notify(type, a, b, c);
      break;
    default:
      break;
  }
  return 0;
}

void CGameLobby::CtrlMessageHandler(int id, int arg) {
  if (m_pScreen != nullptr && m_pScreen->CtrlMessage(id, arg)) return;
  switch (id) {
    case kCtrlSPBar:
      SetBuySPPop(2);
      return;
    case kCtrlGoldBar:
      OpenScreen(LobbyScreen::kShop, kTabShop, 3);
      return;
    case kCtrlVideoGold:
      SetVideo(3);
      return;
    case kCtrlOption:
      OpenScreen(LobbyScreen::kOption, kTabOption, 0);
      return;
    case kCtrlUpload:
      // The dialog draws over everything and takes every touch until it is closed.
      g_UploadDataState = 1;
      return;
    case kCtrlPrologue:
      EnterPrologue();
      return;
    case kCtrlHero:
      OpenScreen(LobbyScreen::kHero, kTabHero, 0);
      return;
    case kCtrlVideoJewel:
      SetVideo(8);
      return;
    case kCtrlMission:
      OpenScreen(LobbyScreen::kMission, kTabMission, 0);
      return;
    case kCtrlShop:
      OpenScreen(LobbyScreen::kShop, kTabShop, 1);
      return;
    case kCtrlStory:
      OpenScreen(LobbyScreen::kStory, kTabStory, 0);
      return;
    case kCtrlArena:
      OpenScreen(LobbyScreen::kArena, kTabArena, 0);
      return;
    case kCtrlBack:
      CloseScreen();
      return;
    case kCtrlRewardOk:
      CloseRewardPopup();
      return;
    case kPopupConfirmId:
      AnswerPopup(g_Message != nullptr ? g_Message->GetPopID() : -1);
      return;
    case kPopupCancelId:
      if (g_Message != nullptr) {
        g_Message->GetPopupCtrl().Destroy(kPopupConfirmId);
        g_Message->GetPopupCtrl().Destroy(kPopupCancelId);
        g_Message->InitPopUp();
      }
      g_PopupCtrl = 0;
      return;
    case kCtrlBuySP:
      BuySP();
      return;
    case kCtrlCloseSP:
      CloseSPPop();
      return;
    case kCtrlBuyInven:
      BuyInventory();
      return;
    case kCtrlCloseInven:
      CloseExpandInventory();
      return;
    case kCtrlCloseLevelUp:
      CloseLevelUpPopup();
      return;
    case kCtrlCloseNick:
      CloseNickInput();
      return;
    case kCtrlCheckNick:
      if (g_TmpNickName[0] != '\0' && g_NetWorkCtrl != nullptr)
        g_NetWorkCtrl->RegistPacket(kCheckNickKey, -1, -1, -1);
      CloseNickInput();
      return;
    case kCtrlHeroExchange:
      ExchangeNewHero();
      return;
    case kCtrlHeroAccept:
      AcceptNewHero();
      return;
    case kCtrlFriendOk:
      ConfirmFriends();
      return;
    case kCtrlItemCancel:
      FreeItemPopUp();
      return;
    case kCtrlFriendCancel:
      FreeFriendPopUp();
      return;
    case kCtrlItemOk:
      ConfirmItems();
      return;
    case kCtrlPositionUp:
      UpgradePosition();
      return;
    default:
      break;
  }
  if (InRange(id, kCtrlDungeonFirst, kCtrlDungeonFirst + 2)) {
    OpenScreen(LobbyScreen::kDungeon, kTabNone, id - kCtrlDungeonFirst);
  } else if (InRange(id, kCtrlFriendFirst, kCtrlFriendLast)) {
    ToggleFriend(id - kCtrlFriendFirst);
  } else if (InRange(id, kCtrlItemFirst, kCtrlItemFirst + kBattleItemCount - 1)) {
    ToggleItem(id - kCtrlItemFirst);
  } else {
    // The controls of the story, dungeon, option, mission, arena, shop and hero screens only
    // exist while their screen is open, and that screen took them above.
    engine::Log("lobby: control %d has no screen open to take it", id);
  }
}

bool CGameLobby::OpenScreen(LobbyScreen screen, int tab, int arg) {
  const LobbyScreenOpener opener = GetLobbyScreenOpener(screen);
  if (opener == nullptr) {
    engine::Log("lobby: the %s screen is not built yet", GetLobbyScreenName(screen));
    return false;
  }
  ILobbyScreen* opened = opener(*this, arg);
  if (opened == nullptr) return false;
  if (m_pScreen != nullptr) m_pClosedScreen = std::move(m_pScreen);
  m_pScreen.reset(opened);
  m_Tab = tab;
  SetTopButtonState(tab);
  engine::Log("lobby: the %s screen opens", GetLobbyScreenName(screen));
  return true;
}

void CGameLobby::CloseScreen() {
  if (m_pScreen == nullptr) return;
  m_pClosedScreen = std::move(m_pScreen);
  m_Tab = kTabNone;
  SetTopButtonState(0);
}
