// The hero and inventory screen the lobby and the field open over themselves: the roster with its
// sling, the chosen hero with stats and equipment, the 4 x 4 inventory grid with pages and filters,
// the item windows and every item action, sorting, selling, the inventory expansion, the hero info
// and the party arrangement. Rules in CHeroState.cpp, touches in CHeroStateTouch.cpp, drawing in
// CHeroStateDraw*.cpp; the item actions themselves are CItemAction's.
#pragma once

#include "hero/CItemAction.h"
#include "hero/HeroEquip.h"

class CUICtrl;
class CUnitCtrl;

inline constexpr int kHeroTabArrange = 1100;
inline constexpr int kHeroTabView = 1;
// The owners: the lobby, or the field (whose scene number is 3).
inline constexpr int kHeroOwnerLobby = 2;
inline constexpr int kHeroOwnerField = 3;

// Popups of the screen; one at a time.
enum class HeroPopup {
  kNone,
  kEnforce,
  kUpgrade,
  kOption,
  kJewel,
  kJewelInsert,
  kJewelDestroy,
  kCombine,
  kCombineOffer,
  kCombineResult,
  kSell,
  kSellAll,
  kInfo,
  kSort,
  kExpand,
  kPosition
};

class CHeroState {
 public:
  explicit CHeroState(int owner);
  ~CHeroState();
  CHeroState(const CHeroState&) = delete;
  CHeroState& operator=(const CHeroState&) = delete;

  void Create(int tab);
  void Process(CUnitCtrl* units);
  void Draw(CUnitCtrl* units);
  // 1 when the screen used the touch.
  int TouchIn(int x, int y);
  void TouchMove(int x, int y);
  void TouchOut(int x, int y);
  // A click of the screen's table (or popup buttons 473 and 474); true when it was the screen's.
  bool SendMess(int id, int value);
  void SortItem();
  bool isPop() const { return m_Popup != HeroPopup::kNone || m_LeftSlot >= 0 || m_RightSlot >= 0; }
  int GetState() const { return m_Tab; }
  int GetSelectUnitIndex() const { return m_SelectHero; }
  void Free();

  // An animation of a paid action is running; the screen does not close meanwhile.
  bool IsBusy() const { return m_AnimFrames > 0 || m_Action.IsOptionChanging() || m_Roulette > 0; }
  // The owner asks to be closed (the field's close button, or leaving through the lobby).
  bool IsDone() const { return m_Done; }
  // The hero whose weapon changed since the last call (the owner reloads its picture), or -1.
  int TakeWeaponChanged();

  // --- State, read by the drawing and the tests ---
  int m_Owner;
  int m_Tab = kHeroTabView;
  int m_SelectHero = 0;
  int m_ItemList[kItemListMax] = {};
  int m_ItemCount = 0;
  int m_Page = 0;
  int m_Filter = 0;
  int m_SortOrder = 0;
  int m_SortPick = 0;  // the order highlighted in the sort popup
  int m_LeftSlot = -1, m_RightSlot = -1;
  int m_ArrangePick = -1;
  int m_SellTarget = -1;
  bool m_SellGrade[kSellSwitches] = {};
  HeroPopup m_Popup = HeroPopup::kNone;
  int m_PositionSel = 0;
  int m_Veil = 0;        // the enforcement's veil, 0..175
  int m_AnimFrames = 0;  // frames left of the running animation
  int m_Roulette = 0;    // frames of the combination roulette
  int m_Effect = 0;      // frames the effect ring still runs for the finishing sparkle
  char m_OldOptions[8][100] = {};
  CItemAction m_Action;
  CUICtrl* m_pUI = nullptr;

 private:
  // Controls of the main view and of the popups.
  void CreateMainButtons();
  void SetMainEnabled(bool on);
  void OpenPopup(HeroPopup popup);
  void ClosePopup();
  void DestroyPopupButtons();
  void Button(int id, int x, int y, int frame, bool modal);
  void OpenItemWindows(int slot);
  void CloseItemWindows();
  void UpdateWindowButtons();
  void SelectHero(int rosterIndex);
  void SetTab(int tab);
  void TouchItem(int slot);
  void TouchArrange(int x, int y);
  bool TouchSellSwitch(int x, int y);
  bool TouchEquipPlace(int x, int y);
  int RosterAt(int x, int y) const;
  int ListedHero(int row) const;
  int ListedHeroCount() const;
  void FinishAnimation();
  void PlayEffect(int x, int y);
  int SlotForWindow() const;
  void ToggleSellSwitch(int i);

  // Drawing.
  void DrawFieldBar();
  void DrawRoster();
  void DrawHeroPanel();
  void DrawGrid();
  void DrawArrange();
  // Draws the owner's unit of `hero` with its feet at (x, y); false when it has none.
  bool DrawUnit(int hero, int x, int y);
  void DrawItemWindow(int slot, int cx, bool worn);
  void DrawEnforce();
  void DrawUpgrade();
  void DrawOption();
  void DrawJewel();
  void DrawCombine();
  void DrawSell();
  void DrawInfo();
  void DrawSort();
  void DrawExpand();
  void DrawPosition();
  void DrawPopupFrame(int title);

  CUnitCtrl* m_pUnits = nullptr;  // the owner's units, as the last Draw was given them
  bool m_Done = false;
  int m_WeaponChanged = -1;
  int m_TouchHero = -1;  // the roster row under the finger
  bool m_Dragged = false;
  int m_DownX = 0, m_DownY = 0;
};
