// The shop over the lobby: the sub-screen that holds a CShop, and the lobby's side of the shop's
// calls (the inventory-full popup, the heroes changing costume on the plaza).
#include "lobby/LobbyShop.h"

#include "battle/CUnitCtrl.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "lobby/CGameLobby.h"
#include "lobby/LobbyScreens.h"
#include "shop/CShop.h"

namespace {

class CLobbyShop : public ILobbyScreen, public IShopHost {
 public:
  CLobbyShop(CGameLobby& lobby, int arg) : m_Lobby(lobby), m_Shop(this) {
    const bool box = arg >= kRewardBoxFirst && arg <= kRewardBoxLast;
    m_Shop.Create(box ? kShopTabBox : arg, kShopOverLobby);
    if (box) m_Shop.SetRandomBox(kBoxWeapon + (arg - kRewardBoxFirst));
  }

  void Process() override { m_Shop.Process(); }
  void Draw() override { m_Shop.Draw(); }
  bool TouchIn(int x, int y) override { return m_Shop.TouchIn(x, y); }
  void TouchMove(int x, int y) override { m_Shop.TouchMove(x, y); }
  void TouchOut(int x, int y) override { m_Shop.TouchOut(x, y); }
  bool CtrlMessage(int id, int) override { return m_Shop.CtrlMessage(id); }
  bool IsDone() const override { return m_Shop.IsClosed(); }

  void ShowInventoryFull() override { m_Lobby.CreateExpandInventory(); }

  void CostumeChanged(int costume, bool) override {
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

 private:
  CGameLobby& m_Lobby;
  CShop m_Shop;
};

ILobbyScreen* OpenShop(CGameLobby& lobby, int arg) {
  return new CLobbyShop(lobby, arg);
}

}  // namespace

void InstallLobbyShop() {
  SetLobbyScreenOpener(LobbyScreen::kShop, &OpenShop);
}
