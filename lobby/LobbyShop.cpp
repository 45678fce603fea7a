// The shop over the lobby: the sub-screen that holds a CShop, and the lobby's side of the shop's
// calls (the inventory-full popup, the heroes changing costume on the plaza).
#include "lobby/LobbyShop.h"

#include "battle/CUnitCtrl.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "lobby/CGameLobby.h"

namespace {

ILobbyScreen* OpenShop(CGameLobby& lobby, int arg) {
  return new CLobbyShop(lobby, arg);
}

}  // namespace

CLobbyShop::CLobbyShop(CGameLobby& lobby, int arg) : m_Lobby(lobby), m_Shop(this) {
  const bool box = arg >= kRewardBoxFirst && arg <= kRewardBoxLast;
  m_Shop.Create(box ? kShopTabBox : arg, kShopOverLobby);
  if (box) m_Shop.SetRandomBox(kBoxWeapon + (arg - kRewardBoxFirst));
}

void CLobbyShop::ShowInventoryFull() {
  m_Lobby.CreateExpandInventory();
}

void CLobbyShop::CostumeChanged(int costume, bool) {
  // The hero of that costume changes clothes where it stands: its sheets are loaded anew.
  CUnitCtrl* units = m_Lobby.m_pUnitCtrl;
  if (units == nullptr || g_UnitSlot == nullptr) return;
  for (int place = 0; place < kPartyMax; ++place) {
    const int hero = g_UnitSlot->party[place];
    if (hero < 0 || hero >= kCostumeCount || kHeroCostume[hero] != costume) continue;
    for (int& owner : units->imageSlotOwner)
      if (owner == hero) owner = -1;
    m_Lobby.SendMess(kLobbyMessHeroSprite, place, 0, 0);
  }
}

void InstallLobbyShop() {
  SetLobbyScreenOpener(LobbyScreen::kShop, &OpenShop);
}
