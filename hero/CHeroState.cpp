// The hero screen's flow: its controls, the tabs, the item windows and popups that open and close,
// and every click of its table, which runs the item actions.
#include "hero/CHeroState.h"

#include <algorithm>
#include <cstdio>

#include "battle/CEffectCtrl.h"
#include "data/CInventory.h"
#include "data/CUnitSlot.h"
#include "data/SaveHooks.h"
#include "engine/Log.h"
#include "hero/HeroSheets.h"
#include "hero/HeroTables.h"
#include "hero/PositionBuff.h"
#include "render/CMessage.h"
#include "render/CUICtrl.h"
#include "render/Font.h"
#include "render/ItemDraw.h"
#include "save/CFileManager.h"

namespace {

// Ids of the screen's controls, which SendMess receives as clicks. Two blocks are ranges addressed
// by offset: positions count up from kPositionFirst and sort choices from kSortFirst, so no other
// id may be placed among them.
enum Ctrl : int {
  kArrange = 1100,
  kInfo = 1101,
  kSort = 1102,
  kSellAll = 1103,
  kExpand = 1104,
  kPagePrev = 1105,
  kPageNext = 1106,
  kPositionFirst = 1107,
  kPositionRaise = 1117,
  kPositionClose = 1118,
  kLeftJewel = 1119,
  kLeftTakeOff = 1121,
  kLeftEnforce = 1122,
  kLeftOption = 1123,
  kLeftSell = 1124,
  kLeftClose = 1125,
  kRightJewel = 1126,
  kRightEquip = 1127,
  kRightTakeOff = 1128,
  kRightEnforce = 1129,
  kRightOption = 1130,
  kRightSell = 1131,
  kRightClose = 1132,
  kEnforceClose = 1133,
  kEnforceGo = 1134,
  kUpgradePay = 1135,
  kUpgradeClose = 1136,
  kUpgradeOk = 1137,
  kOptionPay = 1138,
  kOptionClose = 1139,
  kOptionAgain = 1140,
  kJewelClose = 1141,
  kJewelInsert = 1142,
  kJewelCancel = 1143,
  kJewelDestroyOpen = 1144,
  kJewelDestroyClose = 1145,
  kJewelDestroy = 1146,
  kCombine10 = 1147,
  kCombine20 = 1148,
  kCombineClose = 1149,
  kFieldClose = 1150,
  kExpandBuy = 1151,
  kExpandClose = 1152,
  kSortFirst = 1153,
  kSortConfirm = 1161,
  kCombineOk = 1162,
  kCombineJewel = 1163,
  kCombineCancel = 1164,
  kSling = 1165
};
// The buttons SetMainEnabled shows, hides and locks as one group.
constexpr int kMainButtons[] = {kArrange, kInfo, kSort, kSellAll, kExpand, kPagePrev, kPageNext};
// Ids that belong to a popup or an item window. DestroyPopupButtons clears exactly this list and
// OpenPopup shows and enables from it, so a new popup button left out of it would not be switched
// on there and would outlive its popup. The plain numbers at the end are the sort choices from
// kSortFirst on.
constexpr int kPopupButtons[] = {kPositionRaise,
                                 kPositionClose,
                                 kLeftJewel,
                                 kLeftTakeOff,
                                 kLeftEnforce,
                                 kLeftOption,
                                 kLeftSell,
                                 kLeftClose,
                                 kRightJewel,
                                 kRightEquip,
                                 kRightTakeOff,
                                 kRightEnforce,
                                 kRightOption,
                                 kRightSell,
                                 kRightClose,
                                 kEnforceClose,
                                 kEnforceGo,
                                 kUpgradePay,
                                 kUpgradeClose,
                                 kUpgradeOk,
                                 kOptionPay,
                                 kOptionClose,
                                 kOptionAgain,
                                 kJewelClose,
                                 kJewelInsert,
                                 kJewelCancel,
                                 kJewelDestroyOpen,
                                 kJewelDestroyClose,
                                 kJewelDestroy,
                                 kCombine10,
                                 kCombine20,
                                 kCombineClose,
                                 kExpandBuy,
                                 kExpandClose,
                                 kSortConfirm,
                                 kCombineOk,
                                 kCombineJewel,
                                 kCombineCancel,
                                 kPopupConfirmId,
                                 kPopupCancelId,
                                 1153,
                                 1154,
                                 1155,
                                 1156,
                                 1157,
                                 1158,
                                 1159,
                                 1160};
// The count starts only once the veil is full. The veil takes 9 calls of Process (20, 40, ... 160,
// then 175), so an enforcement lasts 9 + 90 = 99 calls.
constexpr int kEnforceFrames = 90;  // the materials circle the item
constexpr int kUpgradeFrames = 97;
constexpr int kRouletteFrames = 60;
constexpr int kEffectFrames = 24;
constexpr int kFinishEffect = 17;
constexpr int kVeilStep = 20, kVeilTop = 175;

}  // namespace

CHeroState::CHeroState(int owner) : m_Owner(owner) {
  FillEnforceCodes();
}

CHeroState::~CHeroState() {
  Free();
}

// Creates the control and sets its picture only. The caller must still call SetShow and SetEnable,
// or leave that to the loop at the end of OpenPopup.
void CHeroState::Button(int id, int x, int y, int frame, bool modal) {
  (void)modal;
  m_pUI->Create(kUITypeButton, id, x, y, 0, 0);
  m_pUI->SetImage(id, kSheetButtons, frame);
}

// Builds the screen anew. Free comes first, so an action already paid for on the earlier screen is
// finished before m_Action is reset. The page, filter and sort order are kept from the last
// opening.
void CHeroState::Create(int tab) {
  Free();
  m_pUI = new CUICtrl();
  // Any value other than kHeroTabArrange opens the view tab. As m_Tab is set here, the later
  // SetTab(m_Tab) sees no change of tab and neither sends nor saves the party.
  m_Tab = tab == kHeroTabArrange ? kHeroTabArrange : kHeroTabView;
  CreateMainButtons();
  const int roster = ListedHeroCount();
  m_pUI->Create(kUITypeSling, kSling, kRosterX, kRosterY, kRosterW, kRosterH);
  m_pUI->SetSlingDir(kSling, kSlingVertical);
  m_pUI->SetSlingMin(kSling, kSlingVertical, 0);
  // A short roster would give a negative range, which max raises to 0, leaving nothing to scroll.
  // The field's screen has a range of 0 whatever the roster holds.
  m_pUI->SetSlingMax(kSling, kSlingVertical,
                     m_Owner == kHeroOwnerField ? 0 : std::max(roster * kRowH - 346, 0));
  m_pUI->SetSlingPos(kSling, kSlingVertical, 0.f);
  m_pUI->SetShow(kSling, 1);
  m_pUI->SetEnable(kSling, 1);
  m_LeftSlot = m_RightSlot = m_ArrangePick = m_SellTarget = -1;
  m_Action = CItemAction();
  m_Popup = HeroPopup::kNone;
  // The hero picked last time may lie beyond a roster that has shrunk. An empty roster also ends
  // at 0, so users of m_SelectHero must still check the count.
  if (g_UnitSlot != nullptr && (m_SelectHero < 0 || m_SelectHero >= g_UnitSlot->count)) m_SelectHero = 0;
  SetTab(m_Tab);
  SortItem();
}

void CHeroState::CreateMainButtons() {
  Button(kArrange, 19 + 48, 418 + 22, kBtnParty, false);
  Button(kInfo, 500, 78, kBtnInfo, false);
  Button(kSort, 600, 78, kBtnSort, false);
  Button(kSellAll, 700, 78, kBtnSellAll, false);
  Button(kExpand, 700, 448, kBtnExpand, false);
  // The page arrows take their pictures from kSheetInven, which is why they do not go through
  // Button.
  m_pUI->Create(kUITypeButton, kPagePrev, 470, 448, 0, 0);
  m_pUI->SetImage(kPagePrev, kSheetInven, kFramePrev);
  m_pUI->Create(kUITypeButton, kPageNext, 600, 448, 0, 0);
  m_pUI->SetImage(kPageNext, kSheetInven, kFrameNext);
  if (m_Owner == kHeroOwnerField) Button(kFieldClose, 750 + 18, 18, kBtnClose, false);
  for (int id : kMainButtons) {
    m_pUI->SetShow(id, 1);
    m_pUI->SetEnable(id, 1);
  }
}

// Locks or unlocks the main controls without hiding them: with `on` false the view tab still shows
// all its buttons, but none takes a click. On the party tab the buttons other than kArrange are
// hidden and locked whatever `on` says. It reads m_Tab, so the tab must be set before the call.
void CHeroState::SetMainEnabled(bool on) {
  if (m_pUI == nullptr) return;
  for (int id : kMainButtons) {
    // The party tab shows only its own button among them.
    const bool shown = id == kArrange || m_Tab != kHeroTabArrange;
    m_pUI->SetShow(id, shown ? 1 : 0);
    m_pUI->SetEnable(id, on && shown ? 1 : 0);
  }
  // The arrangement button is off while its own tab is open.
  if (on && m_Tab == kHeroTabArrange) m_pUI->SetImage(kArrange, kSheetButtons, kBtnHero);
  // kArrange stays enabled on both tabs and only changes its picture, because the same button
  // switches there and back.
  if (on && m_Tab == kHeroTabView) m_pUI->SetImage(kArrange, kSheetButtons, kBtnParty);
  m_pUI->SetEnable(kSling, on ? 1 : 0);
}

void CHeroState::Free() {
  // What was paid for is applied even when the screen goes before its animation has ended.
  m_Action.FinishEnforce();
  // The option change has no finishing call of its own here, so it is stepped until it ends.
  // ProcessOptionChange must therefore make progress on each call, or the loop would not return.
  m_Action.FinishUpgrade();
  while (m_Action.IsOptionChanging()) m_Action.ProcessOptionChange();
  delete m_pUI;
  // The null pointer marks a closed screen: SendMess, Process, SetMainEnabled and
  // DestroyPopupButtons test it before they touch a control.
  m_pUI = nullptr;
}

// Hands out a weapon change once and then resets to -1. The value is the hero number from the
// roster entry, not the roster index. If two changes come before a call, only the later one is
// reported.
int CHeroState::TakeWeaponChanged() {
  const int hero = m_WeaponChanged;
  m_WeaponChanged = -1;
  return hero;
}

// Rebuilds m_ItemList from the filter, the sort order and the selected hero. Call it after
// anything that changes one of these or the inventory, since the list would otherwise keep stale
// entries. The page is pulled back when the list gets shorter; kPageNext uses the same division as
// its limit, so the two must change together.
void CHeroState::SortItem() {
  m_ItemCount = BuildItemList(m_ItemList, kItemListMax, m_Filter, m_SortOrder, m_SelectHero);
  const int lastPage = m_ItemCount / kPageItems;
  if (m_Page > lastPage) m_Page = lastPage;
}

void CHeroState::SetTab(int tab) {
  // True only on a real move away from the arrangement, so choosing the same tab again sends and
  // saves nothing.
  if (m_Tab == kHeroTabArrange && tab != kHeroTabArrange) {
    // Leaving the arrangement tells the server the party and keeps it.
    HookRegistPacket(kReqParty);
    if (g_FileManager != nullptr) g_FileManager->SaveParty();
  }
  m_Tab = tab;
  m_ArrangePick = -1;
  // Must follow the change of m_Tab, which decides the buttons shown and the picture on kArrange.
  SetMainEnabled(true);
  for (int p = 0; p < kPartyMax && m_pUI != nullptr; ++p) {
    const int id = kPositionFirst + p;
    // Destroyed before the test below, so that leaving the tab, or a position that has reached
    // kPositionBuffMax, leaves no old button behind.
    m_pUI->Destroy(id);
    // Each position offers its next level until the top.
    if (tab != kHeroTabArrange || g_UnitSlot == nullptr || g_UnitSlot->GetPositionBuff(p) >= kPositionBuffMax)
      continue;
    Button(id, kPositionX[p], kPositionY[p] + 56, kBtnRaise, false);
    m_pUI->SetShow(id, 1);
    m_pUI->SetEnable(id, 1);
  }
}

// An index outside the roster changes nothing. The windows are closed because their left side and
// the equip button's picture were worked out for the former hero, and the list is rebuilt because
// it depends on the hero too.
void CHeroState::SelectHero(int rosterIndex) {
  if (g_UnitSlot == nullptr || rosterIndex < 0 || rosterIndex >= g_UnitSlot->count) return;
  m_SelectHero = rosterIndex;
  CloseItemWindows();
  SortItem();
}

// Goes through the whole list whichever popup is open, so it relies on Destroy accepting ids that
// have no control.
void CHeroState::DestroyPopupButtons() {
  if (m_pUI == nullptr) return;
  for (int id : kPopupButtons) m_pUI->Destroy(id);
}

// Replaces the current popup's buttons with those of `popup`. It also serves to refresh a popup
// that is already open, as after an enforcement, where the button's picture may have to change.
// The switch creates the controls, then the loop below shows and enables them.
void CHeroState::OpenPopup(HeroPopup popup) {
  DestroyPopupButtons();
  m_Popup = popup;
  SetMainEnabled(false);
  switch (popup) {
    case HeroPopup::kEnforce:
      // One id serves both stages: SendMess asks IsEnforceTop again to decide whether the click
      // pays for an enforcement or leads to the upgrade.
      Button(kEnforceGo, 80, 420, m_Action.IsEnforceTop() ? kBtnUpgrade : kBtnEnforce, true);
      Button(kEnforceClose, 386, 68, kBtnClose, true);
      break;
    case HeroPopup::kUpgrade:
      Button(kUpgradePay, 270, 390, kBtnUpgrade, true);
      Button(kUpgradeClose, 605, 68, kBtnClose, true);
      break;
    case HeroPopup::kOption:
      Button(kOptionPay, 250, 390, kBtnOption, true);
      Button(kOptionClose, 685, 68, kBtnClose, true);
      break;
    // The insert step keeps the jewel popup's own two buttons and adds its own pair to them.
    case HeroPopup::kJewel:
    case HeroPopup::kJewelInsert:
      Button(kJewelClose, 386, 68, kBtnClose, true);
      Button(kJewelDestroyOpen, 86, 394, kBtnDestroy, true);
      if (popup == HeroPopup::kJewelInsert) {
        Button(kJewelInsert, 360, 340, kBtnInsert, true);
        Button(kJewelCancel, 586, 98, kBtnClose, true);
      }
      break;
    case HeroPopup::kJewelDestroy:
      Button(kJewelDestroy, 260, 332, kBtnDestroy, true);
      Button(kJewelDestroyClose, 586, 98, kBtnClose, true);
      break;
    case HeroPopup::kCombine:
      Button(kCombine10, 240, 329, kBtnCombine10, true);
      Button(kCombine20, 405, 329, kBtnCombine20, true);
      Button(kCombineClose, 580, 98, kBtnClose, true);
      // Combining can be started from the lobby only; elsewhere the popup opens with both buttons
      // locked.
      if (m_Owner != kHeroOwnerLobby) {
        m_pUI->SetEnable(kCombine10, 0);
        m_pUI->SetEnable(kCombine20, 0);
      }
      break;
    case HeroPopup::kCombineOffer:
      Button(kCombineJewel, 260, 340, kBtnComplete, true);
      Button(kCombineCancel, 430, 340, kBtnCancel, true);
      break;
    case HeroPopup::kCombineResult:
      Button(kCombineOk, 350, 410, kBtnOk, true);
      m_pUI->SetEnable(kCombineOk, 0);  // after the roulette
      break;
    // Both sales share the confirm and cancel ids, so SendMess tells them apart by m_Popup.
    case HeroPopup::kSell:
    case HeroPopup::kSellAll:
      Button(kPopupCancelId, 260, 355, kBtnCancel, true);
      Button(kPopupConfirmId, 440, 355, kBtnSell, true);
      break;
    case HeroPopup::kInfo:
      // The close button reuses the confirm id. In SendMess it matches neither sale and simply
      // closes the popup.
      Button(kPopupConfirmId, 598, 112, kBtnClose, true);
      break;
    case HeroPopup::kSort:
      // Four choices to a row. Choice 5, for example, stands in column 1 of row 1, at x = 206 + 96
      // = 302 and y = 170 + 70 = 240.
      for (int i = 0; i < kSortOrders; ++i)
        Button(kSortFirst + i, 206 + 96 * (i % 4), 170 + 70 * (i / 4), kBtnSortFirst + i, true);
      Button(kSortConfirm, 340, 326, kBtnConfirm, true);
      // Starting from the order in use means that confirming without a choice changes nothing.
      m_SortPick = m_SortOrder;
      break;
    case HeroPopup::kExpand:
      Button(kExpandBuy, 400, 310, kBtnBuy, true);
      Button(kExpandClose, 598, 128, kBtnClose, true);
      break;
    case HeroPopup::kPosition:
      Button(kPositionRaise, 400, 320, kBtnRaise, true);
      Button(kPositionClose, 598, 128, kBtnClose, true);
      break;
    case HeroPopup::kNone:
      break;
  }
  if (m_pUI == nullptr) return;
  // Only the ids the switch has just created have a slot. Those it locked on purpose are shown but
  // skipped for enabling.
  for (int id : kPopupButtons) {
    if (m_pUI->GetSlotIndex(id) < 0) continue;
    m_pUI->SetShow(id, 1);
    if (m_pUI->GetEnable(id) == 0 &&
        (id == kCombineOk || ((id == kCombine10 || id == kCombine20) && m_Owner != kHeroOwnerLobby)))
      continue;
    m_pUI->SetEnable(id, 1);
  }
  // Set once more after the loop, so these buttons end up locked whatever the loop did with them.
  if (popup == HeroPopup::kCombineResult) m_pUI->SetEnable(kCombineOk, 0);
  if (popup == HeroPopup::kCombine && m_Owner != kHeroOwnerLobby) {
    m_pUI->SetEnable(kCombine10, 0);
    m_pUI->SetEnable(kCombine20, 0);
  }
}

// Returns to whatever lay under the popup. A cancelled sale still has its window slots and gets
// the window's buttons back; enforcement, options and jewels cleared the slots when they opened,
// so they return to the main screen.
void CHeroState::ClosePopup() {
  DestroyPopupButtons();
  m_Popup = HeroPopup::kNone;
  m_Veil = m_AnimFrames = m_Roulette = 0;
  if (m_LeftSlot >= 0 || m_RightSlot >= 0) {
    UpdateWindowButtons();
  } else {
    SetMainEnabled(true);
  }
}

// The right window shows the chosen item and the left one what the hero wears in the same place; a
// negative slot means no window. Looking at an item clears its new mark.
void CHeroState::OpenItemWindows(int slot) {
  m_RightSlot = slot;
  m_LeftSlot = WornInPlace(m_SelectHero, slot);
  if (g_Invetory != nullptr && g_Invetory->GetSlot(slot) != nullptr) g_Invetory->GetSlot(slot)->isNew = 0;
  UpdateWindowButtons();
}

void CHeroState::CloseItemWindows() {
  m_LeftSlot = m_RightSlot = -1;
  DestroyPopupButtons();
  // Under an open popup the main buttons stay locked; ClosePopup unlocks them later.
  if (m_Popup == HeroPopup::kNone) SetMainEnabled(true);
}

// Rebuilds the buttons of both windows from m_LeftSlot and m_RightSlot, and unlocks the main
// screen when neither is open.
void CHeroState::UpdateWindowButtons() {
  DestroyPopupButtons();
  if (m_LeftSlot < 0 && m_RightSlot < 0) {
    SetMainEnabled(true);
    return;
  }
  SetMainEnabled(false);
  // Lays out one window around its centre cx. For the right one, at 618, the first row stands at
  // 520, 618 and 716, the second at 569 and 667, and the close button at 750.
  auto place = [&](int slot, int cx, int jewel, int action, int enforce, int option, int sell, int close) {
    if (slot < 0) return;
    const int kind = EquipKind(slot);
    const int y1 = 374, y2 = 416;
    // Equipping over an item already worn in that place is offered as an exchange.
    Button(
        action, cx - 98, y1,
        action == kRightEquip ? (IsPlaceTaken(m_SelectHero, slot) ? kBtnExchange : kBtnEquip) : kBtnTakeOff,
        false);
    Button(enforce, cx, y1, kBtnEnforce, false);
    Button(option, cx + 98, y1, kBtnOption, false);
    Button(jewel, cx - 49, y2, kBtnJewel, false);
    Button(sell, cx + 49, y2, kBtnSell, false);
    Button(close, cx + 132, 128, kBtnClose, false);
    for (int id : {action, enforce, option, jewel, sell, close}) m_pUI->SetShow(id, 1);
    m_pUI->SetEnable(action, action == kRightEquip ? (kind != 0 ? 1 : 0) : 1);
    m_pUI->SetEnable(enforce, kind >= 1 && kind <= 5 ? 1 : 0);
    // The kind is tested first, so the grade is read only for a slot that holds equipment.
    m_pUI->SetEnable(option, kind != 0 && g_Invetory->GetSlot(slot)->grade >= 2 ? 1 : 0);
    m_pUI->SetEnable(jewel, CItemAction::HasJewelPlaces(slot) ? 1 : 0);
    m_pUI->SetEnable(sell, 1);
    m_pUI->SetEnable(close, 1);
  };
  // All the ids are plain ints, so a swapped pair would still compile: keep the order jewel,
  // action, enforce, option, sell, close.
  place(m_LeftSlot, kHeroPanelX, kLeftJewel, kLeftTakeOff, kLeftEnforce, kLeftOption, kLeftSell, kLeftClose);
  place(m_RightSlot, 618, kRightJewel, kRightEquip, kRightEnforce, kRightOption, kRightSell, kRightClose);
}

// The chosen item comes first; the worn one counts only when no right window is open.
int CHeroState::SlotForWindow() const {
  return m_RightSlot >= 0 ? m_RightSlot : m_LeftSlot;
}

// The last switch sets all the others to its own new state. Changing a single grade clears it, and
// it stays off even if that grade is switched on again. Other indexes are ignored.
void CHeroState::ToggleSellSwitch(int i) {
  if (i == kSellAllSwitch) {
    const bool on = !m_SellGrade[kSellAllSwitch];
    for (bool& s : m_SellGrade) s = on;
  } else if (i >= 0 && i < kSellAllSwitch) {
    m_SellGrade[i] = !m_SellGrade[i];
    m_SellGrade[kSellAllSwitch] = false;
  }
}

// Handles one click. True means the click was taken, even when the action was refused or nothing
// changed; false leaves it to others.
bool CHeroState::SendMess(int id, int value) {
  (void)value;
  if (m_pUI == nullptr) return false;
  const bool popupButton = id == kPopupConfirmId || id == kPopupCancelId;
  // The game's own popup (a shortage) answers through the owner.
  if (popupButton && (g_Message == nullptr || g_Message->GetPopID() != -1)) return false;
  // The shared confirm and cancel ids count only while one of this screen's popups that use them
  // is open.
  if (popupButton && m_Popup != HeroPopup::kSell && m_Popup != HeroPopup::kSellAll &&
      m_Popup != HeroPopup::kInfo)
    return false;
  // A click on a control that a change of popup has already destroyed is dropped here.
  if (m_pUI->GetSlotIndex(id) < 0 && !popupButton) return false;
  switch (id) {
    case kArrange:
      SetTab(m_Tab == kHeroTabArrange ? kHeroTabView : kHeroTabArrange);
      return true;
    case kInfo:
      OpenPopup(HeroPopup::kInfo);
      return true;
    case kSort:
      OpenPopup(HeroPopup::kSort);
      return true;
    case kSellAll:
      // Each opening starts with every grade chosen, whatever was switched off last time.
      for (bool& s : m_SellGrade) s = true;
      OpenPopup(HeroPopup::kSellAll);
      return true;
    case kExpand:
      OpenPopup(HeroPopup::kExpand);
      return true;
    case kPagePrev:
      if (m_Page > 0) --m_Page;
      return true;
    case kPageNext:
      if (m_Page < m_ItemCount / kPageItems) ++m_Page;
      return true;
    case kFieldClose:
      // While an action is running the click is taken but has no effect, so m_Done is not raised
      // in the middle of it.
      if (IsBusy()) return true;
      if (m_Tab == kHeroTabArrange) SetTab(kHeroTabView);  // the arrangement is kept
      m_Done = true;
      return true;
    case kPositionRaise:
      RaisePositionBuff(m_PositionSel);
      return true;
    case kPositionClose:
      ClosePopup();
      return true;
    case kLeftClose:
    case kRightClose:
      CloseItemWindows();
      return true;
    case kRightEquip: {
      // Result 2 is the case that reports a changed weapon. Any positive result closes the
      // windows, while the rest leave them open.
      const int result = EquipItem(m_SelectHero, m_RightSlot);
      if (result == 2 && m_Owner != kHeroOwnerField && g_UnitSlot != nullptr)
        m_WeaponChanged = g_UnitSlot->slot[m_SelectHero].hero;
      if (result > 0) {
        CloseItemWindows();
        SortItem();
      }
      return true;
    }
    case kLeftTakeOff:
    case kRightTakeOff: {
      const int slot = id == kLeftTakeOff ? m_LeftSlot : m_RightSlot;
      // The entry is looked up before the item comes off, because afterwards it could no longer
      // tell whether a weapon was removed. Entries up to kEquipWeaponCopy count as weapons.
      const int entry = FindWornEntry(m_SelectHero, slot);
      if (UnequipItem(m_SelectHero, entry) && entry <= kEquipWeaponCopy && m_Owner != kHeroOwnerField)
        m_WeaponChanged = g_UnitSlot->slot[m_SelectHero].hero;
      CloseItemWindows();
      SortItem();
      return true;
    }
    case kLeftEnforce:
    case kRightEnforce:
      if (m_Action.CreateEnforceItem(id == kLeftEnforce ? m_LeftSlot : m_RightSlot)) {
        // m_Action holds the item from here on. Clearing both slots makes ClosePopup return to the
        // main screen instead of the item window.
        m_LeftSlot = m_RightSlot = -1;
        OpenPopup(HeroPopup::kEnforce);
      }
      return true;
    case kEnforceGo:
      // Keeps a second click during the animation from paying again.
      if (m_AnimFrames > 0) return true;
      if (m_Action.IsEnforceTop()) {
        if (m_Action.CanUpgrade()) OpenPopup(HeroPopup::kUpgrade);
        return true;
      }
      // This only pays and starts the animation. The result is applied by FinishEnforce when the
      // frames run out, or by Free if the screen goes first. Both buttons are locked until then.
      if (m_Action.PayEnforce() == ActionResult::kDone) {
        m_Veil = 0;
        m_AnimFrames = kEnforceFrames;
        m_pUI->SetEnable(kEnforceGo, 0);
        m_pUI->SetEnable(kEnforceClose, 0);
      }
      return true;
    case kEnforceClose:
      m_Action.CloseEnforceItem();
      ClosePopup();
      SortItem();
      return true;
    case kUpgradePay:
      if (m_Action.PayUpgrade() == ActionResult::kDone) {
        m_AnimFrames = kUpgradeFrames;
        m_pUI->SetEnable(kUpgradePay, 0);
        m_pUI->SetEnable(kUpgradeClose, 0);
      }
      return true;
    case kUpgradeClose:
    case kUpgradeOk:
      // Back to the enforcement of the same item.
      OpenPopup(HeroPopup::kEnforce);
      return true;
    case kLeftOption:
    case kRightOption:
      if (m_Action.CreateChangeOption(id == kLeftOption ? m_LeftSlot : m_RightSlot)) {
        m_LeftSlot = m_RightSlot = -1;
        OpenPopup(HeroPopup::kOption);
      }
      return true;
    case kOptionPay:
      if (m_Action.PayOptionChange() == ActionResult::kDone) {
        // Keeps the texts as they stand before the first ProcessOptionChange, since the inventory
        // will later give the new ones. Texts longer than the buffer are cut.
        for (int p = 0; p < kOptionPlaces && g_Invetory != nullptr; ++p)
          std::snprintf(m_OldOptions[p], sizeof m_OldOptions[p], "%s",
                        GetItemOptionText(*g_Invetory, m_Action.m_OptionSlot, p));
        m_pUI->SetEnable(kOptionPay, 0);
        m_pUI->SetEnable(kOptionClose, 0);
      }
      return true;
    case kOptionAgain:
      // The item stays chosen in m_Action; only the finished mark is cleared, so that the popup
      // can offer another payment.
      m_Action.m_OptionDone = false;
      OpenPopup(HeroPopup::kOption);
      return true;
    case kOptionClose:
      m_Action.CloseChangeOption();
      ClosePopup();
      return true;
    case kLeftJewel:
    case kRightJewel:
      if (m_Action.CreateEnchant(id == kLeftJewel ? m_LeftSlot : m_RightSlot)) {
        m_LeftSlot = m_RightSlot = -1;
        OpenPopup(HeroPopup::kJewel);
      }
      return true;
    case kJewelInsert:
      if (m_Action.InsertJewel() == ActionResult::kDone) {
        PlayEffect(68, 144);
        SortItem();
      }
      // Success or not, the insert step ends and the jewel popup comes back; only a success plays
      // the effect.
      OpenPopup(HeroPopup::kJewel);
      return true;
    case kJewelCancel:
      m_Action.CancelJewel();
      OpenPopup(HeroPopup::kJewel);
      return true;
    case kJewelDestroyOpen:
      OpenPopup(HeroPopup::kJewelDestroy);
      return true;
    case kJewelDestroy:
      m_Action.DestroyJewels();
      OpenPopup(HeroPopup::kJewel);
      return true;
    case kJewelDestroyClose:
      OpenPopup(HeroPopup::kJewel);
      return true;
    case kJewelClose:
      m_Action.CloseEnchant();
      ClosePopup();
      SortItem();
      return true;
    case kCombine10:
    case kCombine20: {
      // An offer leads to completing with jewels, a success to the result, and any other answer
      // leaves the popup as it is.
      const ActionResult r = m_Action.Combine(id == kCombine10 ? 10 : 20);
      if (r == ActionResult::kOffer) {
        OpenPopup(HeroPopup::kCombineOffer);
      } else if (r == ActionResult::kDone) {
        SortItem();
        // The combination is already done and listed by now. The countdown only holds back the OK
        // button.
        m_Roulette = kRouletteFrames;
        OpenPopup(HeroPopup::kCombineResult);
      }
      return true;
    }
    case kCombineJewel:
      if (m_Action.CompleteWithJewel() == ActionResult::kDone) {
        SortItem();
        m_Roulette = kRouletteFrames;
        OpenPopup(HeroPopup::kCombineResult);
      } else {
        OpenPopup(HeroPopup::kCombine);
      }
      return true;
    case kCombineCancel:
      OpenPopup(HeroPopup::kCombine);
      return true;
    case kCombineClose:
    case kCombineOk:
      m_Action.CloseCombine();
      ClosePopup();
      return true;
    case kLeftSell:
    case kRightSell:
      // The window slots are kept, so that cancelling leads back to the same window.
      m_SellTarget = id == kLeftSell ? m_LeftSlot : m_RightSlot;
      OpenPopup(HeroPopup::kSell);
      return true;
    case kPopupConfirmId:
      if (m_Popup == HeroPopup::kSell) {
        m_Action.Sell(m_SellTarget);
        m_SellTarget = -1;
        // The sold item must not be shown again, so the slots are cleared before ClosePopup looks
        // at them.
        m_LeftSlot = m_RightSlot = -1;
      } else if (m_Popup == HeroPopup::kSellAll) {
        // Passes the whole current list, not just the page in view.
        m_Action.SellAll(m_SellGrade, m_ItemList, m_ItemCount);
      }
      ClosePopup();
      SortItem();
      return true;
    case kPopupCancelId:
      m_SellTarget = -1;
      ClosePopup();
      return true;
    case kSortConfirm:
      m_SortOrder = m_SortPick;
      ClosePopup();
      SortItem();
      return true;
    case kExpandBuy:
      CItemAction::ExpandInventory();
      ClosePopup();
      return true;
    case kExpandClose:
      ClosePopup();
      return true;
    default:
      break;
  }
  // Only marks the choice; the list keeps its order until kSortConfirm. Id 1155, for example,
  // gives choice 2.
  if (id >= kSortFirst && id < kSortFirst + kSortOrders) {
    m_SortPick = id - kSortFirst;
    return true;
  }
  if (id >= kPositionFirst && id < kPositionFirst + 4) {
    m_PositionSel = id - kPositionFirst;
    OpenPopup(HeroPopup::kPosition);
    return true;
  }
  return false;
}

void CHeroState::PlayEffect(int x, int y) {
  // The finishing sparkle is the battle's effect 17; the screen runs the effect ring meanwhile.
  if (g_EffectCtrl != nullptr) g_EffectCtrl->Create(kFinishEffect, x, y);
  // Process runs the effect ring only while this count lasts. A second effect starts the count
  // again.
  m_Effect = kEffectFrames;
}

// Called by Process when the frame count reaches zero; m_Popup tells which paid action to apply.
void CHeroState::FinishAnimation() {
  switch (m_Popup) {
    case HeroPopup::kEnforce:
      m_Action.FinishEnforce();
      PlayEffect(99, 90);
      SortItem();
      // Opening the same popup again brings back its locked buttons and picks the picture for the
      // item's new state.
      OpenPopup(HeroPopup::kEnforce);
      break;
    case HeroPopup::kUpgrade:
      m_Action.FinishUpgrade();
      PlayEffect(373, 113);
      // m_Popup stays at kUpgrade and only the buttons change, to a single OK that leads back to
      // the enforcement. As OpenPopup is not used, the new button has to be shown and enabled by
      // hand.
      DestroyPopupButtons();
      Button(kUpgradeOk, 350, 390, kBtnOk, true);
      m_pUI->SetShow(kUpgradeOk, 1);
      m_pUI->SetEnable(kUpgradeOk, 1);
      break;
    default:
      break;
  }
}

// One frame of the screen. The controls go first, so an animation started by a click in this call
// already takes its first step below.
void CHeroState::Process(CUnitCtrl* units) {
  (void)units;
  if (m_pUI == nullptr) return;
  m_pUI->Process();
  if (m_pUI == nullptr) return;  // a click may have closed the screen
  if (m_Effect > 0) {
    --m_Effect;
    if (g_EffectCtrl != nullptr) g_EffectCtrl->Process();
  }
  if (m_AnimFrames > 0) {
    // For an enforcement the veil fills first, and the frame count stands still until it has
    // reached kVeilTop. An upgrade counts down at once.
    if (m_Popup == HeroPopup::kEnforce && m_Veil < kVeilTop) {
      m_Veil = std::min(m_Veil + kVeilStep, kVeilTop);
    } else if (--m_AnimFrames == 0) {
      m_Veil = 0;
      FinishAnimation();
    }
  }
  // Runs every frame. When it returns true, the payment buttons give way to a choice between
  // another change and closing.
  if (m_Action.ProcessOptionChange()) {
    DestroyPopupButtons();
    Button(kOptionAgain, 350, 390, kBtnAgain, true);
    Button(kOptionClose, 685, 68, kBtnClose, true);
    for (int id : {kOptionAgain, kOptionClose}) {
      m_pUI->SetShow(id, 1);
      m_pUI->SetEnable(id, 1);
    }
  }
  // Reaches zero once, on the 60th step, and only then unlocks OK. ClosePopup clears the count, so
  // it cannot run on after the popup is gone.
  if (m_Roulette > 0 && --m_Roulette == 0) m_pUI->SetEnable(kCombineOk, 1);
}
