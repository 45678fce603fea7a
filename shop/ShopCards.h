// The shop's catalogue: the tabs, the cards of each tab with their purchase codes, language texts
// and prices, the repeat prices of single boxes, and the sheets and controls of the shop screen.
#pragma once

// --- Tabs ---
inline constexpr int kShopTabBox = 1;
inline constexpr int kShopTabGold = 3;
inline constexpr int kShopTabCostume = 4;
inline constexpr int kShopCardMax = 6;

// Price kinds of a card (the popup's kinds).
inline constexpr int kShopPayJewel = 1;
inline constexpr int kShopPayGold = 2;

// What a card gives.
enum class ShopGoods { kGroupDraw, kSingleDraw, kGold, kCostume };

struct ShopCard {
  int code;  // purchase code sent with the purchase record
  int text;  // language text of its name
  int payKind;
  int price;
  ShopGoods goods;
  int amount;  // gold given, or the costume 0..3; the box kind is the card itself
};

// The cards of a tab and their number; null and 0 for a tab that does not exist.
const ShopCard* GetShopCards(int tab, int* count);
// The card, or null.
const ShopCard* GetShopCard(int tab, int card);
// The price of buying box `card` again from its reveal (only single boxes offer it); -1 off the
// tab.
int GetRepeatPrice(int card);

// Costume states of g_Costume beside 0 (not owned) and kCostumeWorn.
inline constexpr int kCostumeOwned = 1;

// --- Box kinds (the card of tab 1, or a box from mail) ---
inline constexpr int kBoxGroupWeapon = 0;
inline constexpr int kBoxGroupArmour = 1;
inline constexpr int kBoxWeapon = 2;
inline constexpr int kBoxArmour = 3;
inline constexpr int kBoxAccessory = 4;
inline constexpr int kBoxAny = 5;
inline constexpr int kBoxKinds = 6;
inline constexpr int kGroupDrawCount = 10;
inline constexpr int kRewardBoxFirst = 10001;  // reward kinds 10001..10003: box kinds 2..4
inline constexpr int kRewardBoxLast = 10003;

// --- Sheets of the shop (loaded with the lobby, and by the field when it opens the shop) ---
inline constexpr int kShopSheetFrame = 3;    // "shop/ui_shop": panel, tabs, buttons
inline constexpr int kShopSheetCard = 4;     // "shop/ui_shop_card": card faces
inline constexpr int kShopSheetDia = 5;      // "shop/ui_shop_dia": diamond pictures
inline constexpr int kShopSheetGold = 6;     // "shop/ui_shop_gold": gold pictures
inline constexpr int kShopSheetCostume = 8;  // "shop/ui_shop_costume": the four costumes
inline constexpr int kShopSheetEtc = 9;      // "shop/ui_shop_etc": the box pictures
inline constexpr int kShopSheetFont = 10;    // "shop/ui_shop_font": tab and button labels
inline constexpr int kRevealSheetGlow = 56;  // "card/ui_shop_card_effect"
inline constexpr int kRevealSheetCard = 57;  // "card/ui_shop_randomcard": back and face
inline constexpr int kRevealSheetFont = 58;  // "card/ui_shop_randomcard_font"

// --- Controls of the shop's table ---
inline constexpr int kShopScroller = 1000;
inline constexpr int kShopClose = 1001;
inline constexpr int kShopCardFirst = 1002;  // 1002..1011
inline constexpr int kShopCardLast = 1011;
inline constexpr int kShopTabFirst = 1012;  // 1012 boxes, 1013 gold, 1017 costumes
inline constexpr int kShopTabGoldButton = 1013;
inline constexpr int kShopRepeat = 1014;
inline constexpr int kShopBuyPopup = 1015;  // the purchase popup's id
inline constexpr int kShopList = 1016;
inline constexpr int kShopTabCostumeButton = 1017;
inline constexpr int kShopRevealOk = 1018;
