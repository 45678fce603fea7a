// The shop over the field: its sheets loaded on opening, the popups the field leaves to the open
// screen (the purchase, the shortages, the full bag), and the notice of a full bag.
#include "shop/CFieldShop.h"

#include <iterator>

#include "data/DataFileCtrl.h"
#include "render/CMessage.h"
#include "render/CUICtrl.h"
#include "render/Graphics.h"

namespace {

struct ShopSheet {
  int slot;
  const char* name;
};

// The shop's own sheets, the popup's frame and buttons, and the grade badges of the reveal.
constexpr ShopSheet kShopSheets[] = {
    {kShopSheetFrame, "shop/ui_shop"},
    {kShopSheetCard, "shop/ui_shop_card"},
    {kShopSheetEtc, "shop/ui_shop_etc"},
    {kShopSheetFont, "shop/ui_shop_font"},
    {kRevealSheetGlow, "card/ui_shop_card_effect"},
    {kRevealSheetCard, "card/ui_shop_randomcard"},
    {kRevealSheetFont, "card/ui_shop_randomcard_font"},
    {23, "lobby/ui_button"},
    {24, "lobby/ui_button_font"},
    {25, "lobby/ui_common"},
    {42, "uipop/ui_popup"},
};

void ClosePopup() {
  g_Message->GetPopupCtrl().Destroy(kPopupConfirmId);
  g_Message->GetPopupCtrl().Destroy(kPopupCancelId);
  g_Message->InitPopUp();
  g_PopupCtrl = 0;
}

}  // namespace

CFieldShop::CFieldShop() : m_Shop(this) {
  LoadShopImage();
  m_Shop.Create(kShopTabBox, kShopOverField);
}

void CFieldShop::LoadShopImage() {
  if (g_Grp == nullptr) return;
  for (const ShopSheet& s : kShopSheets) g_Grp->LoadSprite(s.slot, s.name);
}

bool CFieldShop::CtrlMessage(int id) {
  if (m_Shop.CtrlMessage(id)) return true;
  if ((id != kPopupConfirmId && id != kPopupCancelId) || g_Message == nullptr || g_Message->GetPopID() < 0)
    return false;
  // The shortage popups and the full-bag notice: short of gold, the confirm leads to the gold page.
  const bool toGold = id == kPopupConfirmId && g_Message->GetPopID() == kPopupNoGold;
  ClosePopup();
  if (toGold) m_Shop.SetState(kShopTabGold);
  return true;
}

void CFieldShop::ShowInventoryFull() {
  if (g_Message == nullptr) return;
  if (g_Korean)
    g_Message->CreatePopUp(kPopupNotice, "가방", "가방이 가득 찼습니다.", "로비에서 가방을 늘려 주세요.",
                           kPopupOneButton, -1, 0, -1, 0);
  else
    g_Message->CreatePopUp(kPopupNotice, "INVENTORY", "Your bag is full.", "Make room for it in the lobby.",
                           kPopupOneButton, -1, 0, -1, 0);
}

IFieldScreen* OpenFieldShop() {
  return new CFieldShop();
}
