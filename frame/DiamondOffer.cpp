// The offer to buy diamonds over the shared popup: opened on its first frame, closed by its
// button, and never left standing when there is no popup to show it on.
#include "frame/DiamondOffer.h"

#include "battle/CGameBattleGlobals.h"
#include "render/CMessage.h"
#include "render/Font.h"
#include "render/Graphics.h"

namespace {

constexpr int kTextTitle = 225;  // "Not Enough Diamonds"
constexpr int kTextBody = 226;   // "You do not have enough diamonds."

// The popup's buttons, their words and its frame come with the lobby; a battle started without
// the lobby (the developer start) loads them for the offer.
struct PopupSheet {
  int slot;
  const char* name;
};
constexpr PopupSheet kPopupSheets[] = {
    {23, "lobby/ui_button"}, {24, "lobby/ui_button_font"}, {25, "lobby/ui_common"}};

void LoadPopupSheets() {
  if (g_Grp == nullptr) return;
  for (const PopupSheet& s : kPopupSheets) {
    const SpriteSheet* sheet = g_Grp->GetSheet(s.slot);
    if (sheet == nullptr || sheet->frameCount == 0) g_Grp->LoadSprite(s.slot, s.name);
  }
}

const char* Text(int id) {
  return g_Font != nullptr ? g_Font->GetString(id) : "";
}

// True when the popup shows the offer (opened here if it was not).
bool ShowOffer() {
  if (g_Message == nullptr) {
    // Nothing could show it or close it: the flag must not hold the screen for good.
    g_DiaBuyPop = 0;
    return false;
  }
  if (g_Message->GetPopID() == kPopupNoJewel) return true;
  LoadPopupSheets();
  g_Message->CreatePopUp(kPopupNoJewel, Text(kTextTitle), Text(kTextBody), "", kPopupOneButton, -1, 0, -1,
                         -1);
  return true;
}

}  // namespace

void DrawPopDia() {
  if (g_DiaBuyPop == 0 || !ShowOffer()) return;
  g_Message->DrawPopup();
}

void KeyPopDia(int x, int y) {
  if (g_DiaBuyPop == 0 || !ShowOffer()) return;
  if (!g_Message->TouchIn(x, y)) return;
  // The button took the touch: the offer is answered and closes at once, so that the next
  // touch already reaches the screen behind it.
  g_Message->InitPopUp();
  g_DiaBuyPop = 0;
}
