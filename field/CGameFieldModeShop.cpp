// The shop over the field: while it is open it runs alone with the popups, drawn over a veil, and
// it goes once it has closed.
#include "field/CGameFieldMode.h"
#include "render/CMessage.h"
#include "render/Graphics.h"

namespace {

constexpr int kShopVeil = 175;

}  // namespace

void CGameFieldMode::ProcessShop() {
  if (g_Message != nullptr) {
    g_Message->UIProcess();
    g_Message->Process();
  }
  shop->Process();
  if (shop->IsDone()) shop.reset();
}

void CGameFieldMode::DrawShop() {
  g_Grp->FillRectAlpha(0, 0, 800, 480, 0, 0, 0, kShopVeil);
  shop->Draw();
  if (g_Message != nullptr) {
    g_Message->DrawPopup();
    g_Message->Draw();
  }
}
