// The shop as a screen over the field (button 1401): it loads the shop's sheets into their lobby
// slots, runs until its close button, and answers the shop's calls the field's way.
#pragma once

#include "field/FieldScreens.h"
#include "shop/CShop.h"

class CFieldShop : public IFieldScreen, public IShopHost {
 public:
  CFieldShop();

  void Process() override { m_Shop.Process(); }
  void Draw() override { m_Shop.Draw(); }
  void TouchIn(int x, int y) override { m_Shop.TouchIn(x, y); }
  void TouchMove(int x, int y) override { m_Shop.TouchMove(x, y); }
  void TouchOut(int x, int y) override { m_Shop.TouchOut(x, y); }
  bool CtrlMessage(int id) override;
  bool IsDone() const override { return m_Shop.IsClosed(); }

  // The field has no inventory popup of its own: a notice says the bag is full.
  void ShowInventoryFull() override;
  // The field's figures wear no costumes; the battle and the lobby dress their heroes when they
  // load them.
  void CostumeChanged(int, bool) override {}

  CShop& GetShop() { return m_Shop; }

  // Loads the sheets the shop and its popups draw from, where the field has not loaded them.
  static void LoadShopImage();

 private:
  CShop m_Shop;
};

// The field's opener of the shop (FieldScreens::OpenShop).
IFieldScreen* OpenFieldShop();
