// The arena's start button and the step that follows it: the tickets and their purchase, the
// checks before a match (bag space, battle items), and the connection into matching. Nothing is
// spent here; the ticket goes when the server's match data starts the battle.
#include <algorithm>
#include <cstring>

#include "battle/CGameBattleGlobals.h"
#include "data/CEncryption.h"
#include "data/CUnitSlotGlobals.h"
#include "data/CUtil.h"
#include "data/DataGlobals.h"
#include "engine/Log.h"
#include "field/CScriptManager.h"
#include "lobby/CArenaScreen.h"
#include "lobby/CGameLobby.h"
#include "lobby/LobbyGlobals.h"
#include "lobby/LobbyShared.h"
#include "net/AccountGlobals.h"
#include "net/CNetWorkCtrl.h"
#include "net/NetGlobals.h"
#include "proto/Messages.h"
#include "render/CMessage.h"
#include "render/CUICtrl.h"
#include "save/CFileManager.h"

namespace {

constexpr int kTicketTitle = 212, kTicketText = 46, kTicketText2 = 48;

void ClosePopup() {
  if (g_Message == nullptr) return;
  g_Message->GetPopupCtrl().Destroy(kPopupConfirmId);
  g_Message->GetPopupCtrl().Destroy(kPopupCancelId);
  g_Message->InitPopUp();
  g_PopupCtrl = 0;
}

}  // namespace

void CArenaScreen::PressStart() {
  if (g_EnterPoint < 1) {
    if (g_Message != nullptr)
      g_Message->CreatePopUp(kPopupArenaTickets, LanguageText(kTicketTitle), LanguageText(kTicketText),
                             LanguageText(kTicketText2), kPopupTwoButtons, -1, 0, -1, 0);
    return;
  }
  if (CGameLobby::CheckInventory() == 0) {
    m_Lobby.CreateExpandInventory();
    return;
  }
  if (!m_ItemsChosen) {
    // Confirming the choice presses the start again.
    m_Lobby.CreateItemPopUp(kCtrlArenaStart);
    return;
  }
  m_ItemsChosen = false;
  if (g_LobbyScript != nullptr) g_LobbyScript->Free();
  delete g_LobbyScript;
  g_LobbyScript = nullptr;
  m_pUI->SetEnable(kCtrlArenaStart, 0);
  m_Lobby.StartHandOver(kFadeArena);
}

void CArenaScreen::AnswerTickets() {
  ClosePopup();
  const int jewel = g_Enc != nullptr ? g_Enc->GetValue(&g_Jewel) : 0;
  if (g_Enc == nullptr || jewel < kArenaTicketPrice) {
    g_DiaBuyPop = 1;  // the offer to buy diamonds
    return;
  }
  g_Enc->_ADD(&g_Jewel, -kArenaTicketPrice);
  g_EnterPoint = kArenaTicketRefill;
  Regist(kPacketUpdateUserInfo);
  SaveFile(kFileInventory);
  SetStartFrames();
}

void ArenaConnect(CGameLobby& lobby) {
  engine::Log("Start Conect!");
  if (g_NetWorkCtrl != nullptr && g_NetWorkCtrl->GetState() != kSocketOpen) {
    // The queue connects before it serves the requests behind this key.
    engine::Log("RECONNECT!");
    g_NetWorkCtrl->RegistPacket(kNetReconnectKey, -1, -1, -1);
  }
  engine::Log("RegistPacket");
  // Login, the channel and a quick match through the request queue, as the developer entry does.
  if (g_NetWorkCtrl != nullptr) g_NetWorkCtrl->StartArenaMatching();
  lobby.m_MatchStart = static_cast<int64_t>(CUtil::_TimeGetTime());
}

void BefriendLastOpponent() {
  std::memset(g_TmpNickName, 0, sizeof g_TmpNickName);
  std::memcpy(g_TmpNickName, g_strOppName, std::min(sizeof g_TmpNickName, sizeof g_strOppName) - 1);
  Regist(proto::kCodeReqAddBuddyNick);
  Regist(proto::kCodeGetBuddyList);
}
