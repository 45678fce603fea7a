// The lobby's controls and touches: the top-level buttons Init creates, and the routing of a touch
// to whatever holds the screen (a box, a popup, the open sub-screen) before the lobby's own table.
#include "data/CUnitSlotGlobals.h"
#include "field/CScriptManager.h"
#include "lobby/CGameLobby.h"
#include "lobby/LobbyGlobals.h"
#include "lobby/LobbyScreens.h"
#include "lobby/LobbySheets.h"
#include "render/CMessage.h"
#include "render/CQuestBox.h"
#include "render/CUICtrl.h"

namespace {

struct ButtonDef {
  int id, x, y, sheet, frame;
};

// The buttons whose pictures say where they lie: the prologue, the options, the hero, missions and
// shop buttons and the game menu are drawn from one point each, their frames place them.
constexpr ButtonDef kButtons[] = {
    {kCtrlSPBar, kMainSPX, kBarRowY, kSheetCommon, kFrameSPBar},
    {kCtrlGoldBar, kMainGoldX, kBarRowY, kSheetCommon, kFrameGoldBar},
    {kCtrlVideoGold, 676, 94, kSheetSide, 0},
    {kCtrlOption, 443, 240, kSheetMain, kFrameOption},
    {kCtrlUpload, 754, 94, kSheetSide, 3},
    {kCtrlPrologue, 360, 185, kSheetMain, kFramePrologue},
    {kCtrlHero, 560, 432, kSheetMain, kFrameHero},
    {kCtrlVideoJewel, 598, 94, kSheetSide, 1},
    {kCtrlMission, 645, 432, kSheetMain, kFrameMissions},
    {kCtrlShop, 730, 432, kSheetMain, kFrameShop},
    {kCtrlStory, kMenuX, kMenuButtonDy - 480, kSheetMain, kFrameMenuStory},
    {kCtrlDungeonFirst, kMenuX, kMenuButtonDy - 480, kSheetMain, kFrameMenuStory + 1},
    {kCtrlDungeonFirst + 1, kMenuX, kMenuButtonDy - 480, kSheetMain, kFrameMenuStory + 2},
    {kCtrlDungeonFirst + 2, kMenuX, kMenuButtonDy - 480, kSheetMain, kFrameMenuStory + 3},
    {kCtrlArena, kMenuX, kMenuButtonDy - 480, kSheetMain, kFrameMenuArena},
    {kCtrlBack, 30, kBarRowY, kSheetCommon, kFrameBack},
};

constexpr int kCloseButtonX = 770, kCloseButtonY = 130;

// The nickname in the bottom bar: a touch there opens the entry while no name was chosen.
constexpr int kNickLeft = 56, kNickRight = 300, kNickTop = 422, kNickBottom = 446;

}  // namespace

void CGameLobby::CreateControls() {
  for (const ButtonDef& b : kButtons) {
    m_pUI->Create(kUITypeButton, b.id, b.x, b.y, 0, 0);
    m_pUI->SetImage(b.id, b.sheet, b.frame);
  }
  m_pUI->SetShow(kCtrlBack, 0);
  m_pUI->SetEnable(kCtrlBack, 0);
  for (int i = 0; i < 3; ++i) {
    const int id = kCtrlCloseListFirst + i;
    m_pUI->Create(kUITypeButton, id, kCloseButtonX, kCloseButtonY, 0, 0);
    m_pUI->SetImage(id, kSheetCommon, kFrameClose);
    m_pUI->SetShow(id, 0);
    m_pUI->SetEnable(id, 0);
  }
  // The item popup's pairs live hidden until a selection asks for them.
  for (int id = kCtrlItemPairFirst; id < kCtrlItemPairFirst + 6; ++id) {
    m_pUI->Create(kUITypeButton, id, 400, 240, 0, 0);
    m_pUI->SetShow(id, 0);
    m_pUI->SetEnable(id, 0);
  }
}

bool CGameLobby::RouteModalTouch(int x, int y) {
  if (g_Box != nullptr) {
    g_Box->TouchIn(x, y);
    return true;
  }
  if (m_pQuestBox != nullptr) {
    m_pQuestBox->TouchIn(x, y);
    return true;
  }
  if (m_Fade) return true;
  if (g_Message != nullptr && g_Message->GetPopID() >= 0) {
    g_Message->TouchIn(x, y);
    return true;
  }
  if (m_pHeroPopup != nullptr) {
    m_pHeroPopup->TouchIn(x, y);
    return true;
  }
  if (IsLobbyPopupOpen()) {
    m_pPopUI->TouchIn(x, y);
    return true;
  }
  if ((m_FriendPopup || m_ItemPopup) && g_FriendCtrl != nullptr) {
    g_FriendCtrl->TouchIn(x, y);
    return true;
  }
  return false;
}

void CGameLobby::TouchIn(int x, int y) {
  if (g_UploadDataState > 0) {
    TouchUpload(x, y);
    return;
  }
  if (g_LobbyScript != nullptr && g_LobbyScript->TouchIn(x, y)) return;
  if (RouteModalTouch(x, y)) return;
  // Under a sub-screen only the top bar's purchases and the back button of the lobby's own
  // table are awake; they come first, the screen takes the rest.
  if (m_pUI->TouchIn(x, y)) return;
  if (m_pScreen != nullptr && m_pScreen->TouchIn(x, y)) return;
  if (m_Tab == kTabNone && g_strNickName[0] == '\0' && x >= kNickLeft && x <= kNickRight && y >= kNickTop &&
      y <= kNickBottom)
    OpenNickInput();
}

// A finger that moves or lifts only matters to the table that took it; the others see no pressed
// button and ignore it.
void CGameLobby::TouchMove(int x, int y) {
  m_pUI->TouchMove(x, y);
  m_pPopUI->TouchMove(x, y);
  if (m_pHeroPopup != nullptr) m_pHeroPopup->TouchMove(x, y);
  if (g_FriendCtrl != nullptr) g_FriendCtrl->TouchMove(x, y);
  if (g_Message != nullptr) g_Message->TouchMove(x, y);
  if (m_pScreen != nullptr) m_pScreen->TouchMove(x, y);
}

void CGameLobby::TouchOut(int x, int y) {
  m_pUI->TouchOut(x, y);
  m_pPopUI->TouchOut(x, y);
  if (m_pHeroPopup != nullptr) m_pHeroPopup->TouchOut(x, y);
  if (g_FriendCtrl != nullptr) g_FriendCtrl->TouchOut(x, y);
  if (g_Message != nullptr) g_Message->TouchOut(x, y);
  if (m_pScreen != nullptr) m_pScreen->TouchOut(x, y);
}
