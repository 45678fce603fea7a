// The lobby's popups and their buttons: the SP purchase, the inventory space, the reward, the
// friend and battle-item selection, the nickname entry and the level-up, and the top bar's button
// states for the sub-screens. Each popup is closed by a button of its own.
#include "battle/CGameBattleGlobals.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "engine/Log.h"
#include "lobby/CGameLobby.h"
#include "lobby/LobbyGlobals.h"
#include "lobby/LobbyLinks.h"
#include "lobby/LobbySheets.h"
#include "lobby/LobbyText.h"
#include "net/NetGlobals.h"
#include "render/CMessage.h"
#include "render/CUICtrl.h"

namespace {

constexpr int kPopupButtonY = 330;
// A pair of buttons sits at 250 and 440; a popup with a single button puts it at 345, midway
// between them.
constexpr int kPopupOkX = 250, kCancelX = 440, kSingleX = 345;
constexpr int kFriendsShown = 8;  // the selection shows the first eight friends, four a row
constexpr int kFriendGridX = 280, kFriendGridY = 200, kFriendStepX = 80, kFriendStepY = 70;
constexpr int kItemX = 280, kItemStepX = 120, kItemY = 230;
constexpr int kNickEditX = 400, kNickEditY = 240;

// Width and height are passed as 0. A negative labelFrame leaves the button without a second
// image; the calls below use one frame number for both the button sheet and the label sheet.
void MakeButton(CUICtrl& ui, int id, int x, int y, int sheetFrame, int labelFrame) {
  ui.Create(kUITypeButton, id, x, y, 0, 0);
  ui.SetImage(id, kSheetButton, sheetFrame);
  if (labelFrame >= 0) ui.SetSecondImage(id, kSheetButtonFont, labelFrame);
}

}  // namespace

// The friend and battle-item selections have flags of their own, m_FriendPopup and m_ItemPopup,
// which do not count here.
bool CGameLobby::IsLobbyPopupOpen() const {
  return g_SPBuyPop || m_InvenPopup || m_bRewardShown || m_NickInput || m_LevelPopup;
}

// The mode is only stored in m_SPPopMode here. With SP at or above the maximum, a one-button
// message appears instead and no purchase state is touched: 30 of 30 gives the message, 29 of 30
// opens the purchase. Without g_UnitSlot the maximum is 0, so any SP from 0 up counts as full.
void CGameLobby::SetBuySPPop(int mode) {
  const int maxSP = g_UnitSlot != nullptr ? g_UnitSlot->GetMaxSP() : 0;
  if (g_SP >= maxSP) {
    if (g_Message != nullptr)
      g_Message->CreatePopUp(kPopupMaxSP, "MAX SP", LobbyText(kLobbyTextSPFull), "", kPopupOneButton, -1, 0,
                             -1, 0);
    return;
  }
  m_SPPopMode = mode;
  g_SPBuyPop = 1;
  MakeButton(*m_pPopUI, kCtrlBuySP, kPopupOkX, kPopupButtonY, kFrameButtonOk, kFrameButtonOk);
  MakeButton(*m_pPopUI, kCtrlCloseSP, kCancelX, kPopupButtonY, kFrameButtonCancel, kFrameButtonCancel);
}

// The flag and the two buttons go together, because DrawSPPopup draws both buttons for as long as
// g_SPBuyPop is set.
void CGameLobby::CloseSPPop() {
  g_SPBuyPop = 0;
  m_pPopUI->Destroy(kCtrlBuySP);
  m_pPopUI->Destroy(kCtrlCloseSP);
}

void CGameLobby::CreateExpandInventory() {
  m_InvenPopup = true;
  MakeButton(*m_pPopUI, kCtrlBuyInven, kPopupOkX, kPopupButtonY, kFrameButtonOk, kFrameButtonOk);
  MakeButton(*m_pPopUI, kCtrlCloseInven, kCancelX, kPopupButtonY, kFrameButtonCancel, kFrameButtonCancel);
}

void CGameLobby::CloseExpandInventory() {
  m_InvenPopup = false;
  m_pPopUI->Destroy(kCtrlBuyInven);
  m_pPopUI->Destroy(kCtrlCloseInven);
}

// The three values must outlive this call: DrawRewardPopup reads them on each draw to choose the
// title, the picture and the line of text.
void CGameLobby::CreateRewardPopup(int kind, int code, int amount) {
  m_RewardKind = kind;
  m_RewardCode = code;
  m_RewardAmount = amount;
  m_bRewardShown = true;
  MakeButton(*m_pPopUI, kCtrlRewardOk, kSingleX, kPopupButtonY, kFrameButtonRewardOk, kFrameButtonRewardOk);
}

void CGameLobby::CloseRewardPopup() {
  m_bRewardShown = false;
  m_pPopUI->Destroy(kCtrlRewardOk);
  // The control that opened the reward gets its buttons back.
  if (m_PopupLock != 0 && m_pScreen == nullptr) m_PopupLock = 0;
  // On the attendance tab the reward takes its screen down with it. CloseScreen moves the screen
  // to m_pClosedScreen and clears m_pScreen, so it has to come after the lock test above, which
  // looks at whether a screen is open.
  if (m_Tab == kTabAttend) {
    g_Attend = 0;
    CloseScreen();
  }
  m_bRewardPopup = 0;
}

void CGameLobby::OpenLevelUpPopup() {
  m_LevelPopup = true;
  MakeButton(*m_pPopUI, kCtrlCloseLevelUp, kSingleX, kPopupButtonY, kFrameButtonRewardOk,
             kFrameButtonRewardOk);
}

void CGameLobby::CloseLevelUpPopup() {
  m_LevelPopup = false;
  g_LevelPop = 0;
  // The loop variable is a reference, so this zeroes g_LevelGet itself.
  for (int& r : g_LevelGet) r = 0;
  m_pPopUI->Destroy(kCtrlCloseLevelUp);
}

// Without g_FriendCtrl nothing is set, so the popup never counts as open without its buttons.
void CGameLobby::CreateFriendPopUp(int selectFor) {
  if (g_FriendCtrl == nullptr) return;
  m_SelectFor = selectFor;
  m_FriendPopup = true;
  m_FriendSelCnt = 0;
  // Earlier choices survive a reopening, so the count is rebuilt from all slots, including marked
  // friends beyond the eight shown.
  for (int n = 0; n < kFriendSlots; ++n)
    if (g_FriendSelect[n] == 1) ++m_FriendSelCnt;
  const int shown = g_FriendCnt < kFriendsShown ? g_FriendCnt : kFriendsShown;
  for (int n = 0; n < shown; ++n) {
    const int id = kCtrlFriendFirst + n;
    // Four to a row: n = 5 gives column 1, row 1, so x = 280 + 80 = 360 and y = 200 + 70 = 270.
    g_FriendCtrl->Create(kUITypeButton, id, kFriendGridX + (n % 4) * kFriendStepX,
                         kFriendGridY + (n / 4) * kFriendStepY, 0, 0);
    g_FriendCtrl->SetImage(id, kSheetCommon, kFrameSelectSlot);
  }
  MakeButton(*g_FriendCtrl, kCtrlFriendOk, kPopupOkX, kPopupButtonY, kFrameButtonOk, kFrameButtonOk);
  MakeButton(*g_FriendCtrl, kCtrlFriendCancel, kCancelX, kPopupButtonY, kFrameButtonCancel,
             kFrameButtonCancel);
}

void CGameLobby::FreeFriendPopUp() {
  if (g_FriendCtrl != nullptr) {
    // Destroys the whole id range, however many friends were shown. The choices in g_FriendSelect
    // are kept.
    for (int id = kCtrlFriendFirst; id <= kCtrlFriendLast; ++id) g_FriendCtrl->Destroy(id);
    g_FriendCtrl->Destroy(kCtrlFriendOk);
    g_FriendCtrl->Destroy(kCtrlFriendCancel);
  }
  m_FriendPopup = false;
}

void CGameLobby::CreateItemPopUp(int selectFor) {
  if (g_FriendCtrl == nullptr) return;
  m_SelectFor = selectFor;
  m_ItemPopup = true;
  m_ItemSelCnt = 0;
  for (int i = 0; i < kBattleItemCount; ++i) {
    // Any non-zero entry counts as chosen, while a friend's entry must be exactly 1.
    if (g_ItemSelect[i]) ++m_ItemSelCnt;
    const int id = kCtrlItemFirst + i;
    // One row, 120 apart: 280, 400, 520 and so on.
    g_FriendCtrl->Create(kUITypeButton, id, kItemX + i * kItemStepX, kItemY, 0, 0);
    g_FriendCtrl->SetImage(id, kSheetCommon, kFrameSelectSlot);
  }
  MakeButton(*g_FriendCtrl, kCtrlItemOk, kPopupOkX, kPopupButtonY, kFrameButtonOk, kFrameButtonOk);
  MakeButton(*g_FriendCtrl, kCtrlItemCancel, kCancelX, kPopupButtonY, kFrameButtonCancel, kFrameButtonCancel);
}

void CGameLobby::FreeItemPopUp() {
  if (g_FriendCtrl != nullptr) {
    for (int i = 0; i < kBattleItemCount; ++i) g_FriendCtrl->Destroy(kCtrlItemFirst + i);
    g_FriendCtrl->Destroy(kCtrlItemOk);
    g_FriendCtrl->Destroy(kCtrlItemCancel);
  }
  m_ItemPopup = false;
}

void CGameLobby::OpenNickInput() {
  // A second call while the entry is open must not wipe the name being typed.
  if (m_NickInput) return;
  m_NickInput = true;
  g_TmpNickName[0] = '\0';
  MakeButton(*m_pPopUI, kCtrlCheckNick, kPopupOkX, kPopupButtonY, kFrameButtonOk, kFrameButtonOk);
  // OK stays disabled until SendMess gets kLobbyMessNickButton with a equal to 1.
  m_pPopUI->SetEnable(kCtrlCheckNick, 0);
  MakeButton(*m_pPopUI, kCtrlCloseNick, kCancelX, kPopupButtonY, kFrameButtonCancel, kFrameButtonCancel);
  LobbySetEditEnable(true, true);
  LobbySetEditPos(kNickEditX, kNickEditY);
}

// g_TmpNickName is left as typed; kCtrlCheckNick registers its packet just before calling this.
void CGameLobby::CloseNickInput() {
  if (!m_NickInput) return;
  m_NickInput = false;
  m_pPopUI->Destroy(kCtrlCheckNick);
  m_pPopUI->Destroy(kCtrlCloseNick);
  LobbySetEditEnable(false, false);
}

// State 0 is the bare lobby; other values are the tab that OpenScreen passes on.
void CGameLobby::SetTopButtonState(int state) {
  // The game menu (11..15) sleeps under a sub-screen, so that it takes none of the screen's touches.
  if (state == 0) {
    // Relies on the ids from kCtrlSPBar to kCtrlArena being consecutive, with SP and gold first.
    for (int id = kCtrlSPBar; id <= kCtrlArena; ++id) m_pUI->SetEnable(id, 1);
    m_pUI->SetPos(kCtrlSPBar, kMainSPX, kBarRowY);
    m_pUI->SetPos(kCtrlGoldBar, kMainGoldX, kBarRowY);
    m_pUI->SetShow(kCtrlBack, 0);
    m_pUI->SetEnable(kCtrlBack, 0);
    return;
  }
  m_pUI->SetShow(kCtrlBack, 1);
  m_pUI->SetEnable(kCtrlBack, 1);
  // These two states switch off the purchases too, and leave the bars where they were.
  if (state == kTabOption || state == 6) {
    for (int id = kCtrlSPBar; id <= kCtrlArena; ++id) m_pUI->SetEnable(id, 0);
    return;
  }
  // The other screens keep the purchases at hand: the bars move right of the screen's title.
  for (int id = kCtrlSPBar + 2; id <= kCtrlArena; ++id) m_pUI->SetEnable(id, 0);
  // These must match kSubBarX in the drawing code, which places the icons and figures over the
  // bars by the same constants.
  m_pUI->SetPos(kCtrlSPBar, kSubSPX, kBarRowY);
  m_pUI->SetPos(kCtrlGoldBar, kSubGoldX, kBarRowY);
}
