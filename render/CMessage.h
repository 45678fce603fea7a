// The message singleton (g_Message): a short-lived ticker of one-line notices at the left edge of
// the screen, and the one modal popup with its title, texts, buttons, price and reward.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "render/CUICtrl.h"

constexpr int kTickerSlots = 10;
constexpr int kTickerTextMax = 199;  // bytes of a notice
constexpr int kTickerLifeFrames = 100;
// The darkening under a popup, over the whole screen.
constexpr int kPopupVeilAlpha = 176;
constexpr int kPopupTitleMax = 79;  // bytes of the title
constexpr int kPopupTextMax = 399;  // bytes of each text

// Popup ids with a fixed meaning.
constexpr int kPopupShopBuy = 1015;
constexpr int kPopupNoGold = 10000;
constexpr int kPopupNoJewel = 10001;
constexpr int kPopupMaxSP = 10002;
constexpr int kPopupFriend = 10006;  // carries a friend index where others carry the price kind
constexpr int kPopupOpponent = 10007;
constexpr int kPopupNotice = 10008;

// Button kinds of CreatePopUp.
constexpr int kPopupOneButton = 1;
constexpr int kPopupTwoButtons = 2;

// Price and reward kinds.
constexpr int kPayJewel = 1;
constexpr int kPayGold = 2;

// The purchase code sent with the purchase record when a popup's gold price is paid. The shop
// sets it; it is defined here because paying is the lowest code that reads it.
extern int g_BuyItemCode;

class CMessage {
 public:
  CMessage();
  CMessage(const CMessage&) = delete;
  CMessage& operator=(const CMessage&) = delete;

  // Ticker.
  void InsertMessage(const char* text);
  void Process();
  void Draw();
  // The notice in `slot`; "" for a free slot or a slot outside the ticker.
  const char* GetTickerText(int slot) const;

  // Popup. For kPopupFriend `priceKind` is the index of the friend whose portrait is shown;
  // that popup has no price.
  void CreatePopUp(int id, const char* title, const char* text, const char* text2, int buttons, int priceKind,
                   int price, int rewardKind, int rewardAmount);
  void InitPopUp();
  int GetPopID() const { return m_PopID; }
  // The popup's title and its two texts, as shown.
  const char* GetPopTitle() const { return m_Title; }
  const char* GetPopText() const { return m_Text; }
  const char* GetPopText2() const { return m_Text2; }
  int GetBuyID() const { return m_BuyID; }
  void DrawPopup();
  bool TouchIn(int x, int y);
  void TouchMove(int x, int y);
  void TouchOut(int x, int y);
  void UIProcess();
  // Pays the price and gives the reward: 1 when paid, 0 when the player is short (the shortage
  // popup is then open instead).
  int CheckPrice();

  // The nine-part popup frame of sheet 25 from frame `first`.
  void DrawBox(int first, int x, int y, int w, int h);

  // The popup's own control table with its buttons 473 and 474.
  CUICtrl& GetPopupCtrl() { return m_PopupCtrl; }

 private:
  struct Notice {
    char text[kTickerTextMax + 1];
    int age;  // frames shown; 0 = free
  };

  void DestroyButtons();

  Notice m_Ticker[kTickerSlots];

  int m_PopID = -1;
  char m_Title[kPopupTitleMax + 1] = "";
  char m_Text[kPopupTextMax + 1] = "";
  char m_Text2[kPopupTextMax + 1] = "";
  int m_Buttons = 0;
  int m_PriceKind = -1;
  int m_Price = 0;
  int m_RewardKind = -1;
  int m_RewardAmount = 0;
  int m_FriendIndex = -1;
  int m_BuyID = -1;
  CUICtrl m_PopupCtrl;
};

extern CMessage* g_Message;

// Copies at most `maxBytes` bytes of `src` into `dst` (which holds maxBytes + 1), never ending
// inside a UTF-8 character; a null `src` gives "".
void CopyTextCut(char* dst, size_t maxBytes, const char* src);

// The popup's calls into the friend list and the arena opponent, which sit above this folder: one
// table the frame installs at start-up. A missing function answers -1 (no portrait) and its
// name is logged once. Requests and missions go through SaveHooks (data/SaveHooks.h).
struct UiHooks {
  // The portrait frame (sheet 853) of friend `index`, or -1 when the index is not in the list.
  int (*FriendPortrait)(int index) = nullptr;
  // The portrait frame of the arena opponent, or -1 when there is none.
  int (*OpponentPortrait)() = nullptr;
};
void SetUiHooks(const UiHooks& hooks);
const UiHooks& GetUiHooks();
// "UiHooks.<field>" for each missing function, for the start-up check.
void AppendMissingUiHooks(std::vector<std::string>* out);
int CallFriendPortrait(int index);
int CallOpponentPortrait();

// Tests and replays: deletes g_UICtrl, g_FriendCtrl and g_Message, clears the modal flags, the
// purchase code and the UiHooks table.
void ResetUIGlobals();
