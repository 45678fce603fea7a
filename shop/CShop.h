// The shop screen, opened over the lobby or the field: one tab at a time as a scrolling row of
// cards (random boxes, gold for diamonds, costumes), purchases confirmed through the popup, and
// the reveal of a bought box. Rules and purchases in CShop.cpp, the draws in CShopBox.cpp, the
// reveal's steps in CShopReveal.cpp, drawing in CShopDraw.cpp and touches in CShopTouch.cpp.
#pragma once

#include "data/CUtil.h"
#include "shop/ShopCards.h"

class CUICtrl;

// The scene the shop is open over: what the shop cannot do itself from below the lobby and the
// field. The lobby and the field each give one.
class IShopHost {
 public:
  virtual ~IShopHost() = default;
  // There is no room in the inventory for what was chosen: the scene's inventory-full popup.
  virtual void ShowInventoryFull() = 0;
  // Costume `costume` was put on (`worn`) or taken off: the heroes on screen change clothes.
  virtual void CostumeChanged(int costume, bool worn) = 0;
};

// Where the shop is open.
inline constexpr int kShopOverLobby = 0;
inline constexpr int kShopOverField = 1;

// Steps of the reveal (revealState); every step in between waits one frame.
inline constexpr int kRevealNone = 0;
inline constexpr int kRevealVeil = 1;     // the veil darkens
inline constexpr int kRevealFade = 2;     // the box fades in
inline constexpr int kRevealGlow = 20;    // the box glows
inline constexpr int kRevealShrink = 30;  // the box squeezes...
inline constexpr int kRevealGrow = 31;    // ...and springs back
inline constexpr int kRevealBurstSet = 39;
inline constexpr int kRevealBurst = 40;  // the light bursts out of the box
inline constexpr int kRevealShown = 41;  // the items lie on their cards

inline constexpr int kCardPathMax = 32;

class CShop {
 public:
  explicit CShop(IShopHost* host);
  ~CShop();
  CShop(const CShop&) = delete;
  CShop& operator=(const CShop&) = delete;

  // Builds the table on `tab` (1 boxes, 3 gold, 4 costumes); `mode` says where it is open.
  void Create(int tab, int mode = kShopOverLobby);
  // Switches to `tab`: places its cards, resets the scroller and ends any reveal.
  void SetState(int tab);
  void SetTab();
  void SetButtonImage();

  // A control of the shop's table, or the popup's buttons while a purchase of the shop is asked:
  // true when the shop took it.
  bool CtrlMessage(int id);
  // A card was pressed: the checks that need no popup, then the priced popup (or the costume's
  // free change).
  void PressCard(int card);
  // The popup of card `id` was confirmed and paid: hands over what was bought.
  void SendMess(int id);
  // A box of `kind` from mail or a mission: drawn at once and revealed, unless a reveal runs.
  // False when nothing could be drawn (no room, a reveal running, no item of that kind).
  bool SetRandomBox(int kind);
  // The draws of the current box kind into the inventory; false when nothing could be drawn.
  bool MakeRandomBox();
  bool MakeRandomGroup();

  void Process();
  void Draw();
  void DrawRandomBox();
  bool TouchIn(int x, int y);
  void TouchMove(int x, int y);
  void TouchOut(int x, int y);
  // A reveal or a purchase popup of the shop holds the screen.
  bool isPop() const;
  int GetState() const { return m_Tab; }
  // Closed by its close button (over the field) or by the scene.
  bool IsClosed() const { return m_Closed; }
  void Free();
  void Destroy();

  // --- State ---
  CUICtrl* m_pUI = nullptr;
  IShopHost* m_pHost = nullptr;
  int m_Mode = kShopOverLobby;
  int m_Tab = kShopTabBox;
  int m_CardCount = 0;
  int m_BoxKind = -1;
  int m_RevealState = kRevealNone;
  int m_VeilAlpha = 0;
  int m_Fade = 0;
  int m_GlowCount = 0;
  float m_Scale = 1.f, m_Scale2 = 1.f;
  int m_Alpha = 0;
  int m_RevealFrames = 0;  // frames since the items were shown
  int m_DrawnItems[kGroupDrawCount] = {};
  int m_DrawnCount = 0;
  Point2D m_CardPath[kGroupDrawCount][kCardPathMax] = {};
  int m_CardPathCount[kGroupDrawCount] = {};
  bool m_ListView = false;
  bool m_FromMail = false;
  int m_PendingCard = -1;  // the card whose popup is open
  bool m_PendingRepeat = false;
  bool m_Closed = false;
  int m_PressX = 0, m_PressY = 0;  // where the finger went down, to tell a drag from a press

 private:
  // Where the three tab buttons and the tier list button sit.
  static constexpr int kTabX[3] = {110, 250, 390}, kTabY = 92;
  static constexpr int kListX = 690, kListY = 92;

  bool HasRoomFor(int items) const;
  void StartReveal(int kind, bool fromMail);
  void ShowRevealButtons();
  void PlaceCards();
  void SetCardsEnabled(bool on);
  int GetScroll() const;
  void ToggleCostume(int costume);
  void OpenBuyPopup(int card, int price, bool repeat);
  void ConfirmPopup();
  void EndReveal();
  void BuildCardPaths();
  void DrawCards();
  void DrawCard(int card, int x, int y);
  void DrawTabs();
  void DrawBalances();
  void DrawList();
  void DrawSingleItem();
  void DrawGroupItems();
  void DrawBoxPicture(int alpha, float sx, float sy);
};
