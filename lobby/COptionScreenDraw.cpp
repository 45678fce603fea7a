// Drawing the options screen: a framed panel with its heading, one row per switch with its name
// and an "on" and an "off" button where they answer touches, the lit one showing the setting.
#include "data/DataFileCtrl.h"
#include "lobby/COptionScreen.h"
#include "render/CUICtrl.h"
#include "render/Font.h"
#include "render/Graphics.h"
#include "render/Sound.h"

namespace {

constexpr int kVeilAlpha = 176;
constexpr int kPanelX = 110, kPanelY = 40, kPanelW = 580, kPanelH = 400;
constexpr int kLabelX = 170;
// Texts are placed by their middle; the font draws from a little above it.
constexpr int kTextDrop = 12;

constexpr const char* kHeading[2] = {"Options", "옵션"};
constexpr const char* kNames[2][kOptionSwitches] = {{"Music", "Sound effects", "Vibration", "Notices"},
                                                    {"배경음", "효과음", "진동", "알림"}};
constexpr const char* kOn[2] = {"ON", "켜기"};
constexpr const char* kOff[2] = {"OFF", "끄기"};

void Text(const char* text, int x, int y, int align, int r, int g, int b) {
  g_Font->DrawText(text, static_cast<float>(x + 1), static_cast<float>(y + kTextDrop + 1), align, 0, 0, 0,
                   255);
  g_Font->DrawText(text, static_cast<float>(x), static_cast<float>(y + kTextDrop), align, r, g, b, 255);
}

// A button face: lit in the switch's colour when it is the current setting, dark when it is not.
void Side(int left, int top, const char* label, bool lit, bool onSide) {
  const int w = kOptionSideW + 26, x = left - 13;
  if (lit)
    g_Grp->FillRect(x, top, w, kOptionRowH, onSide ? 60 : 150, onSide ? 170 : 60, onSide ? 80 : 50, 255);
  else
    g_Grp->FillRect(x, top, w, kOptionRowH, 45, 40, 50, 255);
  g_Grp->FillRect(x + 2, top + 2, w - 4, 6, 255, 255, 255, lit ? 70 : 25);
  g_Grp->DrawRect(x, top, w, kOptionRowH, lit ? 250 : 120, lit ? 230 : 110, lit ? 160 : 100, 2);
  Text(label, left + kOptionSideW / 2, top + kOptionRowH / 2, kAlignCentre, lit ? 255 : 150, lit ? 255 : 140,
       lit ? 240 : 130);
}

}  // namespace

void COptionScreen::Draw() {
  if (g_Grp == nullptr || g_Font == nullptr) return;
  const int lang = g_Korean ? 1 : 0;
  g_Grp->FillRectAlpha(0, 0, 800, 480, 0, 0, 0, kVeilAlpha);
  g_Grp->FillRect(kPanelX, kPanelY, kPanelW, kPanelH, 58, 40, 28, 255);
  g_Grp->FillRect(kPanelX + 8, kPanelY + 50, kPanelW - 16, kPanelH - 58, 34, 24, 18, 255);
  g_Grp->DrawRect(kPanelX, kPanelY, kPanelW, kPanelH, 214, 170, 96, 3);
  g_Grp->DrawRect(kPanelX + 8, kPanelY + 50, kPanelW - 16, kPanelH - 58, 120, 90, 50, 1);
  g_Font->SetSize(22);
  Text(kHeading[lang], 400, kPanelY + 25, kAlignCentre, 250, 214, 140);
  g_Font->SetSize(17);
  for (int i = 0; i < kOptionSwitches; ++i) {
    const int top = kOptionTop + kOptionDy * i + 1;
    g_Grp->FillRect(kLabelX - 20, top - 6, 460, kOptionRowH + 12, 70, 52, 36, 255);
    g_Grp->DrawRect(kLabelX - 20, top - 6, 460, kOptionRowH + 12, 140, 104, 60, 1);
    Text(kNames[lang][i], kLabelX, top + kOptionRowH / 2, kAlignLeft, 240, 203, 162);
    const bool on = g_GameOption[i] != 0;
    Side(kOptionOnLeft + 1, top, kOn[lang], on, true);
    Side(kOptionOffLeft + 1, top, kOff[lang], !on, false);
  }
  m_pUI->Draw(kCtrlOptionClose);
  m_pUI->Draw(kCtrlOptionOk);
}
