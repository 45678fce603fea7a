// The shop's catalogue: cards by tab with their codes, texts, prices and goods, and the repeat
// prices of the single boxes.
#include "shop/ShopCards.h"

#include <iterator>

namespace {

// Keeps the catalogue in constant tables, one for each tab, and answers lookups by tab and card
// position. GetShopCard finds its table through GetShopCards, and the pointers both return stay
// valid for the whole run. The position of a box row is its box kind, so row 2 is kBoxWeapon;
// kRepeatPrice follows the same order, and the two must be changed together.
constexpr ShopCard kBoxCards[] = {
    {10002, 147, kShopPayJewel, 400, ShopGoods::kGroupDraw, 0},
    {10003, 142, kShopPayJewel, 200, ShopGoods::kGroupDraw, 0},
    {10004, 13, kShopPayJewel, 40, ShopGoods::kSingleDraw, 0},
    {10005, 14, kShopPayJewel, 20, ShopGoods::kSingleDraw, 0},
    {10006, 92, kShopPayJewel, 20, ShopGoods::kSingleDraw, 0},
    {10007, 104, kShopPayGold, 4000, ShopGoods::kSingleDraw, 0},
};

constexpr ShopCard kGoldCards[] = {
    {10014, 230, kShopPayJewel, 10, ShopGoods::kGold, 5000},
    {10015, 240, kShopPayJewel, 20, ShopGoods::kGold, 18000},
    {10016, 108, kShopPayJewel, 100, ShopGoods::kGold, 35000},
    {10017, 32, kShopPayJewel, 500, ShopGoods::kGold, 180000},
    {10018, 84, kShopPayJewel, 1000, ShopGoods::kGold, 550000},
};

constexpr ShopCard kCostumeCards[] = {
    {10019, 185, kShopPayJewel, 35, ShopGoods::kCostume, 0},
    {10020, 215, kShopPayJewel, 35, ShopGoods::kCostume, 1},
    {10021, 176, kShopPayJewel, 35, ShopGoods::kCostume, 2},
    {10022, 198, kShopPayJewel, 35, ShopGoods::kCostume, 3},
};

// Buying a single box again from its reveal comes a little cheaper, except for gold.
constexpr int kRepeatPrice[] = {360, 180, 36, 18, 18, 4000};

}  // namespace

const ShopCard* GetShopCards(int tab, int* count) {
  switch (tab) {
    case kShopTabBox:
      *count = static_cast<int>(std::size(kBoxCards));
      return kBoxCards;
    case kShopTabGold:
      *count = static_cast<int>(std::size(kGoldCards));
      return kGoldCards;
    case kShopTabCostume:
      *count = static_cast<int>(std::size(kCostumeCards));
      return kCostumeCards;
    default:
      *count = 0;
      return nullptr;
  }
}

const ShopCard* GetShopCard(int tab, int card) {
  int count = 0;
  const ShopCard* cards = GetShopCards(tab, &count);
  // An unknown tab has a count of 0, so its null table is never indexed.
  return card >= 0 && card < count ? &cards[card] : nullptr;
}

// Takes the box kind as the card: kind 2 costs 40 on its card and 36 here, while kind 5 stays at
// 4000 gold.
int GetRepeatPrice(int card) {
  if (card < 0 || card >= static_cast<int>(std::size(kRepeatPrice))) return -1;
  return kRepeatPrice[card];
}
