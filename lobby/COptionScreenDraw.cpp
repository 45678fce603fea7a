// Drawing the options screen: a framed panel with its heading tab and page, one row per switch
// with its name, its groove and the on and off sides where they answer touches, the lit side
// showing the setting.
#include "data/DataFileCtrl.h"
#include "lobby/COptionScreen.h"
#include "lobby/LobbySheets.h"
#include "lobby/PanelSheets.h"
#include "render/CMessage.h"
#include "render/CUICtrl.h"
#include "render/Graphics.h"
#include "render/Sound.h"

namespace {

constexpr int kVeilAlpha = 176;
constexpr int kPanelX = 110, kPanelY = 40, kPanelW = 580, kPanelH = 400;

// The first of row i's three label frames: its name, then the words of its on and off sides.
int LabelFrame(int i) {
  return i < 3 ? kFrameOptionLabelFirst + 3 * i : kFrameOptionLabelLast;
}

}  // namespace

void COptionScreen::Draw() {
  if (g_Grp == nullptr) return;
  g_Grp->FillRectAlpha(0, 0, 800, 480, 0, 0, 0, kVeilAlpha);
  // The options also open over the field, where the lobby is not there to draw its box.
  if (g_Message != nullptr) g_Message->DrawBox(kFramePopupFirst, kPanelX, kPanelY, kPanelW, kPanelH);
  g_Grp->SpriteBlt(kSheetCommon, kFrameOptionHeading, kOptionHeadingX, kOptionHeadingY);
  g_Grp->SpriteBlt(kSheetOptionFont, kFrameOptionPage, kOptionPageX, kOptionPageY);
  for (int i = 0; i < kOptionSwitches; ++i) {
    // Every piece of a row is drawn at the row's y; the frames carry the row's place on screen.
    const int y = kOptionDrawY + kOptionDy * i;
    g_Grp->SpriteBlt(kSheetOption, kFrameOptionRow, kOptionRowX, static_cast<float>(y));
    g_Grp->SpriteBlt3(kSheetOption, kFrameOptionClasp, kOptionClaspX, y, kOptionClaspStretch, 1.f);
    for (int piece : {kFrameOptionGroove, kFrameOptionOnSide, kFrameOptionOffSide})
      g_Grp->SpriteBlt(kSheetOption, piece, kOptionSwitchX, static_cast<float>(y));
    g_Grp->SpriteBlt(kSheetOption, kFrameOptionLitOff - (g_GameOption[i] != 0 ? 1 : 0), kOptionSwitchX,
                     static_cast<float>(y));
    // The words go over the switch so that both sides stay readable.
    for (int k = 0; k < 3; ++k)
      g_Grp->SpriteBlt(kSheetOptionFont, LabelFrame(i) + k, kOptionLabelX, static_cast<float>(kOptionDrawY));
  }
  m_pUI->Draw(kCtrlOptionClose);
  m_pUI->Draw(kCtrlOptionOk);
}
