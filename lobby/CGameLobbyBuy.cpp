// What the lobby's buttons buy and choose: SP, inventory space, another new hero, the position
// ability, the co-op friends and battle items, the reward videos, the prologue and the special
// battle, and the answers to the lobby's message popups.
#include <cstdio>

#include "battle/CGameBattleGlobals.h"
#include "battle/CUnitCtrlHooks.h"
#include "data/CEncryption.h"
#include "data/CInventory.h"
#include "data/CMissionCtrl.h"
#include "data/CMissionCtrlGlobals.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "data/CWorldmapInfo.h"
#include "data/DataFileCtrl.h"
#include "data/DataGlobals.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "field/CScriptManager.h"
#include "field/FieldGlobals.h"
#include "hero/PositionBuff.h"
#include "lobby/CArenaScreen.h"
#include "lobby/CGameLobby.h"
#include "lobby/LobbyGlobals.h"
#include "lobby/LobbyLinks.h"
#include "lobby/LobbyScreens.h"
#include "lobby/LobbyShared.h"
#include "net/CNetWorkCtrl.h"
#include "net/NetGlobals.h"
#include "render/CMessage.h"
#include "render/CUICtrl.h"
#include "render/Font.h"
#include "render/Graphics.h"
#include "save/CFileManager.h"

namespace {

constexpr int kBuySPCode = 10001;
constexpr int kPopupReopen = 10003;
constexpr int kPopupHeroScreen = 10004;
constexpr int kPopupTickets = 10005;

void CountMission(int type, int value) {
  if (g_Mission != nullptr) g_Mission->CheckLobbyMission(type, value, 0);
}

int Jewel() {
  return g_Enc != nullptr ? g_Enc->GetValue(&g_Jewel) : 0;
}

// Spends `price` diamonds; false (and the offer to buy diamonds) when the player has fewer.
bool PayJewel(int price) {
  if (g_Enc == nullptr || Jewel() < price) {
    g_DiaBuyPop = 1;
    return false;
  }
  g_Enc->_ADD(&g_Jewel, -price);
  return true;
}

}  // namespace

void CGameLobby::BuySP() {
  if (!PayJewel(kSPPrice)) {
    CloseSPPop();
    return;
  }
  g_SP = g_UnitSlot != nullptr ? g_UnitSlot->GetMaxSP() : g_SP;
  LobbySaveTimers();
  Regist(kPacketUpdateUserInfo);
  Regist(kPacketBuyItem, kBuySPCode);
  CountMission(kLobbyEventStamina, 0);
  CloseSPPop();
}

void CGameLobby::BuyInventory() {
  if (g_UnitSlot == nullptr) return;
  if (g_UnitSlot->invenSlots >= kInvenMax) {
    CloseExpandInventory();
    if (g_Message != nullptr)
      g_Message->CreatePopUp(kPopupNotice, "INVENTORY", "죄송합니다. 가방구매 최대치 입니다.",
                             "더이상 구매 할수 없습니다.", kPopupOneButton, -1, 0, -1, 0);
    return;
  }
  if (!PayJewel(kInvenPrice)) {
    CloseExpandInventory();
    return;
  }
  g_UnitSlot->invenSlots += kInvenStep;
  Regist(kPacketUpdateUserInfo);
  SaveFile(kFileInvenCount);
  CloseExpandInventory();
}

void CGameLobby::ExchangeNewHero() {
  if (g_UnitSlot == nullptr || g_GetHeroIdx < 0) return;
  const int other = g_UnitSlot->MakeRandHero();
  // Every other hero is owned already: there is nothing to exchange for, and nothing is paid.
  if (other < 0) return;
  if (!PayJewel(kHeroSwapPrice)) return;
  g_UnitSlot->Delete(g_GetHeroIdx);
  g_GetHeroIdx = other;
  g_UnitSlot->Insert(other);
  Regist(kPacketUpdateUserInfo);
  SaveFile(kFileInventory);
  if (g_Grp != nullptr && other >= kFirstRandomHero && other <= kLastRandomHero) {
    char name[24];
    std::snprintf(name, sizeof name, "face/face%d", g_heroface[other - kFirstRandomHero]);
    g_Grp->LoadSprite(kHeroFaceSheet, name);
  }
}

void CGameLobby::AcceptNewHero() {
  const int hero = g_GetHeroIdx;
  g_GetHeroIdx = -1;
  // The click came from this popup's own table, which is still running.
  m_pClosedHeroPopup.reset(m_pHeroPopup);
  m_pHeroPopup = nullptr;
  SendMess(kLobbyMessHeroAccepted, hero, 0, 0);
}

void CGameLobby::UpgradePosition() {
  // The same rule as the field's and the hero screen's raise.
  RaisePositionBuff(m_PositionSel);
}

void CGameLobby::EnterPrologue() {
  for (uint8_t open : m_DungeonOpen)
    if (open) return;
  g_PlayWorldIndex = -1;
  if (g_WorldmapInfo != nullptr) {
    char path[64];
    if (MakeLangPath(path, sizeof path, "map/thema%d/world%d.wrd", 0, 0)) g_WorldmapInfo->Load(path);
  }
  g_Dungeon = 0;
  if (g_LobbyScript != nullptr) g_LobbyScript->Free();
  delete g_LobbyScript;
  g_LobbyScript = nullptr;
  g_DetailTuto = 0;
  g_ZoomFix = 1;
  engine::Log("ZOOM3");
  if (g_UnitSlot != nullptr) {
    for (int place = 0; place < kPartyMax; ++place)
      if (g_UnitSlot->party[place] >= 0) g_UnitSlot->DeleteParty(g_UnitSlot->party[place]);
    for (int hero = 0; hero < kPartyMax; ++hero) {
      g_UnitSlot->Insert(hero);
      g_UnitSlot->InsertParty(hero, hero);
    }
  }
  LobbySetProcess(3);
}

void CGameLobby::StartSpecialBattle() {
  if (g_SP < kSpecialSPPrice) {
    SetBuySPPop(0);
    return;
  }
  g_SP -= kSpecialSPPrice;
  Regist(kPacketUpdateUserInfo);
  g_PlayWorldIndex = kSpecialWorld;
  StartFade(kFadeWorld);
  LobbySaveTimers();
}

void CGameLobby::ToggleFriend(int n) {
  // Only friends of the list the server sent can be chosen.
  if (n < 0 || n >= g_FriendCnt || n >= kFriendSlots) return;
  if (g_FriendSelect[n] == 1) {
    g_FriendSelect[n] = 0;
    --m_FriendSelCnt;
  } else if (g_FriendSelect[n] == 0 && m_FriendSelCnt < kCoopFriendMax) {
    g_FriendSelect[n] = 1;
    ++m_FriendSelCnt;
  }
}

void CGameLobby::ToggleItem(int n) {
  if (n < 0 || n >= kBattleItemCount) return;
  g_ItemSelect[n] = g_ItemSelect[n] ? 0 : 1;
  m_ItemSelCnt += g_ItemSelect[n] ? 1 : -1;
}

void CGameLobby::ConfirmFriends() {
  int count = 0;
  for (int& f : g_CoWorkFriend) f = -1;
  for (int n = 0; n < kFriendSlots && count < kCoopFriendMax; ++n)
    if (g_FriendSelect[n] == 1) g_CoWorkFriend[count++] = n;
  g_BuffCnt = count;
  FreeFriendPopUp();
  CountMission(kLobbyEventBuff, count);
  CountMission(kLobbyEventBuffCount, count);
  const int again = m_SelectFor;
  m_SelectFor = -1;
  if (again >= 0) SendMess(kLobbyMessCtrl, again, 2, 0);
}

void CGameLobby::ConfirmItems() {
  int count = 0;
  for (int i = 0; i < kBattleItemCount; ++i) {
    if (!g_ItemSelect[i] || g_Grp == nullptr) continue;
    char name[24];
    std::snprintf(name, sizeof name, "icon/%d", i);
    delete g_Buffimg[count];
    g_Buffimg[count++] = g_Grp->LoadImage(name);
  }
  FreeItemPopUp();
  CountMission(kLobbyEventBuff, count);
  CountMission(kLobbyEventBuffCount, count);
  const int again = m_SelectFor;
  m_SelectFor = -1;
  if (again >= 0) SendMess(kLobbyMessCtrl, again, 2, 0);
}

void CGameLobby::SetVideo(int kind) {
  if (!LobbyTakeVideoView(kind)) {
    g_AdType = kAdNone;
    return;
  }
  g_AdType = kind;
  LobbyPlayVideo(kind);
}

void CGameLobby::AnswerPopup(int id) {
  if (g_Message == nullptr) return;
  switch (id) {
    case kPopupNoGold:
      g_Message->InitPopUp();
      g_PopupCtrl = 0;
      OpenScreen(LobbyScreen::kShop, kTabShop, 3);
      break;
    case kPopupOpponent:
      BefriendLastOpponent();
      [[fallthrough]];
    case kPopupMaxSP:
    case kPopupNotice:
    case kPopupReopen:
    case kPopupHeroScreen:
    case kPopupTickets:
      // Notices close; the confirmations of the dungeon, hero and arena screens are theirs,
      // which took the button while they were open.
      g_Message->GetPopupCtrl().Destroy(kPopupConfirmId);
      g_Message->GetPopupCtrl().Destroy(kPopupCancelId);
      g_Message->InitPopUp();
      g_PopupCtrl = 0;
      break;
    default:
      // The shop's pending purchase, paid through the popup's price.
      g_Message->CheckPrice();
      break;
  }
}
