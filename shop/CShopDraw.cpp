// The shop's drawing: the panel with its tabs, the card row with each card's name and price, the
// tier list, and the reveal: veil, box, glow and burst, then the drawn items on their cards.
#include <cstdio>

#include "data/CEncryption.h"
#include "data/CInventory.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "data/DataFileCtrl.h"
#include "data/DataGlobals.h"
#include "render/CUICtrl.h"
#include "render/Font.h"
#include "render/Graphics.h"
#include "render/ItemDraw.h"
#include "shop/CShop.h"
#include "shop/ShopRandom.h"

namespace {

// Paints one frame of the shop from the state that the touch and reveal code leave in CShop, and
// changes none of that state itself. Draw is the entry point and layers back to front: panel,
// tabs, cards, then over the field the balances and close button, then the tier list and the
// reveal. The reveal picks its picture from m_RevealState and hands over to DrawSingleItem or
// DrawGroupItems once the items are shown. Those two look the items up in the inventory by the
// slots in m_DrawnItems. Text and FormatAmount serve all the captions and amounts.
constexpr int kPanelX = 400, kPanelY = 262, kPanelW = 764, kPanelH = 316;
constexpr int kFramePanel = 10, kFrameJewelIcon = 11, kFrameGoldIcon = 12;  // of "shop/ui_shop"
// Frames of "shop/ui_shop_font".
constexpr int kLabelTabFirst = 0;  // boxes, gold, costumes
constexpr int kLabelRepeat = 3, kLabelOk = 4, kLabelOwned = 5, kLabelWorn = 6, kLabelTier = 7;
constexpr int kBalanceX = 420, kBalanceDx = 160, kBalanceW = 150;
constexpr int kRowX = 24, kRowY = 130, kRowW = 750, kRowH = 270;
constexpr int kCardHalfH = 118;
// Frames of "card/ui_shop_randomcard" and "card/ui_shop_card_effect".
constexpr int kFrameCardBack = 0, kFrameCardFace = 1, kFrameBigFace = 2;
constexpr int kFrameGlow = 0, kFrameBurst = 1;
constexpr int kStatTexts[4] = {194, 35, 169, 199};  // attack, defence, hp, recovery

struct Rgb {
  int r, g, b;
};
constexpr Rgb kCream{255, 244, 214};
constexpr Rgb kGoldText{255, 214, 90};
constexpr Rgb kJewelText{150, 225, 255};
constexpr Rgb kGreen{150, 240, 140};
// Indexed by item grade, 0 to 4. Only kBoxAny can draw grade 0; the other box kinds start at 1.
constexpr Rgb kGradeColour[5] = {
    {220, 220, 220}, {140, 230, 120}, {110, 180, 255}, {210, 130, 255}, {255, 180, 60}};

// Draws the text twice, first in black one pixel down and right as a shadow, then in its colour.
// The font's size is shared state, so it goes back to 16 for whatever is drawn next.
void Text(const char* text, int x, int y, int align, const Rgb& c, int size, int alpha = 255) {
  g_Font->SetSize(size);
  g_Font->DrawText(text, static_cast<float>(x + 1), static_cast<float>(y + 1), align, 0, 0, 0, alpha);
  g_Font->DrawText(text, static_cast<float>(x), static_cast<float>(y), align, c.r, c.g, c.b, alpha);
  g_Font->SetSize(16);
}

// "12,345": the thousands apart, as the bars show balances.
void FormatAmount(int v, char* out, size_t cap) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%d", v < 0 ? 0 : v);
  size_t n = 0;
  const size_t len = std::char_traits<char>::length(digits);
  // A pass writes at most a comma and a digit, so n + 2 < cap leaves room for both and the
  // terminator. A comma goes in wherever a multiple of three digits remains: for 550000 that is at
  // i = 3, giving "550,000".
  for (size_t i = 0; i < len && n + 2 < cap; ++i) {
    if (i > 0 && (len - i) % 3 == 0) out[n++] = ',';
    out[n++] = digits[i];
  }
  out[n] = '\0';
}

}  // namespace

void CShop::Draw() {
  if (g_Grp == nullptr || g_Font == nullptr || m_pUI == nullptr) return;
  g_Grp->SpriteBlt(kShopSheetFrame, kFramePanel, kPanelX, kPanelY);
  DrawTabs();
  DrawCards();
  if (m_Mode == kShopOverField) {
    DrawBalances();
    m_pUI->Draw(kShopClose);
  }
  if (m_ListView) DrawList();
  // The reveal comes last because its veil must darken all that was drawn before it, balances
  // included.
  if (m_RevealState != kRevealNone) DrawRandomBox();
}

void CShop::DrawBalances() {
  // Over the field no top bar shows the purse, so the shop shows gold and diamonds itself.
  CEncryption local;
  CEncryption& enc = g_Enc != nullptr ? *g_Enc : local;
  const int values[2] = {enc.GetValue(&g_GOLD), enc.GetValue(&g_Jewel)};
  const int icons[2] = {kFrameGoldIcon, kFrameJewelIcon};
  for (int i = 0; i < 2; ++i) {
    const int x = kBalanceX + i * kBalanceDx;
    g_Grp->FillRectAlpha(x, 10, kBalanceW, 32, 0, 0, 0, 190);
    g_Grp->DrawRect(x, 10, kBalanceW, 32, 255, 214, 90, 1);
    g_Grp->SpriteBlt(kShopSheetFrame, icons[i], x + 18, 26);
    char amount[24];
    FormatAmount(values[i], amount, sizeof amount);
    Text(amount, x + kBalanceW - 10, 34, 2, i == 0 ? kGoldText : kJewelText, 18);
  }
}

void CShop::DrawTabs() {
  const int ids[3] = {kShopTabFirst, kShopTabGoldButton, kShopTabCostumeButton};
  for (int i = 0; i < 3; ++i) {
    m_pUI->Draw(ids[i]);
    g_Grp->SpriteBlt(kShopSheetFont, kLabelTabFirst + i, kTabX[i], kTabY);
  }
  if (m_Tab != kShopTabBox) return;
  m_pUI->Draw(kShopList);
  const int level = g_UnitSlot != nullptr ? g_UnitSlot->GetLevel() : 1;
  g_Grp->SpriteBlt(kShopSheetFont, kLabelTier, kListX - 12, kListY);
  char n[16];
  // This is the tier of the middle roll, the likeliest one: level 35 shows 4.
  std::snprintf(n, sizeof n, "%d", level / 10 + 1);
  Text(n, kListX + 30, kListY + 8, 1, kGoldText, 20);
}

void CShop::DrawCards() {
  // The clip cuts cards that are partly scrolled out at the edges of the row. It must end before
  // this method returns, or the balances and the reveal, which reach outside the row, would be cut
  // too.
  g_Grp->SetClip(kRowX, kRowY, kRowW, kRowH);
  for (int i = 0; i < m_CardCount; ++i) {
    const Point2D p = m_pUI->GetPos(kShopCardFirst + i);
    const int x = static_cast<int>(p.x);
    // Positions are card centres, so a card is skipped only once its centre is more than 100
    // pixels past either end of the row, below -76 or above 874.
    if (x < kRowX - 100 || x > kRowX + kRowW + 100) continue;
    m_pUI->Draw(kShopCardFirst + i);
    DrawCard(i, x, static_cast<int>(p.y));
  }
  g_Grp->EndClip();
}

void CShop::DrawCard(int card, int x, int y) {
  const ShopCard* c = GetShopCard(m_Tab, card);
  if (c == nullptr) return;
  // The name across the top, the price (or the costume's state) across the bottom.
  Text(g_Font->GetString(c->text), x, y - kCardHalfH + 34, 1, kCream, 16);
  // The goods must be tested first: amount is an index into g_Costume only for costumes, while on
  // a gold card it is a sum such as 5000. A costume already owned shows its state in place of the
  // price.
  if (c->goods == ShopGoods::kCostume && g_Costume[c->amount] != 0) {
    g_Grp->SpriteBlt(kShopSheetFont, g_Costume[c->amount] == kCostumeWorn ? kLabelWorn : kLabelOwned, x,
                     y + kCardHalfH - 26);
    return;
  }
  if (c->goods == ShopGoods::kGold) {
    char amount[24];
    FormatAmount(c->amount, amount, sizeof amount);
    Text(amount, x, y + 62, 1, kGoldText, 20);
  }
  char price[24];
  FormatAmount(c->price, price, sizeof price);
  const bool gold = c->payKind == kShopPayGold;
  g_Grp->SpriteBlt(kShopSheetFrame, gold ? kFrameGoldIcon : kFrameJewelIcon, x - 34, y + kCardHalfH - 26);
  Text(price, x - 18, y + kCardHalfH - 18, 0, gold ? kGoldText : kJewelText, 20);
}

void CShop::DrawList() {
  // The chances of the tiers at the account's level: the low, middle and high roll, with the bands
  // that give one tier added together.
  const int level = g_UnitSlot != nullptr ? g_UnitSlot->GetLevel() : 1;
  // One sample roll from each band of GetRollTier: 0 to 19 is low, 20 to 80 middle and 81 to 99
  // high, which makes 20, 61 and 19 rolls in a hundred. These numbers must change together with
  // the limits in ShopRandom.cpp.
  constexpr int kBandRoll[3] = {0, 50, 99};
  constexpr int kBandChance[3] = {20, 61, 19};
  int tiers[3] = {}, chances[3] = {}, lines = 0;
  for (int band = 0; band < 3; ++band) {
    const int tier = GetBoxTier(level, kBandRoll[band], kBoxWeapon, true);
    // Tiers never fall as the roll rises, so equal ones are neighbours and comparing with the last
    // line is enough. At level 1 the rolls give tiers 1, 1 and 2, so the list reads 81% and 19%;
    // at level 35 it has three lines, for tiers 3, 4 and 5.
    if (lines > 0 && tiers[lines - 1] == tier) {
      chances[lines - 1] += kBandChance[band];
    } else {
      tiers[lines] = tier;
      chances[lines++] = kBandChance[band];
    }
  }
  // The shop's panel, shrunk to the list, covers the cards below it.
  const int h = 40 + lines * 30;
  // The sprite is placed by its centre, so adding h / 2 keeps the top edge at 116 however many
  // lines there are.
  g_Grp->SpriteBlt3(kShopSheetFrame, kFramePanel, 620, 116 + h / 2, 300.f / kPanelW,
                    static_cast<float>(h) / kPanelH);
  for (int i = 0; i < lines; ++i) {
    char line[64];
    std::snprintf(line, sizeof line, g_Korean ? "%d 등급  %d%%" : "Tier %d  %d%%", tiers[i], chances[i]);
    Text(line, 620, 150 + i * 30, 1, kCream, 18);
  }
}

void CShop::DrawBoxPicture(int alpha, float sx, float sy) {
  // The box kind is used directly as the frame number, so the pictures in the sheet must keep the
  // order of the box kinds.
  g_Grp->SpriteBlt3(kShopSheetEtc, m_BoxKind, 400, 240, sx, sy, alpha, 0, 0, 0);
}

void CShop::DrawRandomBox() {
  g_Grp->FillRectAlpha(0, 0, 800, 480, 0, 0, 0, m_VeilAlpha);
  if (m_RevealState < kRevealFade) return;
  // Covers the waiting steps as well, so the box stays on screen between the moving ones. The glow
  // count climbs by 20 to 60, giving an alpha of 80, 160 and then 240.
  if (m_RevealState < kRevealBurst) {
    if (m_RevealState >= kRevealGlow) {
      const int glow = m_GlowCount * 4 > 255 ? 255 : m_GlowCount * 4;
      g_Grp->SpriteBlt3(kRevealSheetGlow, kFrameGlow, 400, 240, 1.4f, 1.4f, glow, 0, 0, 0);
    }
    // Only the width follows m_Scale, so the box is squeezed sideways at full height.
    DrawBoxPicture(m_Fade, m_Scale, 1.f);
    return;
  }
  // One alpha drives a cross-fade: the two lights grow and fade out as the card fades in.
  if (m_RevealState == kRevealBurst) {
    g_Grp->SpriteBlt3(kRevealSheetGlow, kFrameBurst, 400, 240, m_Scale, m_Scale, 255 - m_Alpha, 0, 0, 0);
    g_Grp->SpriteBlt3(kRevealSheetGlow, kFrameGlow, 400, 240, m_Scale2, m_Scale2, 255 - m_Alpha, 0, 0, 0);
    g_Grp->SpriteBlt3(kRevealSheetCard, m_DrawnCount > 1 ? kFrameCardBack : kFrameBigFace, 400, 240, 1.f, 1.f,
                      m_Alpha, 0, 0, 0);
    return;
  }
  if (m_DrawnCount > 1)
    DrawGroupItems();
  else
    DrawSingleItem();
  m_pUI->Draw(kShopRepeat);
  m_pUI->Draw(kShopRevealOk);
  g_Grp->SpriteBlt(kShopSheetFont, kLabelOk, m_pUI->GetPos(kShopRevealOk).x, m_pUI->GetPos(kShopRevealOk).y);
  // ShowRevealButtons creates this button only for single boxes that did not come from mail, so
  // its label and price depend on its being in the table.
  if (m_pUI->GetSlotIndex(kShopRepeat) >= 0) {
    const Point2D p = m_pUI->GetPos(kShopRepeat);
    g_Grp->SpriteBlt(kShopSheetFont, kLabelRepeat, p.x - 20, p.y);
    char price[24];
    FormatAmount(GetRepeatPrice(m_BoxKind), price, sizeof price);
    const bool gold = m_BoxKind == kBoxAny;
    g_Grp->SpriteBlt(kShopSheetFrame, gold ? kFrameGoldIcon : kFrameJewelIcon, static_cast<int>(p.x) + 34,
                     static_cast<int>(p.y));
    Text(price, static_cast<int>(p.x) + 48, static_cast<int>(p.y) + 8, 0, gold ? kGoldText : kJewelText, 18);
  }
}

void CShop::DrawSingleItem() {
  if (m_DrawnCount < 1 || g_Invetory == nullptr) return;
  const int slot = m_DrawnItems[0];
  const _INVENSLOT* s = g_Invetory->GetSlot(slot);
  const _ITEMDATA* item = g_Invetory->GetItemDataFromSlot(slot);
  if (s == nullptr || item == nullptr) return;
  g_Grp->SpriteBlt(kRevealSheetGlow, kFrameGlow, 400, 200);
  g_Grp->SpriteBlt(kRevealSheetCard, kFrameBigFace, 400, 210);
  g_Grp->SpriteBlt(kRevealSheetFont, 0, 400, 78);
  DrawItem(*g_Invetory, GetItemIconFrame(*item), 400, 135, slot);
  DrawItemName(*g_Invetory, slot, 330, 188, kGradeColour[s->grade % 5].r, kGradeColour[s->grade % 5].g,
               kGradeColour[s->grade % 5].b, 0, true);
  const float factor = CInventory::GetUpgradeFactor(s->upgrade);
  const int stats[4] = {item->attack, item->defence, item->hp, item->stat3};
  int y = 222;
  for (int i = 0; i < 4; ++i) {
    // A stat of zero takes no line, and the options continue from where the stats end: with two
    // stats at 222 and 242, the first option goes to 262.
    if (stats[i] == 0) continue;
    char line[80];
    std::snprintf(line, sizeof line, "%s %d", g_Font->GetString(kStatTexts[i]),
                  static_cast<int>(stats[i] * factor));
    Text(line, 400, y, 1, kCream, 16);
    y += 20;
  }
  for (int place = 0; place < kOptionPlaces; ++place) {
    const char* option = GetItemOptionText(*g_Invetory, slot, place);
    if (option[0] == '\0') continue;
    Text(option, 400, y, 1, kGreen, 15);
    y += 18;
  }
}

void CShop::DrawGroupItems() {
  if (g_Invetory == nullptr) return;
  for (int i = 0; i < m_DrawnCount; ++i) {
    // Card i leaves the box i frames after the first, so they fan out one after another.
    int step = m_RevealFrames - i;
    if (step < 0) continue;
    // A card that has reached the end of its path rests on the last point. An empty path gives -1
    // here, which the next test skips. At frame 12, card 3 is at point 9 and card 9 at point 3.
    if (step >= m_CardPathCount[i]) step = m_CardPathCount[i] - 1;
    if (step < 0) continue;
    const int x = static_cast<int>(m_CardPath[i][step].x), y = static_cast<int>(m_CardPath[i][step].y);
    const bool arrived = step == m_CardPathCount[i] - 1;
    g_Grp->SpriteBlt(kRevealSheetCard, arrived ? kFrameCardFace : kFrameCardBack, x, y);
    // The item stays hidden behind the card's back until the card lands.
    if (!arrived) continue;
    const int slot = m_DrawnItems[i];
    const _ITEMDATA* item = g_Invetory->GetItemDataFromSlot(slot);
    const _INVENSLOT* s = g_Invetory->GetSlot(slot);
    if (item == nullptr || s == nullptr) continue;
    DrawItem(*g_Invetory, GetItemIconFrame(*item), x, y - 18, slot);
    g_Grp->SpriteBlt(kGradeBadgeSheet, kGradeBadgeFirstFrame + s->grade, x - 40, y - 66);
    Text(item->name, x, y + 52, 1, kGradeColour[s->grade % 5], 13);
  }
}
