// The one modal popup: opening it with its texts, price, reward and buttons, closing it, and
// passing touches and the frame step to its own control table.
#include "engine/Log.h"
#include "render/CMessage.h"

namespace {

constexpr int kButtonY = 330;
constexpr int kOneButtonX = 350;
constexpr int kConfirmX = 250;
constexpr int kCancelX = 440;
constexpr int kButtonSheet = 23;
constexpr int kButtonTextSheet = 24;
constexpr int kConfirmFrame = 40;
constexpr int kCancelFrame = 41;

void CreateButton(CUICtrl& table, int id, int x, int frame) {
  table.Create(kUITypeButton, id, x, kButtonY, 0, 0);
  table.SetImage(id, kButtonSheet, frame);
  table.SetSecondImage(id, kButtonTextSheet, frame);
}

}  // namespace

void CMessage::DestroyButtons() {
  m_PopupCtrl.Destroy(kPopupConfirmId);
  m_PopupCtrl.Destroy(kPopupCancelId);
}

void CMessage::CreatePopUp(int id, const char* title, const char* text, const char* text2, int buttons,
                           int priceKind, int price, int rewardKind, int rewardAmount) {
  m_PopID = id;
  CopyTextCut(m_Title, kPopupTitleMax, title);
  CopyTextCut(m_Text, kPopupTextMax, text);
  CopyTextCut(m_Text2, kPopupTextMax, text2);
  m_Buttons = buttons;
  // The friend popup's "price kind" is the friend to show; it must never be taken for a price.
  m_FriendIndex = id == kPopupFriend ? priceKind : -1;
  m_PriceKind = id == kPopupFriend ? -1 : priceKind;
  m_Price = price;
  m_RewardKind = rewardKind;
  m_RewardAmount = rewardAmount;

  // A popup replaces the one before it, buttons included.
  DestroyButtons();
  if (buttons == kPopupOneButton) {
    CreateButton(m_PopupCtrl, kPopupConfirmId, kOneButtonX, kConfirmFrame);
  } else if (buttons == kPopupTwoButtons) {
    CreateButton(m_PopupCtrl, kPopupConfirmId, kConfirmX, kConfirmFrame);
    CreateButton(m_PopupCtrl, kPopupCancelId, kCancelX, kCancelFrame);
  }
  g_PopupCtrl = 1;
}

void CMessage::InitPopUp() {
  // However a popup closes, the screens behind it must get their touches back.
  m_PopID = -1;
  m_PriceKind = -1;
  m_RewardKind = -1;
  m_FriendIndex = -1;
  DestroyButtons();
  g_PopupCtrl = 0;
}

bool CMessage::TouchIn(int x, int y) {
  return m_PopID >= 0 && m_PopupCtrl.TouchIn(x, y);
}

void CMessage::TouchMove(int x, int y) {
  if (m_PopID >= 0) m_PopupCtrl.TouchMove(x, y);
}

void CMessage::TouchOut(int x, int y) {
  if (m_PopID >= 0) m_PopupCtrl.TouchOut(x, y);
}

void CMessage::UIProcess() {
  m_PopupCtrl.Process();
}
