// The shop as the lobby's sub-screen (tab 10): it runs over the lobby until the back button
// closes it, and answers the shop's calls with the lobby's inventory popup and party sprites.
#pragma once

#include "lobby/LobbyScreens.h"
#include "shop/CShop.h"

class CGameLobby;

class CLobbyShop : public ILobbyScreen, public IShopHost {
 public:
  // `arg`: the shop's tab (1 boxes, 3 gold), or a reward kind 10001..10003 to show the reveal of
  // a box from mail or a mission on the boxes tab.
  CLobbyShop(CGameLobby& lobby, int arg);

  void Process() override { m_Shop.Process(); }
  void Draw() override { m_Shop.Draw(); }
  bool TouchIn(int x, int y) override { return m_Shop.TouchIn(x, y); }
  void TouchMove(int x, int y) override { m_Shop.TouchMove(x, y); }
  void TouchOut(int x, int y) override { m_Shop.TouchOut(x, y); }
  bool CtrlMessage(int id, int) override { return m_Shop.CtrlMessage(id); }
  bool IsDone() const override { return m_Shop.IsClosed(); }

  void ShowInventoryFull() override;
  void CostumeChanged(int costume, bool worn) override;

  CShop& GetShop() { return m_Shop; }

 private:
  CGameLobby& m_Lobby;
  CShop m_Shop;
};

// Installs the shop's opener into the lobby's screen table.
void InstallLobbyShop();
