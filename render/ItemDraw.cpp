// Item icons, names and option texts drawn through the sheets and fonts.
#include "render/ItemDraw.h"

#include <cstdio>

#include "data/CInventory.h"
#include "render/Font.h"
#include "render/Graphics.h"

namespace {

// Draws inventory entries from sprite sheets and formats their option lines as text. The two
// drawing functions look the slot up through CInventory and stop early when it has nothing to
// show. Option names come from g_Font as well, so without a font an option text still carries its
// number but no words.
constexpr int kStackNameShift = 16;
constexpr int kUpgradeNumberAlign = 0;

// Language text ids of the option names and units.
constexpr int kTextAttack = 194;
constexpr int kTextOption1 = 162;
constexpr int kTextOption2 = 138;
constexpr int kTextStat3 = 35;
constexpr int kTextDefence = 199;
constexpr int kTextHp = 169;
constexpr int kTextOption6 = 125;
constexpr int kTextOption6Unit = 273;
constexpr int kTextOption7 = 234;
constexpr int kTextOption8 = 41;
constexpr int kTextOption9 = 186;

// Falls back to an empty string because the result goes straight into a %s of snprintf, where a
// null pointer is undefined behaviour.
const char* ItemLangText(int id) {
  const char* text = g_Font != nullptr ? g_Font->GetString(id) : nullptr;
  return text != nullptr ? text : "";
}

}  // namespace

void DrawItem(const CInventory& inventory, int icon, int x, int y, int slot) {
  if (g_Grp == nullptr) return;
  g_Grp->SpriteBlt(kItemIconSheet, icon, static_cast<float>(x), static_cast<float>(y));
  // A negative slot means the icon alone, with no upgrade marks. The icon is already drawn here,
  // so an empty slot still shows the picture the caller asked for.
  if (slot < 0) return;
  const _INVENSLOT* s = inventory.GetSlot(slot);
  if (s == nullptr || s->item < 0) return;
  // Tested before the level, so an item at its maximum shows the mark in place of its number.
  if (inventory.IsMaxUpgrade(slot)) {
    g_Grp->SpriteBlt(kMaxMarkSheet, kMaxMarkFrame, static_cast<float>(x + 24), static_cast<float>(y - 42));
  } else if (s->upgrade > 0) {
    g_Grp->DrawImageNumber(kUpgradeNumberFont, s->upgrade, x + 29, y - 20, kUpgradeNumberAlign);
    g_Grp->SpriteBlt(kPlusMarkSheet, kPlusMarkFrame, static_cast<float>(x + 12), static_cast<float>(y - 21));
  }
}

void DrawItemName(CInventory& inventory, int slot, int x, int y, int r, int g, int b, int align,
                  bool withGrade) {
  const _ITEMDATA* item = inventory.GetItemDataFromSlot(slot);
  if (item == nullptr) return;
  if (CInventory::IsStackable(*item)) {
    // Moves the local x, so with x = 100 the name starts at 84 + 12 = 96.
    x -= kStackNameShift;
    // Clearing the flag here affects both uses below: the name lookup and the badge.
    withGrade = false;
  }
  if (g_Font != nullptr)
    g_Font->DrawText(inventory.GetItemName(slot, withGrade), static_cast<float>(x + 12),
                     static_cast<float>(y + 2), align, r, g, b, 255);
  // The grade picks the badge by offset: grade 2 draws frame 39 + 2 = 41.
  if (withGrade && g_Grp != nullptr)
    g_Grp->SpriteBlt(kGradeBadgeSheet, inventory.GetSlot(slot)->grade + kGradeBadgeFirstFrame,
                     static_cast<float>(x + 5), static_cast<float>(y - 9));
}

const char* GetItemOptionText(const CInventory& inventory, int slot, int place) {
  static char text[kOptionTextSize];
  // Emptied first so that a bad slot, a bad place or an option type outside 0 to 9 returns "" and
  // not the previous call's text.
  text[0] = '\0';
  const _INVENSLOT* s = inventory.GetSlot(slot);
  // The place must be checked before the switch, which uses it to index optType.
  if (s == nullptr || inventory.GetItemDataFromSlot(slot) == nullptr || place < 0 || place >= kOptionPlaces)
    return text;
  const double v = inventory.GetItemOption(slot, place);
  // The type decides the layout: 0 and 3 to 5 are plain amounts after the name, 1 and 2
  // percentages after it, 6 an amount with a unit, and 7 to 9 percentages in front of the name. A
  // value of 5 reads "+ 5.0%" for type 1, and "5.0%" followed directly by the name for type 7.
  switch (s->optType[place]) {
    case 0:
      std::snprintf(text, sizeof text, "%s +%.1f", ItemLangText(kTextAttack), v);
      break;
    case 1:
      std::snprintf(text, sizeof text, "%s + %.1f%%", ItemLangText(kTextOption1), v);
      break;
    case 2:
      std::snprintf(text, sizeof text, "%s + %.1f%%", ItemLangText(kTextOption2), v);
      break;
    case 3:
      std::snprintf(text, sizeof text, "%s + %.1f", ItemLangText(kTextStat3), v);
      break;
    case 4:
      std::snprintf(text, sizeof text, "%s + %.1f", ItemLangText(kTextDefence), v);
      break;
    case 5:
      std::snprintf(text, sizeof text, "%s + %.1f", ItemLangText(kTextHp), v);
      break;
    case 6:
      std::snprintf(text, sizeof text, "%s + %.1f%s", ItemLangText(kTextOption6), v,
                    ItemLangText(kTextOption6Unit));
      break;
    case 7:
      std::snprintf(text, sizeof text, "%.1f%%%s", v, ItemLangText(kTextOption7));
      break;
    case 8:
      std::snprintf(text, sizeof text, "%.1f%%%s", v, ItemLangText(kTextOption8));
      break;
    case 9:
      std::snprintf(text, sizeof text, "%.1f%%%s", v, ItemLangText(kTextOption9));
      break;
    default:
      break;
  }
  return text;
}
