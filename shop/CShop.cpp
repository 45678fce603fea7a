// The shop's flow and purchases: building the table per tab, the card press with its checks, the
// priced popup and what a paid card hands over (a box, gold, a costume), and closing.
#include "shop/CShop.h"

#include <algorithm>
#include <cstdio>

#include "data/CInventory.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "data/DataFileCtrl.h"
#include "data/DataGlobals.h"
#include "data/SaveHooks.h"
#include "engine/Log.h"
#include "field/ScriptGlobals.h"
#include "render/CMessage.h"
#include "render/CUICtrl.h"
#include "render/Font.h"
#include "save/CFileManager.h"
#include "shop/ShopRandom.h"

namespace {

// The scroller over the card row and the row itself.
constexpr int kScrollX = 24, kScrollY = 130, kScrollW = 750, kScrollH = 270;
constexpr int kCardDx = 180, kScrollView = 744;
constexpr int kCardFirstX = kScrollX + 93, kCardY = 265;
// Runs parallel to kTabButtons: the same index gives a button and the tab it opens, so both must
// keep one order.
constexpr int kTabOfButton[3] = {kShopTabBox, kShopTabGold, kShopTabCostume};
constexpr int kTabButtons[3] = {kShopTabFirst, kShopTabGoldButton, kShopTabCostumeButton};
constexpr int kCloseX = 750, kCloseY = 0;
constexpr int kPriceText = 88, kGoldPriceText = 177;

// Frames of "shop/ui_shop".
constexpr int kFrameTab = 0;  // + 0..2 tab off, + 3..5 tab on
constexpr int kFrameClose = 6;
constexpr int kFrameList = 7;
// Frames of "shop/ui_shop_card": six box cards, five gold cards, four costumes.
constexpr int kCardFrameFirst[5] = {0, 0, 0, 6, 11};  // by tab

const char* Text(int id) {
  return g_Font != nullptr ? g_Font->GetString(id) : "";
}

// The inventory has a save call of its own; other files are handed to the file manager as save
// jobs. Without a file manager nothing is saved.
void SaveFile(int file) {
  if (g_FileManager == nullptr) return;
  if (file == kFileInventory)
    g_FileManager->SaveInventory();
  else
    g_FileManager->Insert(kJobSave, file);
}

}  // namespace

CShop::CShop(IShopHost* host) : m_pHost(host) {}

CShop::~CShop() {
  Destroy();
}

// Starts from Destroy, so it can be called again on a shop already built. The mode decides whether
// a close button exists.
void CShop::Create(int tab, int mode) {
  Destroy();
  m_Mode = mode;
  m_Closed = false;
  m_pUI = new CUICtrl();
  m_pUI->Create(kUITypeSling, kShopScroller, kScrollX, kScrollY, kScrollW, kScrollH);
  m_pUI->SetSlingDir(kShopScroller, kSlingHorizontal);
  m_pUI->SetSlingEdgeSet(kShopScroller, kSlingHorizontal, 60);
  m_pUI->SetSlingAccelSpeed(kShopScroller, 2);
  m_pUI->SetSlingReduceSpeed(kShopScroller, 1);
  m_pUI->SetSlingMaxSpeed(kShopScroller, 40);
  if (mode == kShopOverField) {
    m_pUI->Create(kUITypeButton, kShopClose, kCloseX, kCloseY, 0, 0);
    m_pUI->SetImage(kShopClose, kShopSheetFrame, kFrameClose);
  }
  m_pUI->Create(kUITypeButton, kShopList, kListX, kListY, 0, 0);
  m_pUI->SetImage(kShopList, kShopSheetFrame, kFrameList);
  // The tab buttons must exist before SetState, which gives them their on and off frames.
  SetTab();
  SetState(tab);
}

void CShop::SetTab() {
  for (int i = 0; i < 3; ++i) {
    m_pUI->Create(kUITypeButton, kTabButtons[i], kTabX[i], kTabY, 0, 0);
    m_pUI->SetImage(kTabButtons[i], kShopSheetFrame, kFrameTab + i);
  }
}

// Rebuilds the card row for a tab; one without a card table falls back to the box tab. Does
// nothing before Create or after Destroy.
void CShop::SetState(int tab) {
  if (m_pUI == nullptr) return;
  int count = 0;
  if (GetShopCards(tab, &count) == nullptr) tab = kShopTabBox;
  EndReveal();
  // Clears the whole id range, since the tab being left may have had more cards than the new one.
  for (int id = kShopCardFirst; id <= kShopCardLast; ++id) m_pUI->Destroy(id);
  m_Tab = tab;
  GetShopCards(m_Tab, &m_CardCount);
  m_ListView = false;
  // Six cards take 6 * 180 = 1080 against a view of 744, so the row scrolls by 336; four cards
  // take 720 and the range is held at 0.
  const int range = std::max(0, m_CardCount * kCardDx - kScrollView);
  m_pUI->SetSlingMin(kShopScroller, kSlingHorizontal, 0);
  m_pUI->SetSlingMax(kShopScroller, kSlingHorizontal, range);
  // The shop tutorial points at the last card, so the row opens scrolled to its end.
  m_pUI->SetSlingPos(kShopScroller, kSlingHorizontal, g_ShopScriptScroll ? static_cast<float>(-range) : 0.f);
  // The x of 0 is provisional: PlaceCards sets the real one from the scroll position.
  for (int i = 0; i < m_CardCount; ++i) m_pUI->Create(kUITypeButton, kShopCardFirst + i, 0, kCardY, 0, 0);
  SetButtonImage();
  PlaceCards();
  m_pUI->SetShow(kShopList, m_Tab == kShopTabBox ? 1 : 0);
  m_pUI->SetEnable(kShopList, m_Tab == kShopTabBox ? 1 : 0);
}

void CShop::SetButtonImage() {
  // With the middle tab chosen the frames are 0, 4 and 2: three is added only for the open tab.
  for (int i = 0; i < 3; ++i)
    m_pUI->SetImage(kTabButtons[i], kShopSheetFrame, kFrameTab + i + (kTabOfButton[i] == m_Tab ? 3 : 0));
  // Each tab's cards are consecutive frames: the gold cards start at 6, so the third one shows
  // frame 8.
  for (int i = 0; i < m_CardCount; ++i)
    m_pUI->SetImage(kShopCardFirst + i, kShopSheetCard, kCardFrameFirst[m_Tab] + i);
}

// A position of -1000 or lower counts as unscrolled. Valid positions run from 0 down to minus the
// range, so callers add the result to x.
int CShop::GetScroll() const {
  const float pos = m_pUI != nullptr ? m_pUI->GetSlingPos(kShopScroller, kSlingHorizontal) : 0.f;
  return pos <= -1000.f ? 0 : static_cast<int>(pos);
}

void CShop::PlaceCards() {
  const int scroll = GetScroll();
  // The first card's base is 24 + 93 = 117; with a scroll of -100 the third card lands at 117 +
  // 360 - 100 = 377.
  for (int i = 0; i < m_CardCount; ++i)
    m_pUI->SetPos(kShopCardFirst + i, kCardFirstX + i * kCardDx + scroll, kCardY);
}

// The tighter of two limits counts: with 5 free slots but 37 items of 40 allowed, there is room
// for 3. Without an inventory the answer is false, which blocks box sales.
bool CShop::HasRoomFor(int items) const {
  if (g_Invetory == nullptr) return false;
  int room = g_Invetory->GetFreeSlotCount();
  if (g_UnitSlot != nullptr)
    room = std::min(room, g_UnitSlot->GetTotalInvenSlot() - g_Invetory->GetInventoryCount());
  return room >= items;
}

// The pending card alone is not enough: the purchase popup must also be the one showing, so a
// leftover pending card does not block the shop.
bool CShop::isPop() const {
  return m_RevealState != kRevealNone ||
         (m_PendingCard >= 0 && g_Message != nullptr && g_Message->GetPopID() == kShopBuyPopup);
}

bool CShop::CtrlMessage(int id) {
  if (id == kPopupConfirmId || id == kPopupCancelId) {
    // Popup buttons are shared ids. Returning false for a popup that is not this shop's purchase
    // lets CFieldShop handle the shortages and notices.
    if (m_PendingCard < 0 || g_Message == nullptr || g_Message->GetPopID() != kShopBuyPopup) return false;
    if (id == kPopupConfirmId) {
      ConfirmPopup();
    } else {
      g_Message->GetPopupCtrl().Destroy(kPopupConfirmId);
      g_Message->GetPopupCtrl().Destroy(kPopupCancelId);
      g_Message->InitPopUp();
      g_PopupCtrl = 0;
      m_PendingCard = -1;
    }
    return true;
  }
  // From here on an id within the shop's range counts as handled, even when the current state
  // makes the press do nothing.
  if (id < kShopScroller || id > kShopRevealOk) return false;
  if (id >= kShopCardFirst && id <= kShopCardLast) {
    PressCard(id - kShopCardFirst);
  } else if (id == kShopClose) {
    if (m_RevealState == kRevealNone) m_Closed = true;
  } else if (id == kShopTabFirst || id == kShopTabGoldButton || id == kShopTabCostumeButton) {
    if (m_RevealState == kRevealNone)
      SetState(id == kShopTabFirst ? kShopTabBox : id == kShopTabGoldButton ? kShopTabGold : kShopTabCostume);
  } else if (id == kShopRepeat) {
    // Only a finished reveal of a bought box can be repeated, not one from the mail. The old
    // reveal stays up until the new purchase is paid.
    if (m_RevealState == kRevealShown && !m_FromMail && m_BoxKind >= kBoxWeapon) {
      if (!HasRoomFor(1)) {
        if (m_pHost != nullptr) m_pHost->ShowInventoryFull();
      } else {
        OpenBuyPopup(m_BoxKind, GetRepeatPrice(m_BoxKind), true);
      }
    }
  } else if (id == kShopList) {
    m_ListView = !m_ListView;
  } else if (id == kShopRevealOk) {
    if (m_RevealState == kRevealShown) EndReveal();
  }
  return true;
}

// Checks run from free to paid: an owned costume is toggled, a box must have room and something to
// draw, and only then does the priced popup open.
void CShop::PressCard(int card) {
  const ShopCard* c = GetShopCard(m_Tab, card);
  if (c == nullptr || isPop()) return;
  g_BuyItemCode = c->code;
  if (c->goods == ShopGoods::kCostume && g_Costume[c->amount] != 0) {
    // A costume already owned changes clothes for free.
    ToggleCostume(c->amount);
    return;
  }
  if (c->goods == ShopGoods::kGroupDraw || c->goods == ShopGoods::kSingleDraw) {
    // Refused before any price is taken: no room for what the box holds, or nothing it could hold.
    if (!HasRoomFor(c->goods == ShopGoods::kGroupDraw ? kGroupDrawCount : 1)) {
      if (m_pHost != nullptr) m_pHost->ShowInventoryFull();
      return;
    }
    if (g_Invetory == nullptr || FindCandidateTier(*g_Invetory, card, kShopTierMin) < 0) {
      engine::Log("shop: box %d has no item to draw; not sold", card);
      if (g_Message != nullptr)
        g_Message->InsertMessage(g_Korean ? "지금은 구매할 수 없습니다." : "Not on sale right now.");
      return;
    }
  }
  OpenBuyPopup(card, c->price, false);
}

// The price is passed in rather than read from the card, because a repeat uses GetRepeatPrice. A
// negative price opens nothing.
void CShop::OpenBuyPopup(int card, int price, bool repeat) {
  const ShopCard* c = GetShopCard(m_Tab, card);
  if (c == nullptr || g_Message == nullptr || price < 0) return;
  char text[kPopupTextMax + 1];
  std::snprintf(text, sizeof text, "%s %d", Text(c->payKind == kShopPayGold ? kGoldPriceText : kPriceText),
                price);
  // Only a gold card gives the popup a reward; the other goods are handed over by SendMess.
  const int rewardKind = c->goods == ShopGoods::kGold ? kPayGold : -1;
  g_BuyItemCode = c->code;
  g_Message->CreatePopUp(kShopBuyPopup, Text(c->text), text, "", kPopupTwoButtons, c->payKind, price,
                         rewardKind, c->goods == ShopGoods::kGold ? c->amount : 0);
  // Set once the popup exists; ConfirmPopup relies on it to know what is being bought.
  m_PendingCard = card;
  m_PendingRepeat = repeat;
}

void CShop::ConfirmPopup() {
  const int card = m_PendingCard;
  // Cleared before anything can return, so if a shortage popup follows, its buttons are no longer
  // taken as a purchase by CtrlMessage.
  m_PendingCard = -1;
  const ShopCard* c = GetShopCard(m_Tab, card);
  if (c == nullptr) return;
  const bool box = c->goods == ShopGoods::kGroupDraw || c->goods == ShopGoods::kSingleDraw;
  // Room is checked again before CheckPrice, so a full bag ends the purchase with no price taken.
  if (box && !HasRoomFor(c->goods == ShopGoods::kGroupDraw ? kGroupDrawCount : 1)) {
    // The purchase popup is closed first, because the host may open its own notice through the
    // same g_Message.
    g_Message->GetPopupCtrl().Destroy(kPopupConfirmId);
    g_Message->GetPopupCtrl().Destroy(kPopupCancelId);
    g_Message->InitPopUp();
    g_PopupCtrl = 0;
    if (m_pHost != nullptr) m_pHost->ShowInventoryFull();
    return;
  }
  g_BuyItemCode = c->code;
  // A short balance leaves the shortage popup open and changes nothing.
  if (g_Message->CheckPrice() != 1) return;
  g_PopupCtrl = 0;
  // The earlier reveal must end before SendMess starts the next one.
  if (m_PendingRepeat) EndReveal();
  SendMess(card);
}

// Hands over what was paid for, so it must run only after CheckPrice has succeeded.
void CShop::SendMess(int id) {
  const ShopCard* c = GetShopCard(m_Tab, id);
  if (c == nullptr) return;
  // Paying gold already sent the purchase record with the popup's price; diamonds did not.
  if (c->payKind == kShopPayJewel) HookRegistPacket(kPacketBuyItem, c->code);
  switch (c->goods) {
    case ShopGoods::kGroupDraw:
    case ShopGoods::kSingleDraw:
      StartReveal(id, false);
      break;
    case ShopGoods::kGold:
      // The popup's reward gave the gold; the balance is kept with the inventory.
      SaveFile(kFileInventory);
      break;
    case ShopGoods::kCostume:
      // A bought costume is owned but not yet worn; pressing its card again goes to ToggleCostume,
      // which puts it on.
      g_Costume[c->amount] = kCostumeOwned;
      SaveFile(kFileParty);
      SaveFile(kFileInventory);
      engine::Log("shop: costume %d bought", c->amount);
      break;
  }
}

// Switches between worn and owned. Any state other than worn becomes worn, so the caller must
// check ownership first, as PressCard does.
void CShop::ToggleCostume(int costume) {
  if (costume < 0 || costume >= kCostumeCount) return;
  const bool wear = g_Costume[costume] != kCostumeWorn;
  g_Costume[costume] = wear ? kCostumeWorn : kCostumeOwned;
  if (m_pHost != nullptr) m_pHost->CostumeChanged(costume, wear);
  SaveFile(kFileParty);
  SaveFile(kFileInventory);
}

// Opens a box without a popup or a price, marking the reveal as coming from the mail. It is
// refused while another reveal runs, for kinds outside kBoxWeapon up to kBoxKinds - 1, or without
// room for one item.
bool CShop::SetRandomBox(int kind) {
  if (m_RevealState != kRevealNone || kind < kBoxWeapon || kind >= kBoxKinds) return false;
  if (!HasRoomFor(1)) {
    if (m_pHost != nullptr) m_pHost->ShowInventoryFull();
    return false;
  }
  StartReveal(kind, true);
  // The state is read back, so the caller gets true only if a reveal really began.
  return m_RevealState != kRevealNone;
}

void CShop::Free() {
  Destroy();
}

// Shared by Create, Free and the destructor. The pointer is nulled, so a second call skips the
// controls and only resets the reveal and the pending card.
void CShop::Destroy() {
  if (m_pUI != nullptr) {
    m_pUI->Destroy_RegistBtn();
    delete m_pUI;
    m_pUI = nullptr;
  }
  m_RevealState = kRevealNone;
  m_PendingCard = -1;
}
